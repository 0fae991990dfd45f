// The real program minimised to the notification area and back, and its global hot key
// pressed on the X display with xdotool, shown and hidden. Wine's log shows the icon
// calls (and the icons the desktop's shell adds and removes) and the display-off command
// reaching the dialog's default processing.
#include <gtest/gtest.h>

#include <cstdio>

#include "resource.h"
#include "shell_icon.h"
#include "wine_desktop.h"

namespace {

using namespace shell_icon;

constexpr char kDisplayOffReachedDefault[] = "WM_SYSCOMMAND f170 2";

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
  EXPECT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("add_icon", main), 1, 120000, kSystrayChannel));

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
  EXPECT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("hide_icon", main), 1, 120000, kSystrayChannel));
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
