// What the end-to-end tray tests look for: the main window's extended styles and the
// lines in which the desktop's shell logs the icon it adds and deletes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace shell_icon {

// Every line of the notification-area channel: the program's calls and the shell's work.
constexpr char kSystrayChannel[] = ":systray:";
constexpr char kNimAdd[] = "Shell_NotifyIconW dwMessage = 0, nid->cbSize=";
constexpr char kNimDelete[] = "Shell_NotifyIconW dwMessage = 2, nid->cbSize=";

inline DWORD ExStyle(HWND window) { return DWORD(::GetWindowLongPtrW(window, GWL_EXSTYLE)); }
inline bool IsToolWindow(HWND window) {
  return (ExStyle(window) & WS_EX_TOOLWINDOW) && !(ExStyle(window) & WS_EX_APPWINDOW);
}
inline bool IsAppWindow(HWND window) {
  return (ExStyle(window) & WS_EX_APPWINDOW) && !(ExStyle(window) & WS_EX_TOOLWINDOW);
}

// How the desktop's shell names our icon in its log: id 128 of the main window.
inline std::string ShellIconLine(const char* action, HWND window) {
  char line[96];
  std::snprintf(line, sizeof line, "%s id=0x80, hwnd=%016llX", action,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  return line;
}

}  // namespace shell_icon
