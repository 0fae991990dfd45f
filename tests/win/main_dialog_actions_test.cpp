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
const char kWarningBox[] = "MessageBoxW(main,0x134)";  // MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2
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
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2), box.type) << "No is the default button";
    EXPECT_EQ(sys.mainWindow, box.owner);
  }
}

// The forced-action prompts answered from the keyboard, the real message box on screen:
// a thread timer (the prompt's loop runs it too) presses the hot key first where the case
// says so, its keys already up, and then Enter on the prompt if it is still open, as a
// user waking the display would. Enter answers the default button.
class KeysOnThePrompt {
 public:
  KeysOnThePrompt(RecordingSystemCalls& sys, HWND main, bool hotKey) : m_sys(sys), m_main(main), m_hotKey(hotKey) {
    s_active = this;
    m_timer = ::SetTimer(nullptr, 0, 20, &Step);
  }
  ~KeysOnThePrompt() {
    ::KillTimer(nullptr, m_timer);
    s_active = nullptr;
  }
  KeysOnThePrompt(const KeysOnThePrompt&) = delete;
  KeysOnThePrompt& operator=(const KeysOnThePrompt&) = delete;

  bool promptSeen = false;
  bool enterPressed = false;  // the prompt was still open when Enter was due
  bool keptOpen = false;      // the prompt outlived its keys and was closed with No here

 private:
  static BOOL CALLBACK MatchPrompt(HWND window, LPARAM param) {
    wchar_t caption[8] = {};
    ::GetWindowTextW(window, caption, 8);
    if (!::IsWindowVisible(window) || std::wstring(caption) != L"警告") return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
  }
  static void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
    if (s_active != nullptr) s_active->Next();
  }
  void Next() {
    HWND prompt = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &MatchPrompt, reinterpret_cast<LPARAM>(&prompt));
    if (prompt == nullptr) return;
    promptSeen = true;
    ++m_ticks;
    if (m_phase == 0) {
      if (m_hotKey) ::PostMessageW(m_main, WM_HOTKEY, m_sys.atom, MAKELPARAM(MOD_ALT | MOD_CONTROL | MOD_SHIFT, VK_F10));
      m_phase = 1;
    } else if (m_phase == 1 && m_ticks > 3) {
      // The key goes where the keyboard's would: the focus, when the prompt has it.
      HWND focus = ::GetFocus();
      HWND target = focus != nullptr && (focus == prompt || ::IsChild(prompt, focus)) ? focus : prompt;
      ::PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
      ::PostMessageW(target, WM_KEYUP, VK_RETURN, LPARAM(0xC0000001));
      enterPressed = true;
      m_phase = 2;
    } else if (m_phase == 2 && m_ticks > 100) {
      keptOpen = true;
      ::PostMessageW(prompt, WM_COMMAND, IDNO, 0);
      m_phase = 3;
    }
  }

  static inline KeysOnThePrompt* s_active = nullptr;
  RecordingSystemCalls& m_sys;
  HWND m_main;
  bool m_hotKey;
  UINT_PTR m_timer = 0;
  int m_phase = 0;
  int m_ticks = 0;
};

struct PromptKeysCase {
  const char* name;
  int button;
  bool hotKey;  // the hot key is pressed before Enter
  Calls expected;
};

void PrintTo(const PromptKeysCase& c, std::ostream* os) { *os << c.name; }

const PromptKeysCase kPromptKeysCases[] = {
    {"ShutdownEnter", IDC_FORCE_SHUTDOWN, false, {kWarningBox}},
    {"RestartEnter", IDC_FORCE_RESTART, false, {kWarningBox}},
    // The display goes off with the prompt open; the key that wakes it finds no prompt.
    {"ShutdownHotKeyThenEnter", IDC_FORCE_SHUTDOWN, true, {kWarningBox, kDisplayOff, kDisplayOffProcessed}},
    {"RestartHotKeyThenEnter", IDC_FORCE_RESTART, true, {kWarningBox, kDisplayOff, kDisplayOffProcessed}},
};

class PromptKeysTest : public testing::TestWithParam<PromptKeysCase> {};

TEST_P(PromptKeysTest, NoKeyThatWakesTheDisplayConfirms) {
  const PromptKeysCase& c = GetParam();
  RecordingSystemCalls sys;
  sys.realBoxes = true;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    KeysOnThePrompt keys(sys, d.m_hWnd, c.hotKey);
    d.Click(c.button);  // returns when the prompt has closed
    EXPECT_TRUE(keys.promptSeen);
    EXPECT_FALSE(keys.keptOpen) << "the prompt ignored Enter";
    EXPECT_EQ(!c.hotKey, keys.enterPressed) << (c.hotKey ? "the display-off left the prompt open" : "");
    EXPECT_EQ(c.expected, sys.calls) << "no call after the prompt: it answered No";
  });
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptKeysTest, testing::ValuesIn(kPromptKeysCases),
                         [](const testing::TestParamInfo<PromptKeysCase>& info) { return std::string(info.param.name); });

}  // namespace
