// The hot key acts once its keys are up: a press while Ctrl, Alt, Shift or F10 is held
// starts a wait polled by a timer, the release turns the display off, a bound ends a
// wait that goes on too long, and presses during the wait add nothing. The keys' state,
// the clock and the timer go through the system-call seam; the ticks are sent by the
// test, except where the real timer's ticks through a nested loop are the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "about_box_watcher.h"
#include "dialog_harness.h"
#include "hot_key_release.h"

namespace {

using Calls = std::vector<std::string>;

const WPARAM kOwnAtom = 0xC0DE;  // the fake's atom
const LPARAM kKeys = MAKELPARAM(MOD_ALT | MOD_CONTROL | MOD_SHIFT, VK_F10);
const char kStartWait[] = "SetTimer(main,0x484B,50)";
const char kEndWait[] = "KillTimer(main,0x484B)";
const Calls kDisplayOff = {"SendMessageW(main,0x112,0xF170,2)", "default 0xF170"};
const std::set<int> kAllHeld = {VK_CONTROL, VK_MENU, VK_SHIFT, VK_F10};

Calls Then(Calls first, const Calls& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

LRESULT Tick(DialogUnderTest& d) { return d.Send(WM_TIMER, HotKeyReleaseWait::kTimerId); }
LRESULT Press(DialogUnderTest& d) { return d.Send(WM_HOTKEY, kOwnAtom, kKeys); }

// A press with the keys `held` down, the log cleared just before it.
LRESULT PressHolding(RecordingSystemCalls& sys, DialogUnderTest& d, std::set<int> held = kAllHeld) {
  sys.keysDown = std::move(held);
  sys.Clear();
  return Press(d);
}

TEST(HotKeyRelease, KeysAlreadyUpTurnTheDisplayOffAtOnce) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    EXPECT_EQ(1, Press(d));
    EXPECT_EQ(kDisplayOff, sys.calls);
    EXPECT_GT(sys.keyStateQueries, 0) << "the keys were looked at";
  });
}

TEST(HotKeyRelease, HeldKeysWaitAndTheReleaseTurnsTheDisplayOff) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    EXPECT_EQ(1, PressHolding(sys, d));
    EXPECT_EQ((Calls{kStartWait}), sys.calls) << "nothing goes off while the keys are down";

    // The keys come up one by one; the display stays on while any is held.
    for (int key : {VK_F10, VK_SHIFT, VK_MENU}) {
      sys.keysDown.erase(key);
      sys.tickCount += 100;
      sys.Clear();
      Tick(d);
      EXPECT_TRUE(sys.calls.empty()) << key << ": " << testing::PrintToString(sys.calls);
    }
    sys.keysDown.clear();
    sys.tickCount += 100;
    sys.Clear();
    Tick(d);
    EXPECT_EQ(Then({kEndWait}, kDisplayOff), sys.calls);

    // The wait is over: a stray tick does nothing more, and the next press starts anew.
    sys.Clear();
    Tick(d);
    EXPECT_EQ((Calls{kEndWait}), sys.calls);
    PressHolding(sys, d);
    EXPECT_EQ((Calls{kStartWait}), sys.calls);
  });
}

// Any one of the four keys still down holds the display on.
class HotKeyHeldKeyTest : public testing::TestWithParam<int> {};

TEST_P(HotKeyHeldKeyTest, OneHeldKeyKeepsTheWaitGoing) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    PressHolding(sys, d, {GetParam()});
    sys.tickCount += 1000;
    Tick(d);
    EXPECT_EQ((Calls{kStartWait}), sys.calls);
    sys.keysDown.clear();
    Tick(d);
    EXPECT_EQ(Then({kStartWait, kEndWait}, kDisplayOff), sys.calls);
  });
}

INSTANTIATE_TEST_SUITE_P(Keys, HotKeyHeldKeyTest, testing::Values(VK_CONTROL, VK_MENU, VK_SHIFT, VK_F10),
                         [](const testing::TestParamInfo<int>& info) {
                           switch (info.param) {
                             case VK_CONTROL: return std::string("Ctrl");
                             case VK_MENU: return std::string("Alt");
                             case VK_SHIFT: return std::string("Shift");
                             default: return std::string("F10");
                           }
                         });

