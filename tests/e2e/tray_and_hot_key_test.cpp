// The real program minimised to the notification area and back, and its global hot key
// pressed on the X display with xdotool, shown and hidden. Wine's log shows the icon
// calls (and the icons the desktop's shell adds and removes) and the display-off command
// reaching the dialog's default processing.
#include <gtest/gtest.h>

#include <cstdio>

#include "resource.h"
#include "wine_desktop.h"

namespace {

constexpr char kNimAdd[] = "Shell_NotifyIconW dwMessage = 0, nid->cbSize=";
constexpr char kNimDelete[] = "Shell_NotifyIconW dwMessage = 2, nid->cbSize=";
constexpr char kDisplayOffReachedDefault[] = "WM_SYSCOMMAND f170 2";

DWORD ExStyle(HWND window) { return DWORD(::GetWindowLongPtrW(window, GWL_EXSTYLE)); }
bool IsToolWindow(HWND window) { return (ExStyle(window) & WS_EX_TOOLWINDOW) && !(ExStyle(window) & WS_EX_APPWINDOW); }
bool IsAppWindow(HWND window) { return (ExStyle(window) & WS_EX_APPWINDOW) && !(ExStyle(window) & WS_EX_TOOLWINDOW); }

// How the desktop's shell names our icon in its log: id 128 of the main window.
std::string ShellIconLine(const char* action, HWND window) {
  char line[96];
  std::snprintf(line, sizeof line, "%s id=0x80, hwnd=%016llX", action,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  return line;
}

TEST(TrayIconE2E, MinimiseHidesToTheIconAndALeftPressOnlyBringsItBack) {
  WineDesktop desktop("vk-tray");
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  const DWORD pid = ProcessOf(main);
  ASSERT_TRUE(IsAppWindow(main));

  ::SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(::IsIconic(main));
  EXPECT_TRUE(IsToolWindow(main)) << "no taskbar button while in the notification area";
  const std::string recordSize = std::to_string(sizeof(void*) == 8 ? 968 : 952);
  EXPECT_EQ(1u, desktop.CountInLog(0, pid, kNimAdd + recordSize));
  EXPECT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("add_icon", main)));

  // The right button, a move or a release of the left one do nothing.
  for (LPARAM mouse : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONUP}) {
    EXPECT_EQ(1, ::SendMessageW(main, WM_TRAY_NOTIFY, IDR_MAINFRAME, mouse)) << mouse;
    EXPECT_TRUE(::IsIconic(main)) << mouse;
    EXPECT_TRUE(IsToolWindow(main)) << mouse;
  }
  EXPECT_EQ(0u, desktop.CountInLog(0, pid, kNimDelete));

  EXPECT_EQ(1, ::SendMessageW(main, WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_LBUTTONDOWN));
  EXPECT_TRUE(::IsWindowVisible(main));
  EXPECT_FALSE(::IsIconic(main));
  EXPECT_TRUE(IsAppWindow(main)) << "the taskbar button is back";
  EXPECT_EQ(main, ::GetForegroundWindow());
  EXPECT_EQ(1u, desktop.CountInLog(0, pid, kNimDelete + recordSize));
  EXPECT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("hide_icon", main)));
}

TEST(HotKeyE2E, CtrlAltShiftF10TurnsTheDisplayOffShownOrHidden) {
  WineDesktop desktop("vk-hotkey");
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  const DWORD pid = ProcessOf(main);
  ASSERT_TRUE(desktop.FocusDesktop());

  ASSERT_TRUE(PressKeys("ctrl+alt+shift+F10"));
  EXPECT_TRUE(desktop.WaitForLog(0, pid, kDisplayOffReachedDefault, 1));
  EXPECT_TRUE(::IsWindowVisible(main) && !::IsIconic(main)) << "the dialog stays as it was";

  ::SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(PressKeys("ctrl+alt+shift+F10"));
  EXPECT_TRUE(desktop.WaitForLog(0, pid, kDisplayOffReachedDefault, 2));
  EXPECT_TRUE(::IsIconic(main) && IsToolWindow(main)) << "the dialog stays in the notification area";
  ASSERT_TRUE(PressKeys("ctrl+alt+F10"));  // not the combination
  ::Sleep(500);
  EXPECT_EQ(2u, desktop.CountInLog(0, pid, kDisplayOffReachedDefault));
}

}  // namespace
