// State tracking of skinned controls: push buttons' states from what they report and the
// pointer, caption buttons' states as the pointer moves and presses, and the skinned
// windows the framework makes while a skin is in force.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control_state.h"
#include "frame_layout.h"
#include "skin_manager.h"
#include "schema_names.h"
#include "skin_parts.h"
#include "skin_test_util.h"
#include "skinned_button.h"
#include "skinned_dialog.h"
#include "system_functions.h"

namespace fs = std::filesystem;

namespace {

// ---- Push button states -------------------------------------------------------------

struct PushCase {
  const char* name;
  PushButtonFlags flags;
  const char* state;
};

class PushButtonStates : public testing::TestWithParam<PushCase> {};

TEST_P(PushButtonStates, FollowTheirPriority) {
  const PushCase& c = GetParam();
  std::u16string state(c.state, c.state + std::char_traits<char>::length(c.state));
  EXPECT_EQ(LookupStateId(u"PUSHBUTTON", state), PushButtonState(c.flags));
}

// enabled, pushed, hot, default
const PushCase kPushCases[] = {
    {"Normal", {true, false, false, false}, "NORMAL"},
    {"Hot", {true, false, true, false}, "HOT"},
    {"Pressed", {true, true, true, false}, "PRESSED"},
    {"PressedWithoutPointer", {true, true, false, false}, "PRESSED"},
    {"Defaulted", {true, false, false, true}, "DEFAULTED"},
    {"HotBeatsDefaulted", {true, false, true, true}, "HOT"},
    {"Disabled", {false, false, false, false}, "DISABLED"},
    {"DisabledBeatsEverything", {false, true, true, true}, "DISABLED"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PushButtonStates, testing::ValuesIn(kPushCases),
                         [](const testing::TestParamInfo<PushCase>& i) { return std::string(i.param.name); });

// ---- Caption button tracking ----------------------------------------------------------

enum class Ev { kMove, kLeave, kPress, kRelease, kCancel };
struct Step {
  Ev event;
  CaptionButton where;
  // Expected afterwards: the states of close and min (N, H, P, D) and the click, if any.
  char close, min;
  CaptionButton clicked = CaptionButton::kNone;
};
struct TrackCase {
  const char* name;
  std::vector<Step> steps;
};

class CaptionButtonTracking : public testing::TestWithParam<TrackCase> {};

char Letter(int state) {
  const SkinPartIds& p = SkinParts();
  if (state == p.buttonNormal) return 'N';
  if (state == p.buttonHot) return 'H';
  if (state == p.buttonPushed) return 'P';
  if (state == p.buttonDisabled) return 'D';
  return '?';
}

TEST_P(CaptionButtonTracking, FollowsThePointer) {
  CaptionButtonTracker t;
  int i = 0;
  for (const Step& s : GetParam().steps) {
    CaptionButton clicked = CaptionButton::kNone;
    switch (s.event) {
      case Ev::kMove: t.OnMove(s.where); break;
      case Ev::kLeave: t.OnLeave(); break;
      case Ev::kPress: t.OnPress(s.where, true); break;
      case Ev::kRelease: clicked = t.OnRelease(s.where); break;
      case Ev::kCancel: t.OnCancel(); break;
    }
    EXPECT_EQ(s.close, Letter(t.StateOf(CaptionButton::kClose, true))) << "step " << i;
    EXPECT_EQ(s.min, Letter(t.StateOf(CaptionButton::kMin, true))) << "step " << i;
    EXPECT_EQ(s.clicked, clicked) << "step " << i;
    EXPECT_EQ('D', Letter(t.StateOf(CaptionButton::kMax, false)));
    ++i;
  }
}

constexpr CaptionButton kClose = CaptionButton::kClose, kMin = CaptionButton::kMin, kNone = CaptionButton::kNone;
const TrackCase kTrackCases[] = {
    {"HotFollowsThePointer",
     {{Ev::kMove, kClose, 'H', 'N'}, {Ev::kMove, kMin, 'N', 'H'}, {Ev::kMove, kNone, 'N', 'N'},
      {Ev::kMove, kMin, 'N', 'H'}, {Ev::kLeave, kNone, 'N', 'N'}}},
    {"PressAndReleaseOverTheButtonClicks",
     {{Ev::kMove, kClose, 'H', 'N'}, {Ev::kPress, kClose, 'P', 'N'}, {Ev::kRelease, kClose, 'H', 'N', kClose}}},
    {"PushedOnlyWhileThePointerIsOverTheHeldButton",
     {{Ev::kPress, kMin, 'N', 'P'}, {Ev::kMove, kClose, 'N', 'N'}, {Ev::kMove, kNone, 'N', 'N'},
      {Ev::kMove, kMin, 'N', 'P'}, {Ev::kLeave, kNone, 'N', 'N'}, {Ev::kMove, kMin, 'N', 'P'},
      {Ev::kRelease, kMin, 'N', 'H', kMin}}},
    {"ReleaseElsewhereDoesNotClick",
     {{Ev::kPress, kClose, 'P', 'N'}, {Ev::kMove, kMin, 'N', 'N'}, {Ev::kRelease, kMin, 'N', 'H'}}},
    {"LostCaptureEndsTheHold",
     {{Ev::kPress, kClose, 'P', 'N'}, {Ev::kCancel, kNone, 'N', 'N'}, {Ev::kRelease, kClose, 'H', 'N'}}},
    {"PressBesideTheButtonsHoldsNothing",
     {{Ev::kPress, kNone, 'N', 'N'}, {Ev::kMove, kClose, 'H', 'N'}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CaptionButtonTracking, testing::ValuesIn(kTrackCases),
                         [](const testing::TestParamInfo<TrackCase>& i) { return std::string(i.param.name); });

TEST(CaptionButtonTracker, ADisabledButtonCannotBeHeld) {
  CaptionButtonTracker t;
  EXPECT_FALSE(t.OnPress(CaptionButton::kMax, false));
  EXPECT_FALSE(t.Holding());
}

// ---- Frame layout ---------------------------------------------------------------------

TEST(FrameLayout, PlacesTheCaptionButtonsAndAnswersHitTests) {
  FrameStyle style = FrameStyleOf(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_DLGMODALFRAME);
  style.icon = true;
  EXPECT_TRUE(style.minBox);
  EXPECT_TRUE(style.maxBox);  // shown, disabled, as the system shows it
  FrameMetrics m;
  m.sideX = m.sideY = 3;
  m.captionHeight = 25;
  m.buttonWidth = 18;
  m.buttonHeight = 16;
  const FrameLayout l(200, 150, style, m);
  EXPECT_EQ(28, l.TopThickness());
  EXPECT_EQ((RECT{3, 28, 197, 147}).bottom, l.Client().bottom);
  const RECT& close = l.Button(CaptionButton::kClose);
  EXPECT_EQ(195, close.right);
  EXPECT_EQ(18, close.right - close.left);
  EXPECT_EQ(l.Button(CaptionButton::kMax).right, close.left - 2);
  EXPECT_EQ(l.Button(CaptionButton::kMin).right, l.Button(CaptionButton::kMax).left);
  struct Probe {
    POINT p;
    LRESULT hit;
  } probes[] = {
      {{close.left + 2, close.top + 2}, HTCLOSE},
      {{l.Button(CaptionButton::kMin).left + 1, close.top + 1}, HTMINBUTTON},
      {{100, 12}, HTCAPTION},
      {{l.Icon().left + 1, l.Icon().top + 1}, HTSYSMENU},
      {{100, 100}, HTCLIENT},
      {{1, 100}, HTBORDER},
      {{100, 148}, HTBORDER},
      {{250, 10}, HTNOWHERE},
  };
  for (const Probe& p : probes) EXPECT_EQ(p.hit, l.HitTest(p.p)) << p.p.x << "," << p.p.y;
}

// ---- Skinned windows ------------------------------------------------------------------

WPARAM g_sysCommand = 0;
LRESULT CALLBACK RecordSysCommand(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (msg == WM_SYSCOMMAND) g_sysCommand = wp;
  return ::DefSubclassProc(h, msg, wp, lp);
}

class SkinnedWindows : public testing::Test {
 protected:
  void SetUp() override {
    dir = skintest::TestFolder("vk-skinned-windows-test");
    fs::remove_all(dir);
    const std::string definition =
        "[SysMetrics]\nCaptionBarHeight = 30\n\n"
        "[Window.CloseButton]\nImageFile = close.bmp\nImageCount = 4\nImageLayout = Vertical\n\n"
        "[Button.PushButton]\nImageFile = push.bmp\nImageCount = 5\nImageLayout = Vertical\n";
    ASSERT_TRUE(skintest::PackSkin(dir / "src", dir / "good.style", definition,
                                   {{"close.bmp", skintest::StackedBmp(20, 18, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080})},
                                    {"push.bmp", skintest::StackedBmp(30, 20, {1, 2, 3, 4, 5})}}));
    skintest::WriteFile(dir / "corrupt.style", "MZ");
    ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  }
  void TearDown() override {
    for (HWND w : windows) ::DestroyWindow(w);
    manager.LoadSkinFile(nullptr, nullptr);
    fs::remove_all(dir);
  }

  // A captioned dialog-class window whose client area the system would make 200 x 120.
  HWND MakeDialog(DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) {
    RECT r{0, 0, 200, 120};
    ::AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    HWND hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Test", style, 100, 100, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(hwnd);
    return hwnd;
  }
  static HWND MakeButton(HWND parent, DWORD type) {
    return ::CreateWindowExW(0, L"BUTTON", L"&Go", WS_CHILD | WS_VISIBLE | type, 10, 10, 80, 30, parent,
                             reinterpret_cast<HMENU>(1), nullptr, nullptr);
  }
  // The window's pixels (0xRRGGBB) as a full WM_PRINT draws them, and a point of a child's
  // client area in the window's coordinates.
  struct Printed : skintest::PrintedWindow {
    uint32_t At(POINT p) const { return PrintedWindow::At(p.x, p.y); }
  };
  static Printed Print(HWND hwnd) {
    return {skintest::PrintWindowPixels(hwnd, PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN)};
  }
  static POINT InWindow(HWND window, HWND child, POINT p) {
    RECT w;
    ::GetWindowRect(window, &w);
    ::ClientToScreen(child, &p);
    return POINT{p.x - w.left, p.y - w.top};
  }
  LRESULT HitAt(HWND hwnd, POINT windowPoint) {
    RECT w;
    ::GetWindowRect(hwnd, &w);
    return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + windowPoint.x, w.top + windowPoint.y));
  }

  fs::path dir;
  CSkinManager manager;
  std::vector<HWND> windows;
};

TEST_F(SkinnedWindows, DialogsKeepTheirClientSizeUnderTheSkinsCaption) {
  HWND hwnd = MakeDialog();
  auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(hwnd));
  ASSERT_NE(nullptr, dialog);
  RECT client;
  ::GetClientRect(hwnd, &client);
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(120, client.bottom);
  const FrameLayout layout = dialog->Layout();
  EXPECT_EQ(31, layout.TopThickness() - layout.FrameBottom().bottom + layout.FrameBottom().top);
  // The close button has the image's size, a frame of the stacked image.
  const RECT& close = layout.Button(CaptionButton::kClose);
  EXPECT_EQ(20, close.right - close.left);
  EXPECT_EQ(18, close.bottom - close.top);
}

