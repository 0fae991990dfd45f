// The real program hidden in the notification area when the shell loses its icons, and
// when it ends while hidden. The desktop's shell stands in for Explorer: the icon is
// deleted behind the program's back, as a restarted shell has none, and "TaskbarCreated"
// is broadcast as a new shell does. Wine's log shows the program's own icon calls (with
// its process id) and the shell adding and removing the icon.
#include <gtest/gtest.h>

#include <cstdio>

#include "resource.h"
#include "shell_icon.h"
#include "wine_desktop.h"

#include <shellapi.h>

namespace {

using namespace shell_icon;


// Minimises the dialog into the notification area and waits for the shell's icon.
bool HideInTheTray(WineDesktop& desktop, HWND main) {
  ::SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  if (!IsToolWindow(main)) return false;
  return desktop.WaitForLog(0, 0, ShellIconLine("add_icon", main), 1, 120000, kSystrayChannel);
}

// Hides the dialog, makes the shell forget its icon as a restarted one has none of the
// old ones, and broadcasts the new shell's "TaskbarCreated" to every top-level window, the
// hidden dialog among them; checks that the icon is back.
void RestartTheShell(WineDesktop& desktop, HWND main) {
  const DWORD pid = ProcessOf(main);
  ASSERT_TRUE(HideInTheTray(desktop, main));
  NOTIFYICONDATAW nid{};
  nid.cbSize = NOTIFYICONDATAW_V3_SIZE;
  nid.hWnd = main;
  nid.uID = IDR_MAINFRAME;
  ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &nid));
  ASSERT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("hide_icon", main), 1, 120000, kSystrayChannel));

  const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
  ASSERT_NE(0u, taskbarCreated);
  ASSERT_TRUE(::SendNotifyMessageW(HWND_BROADCAST, taskbarCreated, 0, 0));
  EXPECT_TRUE(desktop.WaitForLog(0, pid, kNimAdd, 2)) << "the program added its icon again";
  EXPECT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("add_icon", main), 2, 120000, kSystrayChannel)) << "the shell shows it";
  EXPECT_TRUE(IsToolWindow(main)) << "still hidden in the notification area";
}

TEST(TrayShellRestartE2E, TaskbarCreatedBringsTheIconBack) {
  WineDesktop desktop("vk-tray-restart");
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  ASSERT_NO_FATAL_FAILURE(RestartTheShell(desktop, main));
  EXPECT_TRUE(SaveScreenshot("tray_after_shell_restart"));
}

TEST(TrayShellRestartE2E, TheIconBroughtBackStillRestoresTheDialog) {
  WineDesktop desktop("vk-tray-restart-click");
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  const DWORD pid = ProcessOf(main);
  ASSERT_NO_FATAL_FAILURE(RestartTheShell(desktop, main));
  // A left click on the icon brings the dialog back. The desktop's shell keeps its icons
  // at the right end of its taskbar, and ours is the only one. Newer Wines (Debian 13's,
  // which runs the 32-bit build) show the notification area as a small window of its own
  // when the desktop has no taskbar; where the icon sits in it is theirs to say, so the
  // click is left out there.
  HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
  ASSERT_NE(nullptr, taskbar);
  RECT bar{}, screen{};
  ::GetWindowRect(taskbar, &bar);
  ::GetWindowRect(::GetDesktopWindow(), &screen);
  if (bar.bottom != screen.bottom || (bar.right - bar.left) * 2 < screen.right - screen.left)
    GTEST_SKIP() << "this Wine shows no taskbar along the bottom of its desktop: the icon's place is unknown";
  ASSERT_TRUE(RunUnix("/usr/bin/xdotool", {"mousemove", std::to_string(bar.right - 10),
                                           std::to_string((bar.top + bar.bottom) / 2), "click", "1"}));
  ASSERT_TRUE(desktop.WaitForLog(0, pid, kNimDelete, 1)) << "the click reached the program";
  for (int i = 0; i < 100 && !::IsWindowVisible(main); ++i) ::Sleep(20);
  EXPECT_TRUE(::IsWindowVisible(main));
  EXPECT_FALSE(::IsIconic(main));
  EXPECT_TRUE(IsAppWindow(main));
  EXPECT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("hide_icon", main), 2, 120000, kSystrayChannel)) << "the shell took it away";
}

// Ways the program ends while hidden in the notification area that do not pass through
// the close command of the system menu.
struct EndingCase {
  const char* name;
  void (*end)(HWND main);
  bool processEnds;  // after the session's end the system ends the process, not the program
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

const EndingCase kEndingCases[] = {
    // Another program (a task manager, an installer) asks the window to close.
    {"WmClose", [](HWND main) { ::PostMessageW(main, WM_CLOSE, 0, 0); }, true},
    {"SessionEnd",
     [](HWND main) {
       DWORD_PTR answer = 0;
       ::SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
       ::SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
     },
     false},
};

class TrayEndingE2E : public testing::TestWithParam<EndingCase> {};

TEST_P(TrayEndingE2E, LeavesNoIconBehind) {
  const EndingCase& c = GetParam();
  WineDesktop desktop(std::string("vk-tray-end-") + c.name);
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  const DWORD pid = ProcessOf(main);
  ASSERT_TRUE(HideInTheTray(desktop, main));
  ASSERT_EQ(0u, desktop.CountInLog(0, pid, kNimDelete));

  c.end(main);
  if (c.processEnds) {
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    ASSERT_NE(nullptr, process);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process, 10000)) << "the program ended";
    ::CloseHandle(process);
  }
  // The program itself took the icon away, and the shell has none left.
  EXPECT_TRUE(desktop.WaitForLog(0, pid, kNimDelete, 1));
  EXPECT_TRUE(desktop.WaitForLog(0, 0, ShellIconLine("hide_icon", main), 1, 120000, kSystrayChannel));
  NOTIFYICONDATAW nid{};
  nid.cbSize = NOTIFYICONDATAW_V3_SIZE;
  nid.hWnd = main;
  nid.uID = IDR_MAINFRAME;
  EXPECT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &nid)) << "the shell still has the icon";
}

INSTANTIATE_TEST_SUITE_P(Paths, TrayEndingE2E, testing::ValuesIn(kEndingCases),
                         [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace
