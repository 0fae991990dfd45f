// Whatever the margins, sizes, sizing type and image, a draw writes no pixel outside its
// destination rectangle nor outside the surface's clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "skin_fixture.h"
#include "skin_image.h"
#include "surface.h"

namespace {

constexpr uint32_t kSentinel = 0x5A5A5A5Au;  // no draw writes this: its alpha is 0x5A
constexpr int32_t kSurfaceSize = 24;

// An image whose pixels all differ, with a band of one colour so that the single-colour
// analysis finds regions, and for the alpha case a mix of opaque, clear and partial
// pixels.
SkinBitmap TestImage(int32_t width, int32_t height, bool alpha) {
  return skin_fixture::Paint(width, height, [&](int32_t x, int32_t y) {
    uint32_t a = 0xFFu;
    if (alpha) a = (x + y) % 3 == 0 ? 0u : (x % 2 ? 0x80u : 0xFFu);
    const uint32_t rgb = y == height / 2 ? 0x00102030u : (uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40u);
    // Premultiplied: colour channels no larger than alpha.
    const uint32_t c = alpha ? (a == 0 ? 0u : (a == 0x80u ? (rgb >> 1) & 0x7F7F7Fu : rgb)) : rgb;
    return a << 24 | c;
  });
}

// The device columns a logical rectangle covers.
SkinRect DeviceRect(const SkinRect& r, SkinLayout layout, int32_t surfaceWidth) {
  if (layout == SkinLayout::kLeftToRight) return r;
  return {surfaceWidth - r.right, r.top, surfaceWidth - r.left, r.bottom};
}

bool Contains(const SkinRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct Case {
  int32_t imageWidth, imageHeight, imageCount;
  bool alpha, transparent, borderOnly, rtl, analyse, mirror;
  int sizingType;
  SkinRect margins, dest, clip;
  int frame;

  std::string Describe() const {
    std::ostringstream s;
    s << "image " << imageWidth << "x" << imageHeight << " frames " << imageCount << " frame "
      << frame << (alpha ? " alpha" : " opaque") << (transparent ? " transparent" : "")
      << (borderOnly ? " borderOnly" : "") << (rtl ? " rtl" : "") << (analyse ? " analysed" : "")
      << (mirror ? "" : " unmirrored") << " sizing " << sizingType << " margins " << margins.left
      << "," << margins.top << "," << margins.right << "," << margins.bottom << " dest "
      << dest.left << "," << dest.top << "," << dest.right << "," << dest.bottom << " clip "
      << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
    return s.str();
  }
};

Case RandomCase(std::mt19937& random) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Case c;
  c.imageWidth = pick(1, 9);
  c.imageHeight = pick(1, 12);
  c.imageCount = pick(1, 3);
  c.alpha = pick(0, 1) == 1;
  c.transparent = pick(0, 2) == 0;
  c.borderOnly = pick(0, 3) == 0;
  c.rtl = pick(0, 2) == 0;
  c.analyse = pick(0, 1) == 1;
  c.mirror = pick(0, 1) == 1;
  c.sizingType = pick(0, 2);
  // Mostly small margins around the frame's size, sometimes zero or negative.
  c.margins = {pick(-1, 6), pick(-1, 6), pick(-1, 6), pick(-1, 6)};
  if (pick(0, 4) == 0) c.margins = {};
  const int32_t left = pick(-4, 20), top = pick(-4, 20);
  c.dest = {left, top, left + pick(0, 16), top + pick(0, 16)};
  c.clip = {0, 0, kSurfaceSize, kSurfaceSize};
  if (pick(0, 1) == 1) {
    const int32_t cl = pick(0, 20), ct = pick(0, 20);
    c.clip = {cl, ct, cl + pick(0, 12), ct + pick(0, 12)};
  }
  c.frame = pick(0, c.imageCount - 1);
  return c;
}

TEST(ImageDrawBounds, NothingOutsideTheDestinationOrTheClip) {
  std::mt19937 random(3);
  for (int run = 0; run < 20000; ++run) {
    const Case c = RandomCase(random);
    CSkinImage image;
    image.SetBitmap(TestImage(c.imageWidth, c.imageHeight, c.alpha), c.alpha);
    image.SetMirror(c.mirror);
    if (c.analyse) image.CreateSolidRectArray(c.imageCount, false, c.margins);
    const int32_t frameHeight = c.imageHeight / c.imageCount;
    const SkinRect source{0, c.frame * frameHeight, c.imageWidth, (c.frame + 1) * frameHeight};

    SkinSurface target(kSurfaceSize, kSurfaceSize);
    for (int32_t y = 0; y < kSurfaceSize; ++y) std::fill_n(target.Row(y), kSurfaceSize, kSentinel);
    const SkinLayout layout = c.rtl ? SkinLayout::kRightToLeft : SkinLayout::kLeftToRight;
    target.SetLayout(layout);
    target.SetClipRect(c.clip);
    const SkinColor key = c.transparent ? SkinRgb(0x30, 0x20, 0x10) : kNoColor;
    image.DrawImage(target, c.dest, source, c.margins, key, c.sizingType, c.borderOnly);
    // A second draw, after the first one set the drawn and mirrored flags.
    image.DrawImage(target, c.dest, source, c.margins, key, c.sizingType, c.borderOnly);

    const SkinRect dest = DeviceRect(c.dest, layout, kSurfaceSize);
    const SkinRect clip = DeviceRect(c.clip, layout, kSurfaceSize);
    EXPECT_EQ(layout, target.GetLayout());
    for (int32_t y = 0; y < kSurfaceSize; ++y)
      for (int32_t x = 0; x < kSurfaceSize; ++x) {
        if (Contains(dest, x, y) && Contains(clip, x, y)) continue;
        ASSERT_EQ(kSentinel, target.Pixel(x, y)) << "pixel " << x << "," << y << " of run " << run
                                                 << ": " << c.Describe();
      }
  }
}

// The draw that showed the fault: a 4-row frame with SizingMargins 1, 1, 0, 4 drawn
// into 3 rows wrote the row above the destination.
TEST(ImageDrawBounds, BottomBandWithoutTopBandStaysInside) {
  CSkinImage image;
  image.SetBitmap(TestImage(4, 4, false), false);
  SkinSurface target(6, 6);
  for (int32_t y = 0; y < 6; ++y) std::fill_n(target.Row(y), 6, kSentinel);
  // Margins as the skin writes them: left 1, right 1, top 0, bottom 4.
  image.DrawImage(target, {1, 2, 5, 5}, {0, 0, 4, 4}, {1, 0, 1, 4}, kNoColor, kSizingStretch, false);
  for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(kSentinel, target.Pixel(x, 1)) << x;
  EXPECT_NE(kSentinel, target.Pixel(1, 2));
}

}  // namespace
