// State tracking of skinned controls: push buttons' states from what they report and the
// pointer, caption buttons' states as the pointer moves and presses, and the skinned
// windows the framework makes while a skin is in force.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control_state.h"
#include "hyper_link.h"
#include "platform_answers.h"
#include "skin_environment.h"
#include "skin_hook.h"
#include "frame_layout.h"
#include "skin_manager.h"
#include "schema_names.h"
#include "skin_parts.h"
#include "skinned_windows_fixture.h"
#include "skinned_button.h"
#include "skinned_dialog.h"
#include "system_functions.h"


using skintest::SkinnedWindows;

namespace {

// ---- Push button states -------------------------------------------------------------

struct PushCase {
  const char* name;
  PushButtonFlags flags;
  // The expected state's name in the schema, in plain ASCII.
  const char* state;
};

class PushButtonStates : public testing::TestWithParam<PushCase> {};

TEST_P(PushButtonStates, FollowTheirPriority) {
  const PushCase& c = GetParam();
  // Widens the name one char at a time through the range constructor, which is enough for ASCII;
  // the lookup takes UTF-16.
  std::u16string state(c.state, c.state + std::char_traits<char>::length(c.state));
  // The expected id is looked up by name, so the table does not depend on the ids' numbers.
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
// The row's name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PushButtonStates, testing::ValuesIn(kPushCases),
                         [](const testing::TestParamInfo<PushCase>& i) { return std::string(i.param.name); });

// ---- Caption button tracking ----------------------------------------------------------

enum class Ev { kMove, kLeave, kPress, kRelease, kCancel };
// One event and what the tracker must report right after it. For kLeave and kCancel the button in
// `where` is not used, and a row that expects no click leaves the last field out.
struct Step {
  Ev event;
  CaptionButton where;
  // Expected afterwards: the states of close and min (N, H, P, D) and the click, if any.
  char close, min;
  CaptionButton clicked = CaptionButton::kNone;
};
// The steps run in order on one tracker, so each starts from the hot and held buttons that the one
// before it left.
struct TrackCase {
  const char* name;
  std::vector<Step> steps;
};

class CaptionButtonTracking : public testing::TestWithParam<TrackCase> {};

// Turns a state id into a letter, so that the tables stay short and a failure prints something
// readable. An id outside these four gives '?', which no row expects, so it fails the step.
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
    // Starts at kNone for each step and is set by a release alone, so the comparison below also
    // shows that the other events expect no click.
    CaptionButton clicked = CaptionButton::kNone;
    switch (s.event) {
      case Ev::kMove: t.OnMove(s.where); break;
      case Ev::kLeave: t.OnLeave(); break;
      // The second argument says whether the button is enabled; a press on a disabled one has its
      // own test below.
      case Ev::kPress: t.OnPress(s.where, true); break;
      case Ev::kRelease: clicked = t.OnRelease(s.where); break;
      case Ev::kCancel: t.OnCancel(); break;
    }
    EXPECT_EQ(s.close, Letter(t.StateOf(CaptionButton::kClose, true))) << "step " << i;
    EXPECT_EQ(s.min, Letter(t.StateOf(CaptionButton::kMin, true))) << "step " << i;
    EXPECT_EQ(s.clicked, clicked) << "step " << i;
    // Asked about as a disabled button, maximise must answer D whatever the pointer has done to
    // the others.
    EXPECT_EQ('D', Letter(t.StateOf(CaptionButton::kMax, false)));
    ++i;
  }
}

constexpr CaptionButton kClose = CaptionButton::kClose, kMin = CaptionButton::kMin, kNone = CaptionButton::kNone;
// The long drag row, traced: a press on minimise shows P; moving to close shows N for both, since
// a held button keeps the others from turning hot; coming back shows P again; the release there
// clicks and leaves minimise hot. After a lost capture the release clicks nothing, but close turns
// hot because the pointer is over it.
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
  // The answer tells the caller whether a hold began; a refused press must leave no hold behind.
  EXPECT_FALSE(t.OnPress(CaptionButton::kMax, false));
  EXPECT_FALSE(t.Holding());
}

// ---- Frame layout ---------------------------------------------------------------------

