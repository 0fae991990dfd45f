// The forced shutdown and restart buttons of the real program under Wine: the warning
// box as the user sees it, No doing nothing, Yes reaching the shutdown service (which
// Wine only logs). On any other system these clicks would switch the machine off, so
// the test refuses to run there.
#include <gtest/gtest.h>

#include "resource.h"
#include "wine_desktop.h"
#include "wine_only.h"

namespace {

// The message box's parts: its longest static text and its buttons.
struct BoxContents {
  std::wstring text;
  std::set<int> buttons;
};

BoxContents ReadBox(HWND box) {
  BoxContents contents;
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Button") == 0) contents.buttons.insert(::GetDlgCtrlID(child));
    if (_wcsicmp(className, L"Static") == 0 && TextOf(child).size() > contents.text.size()) contents.text = TextOf(child);
  }
  return contents;
}

std::wstring Warning(const wchar_t* first, const wchar_t* question) {
  const std::wstring pad(29, L' ');
  return first + pad + L"\n" + L"本软件作者对所造成的损失【不负任何责任】！" + pad + L"\n" + L"\n" + question;
}

struct ForcedCase {
  const char* name;
  int button;
  const char* serviceLine;  // what Wine logs when the service is called
};

void PrintTo(const ForcedCase& c, std::ostream* os) { *os << c.name; }

const ForcedCase kForcedCases[] = {
    {"Shutdown", IDC_FORCE_SHUTDOWN, "fixme:ntdll:NtShutdownSystem 0"},
    {"Restart", IDC_FORCE_RESTART, "fixme:ntdll:NtShutdownSystem 1"},
};

class ForcedPowerTest : public testing::TestWithParam<ForcedCase> {};

TEST_P(ForcedPowerTest, WarnsThenCallsTheServiceOnlyOnYes) {
  ASSERT_TRUE(RunningUnderWine()) << "refusing to run: outside Wine this click switches the machine off";
  const ForcedCase& c = GetParam();
  const std::wstring expectedText =
      c.button == IDC_FORCE_SHUTDOWN
          ? Warning(L"本功能会在【瞬间】关闭计算机，不给任何程序提示的机会！", L"你非常确定要强行关机吗？")
          : Warning(L"本功能会在【瞬间】关闭计算机并重启，不给任何程序提示的机会！", L"你非常确定要强行重启吗？");
  WineDesktop desktop(std::string("vk-forced-") + c.name);
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  const DWORD pid = ProcessOf(main);
  HWND button = ::GetDlgItem(main, c.button);

  // No: the box goes and nothing reaches the service.
  ::PostMessageW(button, BM_CLICK, 0, 0);
  HWND box = desktop.WaitForWindow(L"警告");
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(pid, ProcessOf(box));
  EXPECT_EQ(main, ::GetWindow(box, GW_OWNER));
  const BoxContents contents = ReadBox(box);
  EXPECT_EQ(expectedText, contents.text);
  EXPECT_EQ((std::set<int>{IDYES, IDNO}), contents.buttons);
  if (c.button == IDC_FORCE_SHUTDOWN) {
    EXPECT_TRUE(SaveScreenshot("warning_box"));
  }
  ::PostMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
  ASSERT_TRUE(desktop.WaitUntilGone(pid, L"警告"));
  ::Sleep(500);
  EXPECT_EQ(0u, desktop.CountInLog(0, pid, "NtShutdownSystem"));

  // Yes: Wine's stand-in for the service logs the action, and the program carries on.
  ::PostMessageW(button, BM_CLICK, 0, 0);
  box = desktop.WaitForWindow(L"警告");
  ASSERT_NE(nullptr, box);
  ::PostMessageW(::GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
  EXPECT_TRUE(desktop.WaitForLog(0, pid, c.serviceLine));
  EXPECT_EQ(1u, desktop.CountInLog(0, pid, "NtShutdownSystem"));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_TRUE(::IsWindowVisible(main));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ForcedPowerTest, testing::ValuesIn(kForcedCases),
                         [](const testing::TestParamInfo<ForcedCase>& info) { return std::string(info.param.name); });

}  // namespace
