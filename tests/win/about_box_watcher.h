// Closes the About box as soon as it is on screen, after letting a test look at it. It
// works from a thread timer, which the About box's own modal loop dispatches.
#pragma once

#include <functional>

#include <windows.h>

class AboutBoxWatcher {
 public:
  explicit AboutBoxWatcher(std::function<void(HWND)> inspect = nullptr) : m_inspect(std::move(inspect)) {
    s_active = this;
    m_timer = ::SetTimer(nullptr, 0, 20, &Tick);
  }
  ~AboutBoxWatcher() {
    ::KillTimer(nullptr, m_timer);
    s_active = nullptr;
  }
  AboutBoxWatcher(const AboutBoxWatcher&) = delete;
  AboutBoxWatcher& operator=(const AboutBoxWatcher&) = delete;

  int opened = 0;  // how many About boxes came up

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (s_active != nullptr) ::EnumThreadWindows(::GetCurrentThreadId(), &Visit, 0);
  }
  static BOOL CALLBACK Visit(HWND window, LPARAM) {
    wchar_t caption[16] = {};
    ::GetWindowTextW(window, caption, 16);
    if (!::IsWindowVisible(window) || std::wstring(caption) != L"关于") return TRUE;
    ++s_active->opened;
    if (s_active->m_inspect) s_active->m_inspect(window);
    // EndDialog hides the box at once, so the next tick does not count it again.
    ::SendMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
  }

  static inline AboutBoxWatcher* s_active = nullptr;
  std::function<void(HWND)> m_inspect;
  UINT_PTR m_timer = 0;
};
