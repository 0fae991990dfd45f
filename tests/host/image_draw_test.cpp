#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "skin_fixture.h"
#include "skin_image.h"
#include "surface.h"

namespace {

// Pixel (x, y) of Coordinates: red = x, green = y, blue 0x40, opaque.
uint32_t At(int x, int y) { return 0xFF000040u | uint32_t(x) << 16 | uint32_t(y) << 8; }

// An image whose pixels all differ, so a destination pixel tells which source pixel
// landed there.
SkinBitmap Coordinates(int32_t width, int32_t height) { return skin_fixture::Paint(width, height, At); }

CSkinImage Image(SkinBitmap bitmap, bool alpha = false) {
  CSkinImage image;
  image.SetBitmap(std::move(bitmap), alpha);
  return image;
}

constexpr uint32_t kUntouched = 0;

// --- Nine pieces: every destination pixel is source (columns[x], rows[y]) ---

struct NineRow {
  const char* name;
  int32_t imageWidth, imageHeight;
  SkinRect margins;  // left, top, right, bottom
  int sizingType;
  int32_t destWidth, destHeight;
  std::vector<int> columns, rows;
};

const NineRow kNineRows[] = {
    // Corners at their size, the 2 x 2 middle stretched: (2i + 1) * 2 / 12 and / 8.
    {"Stretch", 6, 6, {2, 2, 2, 2}, kSizingStretch, 10, 8, {0, 1, 2, 2, 2, 3, 3, 3, 4, 5}, {0, 1, 2, 2, 3, 3, 4, 5}},
    // Edges and centre repeat at source size.
    {"Tile", 6, 6, {2, 2, 2, 2}, kSizingTile, 10, 8, {0, 1, 2, 3, 2, 3, 2, 3, 4, 5}, {0, 1, 2, 3, 2, 3, 4, 5}},
    {"TileLastCut", 6, 6, {2, 2, 2, 2}, kSizingTile, 9, 7, {0, 1, 2, 3, 2, 3, 2, 4, 5}, {0, 1, 2, 3, 2, 4, 5}},
    {"TrueSizeStretches", 6, 6, {2, 2, 2, 2}, kSizingTrueSize, 10, 8, {0, 1, 2, 2, 2, 3, 3, 3, 4, 5},
     {0, 1, 2, 2, 3, 3, 4, 5}},
    {"NoMarginsOnePiece", 3, 2, {0, 0, 0, 0}, kSizingStretch, 7, 3, {0, 0, 1, 1, 1, 2, 2}, {0, 1, 1}},
    {"NoMarginsTiled", 3, 2, {0, 0, 0, 0}, kSizingTile, 7, 3, {0, 1, 2, 0, 1, 2, 0}, {0, 1, 0}},
    // Height 10 with margins 8 and 4: top band MulDiv(10, 8, 12) = 7 rows from 8
    // ((2i + 1) * 8 / 14), bottom band 3 rows grown to 4 for the parity of 4: it
    // overwrites the top band's last row.
    {"ParityStep", 4, 14, {1, 8, 1, 4}, kSizingStretch, 4, 10, {0, 1, 2, 3}, {0, 1, 2, 4, 5, 6, 10, 11, 12, 13}},
    // Margins 8 and 5: MulDiv(10, 8, 13) = 6 rows, bottom band 4 grown to 5.
    {"ParityStepOddMargin", 4, 14, {1, 8, 1, 5}, kSizingStretch, 4, 10, {0, 1, 2, 3},
     {0, 2, 3, 4, 6, 9, 10, 11, 12, 13}},
    // Three columns for margins of 2 + 2: MulDiv(3, 2, 4) = 2 (halves round up), the
    // right corner squeezed to 1; tiling switched off across, kept down.
    {"MarginsWiderThanDest", 6, 6, {2, 2, 2, 2}, kSizingTile, 3, 8, {0, 1, 5}, {0, 1, 2, 3, 2, 3, 4, 5}},
};

class ImageDrawNine : public testing::TestWithParam<NineRow> {};

TEST_P(ImageDrawNine, PlacesEverySourcePixel) {
  const NineRow& row = GetParam();
  CSkinImage image = Image(Coordinates(row.imageWidth, row.imageHeight));
  SkinSurface target(row.destWidth + 2, row.destHeight + 2);
  const SkinRect dest{1, 1, 1 + row.destWidth, 1 + row.destHeight};
  image.DrawImage(target, dest, {0, 0, row.imageWidth, row.imageHeight}, row.margins, kNoColor, row.sizingType, false);
  ASSERT_EQ(size_t(row.destWidth), row.columns.size());
  ASSERT_EQ(size_t(row.destHeight), row.rows.size());
  for (int32_t y = 0; y < target.Height(); ++y)
    for (int32_t x = 0; x < target.Width(); ++x) {
      const bool inside = x >= 1 && x <= row.destWidth && y >= 1 && y <= row.destHeight;
      const uint32_t want = inside ? At(row.columns[x - 1], row.rows[y - 1]) : kUntouched;
      ASSERT_EQ(want, target.Pixel(x, y)) << "at " << x << "," << y;
    }
  EXPECT_TRUE(image.IsDrawn());
}

INSTANTIATE_TEST_SUITE_P(ImageDraw, ImageDrawNine, testing::ValuesIn(kNineRows),
                         [](const testing::TestParamInfo<NineRow>& info) { return std::string(info.param.name); });

TEST(ImageDraw, FramePicksItsSourceRectangle) {
  // The second of three frames side by side: columns 4..7 of a 12 x 3 image.
  CSkinImage image = Image(Coordinates(12, 3));
  SkinSurface target(4, 3);
  image.DrawImage(target, {0, 0, 4, 3}, {4, 0, 8, 3}, {1, 1, 1, 1}, kNoColor, kSizingStretch, false);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(At(4 + x, y), target.Pixel(x, y));
}

TEST(ImageDraw, BorderOnlyLeavesTheCentre) {
  CSkinImage image = Image(Coordinates(6, 6));
  SkinSurface target(10, 8);
  target.FillSolidRect({0, 0, 10, 8}, SkinRgb(1, 2, 3));
  image.DrawImage(target, {0, 0, 10, 8}, {0, 0, 6, 6}, {2, 2, 2, 2}, kNoColor, kSizingStretch, true);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const bool centre = x >= 2 && x < 8 && y >= 2 && y < 6;
      EXPECT_EQ(centre, target.Pixel(x, y) == 0xFF010203u) << x << "," << y;
    }
}