// Keys held for good (stuck, or reported wrongly) no longer hold the display on after
// the bound, counted on the tick count from the first press, also across its wrap to 0
// and with the keys held through more presses.
struct BoundCase {
  const char* name;
  DWORD start;
  std::vector<DWORD> morePressesAfter;  // ms after the first press, keys held throughout
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

const BoundCase kBoundCases[] = {
    {"Plain", 5000, {}},
    {"AcrossTheWrapOfTheTickCount", 0xFFFFFF00u, {}},
    {"FromTheFirstOfSeveralPresses", 5000, {600, 1200, 1800}},
};

class HotKeyBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(HotKeyBoundTest, HeldKeysStopHoldingTheDisplayOnAfterTwoSeconds) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.tickCount = GetParam().start;
    PressHolding(sys, d);
    for (DWORD after : GetParam().morePressesAfter) {
      sys.tickCount = GetParam().start + after;
      Tick(d);
      EXPECT_EQ(1, Press(d));
    }
    sys.tickCount = GetParam().start + HotKeyReleaseWait::kLongestWaitMs - 1;
    sys.Clear();
    Tick(d);
    EXPECT_TRUE(sys.calls.empty()) << testing::PrintToString(sys.calls);
    sys.tickCount += 1;
    Tick(d);
    EXPECT_EQ(Then({kEndWait}, kDisplayOff), sys.calls);
  });
}

INSTANTIATE_TEST_SUITE_P(Clock, HotKeyBoundTest, testing::ValuesIn(kBoundCases),
                         [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(HotKeyRelease, PressesWhileWaitingGiveOneDisplayOff) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    PressHolding(sys, d);
    // F10 pressed again, and the key's own repeat: each is the hot key, none queues.
    for (int i = 0; i < 5; ++i) {
      sys.tickCount += 300;
      EXPECT_EQ(1, Press(d)) << i;
    }
    EXPECT_EQ(0, d.Send(WM_HOTKEY, kOwnAtom + 1, kKeys)) << "another identifier is still not ours";
    EXPECT_EQ((Calls{kStartWait}), sys.calls);
    // The bound counts from the first press: 1.5 s have gone, the wait is still on.
    sys.keysDown.clear();
    Tick(d);
    Press(d);  // a new press after the wait acts on its own
    EXPECT_EQ(Then(Then({kStartWait, kEndWait}, kDisplayOff), kDisplayOff), sys.calls);
  });
}

TEST(HotKeyRelease, APressMadeDuringTheWaitButHandledAfterItIsTakenIntoIt) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    PressHolding(sys, d);
    const DWORD secondPress = sys.tickCount + 100;
    sys.tickCount += 400;
    sys.keysDown.clear();
    Tick(d);
    // The second press's message, queued behind the release, is handled only now.
    sys.messageTime = secondPress;
    sys.tickCount += 50;
    EXPECT_EQ(1, Press(d));
    EXPECT_EQ(Then({kStartWait, kEndWait}, kDisplayOff), sys.calls) << "one display off";
    sys.messageTime = sys.tickCount;
    Press(d);
    EXPECT_EQ(Then(Then({kStartWait, kEndWait}, kDisplayOff), kDisplayOff), sys.calls) << "a press after it acts";
  });
}

TEST(HotKeyRelease, WithoutATimerTheDisplayGoesOffAtOnce) {
  RecordingSystemCalls sys;
  sys.timersStart = false;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    EXPECT_EQ(1, PressHolding(sys, d));
    EXPECT_EQ(Then({kStartWait}, kDisplayOff), sys.calls);
  });
}

TEST(HotKeyRelease, ClosingDuringTheWaitTurnsNothingOff) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  const INT_PTR result = dlg.Run([&](DialogUnderTest& d) {
    PressHolding(sys, d);
    sys.Clear();
    d.Send(WM_CLOSE);
    DialogUnderTest::PumpMessages();
  });
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ((Calls{"WM_CLOSE", "UnregisterHotKey(main,0xC0DE)", "GlobalDeleteAtom(0xC0DE)", kEndWait}), sys.calls);
}

// Pumps the thread's messages, as a modal loop would, until `done` or `timeoutMs`.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > timeoutMs) return false;
    DialogUnderTest::PumpMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

bool Contains(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(HotKeyRelease, TheRealTimerPollsUntilTheKeysAreUp) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.keysDown = kAllHeld;
    sys.Clear();
    d.Post(WM_HOTKEY, kOwnAtom, kKeys);  // posted, as the system does
    const int before = sys.keyStateQueries;
    ASSERT_TRUE(PumpUntil([&] { return sys.keyStateQueries > before + 3; }, 5000)) << "the timer polls the keys";
    EXPECT_EQ((Calls{kStartWait}), sys.calls);
    sys.keysDown.clear();
    ASSERT_TRUE(PumpUntil([&] { return Contains(sys.calls, kEndWait); }, 5000));
    EXPECT_EQ(Then({kStartWait, kEndWait}, kDisplayOff), sys.calls);
  });
}

