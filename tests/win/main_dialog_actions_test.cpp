// The four buttons of the main dialog, clicked through its message map with the system
// faked: which calls each makes and in which order, the warning prompts' exact texts,
// and that anything but Yes leaves the system alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_harness.h"

namespace {

using Calls = std::vector<std::string>;

const char kDisplayOff[] = "SendMessageW(main,0x112,0xF170,2)";
const char kDisplayOffProcessed[] = "default 0xF170";
const char kWarningBox[] = "MessageBoxW(main,0x34)";  // MB_YESNO | MB_ICONWARNING
const Calls kPrivilege = {"OpenProcessToken(self,0x28)", "LookupPrivilegeValueW(null,SeShutdownPrivilege)",
                          "AdjustTokenPrivileges(token,0,{count=1,luid=19:0,attr=2},0,null,null)",
                          "CloseHandle(token)", "LoadLibraryW(ntdll.dll)", "GetProcAddress(ntdll,NtShutdownSystem)"};

Calls Then(Calls first, const Calls& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

struct ButtonCase {
  const char* name;
  int button;
  int answer;  // what the warning prompt answers, where there is one
  Calls expected;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

const ButtonCase kButtonCases[] = {
    {"MonitorOff", IDC_MONITOR_OFF, IDNO, {kDisplayOff, kDisplayOffProcessed}},
    // The lock comes only after the display-off command has been processed.
    {"MonitorOffLock", IDC_MONITOR_OFF_LOCK, IDNO, {kDisplayOff, kDisplayOffProcessed, "LockWorkStation()"}},
    {"ShutdownAnsweredNo", IDC_FORCE_SHUTDOWN, IDNO, {kWarningBox}},
    {"ShutdownBoxFailed", IDC_FORCE_SHUTDOWN, 0, {kWarningBox}},
    {"ShutdownAnsweredYes", IDC_FORCE_SHUTDOWN, IDYES, Then(Then({kWarningBox}, kPrivilege), {"NtShutdownSystem(0)"})},
    {"RestartAnsweredNo", IDC_FORCE_RESTART, IDNO, {kWarningBox}},
    {"RestartBoxFailed", IDC_FORCE_RESTART, 0, {kWarningBox}},
    {"RestartAnsweredYes", IDC_FORCE_RESTART, IDYES, Then(Then({kWarningBox}, kPrivilege), {"NtShutdownSystem(1)"})},
};

class MainDialogButtonTest : public testing::TestWithParam<ButtonCase> {};

TEST_P(MainDialogButtonTest, MakesItsCallsInOrder) {
  const ButtonCase& c = GetParam();
  RecordingSystemCalls sys;
  sys.boxAnswer = c.answer;
  DialogUnderTest dlg(sys);
  bool shownAfter = false;
  Calls calls;  // the click's, before the dialog's end releases the hot key
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();  // forget the initialisation's calls
    d.Click(c.button);
    shownAfter = d.IsWindowVisible() && !d.Cancelled();
    calls = sys.calls;
  });
  EXPECT_EQ(c.expected, calls);
  EXPECT_TRUE(shownAfter) << "the dialog stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainDialogButtonTest, testing::ValuesIn(kButtonCases),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

std::wstring Warning(const wchar_t* first, const wchar_t* question) {
  const std::wstring pad(29, L' ');
  return first + pad + L"\n" + L"本软件作者对所造成的损失【不负任何责任】！" + pad + L"\n" + L"\n" + question;
}

TEST(MainDialogPrompts, WarnWithTheExactTextsOwnedByTheDialog) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    d.Click(IDC_FORCE_SHUTDOWN);
    d.Click(IDC_FORCE_RESTART);
  });
  ASSERT_EQ(2u, sys.boxes.size());
  EXPECT_EQ(Warning(L"本功能会在【瞬间】关闭计算机，不给任何程序提示的机会！", L"你非常确定要强行关机吗？"), sys.boxes[0].text);
  EXPECT_EQ(Warning(L"本功能会在【瞬间】关闭计算机并重启，不给任何程序提示的机会！", L"你非常确定要强行重启吗？"),
            sys.boxes[1].text);
  for (const RecordingSystemCalls::Box& box : sys.boxes) {
    EXPECT_EQ(L"警告", box.caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONWARNING), box.type);
    EXPECT_EQ(sys.mainWindow, box.owner);
  }
}

}  // namespace