TEST(FrameLayout, PlacesTheCaptionButtonsAndAnswersHitTests) {
  FrameStyle style = FrameStyleOf(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_DLGMODALFRAME);
  // The HTSYSMENU probe below aims at the icon, so the layout is given one.
  style.icon = true;
  EXPECT_TRUE(style.minBox);
  EXPECT_TRUE(style.maxBox);  // shown, disabled, as the system shows it
  FrameMetrics m;
  m.sideX = m.sideY = 3;
  m.captionHeight = 25;
  m.buttonWidth = 18;
  m.buttonHeight = 16;
  const FrameLayout l(200, 150, style, m);
  // 3 of frame plus 25 of caption.
  EXPECT_EQ(28, l.TopThickness());
  // The window's height of 150 less the lower side of 3 gives 147.
  EXPECT_EQ((RECT{3, 28, 197, 147}).bottom, l.Client().bottom);
  const RECT& close = l.Button(CaptionButton::kClose);
  // The width of 200 less the side of 3 is 197, and the button stops 2 short of it.
  EXPECT_EQ(195, close.right);
  EXPECT_EQ(18, close.right - close.left);
  // Close runs from 177 to 195, so with the gap of 2 maximise ends at 175. Minimise joins maximise
  // with no gap.
  EXPECT_EQ(l.Button(CaptionButton::kMax).right, close.left - 2);
  EXPECT_EQ(l.Button(CaptionButton::kMin).right, l.Button(CaptionButton::kMax).left);
  // Points are in window coordinates, from the window's own corner. With these metrics y = 148 is
  // just below the client area's end at 147, x = 1 is inside the left side of 3, and x = 250 is
  // past the width of 200.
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
// Notes the command and passes it on, so the window still handles it as it would without the
// recorder.
LRESULT CALLBACK RecordSysCommand(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (msg == WM_SYSCOMMAND) g_sysCommand = wp;
  return ::DefSubclassProc(h, msg, wp, lp);
}

TEST_F(SkinnedWindows, DialogsKeepTheirClientSizeUnderTheSkinsCaption) {
  HWND hwnd = MakeDialog();
  // The one null check covers two failures: a window with no skin object, and an object of another
  // kind than a dialog's.
  auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(hwnd));
  ASSERT_NE(nullptr, dialog);
  RECT client;
  ::GetClientRect(hwnd, &client);
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(120, client.bottom);
  const FrameLayout layout = dialog->Layout();
  // Taking the lower frame's height off the top thickness leaves the caption alone, 31 pixels in
  // this skin.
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
  // Window coordinates, as the layout gives its rectangles; both the hit test and the messages
  // below are derived from this point.
  const POINT inside{close.left + 3, close.top + 3};
  ASSERT_EQ(HTCLOSE, HitAt(hwnd, inside));
  // The skin has no maximise image: the disabled stand-in is left out, minimise stays.
  EXPECT_FALSE(dialog->Layout().Has(CaptionButton::kMax));
  EXPECT_FALSE(dialog->ButtonEnabled(CaptionButton::kMax));
  ASSERT_EQ(HTMINBUTTON, HitAt(hwnd, POINT{dialog->Layout().Button(CaptionButton::kMin).left + 2, inside.y}));

  RECT w;
  ::GetWindowRect(hwnd, &w);
  // Non-client mouse messages carry screen coordinates, so the window's corner is added to the
  // point.
  const LPARAM screen = MAKELPARAM(w.left + inside.x, w.top + inside.y);
  ::SendMessageW(hwnd, WM_NCMOUSEMOVE, HTCLOSE, screen);
  EXPECT_EQ(CaptionButton::kClose, dialog->Tracker().Hot());
  ::SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCLOSE, screen);
  EXPECT_EQ(CaptionButton::kClose, dialog->Tracker().Held());
  // Without the capture, a release outside the window would go elsewhere and the button would stay
  // held.
  EXPECT_EQ(hwnd, ::GetCapture());
  EXPECT_EQ(SkinParts().buttonPushed, dialog->Tracker().StateOf(CaptionButton::kClose, true));

  // Released over the button: the window gets the close command.
  ::SetWindowSubclass(hwnd, &RecordSysCommand, 1, 0);
  // Captured mouse input arrives as client messages, so the release is sent as WM_LBUTTONUP in
  // client coordinates. The button lies above the client area, so y is negative here; MAKELPARAM
  // keeps its low 16 bits, to be read back as signed.
  POINT client{w.left + inside.x, w.top + inside.y};
  ::ScreenToClient(hwnd, &client);
  ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  // Windows uses the low four bits of this wParam for itself, so they are masked off before the
  // comparison.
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
  // Each step below changes one input and leaves the rest, which also tests the priority on a live
  // button: the press comes while the pointer is still over it, and the disabling while it is
  // still the default button.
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
  // Goes in as a client area and comes out as the window around it: top turns negative by the
  // system's caption and frame, and bottom grows past 120 by the lower frame. The styles have to
  // match the dialog's for the comparison to hold.
  RECT r{0, 0, 200, 120};
  ::AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, WS_EX_DLGMODALFRAME);
  const int systemTop = -r.top;

  // The failed load is wanted here: it drops the skin in force, and the open dialog has to return
  // to the system's frame at once while keeping its client size.
  ASSERT_FALSE(manager.LoadSkinFile((dir / "corrupt.style").wstring().c_str(), nullptr));
  RECT client, window;
  ::GetClientRect(hwnd, &client);
  ::GetWindowRect(hwnd, &window);
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(120, client.bottom);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  // The distance from the window's top to its client area is the thickness of whichever frame is
  // in force.
  EXPECT_EQ(systemTop, origin.y - window.top);
  EXPECT_EQ(nullptr, SkinnedWindow::FromHandle(MakeDialog())) << "a window made without a skin was skinned";

  // The dialog made before the drop must take up the new skin without being made again.
  ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  ::GetClientRect(hwnd, &client);
  ::GetWindowRect(hwnd, &window);
  origin = POINT{0, 0};
  ::ClientToScreen(hwnd, &origin);
  EXPECT_EQ(120, client.bottom);
  // r.bottom - 120 is the system's lower frame, and the skin's caption of 31 comes on top of it.
  // With a lower frame of 3, for example, the client area would start at 34.
  EXPECT_EQ(r.bottom - 120 + 31, origin.y - window.top);
}