TEST(ImageDraw, SourceShorterThanItsMarginsDrawsNothing) {
  CSkinImage image = Image(Coordinates(6, 6));
  SkinSurface target(4, 4);
  image.DrawImage(target, {0, 0, 4, 4}, {0, 0, 6, 6}, {1, 4, 1, 3}, kNoColor, kSizingStretch, false);
  EXPECT_EQ(kUntouched, target.Pixel(1, 1));
  EXPECT_FALSE(image.IsDrawn());
}

TEST(ImageDraw, TransparentColourOnAnOpaqueImage) {
  constexpr uint32_t kMagenta = 0x00FF00FFu;  // alpha bytes of an opaque image are ignored
  SkinBitmap bitmap = Coordinates(2, 2);
  bitmap.Row(0)[1] = kMagenta;
  bitmap.Row(1)[0] = 0x12FF00FFu;
  CSkinImage image = Image(std::move(bitmap));
  SkinSurface target(6, 4);
  target.FillSolidRect({0, 0, 6, 4}, SkinRgb(9, 9, 9));
  target.SetLayout(SkinLayout::kRightToLeft);
  image.SetMirror(false);
  // Stretched to 4 x 4 at logical 1..5, device columns 1..5 on the right-to-left surface.
  image.DrawImage(target, {1, 0, 5, 4}, {0, 0, 2, 2}, {0, 0, 0, 0}, SkinRgb(255, 0, 255), kSizingStretch, false);
  const uint32_t bg = 0xFF090909u;
  const std::vector<uint32_t> top = {bg, At(0, 0), At(0, 0), bg, bg, bg};
  const std::vector<uint32_t> bottom = {bg, bg, bg, At(1, 1), At(1, 1), bg};
  for (int32_t x = 0; x < 6; ++x) {
    EXPECT_EQ(top[x], target.Pixel(x, 1)) << x;
    EXPECT_EQ(bottom[x], target.Pixel(x, 2)) << x;
  }
  // A destination far larger than the surface costs only the visible pixels.
  target.FillSolidRect({0, 0, 6, 4}, SkinRgb(9, 9, 9));
  image.DrawImage(target, {-(1 << 27), 0, 1 << 27, 4}, {0, 0, 2, 2}, {0, 0, 0, 0}, SkinRgb(255, 0, 255),
                  kSizingTile, false);
  EXPECT_EQ(At(0, 0), target.Pixel(0, 0));
  EXPECT_EQ(bg, target.Pixel(1, 0));
  EXPECT_EQ(bg, target.Pixel(0, 1));
  EXPECT_EQ(At(1, 1), target.Pixel(1, 1));
}

