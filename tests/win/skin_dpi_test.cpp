// The skinned frame at other DPIs: caption band, frame sides, caption buttons and icon
// are their 96-DPI sizes times DPI / 96, in the layout and in the pixels drawn, and a
// window that changes DPI lays itself out and draws again.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame_layout.h"
#include "skin_test_util.h"
#include "skinned_dialog.h"
#include "window_dpi.h"

namespace {

constexpr uint32_t kCaptionColor = 0x204060;
constexpr uint32_t kFrameColor = 0x60A040;

class SkinDpi : public skintest::SkinFolderTest {
 protected:
  SkinDpi() : SkinFolderTest("vk-skin-dpi-test") {}
  void SetUp() override {
    SkinFolderTest::SetUp();
    const std::string definition =
        "[SysMetrics]\nCaptionBarHeight = 30\n\n"
        "[Window.Caption]\nImageFile = caption.bmp\n\n"
        "[Window.FrameLeft]\nImageFile = frame.bmp\n\n"
        "[Window.FrameRight]\nImageFile = frame.bmp\n\n"
        "[Window.FrameBottom]\nImageFile = frame.bmp\n\n"
        "[Window.CloseButton]\nImageFile = close.bmp\nImageCount = 4\nImageLayout = Vertical\n"
        "SizingMargins = 3, 3, 3, 3\n";
    ASSERT_TRUE(skintest::PackSkin(dir / "src", dir / "dpi.style", definition,
                                   {{"caption.bmp", skintest::StackedBmp(8, 8, {kCaptionColor})},
                                    {"frame.bmp", skintest::StackedBmp(8, 8, {kFrameColor})},
                                    {"close.bmp", skintest::StackedBmp(20, 18, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080})}}));
    ASSERT_TRUE(Load("dpi.style"));
  }
  void TearDown() override {
    for (HWND w : windows) ::DestroyWindow(w);
    SkinFolderTest::TearDown();
  }

  // A captioned dialog-class window without a caption text (so that the band's colour
  // shows across it), with an icon.
  HWND MakeDialog() {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    HWND hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"", style, 50, 50, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    windows.push_back(hwnd);
    ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIconW(nullptr, IDI_APPLICATION)));
    return hwnd;
  }

  // The window's frame as WM_PRINT draws it, and how many pixels of `color` run from
  // (x, y) in the direction (dx, dy).
  static int Run(const skintest::PrintedWindow& p, int x, int y, int dx, int dy, uint32_t color) {
    int n = 0;
    for (; x >= 0 && y >= 0 && x < p.width && y < p.height && p.At(x, y) == color; x += dx, y += dy) ++n;
    return n;
  }

  // The sizes of the frame's parts that scale with the DPI, from the layout and from the
  // pixels drawn.
  struct FrameSizes {
    int captionBand, frameSide, frameBottom, closeWidth, closeHeight, iconSize;  // layout
    int drawnCaptionBand, drawnFrameSide, drawnFrameBottom;                      // pixels
  };
  static FrameSizes Measure(HWND hwnd) {
    auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(hwnd));
    EXPECT_NE(nullptr, dialog);
    if (dialog == nullptr) return {};
    const FrameLayout l = dialog->Layout();
    const RECT& close = l.Button(CaptionButton::kClose);
    const skintest::PrintedWindow p = skintest::PrintWindowPixels(hwnd, PRF_NONCLIENT);
    // Down the middle of the caption (clear of the icon and the buttons), across the
    // middle of the left side, and up from the bottom edge's middle.
    const int middleX = (l.Text().left + l.Text().right) / 2;
    return FrameSizes{int(l.Caption().bottom),
                      int(l.FrameLeft().right - l.FrameLeft().left),
                      int(l.FrameBottom().bottom - l.FrameBottom().top),
                      int(close.right - close.left),
                      int(close.bottom - close.top),
                      int(l.Icon().right - l.Icon().left),
                      Run(p, middleX, 0, 0, 1, kCaptionColor),
                      Run(p, 0, (l.Client().top + l.Client().bottom) / 2, 1, 0, kFrameColor),
                      Run(p, p.width / 2, p.height - 1, 0, -1, kFrameColor)};
  }
  static void ExpectScaled(const FrameSizes& at96, const FrameSizes& got, int dpi) {
    auto expectNear = [&](const char* what, int base, int value) {
      EXPECT_LE(std::abs(value * 96 - base * dpi), 96) << what << " at " << dpi << " DPI: " << value
                                                        << ", at 96 DPI: " << base;
    };
    expectNear("caption band", at96.captionBand, got.captionBand);
    expectNear("frame side", at96.frameSide, got.frameSide);
    expectNear("frame bottom", at96.frameBottom, got.frameBottom);
    expectNear("close button width", at96.closeWidth, got.closeWidth);
    expectNear("close button height", at96.closeHeight, got.closeHeight);
    expectNear("icon", at96.iconSize, got.iconSize);
    expectNear("caption band drawn", at96.drawnCaptionBand, got.drawnCaptionBand);
    expectNear("frame side drawn", at96.drawnFrameSide, got.drawnFrameSide);
    expectNear("frame bottom drawn", at96.drawnFrameBottom, got.drawnFrameBottom);
  }

  std::vector<HWND> windows;
};