// A hidden dialog prints whole, as window animations print it; each print shows the
// controls and caption as they are now, not as they were drawn before.
TEST_F(SkinnedWindows, PrintingShowsEveryControlAsItIsNow) {
  HWND hwnd = MakeDialog();  // never shown
  HWND button = MakeButton(hwnd, BS_PUSHBUTTON);
  ASSERT_FALSE(::IsWindowVisible(button));
  const POINT corner = InWindow(hwnd, button, POINT{1, 1});
  // The button's image has a different colour for each of the two states, so one pixel is enough
  // to tell which was drawn.
  EXPECT_EQ(0x000001u, Print(hwnd).At(corner)) << "the button's NORMAL image";
  ::SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(0x000003u, Print(hwnd).At(corner)) << "the button's PRESSED image";

  // Kept to show that a print depends on the present state alone: a new caption must change the
  // picture, and the old text must bring back the very same pixels.
  const skintest::PrintedWindow before = Print(hwnd);
  ::SetWindowTextW(hwnd, L"Another caption");
  EXPECT_NE(before.pixels, Print(hwnd).pixels) << "the caption's new text";
  ::SetWindowTextW(hwnd, L"Test");
  EXPECT_EQ(before.pixels, Print(hwnd).pixels);
}

// The button's own processing of a mouse move away from a held button releases it with
// BM_SETSTATE, sent to itself while it is kept from drawing: the repaint still comes.
TEST_F(SkinnedWindows, APushButtonHeldAndDraggedOffRepaintsReleased) {
  HWND parent = MakeDialog();
  ::ShowWindow(parent, SW_SHOWNOACTIVATE);
  HWND hwnd = MakeButton(parent, BS_PUSHBUTTON);
  auto* button = dynamic_cast<SkinnedButton*>(SkinnedWindow::FromHandle(hwnd));
  ASSERT_NE(nullptr, button);
  ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));  // the pointer came in over it
  ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The button's own processing takes the capture on the press, and that is why the move outside
  // still reaches it below.
  ASSERT_EQ(hwnd, ::GetCapture());
  EXPECT_EQ(SkinParts().pushPressed, button->State());
  ::UpdateWindow(parent);
  // All painting is done by now, so an update region found after the drag can have come from the
  // drag alone.
  ASSERT_FALSE(::GetUpdateRect(hwnd, nullptr, FALSE));

  ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 150));
  EXPECT_NE(SkinParts().pushPressed, button->State());
  // With a null rectangle the call just tells whether something waits to be repainted. The changed
  // state alone would not be enough, since the old picture would stay on the screen.
  EXPECT_TRUE(::GetUpdateRect(hwnd, nullptr, FALSE)) << "the button stays drawn pressed";
  ::ReleaseCapture();
}

