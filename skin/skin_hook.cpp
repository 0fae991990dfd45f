/*
 * Watches window creation on one thread and gives new windows that the skin draws their skinned
 * objects. InstallSkinHook sets a thread hook; while a skin is in force, CbtProc passes windows
 * being created to SkinWindow, which picks a type by window class and style, and Make builds and
 * attaches it. The hook and its manager are per-thread state, so install and withdraw on the same
 * thread.
 */
#include "skin_hook.h"

#include <memory>

#include "skin_manager.h"
#include "skinned_button.h"
#include "skinned_dialog.h"
#include "skinned_menu_window.h"
#include "skinned_static.h"
#include "skinned_tooltip.h"

namespace {

thread_local HHOOK t_hook = nullptr;
thread_local CSkinManager* t_manager = nullptr;

LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && t_manager != nullptr && t_manager->HasSkin()) {
    auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    SkinWindow(*t_manager, reinterpret_cast<HWND>(wParam), cbt->lpcs);
  }
  return ::CallNextHookEx(t_hook, code, wParam, lParam);
}

bool IsClass(HWND hwnd, const wchar_t* name) {
  // A longer class name is cut to 31 characters, which still cannot equal the names asked for
  // here, the longest being tooltips_class32 with 16.
  wchar_t className[32] = {};
  ::GetClassNameW(hwnd, className, 32);
  return ::lstrcmpiW(className, name) == 0;
}

template <typename T>
SkinnedWindow* Make(CSkinManager& manager, HWND hwnd) {
  auto window = std::make_unique<T>(manager);
  // A failed attach destroys the object here, and the caller gets null.
  if (!window->Attach(hwnd)) return nullptr;
  return window.release();  // the window owns it now
}

}  // namespace

void InstallSkinHook(CSkinManager* manager) {
  t_manager = manager;
  if (t_hook == nullptr) t_hook = ::SetWindowsHookExW(WH_CBT, &CbtProc, nullptr, ::GetCurrentThreadId());
}

void WithdrawSkinHook(CSkinManager* manager) {
  if (t_manager != manager) return;
  if (t_hook != nullptr) ::UnhookWindowsHookEx(t_hook);
  t_hook = nullptr;
  t_manager = nullptr;
}

bool SkinHookInstalled() { return t_hook != nullptr; }

SkinnedWindow* SkinWindow(CSkinManager& manager, HWND hwnd, CREATESTRUCTW* create) {
  const DWORD style = create ? DWORD(create->style) : DWORD(::GetWindowLongPtrW(hwnd, GWL_STYLE));
  if (IsClass(hwnd, L"#32770")) return Make<SkinnedDialog>(manager, hwnd);
  if (IsClass(hwnd, L"Button") && SkinnedButton::Draws(style)) return Make<SkinnedButton>(manager, hwnd);
  if (IsClass(hwnd, L"Static") && SkinnedStatic::Draws(style)) return Make<SkinnedStatic>(manager, hwnd);
  if (IsClass(hwnd, L"#32768")) return Make<SkinnedMenuWindow>(manager, hwnd);  // popup menus
  if (IsClass(hwnd, L"tooltips_class32")) return Make<SkinnedTooltip>(manager, hwnd);
  return nullptr;
}
