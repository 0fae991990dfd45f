#include "unseen_windows.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kSubclassId = 0x5EE;

bool TopLevel(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0; }

// The window's own procedure, in front of the rest: the place the system is about to give
// a shown window is changed in WM_WINDOWPOSCHANGING's WINDOWPOS, which the system reads
// back once the window has answered.
LRESULT CALLBACK KeepAway(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (msg == WM_WINDOWPOSCHANGING) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if ((pos->flags & SWP_SHOWWINDOW) || ::IsWindowVisible(window)) {
      pos->x = ScopedUnseenWindows::kAway;
      pos->y = ScopedUnseenWindows::kAway;
      pos->flags = (pos->flags & ~UINT(SWP_NOMOVE)) | SWP_NOACTIVATE;
    }
  } else if (msg == WM_NCDESTROY) {
    ::RemoveWindowSubclass(window, KeepAway, kSubclassId);
  }
  return ::DefSubclassProc(window, msg, wParam, lParam);
}

}  // namespace

ScopedUnseenWindows::ScopedUnseenWindows()
    : hook_(::SetWindowsHookExW(WH_CALLWNDPROC, BeforeMessage, nullptr, ::GetCurrentThreadId())) {}

ScopedUnseenWindows::~ScopedUnseenWindows() {
  if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
}

// Each top-level window gets the procedure above when it is made, before it can show.
LRESULT CALLBACK ScopedUnseenWindows::BeforeMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_NCCREATE && TopLevel(message->hwnd))
    ::SetWindowSubclass(message->hwnd, KeepAway, kSubclassId, 0);
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