TEST_F(SkinDpi, TheFrameScalesWithTheWindowsDpi) {
  FrameSizes at96;
  {
    const ScopedDrawingDpi dpi(96);
    at96 = Measure(MakeDialog());
  }
  // At 96 DPI the sizes are the skin's and the system's as they always were.
  EXPECT_EQ(31, at96.captionBand - at96.frameBottom);
  EXPECT_EQ(20, at96.closeWidth);
  EXPECT_EQ(18, at96.closeHeight);
  EXPECT_EQ(at96.captionBand, at96.drawnCaptionBand);
  EXPECT_EQ(at96.frameSide, at96.drawnFrameSide);
  EXPECT_EQ(at96.frameBottom, at96.drawnFrameBottom);
  for (int dpi : {120, 144, 192}) {
    const ScopedDrawingDpi drawing(dpi);
    ExpectScaled(at96, Measure(MakeDialog()), dpi);
  }
}

TEST_F(SkinDpi, AWindowThatChangesDpiLaysItselfOutAndDrawsAgain) {
  FrameSizes at96, at192;
  {
    const ScopedDrawingDpi dpi(192);
    at192 = Measure(MakeDialog());
  }
  ScopedDrawingDpi drawing(96);
  HWND hwnd = MakeDialog();
  at96 = Measure(hwnd);  // keeps the pixels of this drawing
  RECT client96;
  ::GetClientRect(hwnd, &client96);

  // Drawn again at the window's size of 96 DPI: the kept pixels show another DPI.
  {
    const ScopedDrawingDpi moved(192);
    const FrameSizes drawn = Measure(hwnd);
    EXPECT_EQ(at192.drawnCaptionBand, drawn.drawnCaptionBand);
    EXPECT_EQ(at192.drawnFrameSide, drawn.drawnFrameSide);

    // The move itself: the frame is laid out again around the client area at the new
    // DPI.
    RECT window;
    ::GetWindowRect(hwnd, &window);
    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&window));
    RECT client;
    ::GetClientRect(hwnd, &client);
    EXPECT_NEAR(2 * client96.right, client.right, 1);
    EXPECT_NEAR(2 * client96.bottom, client.bottom, 1);
    ExpectScaled(at96, Measure(hwnd), 192);
  }
}

// ---- Sizes at another DPI ------------------------------------------------------------

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr SIZE kClient96{240, 150};  // the template's client area at 96 DPI

// A window sized as the system sizes a dialog made at `dpi`: the template's client area
// there with the system's frame at that DPI around it.
RECT SystemSizedWindow(int left, int top, int dpi) {
  const RECT frame = SystemFrameForDpi(kStyle, kExStyle, dpi);
  return RECT{left, top, left + ScaleToDpi(kClient96.cx, dpi) + frame.right - frame.left,
              top + ScaleToDpi(kClient96.cy, dpi) + frame.bottom - frame.top};
}

class DpiSizes : public SkinDpi, public testing::WithParamInterface<int> {
 protected:
  HWND MakeSizedDialog(int dpi) {
    const RECT r = SystemSizedWindow(60, 40, dpi);
    HWND hwnd = ::CreateWindowExW(kExStyle, L"#32770", L"", kStyle, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(hwnd);
    return hwnd;
  }
  static void ExpectTemplateClient(HWND hwnd, int dpi) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    EXPECT_NEAR(ScaleToDpi(kClient96.cx, dpi), client.right, 1) << "at " << dpi << " DPI";
    EXPECT_NEAR(ScaleToDpi(kClient96.cy, dpi), client.bottom, 1) << "at " << dpi << " DPI";
  }
};

// Made at a DPI other than the system's, the dialog was sized for the system's frame at
// that DPI: under the skin's it keeps the template's client area.
TEST_P(DpiSizes, ADialogMadeThereHasTheTemplatesClientArea) {
  const ScopedDrawingDpi drawing(GetParam());
  HWND hwnd = MakeSizedDialog(GetParam());
  ASSERT_NE(nullptr, dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(hwnd)));
  ExpectTemplateClient(hwnd, GetParam());
}

// Moved from 96 DPI to another, with the system's suggestion (made for its own frame) or
// with the size the window answered to WM_GETDPISCALEDSIZE: the client area is the one
// the dialog has when it is made there, and the window takes the size it answered.
TEST_P(DpiSizes, AMoveThereGivesTheClientAreaOfOpeningThere) {
  const int dpi = GetParam();
  HWND hwnd;
  {
    const ScopedDrawingDpi drawing(96);
    hwnd = MakeSizedDialog(96);
  }
  ExpectTemplateClient(hwnd, 96);
  RECT window;
  ::GetWindowRect(hwnd, &window);
  SIZE answered{window.right - window.left, window.bottom - window.top};
  EXPECT_TRUE(::SendMessageW(hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi, reinterpret_cast<LPARAM>(&answered)));

  const ScopedDrawingDpi drawing(dpi);
  for (const RECT& suggested :
       {SystemSizedWindow(window.left, window.top, dpi),
        RECT{window.left, window.top, window.left + answered.cx, window.top + answered.cy}}) {
    RECT r = suggested;
    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
    ExpectTemplateClient(hwnd, dpi);
    RECT now;
    ::GetWindowRect(hwnd, &now);
    EXPECT_EQ(answered.cx, now.right - now.left);
    EXPECT_EQ(answered.cy, now.bottom - now.top);
    EXPECT_EQ(suggested.left, now.left);
    EXPECT_EQ(suggested.top, now.top);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpis, DpiSizes, testing::Values(120, 144, 192),
                         [](const testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

}  // namespace