TEST(ImageDraw, AlphaImageBlendsOverTheBackground) {
  // Premultiplied: opaque red, half-covered green (0x80 of 0xFF -> 0x80), clear.
  SkinBitmap bitmap;
  bitmap.width = 3;
  bitmap.height = 1;
  bitmap.pixels = {0xFFFF0000u, 0x80008000u, 0x00000000u};
  CSkinImage image = Image(std::move(bitmap), true);
  SkinSurface target(3, 1);
  target.FillSolidRect({0, 0, 3, 1}, SkinRgb(0, 0, 200));
  // Transparent colour does not apply to an alpha image.
  image.DrawImage(target, {0, 0, 3, 1}, {0, 0, 3, 1}, {0, 0, 0, 0}, SkinRgb(255, 0, 0), kSizingStretch, false);
  EXPECT_EQ(0xFFFF0000u, target.Pixel(0, 0));
  // green 0x80 + 0 * 127/255; blue 200 * 127 / 255 = 99.6 -> 100; alpha 0x80 + 255 * 127/255.
  EXPECT_EQ(0xFF008064u, target.Pixel(1, 0));
  EXPECT_EQ(0xFF0000C8u, target.Pixel(2, 0));
}

// --- Single-colour analysis ---

// IMAGECOUNT is the skin's number, up to 2^31 - 1. Frames of no height all sit at row 0
// and give the same rectangles (negative margins can make them non-empty); each is
// recorded once, not once per frame, which would take billions of steps and entries.
TEST(ImageDraw, AnalysisOfMoreFramesThanRowsRecordsEachRegionOnce) {
  SkinBitmap bitmap;
  bitmap.width = 6;
  bitmap.height = 12;
  bitmap.pixels.assign(72, 0xFF102030u);
  CSkinImage image = Image(bitmap);
  image.CreateSolidRectArray(INT32_MAX, false, {2, 0, 2, -3});
  const std::vector<SkinRect> want = {{0, 0, 2, 3}, {2, 0, 4, 3}};  // left edge, centre
  ASSERT_EQ(want.size(), image.SolidRects().size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(want[i], image.SolidRects()[i].rc) << i;
}

TEST(ImageDraw, AnalysisRecordsSingleColourPieces) {
  // Two frames of 6 x 6 stacked, all one colour except one pixel in frame 0's centre.
  SkinBitmap bitmap;
  bitmap.width = 6;
  bitmap.height = 12;
  bitmap.pixels.assign(72, 0x80102030u);
  bitmap.Row(3)[3] = 0x80102031u;
  CSkinImage alpha = Image(bitmap, true);
  alpha.CreateSolidRectArray(2, false, {2, 2, 2, 2});
  ASSERT_TRUE(alpha.IsAnalysed());
  // Frame 0: left, top, bottom edges (the centre differs); frame 1: left, top edges and
  // centre; its bottom edge reaches the image's last row and is not examined.
  const std::vector<SkinRect> want = {{0, 2, 2, 4}, {2, 0, 4, 2}, {2, 4, 4, 6}, {0, 8, 2, 10}, {2, 6, 4, 8}, {2, 8, 4, 10}};
  ASSERT_EQ(want.size(), alpha.SolidRects().size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i], alpha.SolidRects()[i].rc) << i;
    EXPECT_EQ(0x80302010u, alpha.SolidRects()[i].clr) << i;  // COLORREF order, alpha on top
  }
  EXPECT_EQ(&alpha.SolidRects()[5], alpha.FindSolidRect({2, 9, 3, 10}));
  EXPECT_EQ(nullptr, alpha.FindSolidRect({2, 9, 3, 11}));

  CSkinImage opaque = Image(bitmap);
  opaque.CreateSolidRectArray(2, false, {2, 2, 2, 2});
  EXPECT_EQ(0x00302010u, opaque.SolidRects().at(0).clr);

  struct {
    const char* name;
    int32_t count;
    bool horizontal;
    SkinRect margins;
    bool drawnFirst;
    bool analysed;
  } rows[] = {
      {"horizontal frames", 2, true, {2, 2, 2, 2}, false, true},
      {"no margins", 2, false, {0, 0, 0, 0}, false, true},
      {"no frames", 0, false, {2, 2, 2, 2}, false, false},
      {"drawn before", 2, false, {2, 2, 2, 2}, true, false},
  };
  for (const auto& row : rows) {
    CSkinImage image = Image(bitmap, true);
    SkinSurface target(6, 6);
    if (row.drawnFirst) image.DrawImage(target, {0, 0, 6, 6}, {0, 0, 6, 6}, {0, 0, 0, 0}, kNoColor, 1, false);
    image.CreateSolidRectArray(row.count, row.horizontal, row.margins);
    EXPECT_EQ(row.analysed, image.IsAnalysed()) << row.name;
    EXPECT_TRUE(image.SolidRects().empty()) << row.name;
  }
  // One frame counts as vertical even when called horizontal.
  CSkinImage single = Image(bitmap, true);
  single.CreateSolidRectArray(1, true, {2, 2, 2, 2});
  EXPECT_FALSE(single.SolidRects().empty());
}