// The link subclasses its skinned static after us and draws itself: printed with its
// dialog (WM_PRINT, PrintWindow), it shows in the link colour, not as plain text.
TEST_F(SkinnedWindows, PrintingALinkShowsItAsTheLinkDrawsIt) {
  HWND hwnd = MakeDialog();
  ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  HWND text = ::CreateWindowExW(0, L"STATIC", L"WWWWWWWW", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 50, 150, 30, hwnd,
                                reinterpret_cast<HMENU>(2), nullptr, nullptr);
  // The static is skinned as it is created, so the link's procedure goes on top of the skin's and
  // sees messages first.
  ASSERT_NE(nullptr, SkinnedWindow::FromHandle(text));
  CHyperLink link;
  ASSERT_TRUE(link.SubclassWindow(text));
  // One blue for all three colours, so the count below does not depend on which of them the link
  // picks.
  link.SetLinkColors(RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255));
  // Counts pure blue. The pixels are 0xRRGGBB, so it is 0x0000FF there, although RGB(0, 0, 255) as
  // a COLORREF is 0xFF0000.
  auto linkPixels = [&](const std::vector<uint32_t>& pixels) {
    return std::count(pixels.begin(), pixels.end(), 0x0000FFu);
  };
  EXPECT_GT(linkPixels(Print(hwnd).pixels), 0) << "WM_PRINT";
  RECT r;
  ::GetWindowRect(hwnd, &r);
  // As large as the whole window, since PrintWindow draws the frame and caption too, not just the
  // client area.
  const skintest::DibTarget target(r.right - r.left, r.bottom - r.top, 0);
  ASSERT_TRUE(::PrintWindow(hwnd, target.Dc(), 0));
  EXPECT_GT(linkPixels(target.Pixels()), 0) << "PrintWindow";
}

// A subclass added after ours that puts our procedure back when the window goes (as
// class libraries do) and sends the window a message then: the window's own procedure
// (here one that counts that message, below ours) gets it, not the default one.
WNDPROC g_buttonProcedure = nullptr, g_ours = nullptr;
int g_ownProcedureHeard = 0;
// Stands in for a window's own procedure: it counts the test's message and hands everything on to
// the button's real one.
LRESULT CALLBACK OwnProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) ++g_ownProcedureHeard;
  return ::CallWindowProcW(g_buttonProcedure, hwnd, msg, wParam, lParam);
}
// Calls the skin's procedure first and acts on WM_NCDESTROY afterwards, when the skin's object has
// already let go of the window. The message sent then reaches the skin's procedure with no object
// behind it, and it must still find its way to the procedure below.
LRESULT CALLBACK LaterSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ::CallWindowProcW(g_ours, hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_ours));
    ::SendMessageW(hwnd, WM_APP, 0, 0);
  }
  return result;
}

// Builds a chain of four procedures, from the top: LaterSubclass, the skin's, OwnProcedure, the
// button's. The order of the calls matters, since each one takes the procedure then in force as
// the next below it.
TEST_F(SkinnedWindows, AGoneObjectLeavesTheWindowItsOwnProcedure) {
  // Drops the skin, so the windows made next start without one.
  ASSERT_FALSE(manager.LoadSkinFile((dir / "corrupt.style").wstring().c_str(), nullptr));
  HWND parent = MakeDialog();
  HWND hwnd = MakeButton(parent, BS_PUSHBUTTON);  // made unskinned, to be skinned below
  ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  g_buttonProcedure =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnProcedure)));
  // Has to come after OwnProcedure is in place, so that this is the procedure the skin finds and
  // passes messages to.
  ASSERT_NE(nullptr, SkinWindow(manager, hwnd, nullptr));
  // The value returned is the procedure just replaced, which is the skin's.
  g_ours = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclass)));
  const size_t windows = manager.WindowCount();
  ::DestroyWindow(hwnd);
  // Zero would mean that WM_APP ended in the default procedure, more than one that it was passed
  // down twice.
  EXPECT_EQ(1, g_ownProcedureHeard);
  EXPECT_EQ(nullptr, SkinnedWindow::FromHandle(hwnd));
  EXPECT_EQ(windows - 1, manager.WindowCount());
}

