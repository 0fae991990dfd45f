// The hyperlink control on a static text control: attachment, tooltip, font, colours
// in each state (drawn pixels), hover, cursor, and what a click asks of the shell. The
// system calls are replaced, so no browser is started and the real pointer stays put.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "hyper_link.h"
#include "skin_environment.h"

namespace {

// The id ties the two halves of the fixture together: SetUp gives it to the static control, and
// DDX_Control finds the control by it.
constexpr int kLinkId = 1001;
// The colour checks count exact pixel matches, so the three must differ. kLink is also the
// control's default link colour, which lets tests count it without calling SetLinkColors; kVisited
// differs from the default purple, so finding it shows that SetLinkColors took effect.
constexpr COLORREF kLink = RGB(0, 0, 255), kVisited = RGB(0, 160, 0), kHover = RGB(255, 0, 0);

// Replaces the control's four calls to the system. The shell, beep and box calls are logged in
// vectors for the test to read afterwards, while shellResult and cursor are set beforehand and
// decide what the control is told.
class TestLink : public CHyperLink {
 public:
  struct Execute {
    HWND window;
    std::wstring operation, file;
    bool noParameters, noDirectory;
    int show;
  };
  // The shell reports success with a value above 32, so by default following the link succeeds and
  // marks it visited.
  INT_PTR shellResult = 42;
  // Far off any screen, so the pointer is away from the text until a test moves it. Hover tests
  // set this as well as sending WM_MOUSEMOVE, because the control's timer asks for the position
  // again later.
  POINT cursor{-10000, -10000};  // screen position the control is told
  std::vector<Execute> executes;
  std::vector<UINT> beeps;
  std::vector<std::wstring> boxes;
  std::vector<UINT> boxTypes;
  std::vector<HWND> boxOwners;

