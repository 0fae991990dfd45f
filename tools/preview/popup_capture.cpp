#include "popup_capture.h"

#include <commctrl.h>

#include "window_capture.h"

namespace {

struct ClassSearch {
  const wchar_t* className;
  HWND owner;         // only windows it owns, unless null
  bool shownOnly;
  HWND found;
};

BOOL CALLBACK FindOfClass(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ClassSearch*>(param);
  wchar_t className[32] = {};
  ::GetClassNameW(window, className, 32);
  if (lstrcmpiW(className, search->className) != 0) return TRUE;
  if (search->shownOnly && !::IsWindowVisible(window)) return TRUE;
  if (search->owner != nullptr && ::GetWindow(window, GW_OWNER) != search->owner) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindThreadWindow(const wchar_t* className, HWND owner, bool shownOnly) {
  ClassSearch search{className, owner, shownOnly, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The shown popup menu of this thread.
HWND FindShownMenu() { return FindThreadWindow(L"#32768", nullptr, true); }
// The tooltip a control of `owner` relays to: hidden until it shows.
HWND FindOwnedToolTip(HWND owner) { return FindThreadWindow(TOOLTIPS_CLASSW, owner, false); }

// The menu being waited for: thread timers carry no pointer of their own. The menu's
// own modal loop runs the timer.
struct MenuWait {
  WindowShot shot;
  UINT_PTR timer = 0;
  int ticks = 0;
  bool keyed = false;
};
MenuWait* g_menu = nullptr;

// Ticks of 20 ms a menu is given to open.
constexpr int kMenuTicks = 250;

void CALLBACK LookForMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (g_menu == nullptr) return;
  const HWND menu = FindShownMenu();
  if (menu == nullptr) {
    if (++g_menu->ticks >= kMenuTicks) ::EndMenu();
    return;
  }
  if (!g_menu->keyed) {
    // The keyboard's Down key, read by the menu's loop: the next item becomes hot, as
    // when the user moves through the menu.
    ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    g_menu->keyed = true;
    return;
  }
  g_menu->shot.pixels = PrintWindowPixels(menu);
  ::KillTimer(nullptr, g_menu->timer);
  g_menu->timer = 0;
  ::EndMenu();
}

}  // namespace

WindowShot PictureSystemMenu(HWND window, std::string label) {
  MenuWait wait;
  wait.shot.label = std::move(label);
  g_menu = &wait;
  wait.timer = ::SetTimer(nullptr, 0, 20, LookForMenu);
  ::SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');
  if (wait.timer != 0) ::KillTimer(nullptr, wait.timer);
  g_menu = nullptr;
  return std::move(wait.shot);
}

WindowShot PictureToolTip(HWND control, std::string label) {
  WindowShot shot;
  shot.label = std::move(label);
  const HWND tip = FindOwnedToolTip(::GetAncestor(control, GA_ROOT));
  if (tip == nullptr) return shot;
  // The control's tool, shown at once below it as a tracking tip: the tip's own waiting
  // time would need the real pointer over the control, which lies off the screen. The
  // tip draws itself the same way; its flags are given back afterwards.
  wchar_t text[256] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text;
  bool found = false;
  for (WPARAM i = 0; !found && ::SendMessageW(tip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool)); ++i)
    found = tool.uId == reinterpret_cast<UINT_PTR>(control) || tool.hwnd == control;
  if (!found) return shot;
  const UINT flags = tool.uFlags;
  tool.uFlags |= TTF_TRACK | TTF_ABSOLUTE;
  ::SendMessageW(tip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT r{};
  ::GetWindowRect(control, &r);
  ::SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(r.left, r.bottom + 2));
  ::SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  if (::IsWindowVisible(tip)) shot.pixels = PrintWindowPixels(tip);
  ::SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  tool.uFlags = flags;
  ::SendMessageW(tip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
  return shot;
}