// The window's procedure when the system has finished with WM_NCDESTROY.
LONG_PTR g_procedureAfterNcDestroy = 0;
HHOOK g_afterHook = nullptr;
// This kind of hook runs after the window's procedure has returned, so it reads what is left once
// every subclass has finished with WM_NCDESTROY. Reading it after DestroyWindow would be too late,
// as the handle is gone by then.
LRESULT CALLBACK AfterWindowProc(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && ret->message == WM_NCDESTROY)
    g_procedureAfterNcDestroy = ::GetWindowLongPtrW(ret->hwnd, GWLP_WNDPROC);
  return ::CallNextHookEx(g_afterHook, code, wParam, lParam);
}

TEST_F(SkinnedWindows, ADestroyedWindowGetsItsProcedureBackAndLeavesTheTable) {
  HWND parent = MakeDialog();
  HWND hwnd = MakeButton(parent, BS_PUSHBUTTON);
  ASSERT_NE(nullptr, SkinnedWindow::FromHandle(hwnd));
  // No one but the skin has subclassed this button, so its class's procedure is the one it must
  // get back.
  const LONG_PTR own = ::GetClassLongPtrW(hwnd, GCLP_WNDPROC);
  const size_t windows = manager.WindowCount();
  // Bound to this thread, where the window lives, so no module handle is needed for the procedure.
  g_afterHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterWindowProc, nullptr, ::GetCurrentThreadId());
  ::DestroyWindow(hwnd);
  ::UnhookWindowsHookEx(g_afterHook);
  EXPECT_EQ(own, g_procedureAfterNcDestroy);
  EXPECT_EQ(nullptr, SkinnedWindow::FromHandle(hwnd));
  EXPECT_EQ(windows - 1, manager.WindowCount());
}

// Delivers the refresh that desk-settings news posted, and nothing else of the queue
// (a WM_PAINT dispatched here would hide what the news left to repaint).
void DeliverDeskRefresh() {
  MSG m;
  // The same number as both ends of the range lets nothing else through, and the null window
  // accepts the refresh for whichever window it was posted to. The loop runs until none is left,
  // so a burst that posted two would show up as two refreshes.
  const UINT refresh = SkinnedWindow::DeskRefreshMessage();
  while (::PeekMessageW(&m, nullptr, refresh, refresh, PM_REMOVE)) ::DispatchMessageW(&m);
}

// A change of system colours, metrics or theme drops every kept picture (this skin has
// no button face colour: the dialog's background is the system's) and repaints.
class DeskChange : public SkinnedWindows, public testing::WithParamInterface<UINT> {};

TEST_P(DeskChange, DropsTheKeptPicturesAndRepaints) {
  HWND parent = MakeDialog();
  ::ShowWindow(parent, SW_SHOWNOACTIVATE);
  HWND button = MakeButton(parent, BS_PUSHBUTTON);
  ::UpdateWindow(parent);
  // Nothing may be waiting to be painted before the news, or the checks at the end would pass
  // without a repaint.
  ASSERT_FALSE(::GetUpdateRect(button, nullptr, FALSE));
  const uint32_t generation = manager.Generation();
  ::SendMessageW(parent, GetParam(), 0, 0);
  DeliverDeskRefresh();
  // A new generation number is the sign that pictures kept under the old one are no longer used.
  EXPECT_NE(generation, manager.Generation());
  EXPECT_TRUE(::GetUpdateRect(parent, nullptr, FALSE));
  EXPECT_TRUE(::GetUpdateRect(button, nullptr, FALSE));
}

// WM_SETTINGCHANGE is sent here with wParam 0 and no area name; it says nothing about what
// changed, so it has to count as a change of look. The settings that must not count are in
// QuietDeskNews below.
INSTANTIATE_TEST_SUITE_P(Messages, DeskChange, testing::Values(WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, WM_THEMECHANGED),
                         [](const testing::TestParamInfo<UINT>& i) {
                           // The parameters are bare message numbers, so they are turned into
                           // names to make a failure readable.
                           return std::string(i.param == WM_SYSCOLORCHANGE ? "SysColorChange"
                                              : i.param == WM_SETTINGCHANGE ? "SettingChange"
                                                                            : "ThemeChanged");
                         });

