// A second copy of the program while the first runs: it gets the same global atom, is
// refused the hot key, says so once before its window shows, and runs on without it;
// closing it releases nothing, so the key stays with the first copy.
#include <gtest/gtest.h>

#include "wine_desktop.h"

namespace {

constexpr char kDisplayOffReachedDefault[] = "WM_SYSCOMMAND f170 2";

std::wstring LongestStatic(HWND box) {
  std::wstring longest;
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Static") == 0 && TextOf(child).size() > longest.size()) longest = TextOf(child);
  }
  return longest;
}

DWORD ExitCodeOf(DWORD pid) {
  HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (process == nullptr) return DWORD(-1);
  DWORD code = STILL_ACTIVE;
  if (::WaitForSingleObject(process, 10000) == WAIT_OBJECT_0) ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  return code;
}

TEST(SecondCopy, IsRefusedTheHotKeyOnceAndReleasesNothing) {
  WineDesktop desktop("vk-second");
  HWND first = desktop.StartMainWindow();
  ASSERT_NE(nullptr, first);
  const DWORD firstPid = ProcessOf(first);
  EXPECT_NE(0, ::GlobalFindAtomW(L"Velkaris_HOTKEY"));

  ASSERT_FALSE(desktop.StartCopy().empty());
  HWND box = desktop.WaitForWindow(L"注意", {firstPid});
  ASSERT_NE(nullptr, box);
  const DWORD secondPid = ProcessOf(box);
  HWND second = desktop.WindowOf(secondPid, L"Velkaris");
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(second, ::GetWindow(box, GW_OWNER));
  EXPECT_FALSE(::IsWindowVisible(second)) << "the box comes before the window is shown";
  EXPECT_EQ(L"注册 Ctrl+Alt+Shift+F10 热键失败\n将无法使用此热键来关闭显示器", LongestStatic(box));
  EXPECT_NE(nullptr, ::GetDlgItem(box, IDOK));
  EXPECT_EQ(nullptr, ::GetDlgItem(box, IDCANCEL));
  EXPECT_EQ(nullptr, ::GetDlgItem(box, IDNO));
  EXPECT_TRUE(SaveScreenshot("refusal_box"));

  ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_EQ(second, desktop.WaitForWindow(L"Velkaris", {firstPid})) << "the second copy runs on";
  EXPECT_EQ(nullptr, desktop.WindowOf(secondPid, L"注意")) << "the box came once";

  // The key still belongs to the first copy, before and after the second one closes.
  ASSERT_TRUE(desktop.FocusDesktop());
  ASSERT_TRUE(PressKeys("ctrl+alt+shift+F10"));
  EXPECT_TRUE(desktop.WaitForLog(0, firstPid, kDisplayOffReachedDefault, 1));
  EXPECT_EQ(0u, desktop.CountInLog(1, secondPid, kDisplayOffReachedDefault));

  ::PostMessageW(second, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(0u, ExitCodeOf(secondPid));
  EXPECT_NE(0, ::GlobalFindAtomW(L"Velkaris_HOTKEY"));
  ASSERT_TRUE(desktop.FocusDesktop());
  ASSERT_TRUE(PressKeys("ctrl+alt+shift+F10"));
  EXPECT_TRUE(desktop.WaitForLog(0, firstPid, kDisplayOffReachedDefault, 2));

  ::PostMessageW(first, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(0u, ExitCodeOf(firstPid));
}

}  // namespace