TEST(ImageDraw, SingleColourPiecesAreFilled) {
  // A 6 x 7 opaque image: a magenta centre (2..4, 2..4), the rest coordinates.
  SkinBitmap bitmap = Coordinates(6, 7);
  for (int32_t y = 2; y < 4; ++y)
    for (int32_t x = 2; x < 4; ++x) bitmap.Row(y)[x] = 0x00FF00FFu;
  CSkinImage image = Image(std::move(bitmap));
  image.CreateSolidRectArray(1, false, {2, 2, 2, 3});
  ASSERT_NE(nullptr, image.FindSolidRect({2, 2, 4, 4}));
  SkinSurface target(8, 8);
  target.FillSolidRect({0, 0, 8, 8}, SkinRgb(9, 9, 9));
  // The centre piece is filled with the region's colour, stretched to 4 x 3 ...
  image.DrawImage(target, {0, 0, 8, 8}, {0, 0, 6, 7}, {2, 2, 2, 3}, kNoColor, kSizingTile, false);
  for (int32_t y = 2; y < 5; ++y)
    for (int32_t x = 2; x < 6; ++x) EXPECT_EQ(0xFFFF00FFu, target.Pixel(x, y));
  // ... and a source inside a region of the transparent colour draws nothing at all.
  SkinSurface other(4, 4);
  image.DrawImage(other, {0, 0, 4, 4}, {2, 2, 4, 4}, {0, 0, 0, 0}, SkinRgb(255, 0, 255), kSizingStretch, false);
  EXPECT_EQ(kUntouched, other.Pixel(1, 1));
}

// --- Mirroring ---

// Device pixels of one row.
std::vector<uint32_t> DeviceRow(const SkinSurface& s, int32_t y) {
  std::vector<uint32_t> out;
  for (int32_t x = 0; x < s.Width(); ++x) out.push_back(s.Pixel(x, y));
  return out;
}