// A theme switch tells every top-level window several times over, and dialogs pass some
// of it to their children: the skin refreshes once, after the news, for all windows.
TEST_F(SkinnedWindows, ABurstOfDeskNewsToWindowsAndChildrenRefreshesOnce) {
  HWND main = MakeDialog();
  HWND about = MakeDialog();
  ::ShowWindow(main, SW_SHOWNOACTIVATE);
  ::ShowWindow(about, SW_SHOWNOACTIVATE);
  HWND mainButton = MakeButton(main, BS_PUSHBUTTON);
  HWND aboutButton = MakeButton(about, BS_PUSHBUTTON);
  ::UpdateWindow(main);
  ::UpdateWindow(about);
  const uint32_t refreshes = manager.DeskRefreshCount();
  // Sixteen messages in all, four to each of four windows, with the two real theme switch areas
  // among them. They are sent and not posted, so they have been handled when the loop ends.
  for (HWND w : {main, mainButton, about, aboutButton}) {
    ::SendMessageW(w, WM_THEMECHANGED, 0, 0);
    ::SendMessageW(w, WM_SYSCOLORCHANGE, 0, 0);
    ::SendMessageW(w, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, reinterpret_cast<LPARAM>(L"WindowMetrics"));
    ::SendMessageW(w, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"WindowsThemeElement"));
  }
  // The news may at most have posted the refresh; running it at the first message would draw with
  // settings that are still changing.
  EXPECT_EQ(refreshes, manager.DeskRefreshCount()) << "refreshed before the news was all in";
  DeliverDeskRefresh();
  EXPECT_EQ(refreshes + 1, manager.DeskRefreshCount());
  for (HWND w : {main, mainButton, about, aboutButton})
    EXPECT_TRUE(::GetUpdateRect(w, nullptr, FALSE)) << "a window was left unrepainted";
  // The next change is news again.
  ::SendMessageW(about, WM_SYSCOLORCHANGE, 0, 0);
  DeliverDeskRefresh();
  EXPECT_EQ(refreshes + 2, manager.DeskRefreshCount());
}

// The window the refresh was posted to goes before it arrives: the refresh still runs,
// once, from another window.
TEST_F(SkinnedWindows, ARefreshOutlivesTheWindowItWasPostedTo) {
  HWND main = MakeDialog();
  HWND about = MakeDialog();
  // The order below matters: the first news goes to the window that is destroyed, so the refresh
  // is waiting there and the second window's news adds none.
  const uint32_t refreshes = manager.DeskRefreshCount();
  ::SendMessageW(about, WM_THEMECHANGED, 0, 0);
  ::SendMessageW(main, WM_THEMECHANGED, 0, 0);
  ::DestroyWindow(about);
  DeliverDeskRefresh();
  // Destroying a window discards the messages posted to it, so the refresh has to be handed to
  // another window; exactly one more shows that it was neither lost nor run twice.
  EXPECT_EQ(refreshes + 1, manager.DeskRefreshCount());
  ::SendMessageW(main, WM_THEMECHANGED, 0, 0);
  ::DestroyWindow(main);  // the last skinned window: the refresh runs as it goes
  // No window is left to hand the refresh to, so the count must rise before any message is
  // delivered.
  EXPECT_EQ(refreshes + 2, manager.DeskRefreshCount());
  DeliverDeskRefresh();
  // Delivering again finds nothing left over that would run the same refresh a second time.
  EXPECT_EQ(refreshes + 2, manager.DeskRefreshCount());
}

// News that does not change the look, or that reaches only a child, refreshes nothing.
struct QuietNews {
  const char* name;
  // Sends the news to the dialog's button instead of the dialog. The three such rows use messages
  // that would refresh if a top-level window got them.
  bool toChild;
  UINT msg;
  // The number of the setting for WM_SETTINGCHANGE, or 0 where the area's name alone says what
  // changed.
  WPARAM wParam;
  // Travels in lParam; null where the message names no area.
  const wchar_t* area;
};
class QuietDeskNews : public SkinnedWindows, public testing::WithParamInterface<QuietNews> {};

TEST_P(QuietDeskNews, RefreshesNothing) {
  HWND main = MakeDialog();
  HWND button = MakeButton(main, BS_PUSHBUTTON);
  const QuietNews& n = GetParam();
  const uint32_t refreshes = manager.DeskRefreshCount();
  // Checked along with the count, so that kept pictures dropped without a full refresh would be
  // noticed too.
  const uint32_t generation = manager.Generation();
  ::SendMessageW(n.toChild ? button : main, n.msg, n.wParam, reinterpret_cast<LPARAM>(n.area));
  DeliverDeskRefresh();
  EXPECT_EQ(refreshes, manager.DeskRefreshCount());
  EXPECT_EQ(generation, manager.Generation());
}

