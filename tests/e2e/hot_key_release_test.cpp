// The hot key of the real program, held and let go on the X display with xdotool: held,
// it turns nothing off; let go, the display goes off at once; pressed again while held,
// it still goes off once; and all of this also while a warning prompt or the About box
// is open. The display-off shows in Wine's log as the command reaching the dialog's
// default processing. The keys' state is read here as the program reads it: the
// desktop's, through GetAsyncKeyState.
#include <gtest/gtest.h>

#include <cstdio>

#include "resource.h"
#include "wine_desktop.h"

namespace {

constexpr char kDisplayOffReachedDefault[] = "WM_SYSCOMMAND f170 2";
constexpr int kHotKeys[] = {VK_CONTROL, VK_MENU, VK_SHIFT, VK_F10};

bool AllHotKeysUp() {
  for (int key : kHotKeys)
    if (::GetAsyncKeyState(key) & 0x8000) return false;
  return true;
}

bool AllHotKeysDown() {
  for (int key : kHotKeys)
    if (!(::GetAsyncKeyState(key) & 0x8000)) return false;
  return true;
}

// The keys are polled often: the moment they are all up starts the release's clock.
template <class Condition>
bool WaitForKeys(Condition condition) {
  return WaitUntil(condition, 30000, 2);
}

bool Keys(const char* action, const char* keys) { return RunUnix("/usr/bin/xdotool", {action, keys}); }

// Lets the keys go and answers how long after the desktop saw them all up the display
// went off, in milliseconds, or -1 when it did not within two minutes. The release runs
// in the background, so that the moment it lands is seen here, not after xdotool ends.
// The delay is printed, not bounded: how soon depends on the machine (the 50 ms poll
// behind it is pinned by the unit tests).
long ReleaseAndTimeTheDisplayOff(WineDesktop& desktop, DWORD pid, size_t displayOffsBefore) {
  if (!RunUnix("/bin/sh", {"-c", "/usr/bin/xdotool keyup ctrl+alt+shift+F10 &"})) return -1;
  if (!WaitForKeys(AllHotKeysUp)) return -1;
  const DWORD released = ::GetTickCount();
  if (!WaitUntil([&] { return desktop.CountInLog(0, pid, kDisplayOffReachedDefault) > displayOffsBefore; }, 120000))
    return -1;
  return long(::GetTickCount() - released);
}

class HotKeyReleaseE2E : public testing::Test {
 protected:
  void SetUp() override {
    main = desktop.StartMainWindow();
    ASSERT_NE(nullptr, main);
    pid = ProcessOf(main);
    ASSERT_TRUE(desktop.FocusDesktop());
  }
  void TearDown() override { Keys("keyup", "ctrl+alt+shift+F10"); }  // never leave a key held

  size_t DisplayOffs() const { return desktop.CountInLog(0, pid, kDisplayOffReachedDefault); }

  WineDesktop desktop{"vk-hotkey-release"};
  HWND main = nullptr;
  DWORD pid = 0;
};

TEST_F(HotKeyReleaseE2E, HeldForASecondTurnsNothingOffAndTheReleaseDoes) {
  const size_t before = DisplayOffs();
  ASSERT_TRUE(Keys("keydown", "ctrl+alt+shift+F10"));
  ASSERT_TRUE(WaitForKeys(AllHotKeysDown)) << "the desktop sees the keys held";
  ::Sleep(1000);
  EXPECT_EQ(before, DisplayOffs()) << "nothing goes off while the keys are held";

  const long delay = ReleaseAndTimeTheDisplayOff(desktop, pid, before);
  ASSERT_GE(delay, 0) << "the release turned the display off";
  std::printf("the display went off %ld ms after the keys were up\n", delay);
  ::Sleep(500);
  EXPECT_EQ(before + 1, DisplayOffs());
}

TEST_F(HotKeyReleaseE2E, ASecondPressWhileWaitingGivesOneDisplayOff) {
  const size_t before = DisplayOffs();
  ASSERT_TRUE(Keys("keydown", "ctrl+alt+shift+F10"));
  ASSERT_TRUE(WaitForKeys(AllHotKeysDown));
  // F10 let go and pressed again with the modifiers held: the hot key a second time.
  ASSERT_TRUE(Keys("keyup", "F10"));
  ASSERT_TRUE(Keys("keydown", "F10"));
  ::Sleep(300);
  EXPECT_EQ(before, DisplayOffs());
  ASSERT_GE(ReleaseAndTimeTheDisplayOff(desktop, pid, before), 0);
  ::Sleep(2500);  // past the wait's bound: nothing else comes
  EXPECT_EQ(before + 1, DisplayOffs());
}

// A modal box of the program: its loop runs the main dialog's messages, the hot key's
// and the poll timer's among them. A forced-action prompt is closed with No by the
// display-off, so that the key that wakes the display cannot answer it.
struct BoxCase {
  const char* name;
  const wchar_t* caption;
  void (*open)(HWND main);
  int close;  // the command that closes the box without acting
  bool closedByDisplayOff;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxCases[] = {
    {"WarningPrompt", L"警告",
     [](HWND main) { ::PostMessageW(::GetDlgItem(main, IDC_FORCE_SHUTDOWN), BM_CLICK, 0, 0); }, IDNO, true},
    {"AboutBox", L"关于", [](HWND main) { ::PostMessageW(main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }, IDOK, false},
};

class HotKeyUnderABoxE2E : public HotKeyReleaseE2E, public testing::WithParamInterface<BoxCase> {};

TEST_P(HotKeyUnderABoxE2E, TheReleaseTurnsTheDisplayOffWhileTheBoxIsOpen) {
  const BoxCase& c = GetParam();
  c.open(main);
  HWND box = desktop.WaitForWindow(c.caption);
  ASSERT_NE(nullptr, box);
  ASSERT_TRUE(desktop.FocusDesktop());

  const size_t before = DisplayOffs();
  ASSERT_TRUE(Keys("keydown", "ctrl+alt+shift+F10"));
  ASSERT_TRUE(WaitForKeys(AllHotKeysDown));
  ::Sleep(500);
  EXPECT_EQ(before, DisplayOffs());
  const long delay = ReleaseAndTimeTheDisplayOff(desktop, pid, before);
  ASSERT_GE(delay, 0);
  std::printf("the display went off %ld ms after the keys were up\n", delay);
  if (c.closedByDisplayOff) {
    EXPECT_TRUE(desktop.WaitUntilGone(pid, c.caption)) << "the display-off closed the box";
    // The key that wakes the display. It reaches the main dialog, whose focus is back on
    // the button that opened the prompt, and may open it again: that prompt answers
    // Return with its default, No.
    ASSERT_TRUE(desktop.FocusDesktop());
    EXPECT_TRUE(Keys("key", "Return"));
    if (desktop.WaitForWindow(c.caption, {}, 2000) != nullptr) {
      ASSERT_TRUE(desktop.FocusDesktop());
      EXPECT_TRUE(Keys("key", "Return"));
      EXPECT_TRUE(desktop.WaitUntilGone(pid, c.caption)) << "Return closed the prompt opened again";
    }
  } else {
    EXPECT_TRUE(::IsWindowVisible(box)) << "the box is still open";
    ::PostMessageW(::GetDlgItem(box, c.close), BM_CLICK, 0, 0);
    EXPECT_TRUE(desktop.WaitUntilGone(pid, c.caption));
  }
  ::Sleep(300);
  EXPECT_EQ(0u, desktop.CountInLog(0, pid, "NtShutdownSystem"));
}

INSTANTIATE_TEST_SUITE_P(Boxes, HotKeyUnderABoxE2E, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
