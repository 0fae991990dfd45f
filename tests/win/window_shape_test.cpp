// The window's outline from the skin's frame: transparent corners of the caption image
// cut the window's region at every DPI, opaque ones leave the rectangle, the outlines are
// kept per size and DPI and dropped with the skin, and a skinned window sets, follows and
// removes its region.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "frame_layout.h"
#include "skin_test_util.h"
#include "skinned_dialog.h"
#include "window_dpi.h"
#include "window_painter.h"
#include "window_shape.h"

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr int kImageSide = 12;  // the caption image, sizing margins 4 all round
constexpr int kCut = 2;         // transparent square at each top corner, at 96 DPI

// A 32-bit BMP of width x height whose pixel (x, y), top row first, is pixel(x, y)
// (0xAARRGGBB, straight alpha).
std::string AlphaBmp(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
  std::string pixels;
  for (int y = height - 1; y >= 0; --y)  // bottom row first
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      pixels += {char(p), char(p >> 8), char(p >> 16), char(p >> 24)};
    }
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string file = "BM" + u32(uint32_t(54 + pixels.size())) + u32(0) + u32(54);
  file += u32(40) + u32(uint32_t(width)) + u32(uint32_t(height)) + u16(1) + u16(32) + u32(0) +
          u32(uint32_t(pixels.size())) + u32(2835) + u32(2835) + u32(0) + u32(0);
  return file + pixels;
}

constexpr uint32_t kOpaque = 0xFF204060;
// A caption with its top corners cut square; a half-transparent pixel beside each cut
// (inside the outline: alpha above half) makes the image one that blends.
uint32_t CutCorners(int x, int y) {
  const bool left = x < kCut, right = x >= kImageSide - kCut;
  if (y < kCut && (left || right)) return 0;
  if (y == 0 && (x == kCut || x == kImageSide - kCut - 1)) return 0xC0204060;
  return kOpaque;
}
// Opaque corners and a transparent pixel in the middle, enclosed by opaque ones.
uint32_t EnclosedHole(int x, int y) { return x == 6 && y == 6 ? 0 : kOpaque; }
uint32_t Opaque(int, int) { return kOpaque; }

std::tuple<LONG, LONG, LONG, LONG> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The window's region: whether one is set, and whether it holds window point p.
struct Region {
  bool set = false;
  bool Holds(POINT p) const { return set && ::PtInRegion(region, p.x, p.y); }
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  explicit Region(HWND hwnd) { set = ::GetWindowRgn(hwnd, region) != ERROR; }
  ~Region() { ::DeleteObject(region); }
};

class WindowShape : public skintest::SkinFolderTest {
 protected:
  WindowShape() : SkinFolderTest("vk-window-shape-test") {}
  void TearDown() override {
    for (HWND w : windows) ::DestroyWindow(w);
    SkinFolderTest::TearDown();
  }

  // Packs and loads a skin whose caption image is drawn by `caption` (none: the skin
  // names no caption image).
  void LoadSkin(const char* name, uint32_t (*caption)(int, int)) {
    std::string definition = "[SysMetrics]\nCaptionBarHeight = 24\n\n";
    std::vector<std::pair<std::string, std::string>> files = {
        {"frame.bmp", skintest::StackedBmp(8, 8, {0x60A040})}};
    if (caption != nullptr) {
      definition += "[Window.Caption]\nImageFile = caption.bmp\nSizingMargins = 4, 4, 4, 4\n\n";
      files.emplace_back("caption.bmp", AlphaBmp(kImageSide, kImageSide, caption));
    }
    definition +=
        "[Window.FrameLeft]\nImageFile = frame.bmp\n\n[Window.FrameRight]\nImageFile = frame.bmp\n\n"
        "[Window.FrameBottom]\nImageFile = frame.bmp\n";
    ASSERT_TRUE(skintest::PackSkin(dir / name, dir / (std::string(name) + ".style"), definition, files));
    ASSERT_TRUE(Load((std::string(name) + ".style").c_str()));
  }

  FrameLayout LayoutAt(int width, int height, int dpi) {
    return FrameLayout(width, height, FrameStyleOf(kStyle, kExStyle), SkinFrameMetrics(manager, kStyle, kExStyle, dpi));
  }