TEST_F(SkinnedWindows, CaptionButtonsFollowThePointerAndGiveTheirCommand) {
  HWND hwnd = MakeDialog();
  auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(hwnd));
  ASSERT_NE(nullptr, dialog);
  ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  const RECT close = dialog->Layout().Button(CaptionButton::kClose);
  const POINT inside{close.left + 3, close.top + 3};
  ASSERT_EQ(HTCLOSE, HitAt(hwnd, inside));
  // The skin has no maximise image: the disabled stand-in is left out, minimise stays.
  EXPECT_FALSE(dialog->Layout().Has(CaptionButton::kMax));
  EXPECT_FALSE(dialog->ButtonEnabled(CaptionButton::kMax));
  ASSERT_EQ(HTMINBUTTON, HitAt(hwnd, POINT{dialog->Layout().Button(CaptionButton::kMin).left + 2, inside.y}));

  RECT w;
  ::GetWindowRect(hwnd, &w);
  const LPARAM screen = MAKELPARAM(w.left + inside.x, w.top + inside.y);
  ::SendMessageW(hwnd, WM_NCMOUSEMOVE, HTCLOSE, screen);
  EXPECT_EQ(CaptionButton::kClose, dialog->Tracker().Hot());
  ::SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCLOSE, screen);
  EXPECT_EQ(CaptionButton::kClose, dialog->Tracker().Held());
  EXPECT_EQ(hwnd, ::GetCapture());
  EXPECT_EQ(SkinParts().buttonPushed, dialog->Tracker().StateOf(CaptionButton::kClose, true));

  // Released over the button: the window gets the close command.
  ::SetWindowSubclass(hwnd, &RecordSysCommand, 1, 0);
  POINT client{w.left + inside.x, w.top + inside.y};
  ::ScreenToClient(hwnd, &client);
  ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  EXPECT_EQ(WPARAM(SC_CLOSE), g_sysCommand & 0xFFF0);
  EXPECT_EQ(nullptr, ::GetCapture());
  EXPECT_FALSE(dialog->Tracker().Holding());
  ::RemoveWindowSubclass(hwnd, &RecordSysCommand, 1);
}