std::vector<uint32_t> DrawOnce(CSkinImage& image, SkinLayout layout) {
  SkinSurface target(7, 3);
  target.SetLayout(layout);
  // The second of two frames, nine pieces with margins 1.
  image.DrawImage(target, {0, 0, 7, 3}, {4, 0, 8, 3}, {1, 1, 2, 1}, kNoColor, kSizingStretch, false);
  return DeviceRow(target, 1);
}

std::vector<uint32_t> Reversed(std::vector<uint32_t> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

TEST(ImageDraw, MirroringOnRightToLeftSurfaces) {
  for (bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "alpha image" : "opaque image");
    CSkinImage image = Image(Coordinates(8, 3), alpha);
    const std::vector<uint32_t> plain = DrawOnce(image, SkinLayout::kLeftToRight);
    ASSERT_EQ(At(4, 1), plain[0]);

    // Mirrored by the way it is read: the decoded pixels never change.
    const std::vector<uint32_t> pixels = image.Bitmap().pixels;
    EXPECT_EQ(Reversed(plain), DrawOnce(image, SkinLayout::kRightToLeft));
    EXPECT_FALSE(image.IsMirrored());
    EXPECT_EQ(pixels, image.Bitmap().pixels);
    EXPECT_EQ(Reversed(plain), DrawOnce(image, SkinLayout::kRightToLeft));  // no second flip
    EXPECT_EQ(plain, DrawOnce(image, SkinLayout::kLeftToRight));
    EXPECT_EQ(pixels, image.Bitmap().pixels);

    // With the mirror flag clear the image keeps its orientation on both.
    image.SetMirror(false);
    EXPECT_EQ(plain, DrawOnce(image, SkinLayout::kRightToLeft));
    EXPECT_EQ(plain, DrawOnce(image, SkinLayout::kLeftToRight));
    EXPECT_FALSE(image.IsMirrored());
  }
}

// One decoded image drawn for two classes: one mirrors it on a right-to-left surface,
// the other, which does not mirror, then draws it as it is on either surface.
TEST(ImageDraw, AnotherDrawsMirroringLeavesNoTrace) {
  for (bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "alpha image" : "opaque image");
    CSkinImage image = Image(Coordinates(8, 3), alpha);
    const std::vector<uint32_t> plain = DrawOnce(image, SkinLayout::kLeftToRight);
    EXPECT_EQ(Reversed(plain), DrawOnce(image, SkinLayout::kRightToLeft));
    image.SetMirror(false);
    EXPECT_EQ(plain, DrawOnce(image, SkinLayout::kLeftToRight));
    EXPECT_EQ(plain, DrawOnce(image, SkinLayout::kRightToLeft));
  }
}

TEST(ImageDraw, MirrorBitmapReversesColumnsOfAlphaImagesOnly) {
  CSkinImage alpha = Image(Coordinates(3, 1), true);
  alpha.MirrorBitmap();
  EXPECT_TRUE(alpha.IsMirrored());
  EXPECT_EQ((std::vector<uint32_t>{At(2, 0), At(1, 0), At(0, 0)}), alpha.Bitmap().pixels);
  CSkinImage opaque = Image(Coordinates(3, 1));
  opaque.MirrorBitmap();
  EXPECT_FALSE(opaque.IsMirrored());
  EXPECT_EQ(At(0, 0), opaque.Pixels()[0]);
}

TEST(ImageDraw, OnePixelTiledOverAHugeRectangle) {
  CSkinImage image = Image(Coordinates(1, 2), true);
  SkinSurface target(16, 16);
  image.DrawImage(target, {-(1 << 28), -(1 << 28), 1 << 28, 1 << 28}, {0, 0, 1, 2}, {0, 0, 0, 0}, kNoColor,
                  kSizingTile, false);
  EXPECT_EQ(At(0, 0), target.Pixel(15, 0));
  EXPECT_EQ(At(0, 1), target.Pixel(15, 15));
}

}  // namespace