  HWND MakeDialog() {
    HWND hwnd = ::CreateWindowExW(kExStyle, L"#32770", L"", kStyle, 60, 60, 300, 200, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(hwnd);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
  }

  std::vector<HWND> windows;
};

TEST_F(WindowShape, TransparentCornersCutTheOutlineScaledWithTheDpi) {
  LoadSkin("cut", CutCorners);
  constexpr int kWidth = 300, kHeight = 200;
  const struct {
    int dpi, cut;  // the corners' image pixels scaled as the sizing margins are
  } cases[] = {{96, 2}, {144, 3}, {192, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    const ShapeRuns runs = FrameOutline(manager, LayoutAt(kWidth, kHeight, c.dpi), c.dpi);
    const int right = kWidth - 1, bottom = kHeight - 1;
    for (POINT out : {POINT{0, 0}, POINT{c.cut - 1, c.cut - 1}, POINT{right, 0}, POINT{right - c.cut + 1, c.cut - 1}})
      EXPECT_FALSE(ShapeContains(runs, out)) << out.x << "," << out.y;
    for (POINT in : {POINT{c.cut, 0}, POINT{0, c.cut}, POINT{right - c.cut, 0}, POINT{right, c.cut}, POINT{0, bottom},
                     POINT{right, bottom}, POINT{kWidth / 2, kHeight / 2}})
      EXPECT_TRUE(ShapeContains(runs, in)) << in.x << "," << in.y;
    // Rows alike merge: the cut rows make one rectangle, the full rows below another.
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(Sides(RECT{c.cut, 0, kWidth - c.cut, c.cut}), Sides(runs[0]));
    EXPECT_EQ(Sides(RECT{0, c.cut, kWidth, kHeight}), Sides(runs[1]));
  }
}

TEST_F(WindowShape, AFrameOpaqueAtTheEdgeKeepsTheRectangle) {
  const struct {
    const char* name;
    uint32_t (*caption)(int, int);
  } cases[] = {{"opaque", Opaque}, {"hole", EnclosedHole}, {"no-caption-image", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadSkin(c.name, c.caption);
    for (int dpi : {96, 192}) EXPECT_TRUE(FrameOutline(manager, LayoutAt(300, 200, dpi), dpi).empty()) << dpi;
  }
}

TEST_F(WindowShape, OutlinesAreKeptPerSizeAndDpiAndDroppedWithTheSkin) {
  LoadSkin("cut", CutCorners);
  FrameShapes& shapes = manager.Shapes();
  const auto first = shapes.Get(manager, LayoutAt(300, 200, 96), 96);
  EXPECT_EQ(first, shapes.Get(manager, LayoutAt(300, 200, 96), 96));
  EXPECT_NE(first, shapes.Get(manager, LayoutAt(320, 200, 96), 96));
  const auto at144 = shapes.Get(manager, LayoutAt(300, 200, 144), 144);
  EXPECT_NE(first, at144);
  EXPECT_NE(Sides(first->front()), Sides(at144->front()));
  EXPECT_EQ(3u, shapes.Size());

  // Another skin with square corners: nothing kept of the first one's outlines.
  LoadSkin("opaque", Opaque);
  EXPECT_EQ(0u, shapes.Size());
  EXPECT_TRUE(shapes.Get(manager, LayoutAt(300, 200, 96), 96)->empty());
}

TEST_F(WindowShape, AWindowTakesItsOutlineAndFollowsItsStateAndTheSkin) {
  LoadSkin("cut", CutCorners);
  HWND hwnd = MakeDialog();
  RECT window;
  ::GetWindowRect(hwnd, &window);
  const POINT corner{0, 0}, inside{kCut, kCut}, centre{(window.right - window.left) / 2, (window.bottom - window.top) / 2};
  {
    const Region region(hwnd);
    ASSERT_TRUE(region.set);
    EXPECT_FALSE(region.Holds(corner));
    EXPECT_TRUE(region.Holds(inside));
    EXPECT_TRUE(region.Holds(centre));
  }
  // The frame's own hit-testing agrees with the region.
  auto hitAt = [&](POINT p) {
    ::GetWindowRect(hwnd, &window);
    return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + p.x, window.top + p.y));
  };
  EXPECT_EQ(HTNOWHERE, hitAt(corner));
  EXPECT_EQ(HTBORDER, hitAt(POINT{kCut, 0}));

  // Maximised, the corners lie past the screen's: the rectangle; restored, the outline.
  ::ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_FALSE(Region(hwnd).set);
  ::ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(Region(hwnd).Holds(corner));
  EXPECT_TRUE(Region(hwnd).Holds(centre));

  // Another DPI: the outline is made again at the window's new size.
  {
    const ScopedDrawingDpi dpi(192);
    ::GetWindowRect(hwnd, &window);
    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&window));
    const Region region(hwnd);
    ASSERT_TRUE(region.set);
    EXPECT_FALSE(region.Holds(POINT{2 * kCut - 1, 2 * kCut - 1}));
    EXPECT_TRUE(region.Holds(POINT{2 * kCut, 2 * kCut}));
  }

  // A skin with square corners, and no skin: the window's rectangle.
  LoadSkin("opaque", Opaque);
  EXPECT_FALSE(Region(hwnd).set);
  LoadSkin("cut-again", CutCorners);
  EXPECT_TRUE(Region(hwnd).set);
  manager.LoadSkinFile(nullptr, nullptr);
  EXPECT_FALSE(Region(hwnd).set);
}

}  // namespace