// The hot key while a modal box of the program is open: the box's own loop runs the
// main dialog's messages, the hot key's and its poll timer's alike. A thread timer, which
// the box's loop runs too, presses the hot key with the keys held, lets them go after a
// few polls, and closes the box once the display is off, if the box is still open.
class HotKeyUnderABox {
 public:
  HotKeyUnderABox(RecordingSystemCalls& sys, HWND main) : m_sys(sys), m_main(main) {
    s_active = this;
    m_timer = ::SetTimer(nullptr, 0, 20, &Step);
  }
  ~HotKeyUnderABox() {
    ::KillTimer(nullptr, m_timer);
    s_active = nullptr;
  }
  HotKeyUnderABox(const HotKeyUnderABox&) = delete;
  HotKeyUnderABox& operator=(const HotKeyUnderABox&) = delete;

  bool boxSeen = false;
  bool heldWithoutDisplayOff = false;  // polls went by with the keys down and nothing off
  bool closedBox = false;               // the box was open after the display-off and closed here
  Calls callsWhileOpen;                 // the log when the box was closed here

 private:
  // The box on screen, the About box or a warning prompt, or null.
  static HWND OpenBox() {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &MatchBox, reinterpret_cast<LPARAM>(&found));
    return found;
  }
  static BOOL CALLBACK MatchBox(HWND window, LPARAM param) {
    if (!::IsWindowVisible(window) || (Caption(window) != L"关于" && Caption(window) != L"警告")) return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
  }
  static std::wstring Caption(HWND window) {
    wchar_t caption[16] = {};
    ::GetWindowTextW(window, caption, 16);
    return caption;
  }
  static void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
    if (s_active != nullptr) s_active->Next();
  }
  void Next() {
    HWND box = OpenBox();
    if (box == nullptr) return;
    boxSeen = true;
    if (m_phase == 0) {
      m_sys.keysDown = kAllHeld;
      ::PostMessageW(m_main, WM_HOTKEY, kOwnAtom, kKeys);
      m_polls = m_sys.keyStateQueries;
      m_phase = 1;
    } else if (m_phase == 1 && m_sys.keyStateQueries > m_polls + 8) {
      heldWithoutDisplayOff = !Contains(m_sys.calls, kDisplayOff[0]);
      m_sys.keysDown.clear();
      m_phase = 2;
    } else if (m_phase == 2 && Contains(m_sys.calls, kDisplayOff[1])) {
      callsWhileOpen = m_sys.calls;
      closedBox = true;
      // OK closes the About box, No the prompt.
      ::PostMessageW(box, WM_COMMAND, Caption(box) == L"关于" ? IDOK : IDNO, 0);
      m_phase = 3;
    }
  }

  static inline HotKeyUnderABox* s_active = nullptr;
  RecordingSystemCalls& m_sys;
  HWND m_main;
  UINT_PTR m_timer = 0;
  int m_phase = 0;
  int m_polls = 0;
};

TEST(HotKeyRelease, WorksWhileTheAboutBoxIsOpen) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    HotKeyUnderABox driver(sys, d.m_hWnd);
    d.Send(WM_SYSCOMMAND, IDM_ABOUTBOX);  // returns when the box has closed
    EXPECT_TRUE(driver.boxSeen);
    EXPECT_TRUE(driver.heldWithoutDisplayOff);
    EXPECT_TRUE(driver.closedBox) << "the About box stays open while the display is off";
    EXPECT_EQ(Then({kStartWait, kEndWait}, kDisplayOff), driver.callsWhileOpen);
  });
}

// A display turned off while a forced-action prompt is open is not locked, and the key
// that wakes it would go to the prompt: the display-off closes the prompt with No.
TEST(HotKeyRelease, WorksWhileAWarningPromptIsOpen) {
  RecordingSystemCalls sys;
  sys.realBoxes = true;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    HotKeyUnderABox driver(sys, d.m_hWnd);
    d.Click(IDC_FORCE_SHUTDOWN);  // returns when the prompt has closed
    EXPECT_TRUE(driver.boxSeen);
    EXPECT_TRUE(driver.heldWithoutDisplayOff);
    EXPECT_FALSE(driver.closedBox) << "the prompt was still open after the display went off";
    EXPECT_EQ(Then({"MessageBoxW(main,0x134)", kStartWait, kEndWait}, kDisplayOff), sys.calls)
        << "the prompt answered No: nothing after the display-off";
  });
}

}  // namespace