 protected:
  HINSTANCE SystemShellExecute(HWND window, const wchar_t* operation, const wchar_t* file, const wchar_t* parameters,
                               const wchar_t* directory, int show) override {
    // A null operation or file is logged as an empty string, since a wstring cannot be built from
    // null. For parameters and directory only nullness is kept, so an empty string there would not
    // pass as absent.
    executes.push_back({window, operation ? operation : L"", file ? file : L"", parameters == nullptr,
                        directory == nullptr, show});
    return reinterpret_cast<HINSTANCE>(shellResult);
  }
  BOOL SystemMessageBeep(UINT type) override {
    beeps.push_back(type);
    return TRUE;
  }
  int SystemMessageBox(HWND owner, const wchar_t* text, const wchar_t*, UINT type) override {
    boxes.push_back(text);
    boxTypes.push_back(type);
    boxOwners.push_back(owner);
    return IDOK;
  }
  BOOL SystemGetCursorPos(POINT* point) override {
    *point = cursor;
    return TRUE;
  }
};

// A hidden host window with a static text control, the way a dialog template makes one.
class HyperLinkTest : public testing::Test {
 protected:
  // Runs before each test. The window class stays registered for the life of the process, so later
  // registrations fail harmlessly and their result is not looked at; the window creation below is
  // what gets checked.
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VkLinkHost";
    ::RegisterClassW(&wc);
    // The handle is put straight into the object, without subclassing, so TearDown has to destroy
    // the window and null the handle itself.
    host.m_hWnd = ::CreateWindowW(wc.lpszClassName, L"host", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, wc.hInstance,
                                  nullptr);
    ASSERT_NE(nullptr, host.m_hWnd);
    // Made without SS_NOTIFY, so the attachment test can see the control add it. The 240 pixels of
    // width leave room beside the text for points that are on the control but off the link. For a
    // child window the menu argument carries the control id.
    staticWnd = ::CreateWindowW(L"STATIC", L"velkaris.dev", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 240, 30,
                                host.m_hWnd, reinterpret_cast<HMENU>(kLinkId), wc.hInstance, nullptr);
    ASSERT_NE(nullptr, staticWnd);
    LOGFONTW lf{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // A negative height asks for characters 18 pixels high, not counting internal leading, so
    // there are enough pixels to count.
    lf.lfHeight = -18;
    lf.lfQuality = NONANTIALIASED_QUALITY;  // whole pixels in the text's colour
    // The fixture owns this font: WM_SETFONT only lends it to the control, so it must live as long
    // as the window may use it.
    font = ::CreateFontIndirectW(&lf);
    ::SendMessageW(staticWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // Also runs when an assertion in SetUp failed, hence the test for null. Destroying the host
  // takes the static control with it, and only then is the font deleted, when no window can still
  // be drawing with it.
  void TearDown() override {
    if (host.m_hWnd) ::DestroyWindow(host.m_hWnd);
    host.m_hWnd = nullptr;
    ::DeleteObject(font);
  }

  // Subclasses the static control through the dialog data exchange, as a dialog would; FALSE is
  // the direction that fills controls from data. Tests call it themselves, so that they can set
  // things up on the link before attachment. A failed assertion here leaves only this helper, not
  // the calling test.
  void Attach() {
    CDataExchange dx(&host, FALSE);
    DDX_Control(&dx, kLinkId, link);
    ASSERT_EQ(staticWnd, link.m_hWnd);
  }

  LOGFONTW ControlFont() const {
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HGDIOBJ>(::SendMessageW(staticWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
  }

  // Asks the tooltip for the text it holds. A tool is known by its owner window and id together,
  // here the host and the static control's handle, so the answer is empty if the link registered
  // it under another pair.
  std::wstring ToolTipText() const {
    wchar_t text[128] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = host.m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(staticWnd);
    tool.lpszText = text;
    ::SendMessageW(link.GetToolTip(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return text;
  }

  // The control drawn into a bitmap: per row, how many pixels have `color`.
  std::vector<int> RowsOf(COLORREF color) {
    RECT client;
    ::GetClientRect(staticWnd, &client);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so row 0 is the top of the control. At 32
    // bits a pixel the rows have no padding, which is why y * width + x finds a pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The previous bitmap is kept to be selected back at the end: a bitmap still selected into a
    // device context cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageW(staticWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    std::vector<int> rows(size_t(client.bottom), 0);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // A COLORREF holds red in its lowest byte, the bitmap's pixels hold blue there, so the bytes
    // are swapped round. RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 here. The
    // comparison below masks off the unused top byte.
    const uint32_t wanted = (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x)
        if ((pixels[y * client.right + x] & 0xFFFFFF) == wanted) ++rows[size_t(y)];
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return rows;
  }
  int CountOf(COLORREF color) {
    int total = 0;
    for (int n : RowsOf(color)) total += n;
    return total;
  }
  // Whether some row in the colour spans most of the text's width: an underline.
  bool Underlined(COLORREF color) {
    // Letters have gaps between them, so a row of glyphs falls short of nine tenths of the text's
    // width, while an underline runs right through. For a text 100 pixels wide, a row needs 90
    // pixels in the colour.
    const RECT extent = link.GetTextExtent();
    for (int n : RowsOf(color))
      if (n >= (extent.right - extent.left) * 9 / 10) return true;
    return false;
  }

  POINT InText() const {
    const RECT extent = link.GetTextExtent();
    return {extent.left + 3, (extent.top + extent.bottom) / 2};
  }
  // Twenty pixels right of the text but still inside the control, to tell the link's area from the
  // window's.
  POINT BesideText() const {
    const RECT extent = link.GetTextExtent();
    return {extent.right + 20, (extent.top + extent.bottom) / 2};
  }
  static LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }
  POINT OnScreen(POINT p) const {
    ::ClientToScreen(staticWnd, &p);
    return p;
  }
  // The messages are sent, not posted, so the control has handled both on return. The fake cursor
  // is not moved: the points in the messages alone say where the click was.
  void Click(POINT down, POINT up) {
    ::SendMessageW(staticWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(down));
    ::SendMessageW(staticWnd, WM_LBUTTONUP, 0, At(up));
  }
  // Timer messages arrive only while the thread fetches and dispatches messages, so a plain sleep
  // would never let the control's hover timer run.
  static void PumpFor(DWORD ms) {
    const DWORD end = ::GetTickCount() + ms;
    while (::GetTickCount() < end) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
      ::Sleep(5);
    }
  }

  CWnd host;
  HWND staticWnd = nullptr;
  HFONT font = nullptr;
  // Declared last and so destroyed first, yet still after TearDown, when the window it was
  // attached to is already gone.
  TestLink link;
};

TEST_F(HyperLinkTest, ConstructionDefaults) {
  EXPECT_EQ(RGB(0, 0, 255), link.GetLinkColor());
  EXPECT_EQ(RGB(128, 0, 128), link.GetVisitedColor());
  EXPECT_EQ(RGB(255, 0, 0), link.GetHoverColor());
  EXPECT_TRUE(link.GetLinkUnderline());
  EXPECT_FALSE(link.IsVisited());
  EXPECT_TRUE(link.GetLinkTarget().empty());
}

TEST_F(HyperLinkTest, AttachmentTakesTheTextAddsTheTooltipNotifyStyleAndAnUnderlinedFontCopy) {
  // Read before the attachment, which replaces the control's font; the copy must keep its height
  // and face and add only the underline.
  const LOGFONTW original = ControlFont();
  Attach();
  EXPECT_EQ(L"velkaris.dev", link.GetLinkTarget());
  EXPECT_TRUE(::GetWindowLongPtrW(staticWnd, GWL_STYLE) & SS_NOTIFY);
  const LOGFONTW now = ControlFont();
  EXPECT_NE(font, reinterpret_cast<HFONT>(::SendMessageW(staticWnd, WM_GETFONT, 0, 0)));
  EXPECT_TRUE(now.lfUnderline);
  EXPECT_EQ(original.lfHeight, now.lfHeight);
  EXPECT_STREQ(original.lfFaceName, now.lfFaceName);
  ASSERT_NE(nullptr, link.GetToolTip());
  EXPECT_EQ(1, ::SendMessageW(link.GetToolTip(), TTM_GETTOOLCOUNT, 0, 0));
  EXPECT_EQ(L"velkaris.dev", ToolTipText());

  // Once attached, a new address has to reach the tooltip too, not just the stored target.
  link.SetLinkTarget(L"https://velkaris.dev/");
  EXPECT_EQ(L"https://velkaris.dev/", link.GetLinkTarget());
  EXPECT_EQ(L"https://velkaris.dev/", ToolTipText());
}

// The window's text serves as the address only when none was set before.
TEST_F(HyperLinkTest, AnAddressSetBeforeAttachmentIsKept) {
  link.SetLinkTarget(L"https://velkaris.dev/");
  Attach();
  EXPECT_EQ(L"https://velkaris.dev/", link.GetLinkTarget());
  EXPECT_EQ(L"https://velkaris.dev/", ToolTipText());
}

TEST_F(HyperLinkTest, UnderlineIsDrawnOnlyWhenAskedFor) {
  Attach();
  EXPECT_GT(CountOf(kLink), 20);
  EXPECT_TRUE(Underlined(kLink));
  link.SetLinkUnderline(false);
  EXPECT_FALSE(ControlFont().lfUnderline);
  // Without this count a control that drew nothing would pass the check for a missing underline.
  EXPECT_GT(CountOf(kLink), 20);
  EXPECT_FALSE(Underlined(kLink));
  link.SetLinkUnderline(true);
  EXPECT_TRUE(ControlFont().lfUnderline);
  EXPECT_TRUE(Underlined(kLink));
}

TEST_F(HyperLinkTest, DrawsInTheLinkHoverAndVisitedColours) {
  Attach();
  link.SetLinkColors(kLink, kVisited, kHover);
  EXPECT_GT(CountOf(kLink), 20);
  EXPECT_EQ(0, CountOf(kHover));

  // The pointer beside the text, though on the control, is not over the link.
  link.cursor = OnScreen(BesideText());
  ::SendMessageW(staticWnd, WM_MOUSEMOVE, 0, At(BesideText()));
  EXPECT_FALSE(link.IsHovering());

  // The cursor is moved before the message is sent, so that the message and the position the
  // control asks for agree.
  link.cursor = OnScreen(InText());
  ::SendMessageW(staticWnd, WM_MOUSEMOVE, 0, At(InText()));
  EXPECT_TRUE(link.IsHovering());
  EXPECT_GT(CountOf(kHover), 20);
  EXPECT_EQ(0, CountOf(kLink));
  PumpFor(60);
  EXPECT_TRUE(link.IsHovering()) << "still over the text at the next tests";

  // The pointer leaves without a message to the control: the timer notices.
  link.cursor = {-10000, -10000};
  PumpFor(100);
  EXPECT_FALSE(link.IsHovering());
  EXPECT_GT(CountOf(kLink), 20);

  // Followed with the pointer away, so the text is in its resting colour. The shell's default
  // answer of 42 counts as success and makes the link visited.
  link.FollowLink();
  EXPECT_TRUE(link.IsVisited());
  EXPECT_GT(CountOf(kVisited), 20);
  EXPECT_EQ(0, CountOf(kLink));
}

// The system as it is, with high contrast on.
class HighContrastOn : public SkinEnvironment {
 public:
  // Fixed answers for everything else, so the result does not depend on the colour depth or
  // libraries of the machine running the test.
  int ScreenBitsPerPixel() override { return 32; }
  bool LibraryLoads(const wchar_t*) override { return true; }
  bool KernelExports(const char*) override { return true; }
  bool HighContrast() override { return true; }

 private:
  ScopedSkinEnvironment m_installed{*this};
};

TEST_F(HyperLinkTest, HighContrastDrawsTheHotTrackColourAndHoverInTheSelectionColours) {
  const HighContrastOn contrast;
  Attach();
  link.SetLinkColors(kLink, kVisited, kHover);
  const COLORREF hotTrack = ::GetSysColor(COLOR_HOTLIGHT);
  // If the machine's colours made these two equal, the counts below could not tell the link at
  // rest from the hovered one.
  ASSERT_NE(hotTrack, ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_GT(CountOf(hotTrack), 20);
  EXPECT_EQ(0, CountOf(kLink));

  link.cursor = OnScreen(InText());
  ::SendMessageW(staticWnd, WM_MOUSEMOVE, 0, At(InText()));
  ASSERT_TRUE(link.IsHovering());
  // Half the box is a bound the background clears easily, as the glyphs cover the smaller part:
  // for a box of 100 by 20 pixels, more than 1000 must be in the selection colour.
  const RECT extent = link.GetTextExtent();
  // The text's box in the selection colour, the text on it in the selection's text colour.
  EXPECT_GT(CountOf(::GetSysColor(COLOR_HIGHLIGHT)), (extent.right - extent.left) * (extent.bottom - extent.top) / 2);
  EXPECT_GT(CountOf(::GetSysColor(COLOR_HIGHLIGHTTEXT)), 20);
  EXPECT_EQ(0, CountOf(kHover));

  link.cursor = {-10000, -10000};
  PumpFor(100);
  link.FollowLink();
  ASSERT_TRUE(link.IsVisited());
  // In high contrast a visited link keeps the hot-track colour; its own colour is not drawn.
  EXPECT_GT(CountOf(hotTrack), 20);
  EXPECT_EQ(0, CountOf(kVisited));
}

TEST_F(HyperLinkTest, HandCursorOnlyOverTheText) {
  Attach();
  const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
  ::SetCursor(nullptr);
  // WM_SETCURSOR carries no position, so the control has to ask for the cursor's. The cursor was
  // cleared first, so a hand found afterwards was set by this message.
  link.cursor = OnScreen(InText());
  EXPECT_TRUE(::SendMessageW(staticWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(staticWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(hand, ::GetCursor());
  ::SetCursor(nullptr);
  link.cursor = OnScreen(BesideText());
  ::SendMessageW(staticWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(staticWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(hand, ::GetCursor());
}

TEST_F(HyperLinkTest, OnlyAClickOnTheTextOpensTheAddress) {
  Attach();
  link.SetLinkTarget(L"https://velkaris.dev/");
  // Both ends of a click must be on the text; these three pairs each miss it with at least one
  // end.
  Click(BesideText(), BesideText());
  Click(InText(), BesideText());  // pressed on the text, released beside it
  Click(BesideText(), InText());
  EXPECT_TRUE(link.executes.empty());
  EXPECT_FALSE(link.IsVisited());

  Click(InText(), InText());
  ASSERT_EQ(1u, link.executes.size());
  const TestLink::Execute& e = link.executes[0];
  // The shell gets no owner window, parameters or directory.
  EXPECT_EQ(nullptr, e.window);
  EXPECT_EQ(L"open", e.operation);
  EXPECT_EQ(L"https://velkaris.dev/", e.file);
  EXPECT_TRUE(e.noParameters);
  EXPECT_TRUE(e.noDirectory);
  EXPECT_EQ(SW_SHOW, e.show);
  EXPECT_TRUE(link.IsVisited());
}

// A press on the text takes the mouse, so the release comes to the link wherever it
// happens; the system sends it to the window holding the mouse, as these sends do.
TEST_F(HyperLinkTest, APressOnTheTextHoldsTheMouseUntilItsRelease) {
  Attach();
  ::SendMessageW(staticWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(BesideText()));
  EXPECT_NE(staticWnd, ::GetCapture()) << "a press beside the text is no press on the link";
  ::SendMessageW(staticWnd, WM_LBUTTONUP, 0, At(BesideText()));

  ::SendMessageW(staticWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(InText()));
  EXPECT_EQ(staticWnd, ::GetCapture());
  // Released outside the control, even outside its window: the press is over.
  ::SendMessageW(staticWnd, WM_LBUTTONUP, 0, MAKELPARAM(-40, -40));
  EXPECT_EQ(nullptr, ::GetCapture());
  // A later release over the text, of a press that began elsewhere, is no click.
  ::SendMessageW(staticWnd, WM_LBUTTONUP, 0, At(InText()));
  EXPECT_TRUE(link.executes.empty());

  // The abandoned press leaves nothing behind: a full click still opens the address once and lets
  // go of the mouse.
  Click(InText(), InText());
  EXPECT_EQ(1u, link.executes.size());
  EXPECT_EQ(nullptr, ::GetCapture());
}

// A menu, a box or a window switch takes the mouse in mid-press; the release the link
// then sees over its text belongs to no press of its own, also when the mouse was given
// back to it before the release.
class HyperLinkLostCaptureTest : public HyperLinkTest, public testing::WithParamInterface<bool> {};

TEST_P(HyperLinkLostCaptureTest, APressWhoseMouseIsTakenAwayIsNoClick) {
  Attach();
  ::SendMessageW(staticWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(InText()));
  ASSERT_EQ(staticWnd, ::GetCapture());
  ::SetCapture(host.m_hWnd);
  // With the mouse given back, the link holds the capture again at the release, so checking the
  // capture at that moment would not be enough: the loss itself has to end the press.
  if (GetParam()) {
    ::SetCapture(staticWnd);
    ASSERT_EQ(staticWnd, ::GetCapture());
  } else {
    ::ReleaseCapture();
  }
  ::SendMessageW(staticWnd, WM_LBUTTONUP, 0, At(InText()));
  EXPECT_TRUE(link.executes.empty());
  ::ReleaseCapture();
}

INSTANTIATE_TEST_SUITE_P(Capture, HyperLinkLostCaptureTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "GivenBackBeforeTheRelease" : "KeptAway");
                         });

struct ShellResultCase {
  // The shell's answer is typed as a handle but is really a number, with values up to 32 meaning
  // failure.
  INT_PTR result;
  bool opened;
};

class HyperLinkShellResultTest : public HyperLinkTest, public testing::WithParamInterface<ShellResultCase> {};

TEST_P(HyperLinkShellResultTest, AboveThirtyTwoIsVisitedOtherwiseBeepAndWarning) {
  Attach();
  link.shellResult = GetParam().result;
  link.FollowLink();
  EXPECT_EQ(GetParam().opened, link.IsVisited());
  if (GetParam().opened) {
    EXPECT_TRUE(link.beeps.empty());
    EXPECT_TRUE(link.boxes.empty());
    return;
  }
  EXPECT_EQ(std::vector<UINT>{MB_ICONWARNING}, link.beeps);
  ASSERT_EQ(1u, link.boxes.size());
  EXPECT_NE(std::wstring::npos, link.boxes[0].find(L"velkaris.dev"));
  // The box must name both the address and the shell's code, so SE_ERR_FNF has to show up as 2.
  EXPECT_NE(std::wstring::npos, link.boxes[0].find(std::to_wstring(GetParam().result)));
  EXPECT_EQ(UINT(MB_OK | MB_ICONWARNING), link.boxTypes[0]);
  // The box belongs to the link's parent window, not to the small static control.
  EXPECT_EQ(host.m_hWnd, link.boxOwners[0]);
}

// The pair 32 and 33 pins the boundary on both sides.
INSTANTIATE_TEST_SUITE_P(Results, HyperLinkShellResultTest,
                         testing::Values(ShellResultCase{0, false}, ShellResultCase{SE_ERR_FNF, false},
                                         ShellResultCase{SE_ERR_NOASSOC, false}, ShellResultCase{32, false},
                                         ShellResultCase{33, true}, ShellResultCase{42, true}),
                         [](const testing::TestParamInfo<ShellResultCase>& info) {
                           // The number makes each name unique, and as no value is negative the
                           // name stays within the letters and digits that test names allow.
                           return "Result" + std::to_string(info.param.result);
                         });

TEST_F(HyperLinkTest, GivesTheControlItsFontBackAndFreesItsOwn) {
  HFONT own = nullptr;
  HWND toolTip = nullptr;
  {
    // A link of its own in an inner block, so that its destructor runs while the static control
    // still exists and can be asked for its font.
    TestLink temporary;
    CDataExchange dx(&host, FALSE);
    DDX_Control(&dx, kLinkId, temporary);
    temporary.SetLinkUnderline(false);  // a second font replaces the first
    // The handles are saved now because the link is gone when they are checked.
    own = reinterpret_cast<HFONT>(::SendMessageW(staticWnd, WM_GETFONT, 0, 0));
    toolTip = temporary.GetToolTip();
    EXPECT_NE(font, own);
    EXPECT_EQ(DWORD(OBJ_FONT), ::GetObjectType(own));
  }
  // The fixture's font must be back in the control, or the window would be left with the handle of
  // a deleted one.
  EXPECT_EQ(font, reinterpret_cast<HFONT>(::SendMessageW(staticWnd, WM_GETFONT, 0, 0)));
  EXPECT_EQ(0u, ::GetObjectType(own)) << "the control's own font is deleted";
  EXPECT_FALSE(::IsWindow(toolTip));
}

}  // namespace
