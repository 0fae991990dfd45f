// The global hot key through the system-call seam: registration at the end of the
// initialisation, the refusal box, WM_HOTKEY, and the release on WM_CLOSE or when the
// dialog ends otherwise, for each state the registration can leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_harness.h"

namespace {

using Calls = std::vector<std::string>;

// Initialisation lets the shell's restart message through first (MSGFLT_ALLOW).
const char kAllowShellRestart[] = "ChangeWindowMessageFilterEx(main,TaskbarCreated,1)";
const char kAddAtom[] = "GlobalAddAtomW(Velkaris_HOTKEY)";
const char kRegister[] = "RegisterHotKey(main,0xC0DE,7,0x79)";  // Ctrl+Alt+Shift, VK_F10
const char kRefusedBox[] = "MessageBoxW(main,0x30)";          // MB_OK | MB_ICONWARNING

struct HotKeyCase {
  const char* name;
  ATOM atom;                 // what GlobalAddAtomW answers
  BOOL registers;            // what RegisterHotKey answers
  Calls initialisation;      // the calls OnInitDialog makes
  bool registered;           // m_bHotKeyRegistered afterwards
  Calls close;               // the calls of WM_CLOSE, up to the dialog's end
};

void PrintTo(const HotKeyCase& c, std::ostream* os) { *os << c.name; }

const HotKeyCase kHotKeyCases[] = {
    // The atom table is full: no key, and the user is told so.
    {"NoAtom", 0, TRUE, {kAllowShellRestart, kAddAtom, kRefusedBox}, false, {"WM_CLOSE"}},
    // Another copy of the program, or another program, holds the combination.
    {"RegistrationRefused", 0xC0DE, FALSE, {kAllowShellRestart, kAddAtom, kRegister, kRefusedBox}, false, {"WM_CLOSE"}},
    {"Registered", 0xC0DE, TRUE, {kAllowShellRestart, kAddAtom, kRegister}, true,
     {"WM_CLOSE", "UnregisterHotKey(main,0xC0DE)", "GlobalDeleteAtom(0xC0DE)"}},
};

class HotKeyStateTest : public testing::TestWithParam<HotKeyCase> {};

TEST_P(HotKeyStateTest, RegistersAndReleasesAsTheStateSays) {
  const HotKeyCase& c = GetParam();
  RecordingSystemCalls sys;
  sys.atom = c.atom;
  sys.hotKeyRegisters = c.registers;
  DialogUnderTest dlg(sys);
  Calls initialisation, close;
  bool registeredAfterInit = false, registeredAfterClose = true;
  const INT_PTR result = dlg.Run([&](DialogUnderTest& d) {
    initialisation = sys.calls;
    registeredAfterInit = d.HotKeyRegistered();
    sys.Clear();
    d.Send(WM_CLOSE);
    DialogUnderTest::PumpMessages();  // the dialog manager posts the cancel command
    close = sys.calls;
    registeredAfterClose = d.HotKeyRegistered();
  });
  EXPECT_EQ(c.initialisation, initialisation);
  EXPECT_EQ(c.registered, registeredAfterInit);
  EXPECT_EQ(c.close, close);
  EXPECT_FALSE(registeredAfterClose);
  EXPECT_EQ(IDCANCEL, result) << "WM_CLOSE ends the dialog through its cancel command";
}

INSTANTIATE_TEST_SUITE_P(States, HotKeyStateTest, testing::ValuesIn(kHotKeyCases),
                         [](const testing::TestParamInfo<HotKeyCase>& info) { return std::string(info.param.name); });

TEST(HotKey, RefusalBoxComesOnceBeforeTheWindowIsShown) {
  RecordingSystemCalls sys;
  sys.hotKeyRegisters = FALSE;
  sys.boxAnswer = IDOK;
  DialogUnderTest dlg(sys);
  bool shown = false;
  dlg.Run([&](DialogUnderTest& d) { shown = d.IsWindowVisible(); });
  ASSERT_EQ(1u, sys.boxes.size());
  EXPECT_EQ(L"注册 Ctrl+Alt+Shift+F10 热键失败\n将无法使用此热键来关闭显示器", sys.boxes[0].text);
  EXPECT_EQ(L"注意", sys.boxes[0].caption);
  EXPECT_EQ(UINT(MB_OK | MB_ICONWARNING), sys.boxes[0].type);
  EXPECT_EQ(sys.mainWindow, sys.boxes[0].owner);
  EXPECT_FALSE(sys.boxes[0].ownerVisible);
  EXPECT_TRUE(shown) << "initialisation goes on after the box";
}

TEST(HotKey, OnlyItsOwnIdentifierTurnsTheDisplayOffShownOrHidden) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  LRESULT own = 0, other = 1, hidden = 0;
  Calls ownCalls, otherCalls, hiddenCalls;
  bool stillHidden = false;
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    own = d.Send(WM_HOTKEY, 0xC0DE, MAKELPARAM(MOD_ALT | MOD_CONTROL | MOD_SHIFT, VK_F10));
    ownCalls = sys.calls;
    sys.Clear();
    other = d.Send(WM_HOTKEY, 0xC0DF, MAKELPARAM(MOD_ALT | MOD_CONTROL | MOD_SHIFT, VK_F10));
    otherCalls = sys.calls;
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    sys.Clear();
    hidden = d.Send(WM_HOTKEY, 0xC0DE, 0);
    hiddenCalls = sys.calls;
    stillHidden = !d.IsWindowVisible() || d.IsIconic();
  });
  const Calls displayOff = {"SendMessageW(main,0x112,0xF170,2)", "default 0xF170"};
  EXPECT_EQ(1, own);
  EXPECT_EQ(displayOff, ownCalls);
  EXPECT_EQ(0, other);
  EXPECT_TRUE(otherCalls.empty());
  EXPECT_EQ(1, hidden);
  EXPECT_EQ(displayOff, hiddenCalls);
  EXPECT_TRUE(stillHidden);
}

TEST(HotKey, EscapeEndsTheDialogWithoutWmCloseAndReleasesIt) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  const INT_PTR result = dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    // The key as the keyboard delivers it, to the control with the focus; the dialog's
    // own modal loop turns it into the cancel command.
    HWND focus = d.GetDlgItem(IDC_MONITOR_OFF);
    ::PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ::PostMessageW(focus, WM_KEYUP, VK_ESCAPE, LPARAM(0xC0010001u));
    d.KeepRunning(5000);
  });
  EXPECT_TRUE(dlg.Cancelled()) << "Escape ended the dialog";
  EXPECT_EQ(IDCANCEL, result);
  // No WM_CLOSE in the log, yet the hot key and the atom's reference went with the window.
  const Calls released = {"UnregisterHotKey(main,0xC0DE)", "GlobalDeleteAtom(0xC0DE)"};
  EXPECT_EQ(released, sys.calls);
  EXPECT_FALSE(dlg.HotKeyRegistered());
}

}  // namespace