// A row with 0 and a name, such as "intl", must be judged by the name, since 0 with no name at all
// does refresh in DeskChange above.
INSTANTIATE_TEST_SUITE_P(Cases, QuietDeskNews,
                         testing::Values(QuietNews{"WorkArea", false, WM_SETTINGCHANGE, SPI_SETWORKAREA, nullptr},
                                         QuietNews{"DeskWallpaper", false, WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER,
                                                   L"Control Panel\\Desktop"},
                                         QuietNews{"MouseSpeed", false, WM_SETTINGCHANGE, SPI_SETMOUSESPEED, nullptr},
                                         QuietNews{"Locale", false, WM_SETTINGCHANGE, 0, L"intl"},
                                         QuietNews{"Environment", false, WM_SETTINGCHANGE, 0, L"Environment"},
                                         QuietNews{"UserPolicy", false, WM_SETTINGCHANGE, 0, L"Policy"},
                                         QuietNews{"ColoursToAChild", true, WM_SYSCOLORCHANGE, 0, nullptr},
                                         QuietNews{"ThemeToAChild", true, WM_THEMECHANGED, 0, nullptr},
                                         QuietNews{"MetricsToAChild", true, WM_SETTINGCHANGE,
                                                   SPI_SETNONCLIENTMETRICS, nullptr}),
                         [](const testing::TestParamInfo<QuietNews>& i) { return std::string(i.param.name); });

// The system as it is, but for high contrast, which the test turns on and off.
class ContrastEnvironment : public SkinEnvironment {
 public:
  // Changing this tells no one: the skin learns of it when the test sends the settings news and
  // delivers the refresh.
  bool on = false;
  // This and the next two give fixed, favourable answers, so that high contrast is the one thing
  // that varies.
  int ScreenBitsPerPixel() override { return 32; }
  bool LibraryLoads(const wchar_t*) override { return true; }
  bool KernelExports(const char*) override { return true; }
  bool HighContrast() override { return on; }

 private:
  // Puts this object in place as the environment for as long as it lives, so a test just has to
  // declare one.
  ScopedSkinEnvironment m_installed{*this};
};

TEST_F(SkinnedWindows, HighContrastShowsTheSystemLookAndTheSkinComesBackAfter) {
  ContrastEnvironment contrast;
  // Loaded again so that the skin in force was set up with the test's environment already in
  // place.
  ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  HWND hwnd = MakeDialog();
  ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  HWND button = MakeButton(hwnd, BS_PUSHBUTTON);
  auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(hwnd));
  ASSERT_NE(nullptr, dialog);
  const POINT corner = InWindow(hwnd, button, POINT{1, 1});
  // Three signs that have to go together: the dialog draws its own frame, the skin answers for the
  // system's colours, and the button shows its NORMAL image.
  auto skinned = [&] {
    return dialog->DrawsFrame() && PlatformAnswers::Installed() && Print(hwnd).At(corner) == 0x000001u;
  };
  ASSERT_TRUE(skinned());

  contrast.on = true;
  ::SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  DeliverDeskRefresh();
  // Checked one by one and not as !skinned(), which would already be true with a single sign gone
  // and the other two still there.
  EXPECT_FALSE(dialog->DrawsFrame());
  EXPECT_FALSE(PlatformAnswers::Installed()) << "the skin still answers for the system's colours";
  EXPECT_NE(0x000001u, Print(hwnd).At(corner)) << "the button still shows the skin's image";
  RECT client;
  ::GetClientRect(hwnd, &client);
  // The frame changes back to the system's, but the space for the dialog's controls must stay as
  // it was made.
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(120, client.bottom);
  // Made meanwhile: skinned, in the system's look until high contrast goes off.
  HWND later = MakeDialog();
  // The object is attached even though it draws nothing yet; without it there would be nothing to
  // bring the skin back to this window later.
  ASSERT_NE(nullptr, SkinnedWindow::FromHandle(later));

  contrast.on = false;
  ::SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  DeliverDeskRefresh();
  EXPECT_TRUE(skinned());
  // The news went to the first dialog alone, so this one shows that a refresh reaches the other
  // skinned windows as well.
  EXPECT_TRUE(dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(later))->DrawsFrame());
}

}  // namespace