TEST_F(SkinnedWindows, PushButtonsTrackHotPressedDisabledAndDefault) {
  HWND parent = MakeDialog();
  HWND hwnd = MakeButton(parent, BS_PUSHBUTTON);
  auto* button = dynamic_cast<SkinnedButton*>(SkinnedWindow::FromHandle(hwnd));
  ASSERT_NE(nullptr, button);
  const SkinPartIds& p = SkinParts();
  EXPECT_EQ(p.pushNormal, button->State());
  ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(p.pushHot, button->State());
  ::SendMessageW(hwnd, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(p.pushPressed, button->State());
  ::SendMessageW(hwnd, BM_SETSTATE, FALSE, 0);
  ::SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(p.pushNormal, button->State());
  ::SendMessageW(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(p.pushDefaulted, button->State());
  ::EnableWindow(hwnd, FALSE);
  EXPECT_EQ(p.pushDisabled, button->State());
  // Check boxes are left to the system.
  EXPECT_EQ(nullptr, SkinnedWindow::FromHandle(MakeButton(parent, BS_AUTOCHECKBOX)));
}

TEST_F(SkinnedWindows, DroppingTheSkinGivesBackTheSystemFrameAndANewSkinTakesOver) {
  HWND hwnd = MakeDialog();
  ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  RECT r{0, 0, 200, 120};
  ::AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, WS_EX_DLGMODALFRAME);
  const int systemTop = -r.top;

  ASSERT_FALSE(manager.LoadSkinFile((dir / "corrupt.style").wstring().c_str(), nullptr));
  RECT client, window;
  ::GetClientRect(hwnd, &client);
  ::GetWindowRect(hwnd, &window);
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(120, client.bottom);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  EXPECT_EQ(systemTop, origin.y - window.top);
  EXPECT_EQ(nullptr, SkinnedWindow::FromHandle(MakeDialog())) << "a window made without a skin was skinned";

  ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  ::GetClientRect(hwnd, &client);
  ::GetWindowRect(hwnd, &window);
  origin = POINT{0, 0};
  ::ClientToScreen(hwnd, &origin);
  EXPECT_EQ(120, client.bottom);
  EXPECT_EQ(r.bottom - 120 + 31, origin.y - window.top);
}

// A hidden dialog prints whole, as window animations print it; each print shows the
// controls and caption as they are now, not as they were drawn before.
TEST_F(SkinnedWindows, PrintingShowsEveryControlAsItIsNow) {
  HWND hwnd = MakeDialog();  // never shown
  HWND button = MakeButton(hwnd, BS_PUSHBUTTON);
  ASSERT_FALSE(::IsWindowVisible(button));
  const POINT corner = InWindow(hwnd, button, POINT{1, 1});
  EXPECT_EQ(0x000001u, Print(hwnd).At(corner)) << "the button's NORMAL image";
  ::SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(0x000003u, Print(hwnd).At(corner)) << "the button's PRESSED image";

  const Printed before = Print(hwnd);
  ::SetWindowTextW(hwnd, L"Another caption");
  EXPECT_NE(before.pixels, Print(hwnd).pixels) << "the caption's new text";
  ::SetWindowTextW(hwnd, L"Test");
  EXPECT_EQ(before.pixels, Print(hwnd).pixels);
}

}  // namespace
