#include "surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A source whose pixel (x, y) is opaque with red = x and green = y, so a destination
// pixel tells which source pixel it took.
struct Source {
  int32_t width, height;
  std::vector<uint32_t> pixels;
  Source(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) pixels[size_t(y) * w + x] = 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8;
  }
  SkinPixmap Pixmap(SkinLayout layout = SkinLayout::kLeftToRight) const {
    return {pixels.data(), width, height, width, layout};
  }
};

int SourceX(uint32_t p) { return int(p >> 16 & 0xFF); }
int SourceY(uint32_t p) { return int(p >> 8 & 0xFF); }

// The source columns taken by one destination row, device order.
std::vector<int> TakenColumns(const SkinSurface& s, int32_t y) {
  std::vector<int> out;
  for (int32_t x = 0; x < s.Width(); ++x) out.push_back(s.Pixel(x, y) ? SourceX(s.Pixel(x, y)) : -1);
  return out;
}

TEST(Surface, StretchTakesThePixelUnderEachCentre) {
  struct {
    int32_t sourceWidth, destWidth;
    std::vector<int> taken;
  } rows[] = {
      {3, 7, {0, 0, 1, 1, 1, 2, 2}},  // (2i + 1) * 3 / 14
      {7, 3, {1, 3, 5}},              // (2i + 1) * 7 / 6
      {4, 4, {0, 1, 2, 3}},
      {1, 5, {0, 0, 0, 0, 0}},
      {5, 2, {1, 3}},
  };
  for (const auto& row : rows) {
    Source src(row.sourceWidth, 1);
    SkinSurface s(row.destWidth, 1);
    s.StretchBlt({0, 0, row.destWidth, 1}, src.Pixmap(), {0, 0, row.sourceWidth, 1});
    EXPECT_EQ(row.taken, TakenColumns(s, 0)) << row.sourceWidth << " -> " << row.destWidth;
  }
}

TEST(Surface, ClippingKeepsTheSampling) {
  Source src(5, 3);
  SkinSurface full(13, 11), clipped(13, 11);
  full.StretchBlt({1, 1, 12, 10}, src.Pixmap(), {0, 0, 5, 3});
  clipped.SetClipRect({4, 3, 9, 7});
  clipped.StretchBlt({1, 1, 12, 10}, src.Pixmap(), {0, 0, 5, 3});
  for (int32_t y = 0; y < 11; ++y)
    for (int32_t x = 0; x < 13; ++x) {
      const bool inside = x >= 4 && x < 9 && y >= 3 && y < 7;
      EXPECT_EQ(inside ? full.Pixel(x, y) : 0u, clipped.Pixel(x, y)) << x << "," << y;
    }
}

TEST(Surface, CopiesAreOpaqueAndStayInsideTheSource) {
  std::vector<uint32_t> pixels = {0x00102030u, 0x80405060u};
  const SkinPixmap src{pixels.data(), 2, 1, 2, SkinLayout::kLeftToRight};
  SkinSurface s(4, 1);
  s.BitBlt({0, 0, 4, 1}, src, {-1, 0});  // columns -1 and 2 lie outside: left untouched
  EXPECT_EQ((std::vector<uint32_t>{0, 0xFF102030u, 0xFF405060u, 0}),
            (std::vector<uint32_t>{s.Pixel(0, 0), s.Pixel(1, 0), s.Pixel(2, 0), s.Pixel(3, 0)}));
  s.FillSolidRect({0, 0, 4, 1}, SkinRgb(1, 2, 3));
  EXPECT_EQ(0xFF010203u, s.Pixel(3, 0));
  s.FillSolidRect({0, 0, 4, 1}, kNoColor);
  EXPECT_EQ(0xFF010203u, s.Pixel(3, 0));
}

// The blend of one channel as the platform defines it: s + d * (255 - sa) / 255, rounded
// to nearest, at most 255.
uint32_t ReferenceOver(uint32_t s, uint32_t d) {
  const uint32_t ia = 255 - (s >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sc = s >> shift & 0xFF, dc = d >> shift & 0xFF;
    const uint32_t blended = (dc * ia * 2 + 255) / 510;  // round(dc * ia / 255)
    out |= std::min<uint32_t>(255, sc + blended) << shift;
  }
  return out;
}

TEST(Surface, AlphaBlendIsPremultipliedSourceOver) {
  // Eleven pixels: two blocks of four and a tail, so both the four-pixel kernel and the
  // one-pixel kernel meet every case.
  const std::vector<uint32_t> source = {
      0xFF123456u, 0x00000000u, 0x80402010u, 0x01010101u,  // opaque, clear, half, faint
      0xFFFFFFFFu, 0xFF000000u, 0xFF00FF00u, 0xFF808080u,  // a block of opaque pixels
      0x7F7F7F7Fu, 0x00FFFFFFu, 0x40FF0000u,               // additive and unpremultiplied: saturate
  };
  const uint32_t background = 0xFF80A0C0u;
  SkinSurface s(11, 1);
  s.FillSolidRect({0, 0, 11, 1}, SkinRgb(0x80, 0xA0, 0xC0));
  s.AlphaBlend({0, 0, 11, 1}, {source.data(), 11, 1, 11, SkinLayout::kLeftToRight}, {0, 0, 11, 1});
  for (int32_t x = 0; x < 11; ++x) {
    const uint32_t want = source[x] == 0 ? background : ReferenceOver(source[x], background);
    EXPECT_EQ(want, s.Pixel(x, 0)) << "pixel " << x << std::hex << " source " << source[x];
  }
}

TEST(Surface, StretchedAlphaBlendSamplesLikeEveryCopy) {
  // Rows drawn once blend straight from the sampled columns, repeated rows from a
  // buffer of them: both must give the pixels of the sampling rule.
  const std::vector<uint32_t> source = {0xFF123456u, 0x80402010u, 0x00000000u, 0x01010101u};
  const uint32_t background = 0xFF80A0C0u;
  for (int32_t height : {1, 3}) {
    SkinSurface s(11, height);
    s.FillSolidRect({0, 0, 11, height}, SkinRgb(0x80, 0xA0, 0xC0));
    s.AlphaBlend({0, 0, 11, height}, {source.data(), 4, 1, 4, SkinLayout::kLeftToRight}, {0, 0, 4, 1});
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < 11; ++x) {
        const uint32_t from = source[size_t((2 * x + 1) * 4 / 22)];
        EXPECT_EQ(from == 0 ? background : ReferenceOver(from, background), s.Pixel(x, y)) << x << "," << y;
      }
  }
}

TEST(Surface, TransparentBltLeavesOutTheKey) {
  const std::vector<uint32_t> source = {0x00FF00FFu, 0x12FF00FEu, 0xFFFF00FFu, 0x00010203u};
  SkinSurface s(8, 1);
  s.FillSolidRect({0, 0, 8, 1}, SkinRgb(9, 9, 9));
  s.TransparentBlt({0, 0, 8, 1}, {source.data(), 4, 1, 4, SkinLayout::kLeftToRight}, {0, 0, 4, 1},
                   SkinRgb(255, 0, 255));
  const std::vector<uint32_t> want = {0xFF090909u, 0xFF090909u, 0xFFFF00FEu, 0xFFFF00FEu,
                                      0xFF090909u, 0xFF090909u, 0xFF010203u, 0xFF010203u};
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(want[x], s.Pixel(x, 0)) << x;
}

TEST(Surface, RightToLeftMirrorsCoordinatesAndContent) {
  Source src(3, 1);
  SkinSurface s(6, 1);
  s.SetLayout(SkinLayout::kRightToLeft);
  s.FillSolidRect({0, 0, 1, 1}, SkinRgb(1, 1, 1));  // logical column 0 is the device's last
  EXPECT_EQ(0xFF010101u, s.Pixel(5, 0));
  // From a left-to-right source the content is mirrored with the coordinates.
  s.StretchBlt({1, 0, 4, 1}, src.Pixmap(), {0, 0, 3, 1});
  EXPECT_EQ((std::vector<int>{-1, -1, 2, 1, 0, 1}), TakenColumns(s, 0));
  // From a right-to-left source it keeps its orientation.
  s.StretchBlt({1, 0, 4, 1}, src.Pixmap(SkinLayout::kRightToLeft), {0, 0, 3, 1});
  EXPECT_EQ((std::vector<int>{-1, -1, 0, 1, 2, 1}), TakenColumns(s, 0));

  s.SetClipRect({0, 0, 2, 1});  // logical
  EXPECT_EQ((SkinRect{0, 0, 2, 1}), s.ClipRect());
  s.SetLayout(SkinLayout::kLeftToRight);
  EXPECT_EQ((SkinRect{4, 0, 6, 1}), s.ClipRect());
}

TEST(Surface, WrapsBottomUpMemory) {
  std::vector<uint32_t> dib(3 * 2, 0);  // a bottom-up DIB: the top row is stored last
  SkinSurface s(dib.data() + 3 * 1, 3, 2, -3 * 4);
  s.FillSolidRect({0, 0, 3, 1}, SkinRgb(0, 0, 7));
  EXPECT_EQ(0u, dib[0]);
  EXPECT_EQ(0xFF000007u, dib[3]);
}

// TileBlt must give exactly what drawing each tile with its own copy gives.
struct TileRow {
  const char* name;
  SkinRect dest;
  SkinRect source;
  unsigned flags;
  SkinLayout layout;
  SkinLayout sourceLayout;
};

void DrawTilesOneByOne(SkinSurface& s, const TileRow& row, const SkinPixmap& src) {
  const SkinRect& d = row.dest;
  const SkinRect& r = row.source;
  const int32_t stepW = (row.flags & 2) ? std::min(r.Width(), d.Width()) : d.Width();
  const int32_t stepH = (row.flags & 1) ? std::min(r.Height(), d.Height()) : d.Height();
  for (int32_t x = d.left; x < d.right; x += stepW)
    for (int32_t y = d.top; y < d.bottom; y += stepH) {
      SkinRect tile{x, y, x + stepW, y + stepH};
      SkinRect from = r;
      if (row.flags & 1) from.bottom = from.top + stepH;
      if (row.flags & 2) from.right = from.left + stepW;
      if ((row.flags & 1) && tile.bottom > d.bottom) {
        from.bottom -= tile.bottom - d.bottom;
        tile.bottom = d.bottom;
      }
      if ((row.flags & 2) && tile.right > d.right) {
        from.right -= tile.right - d.right;
        tile.right = d.right;
      }
      s.StretchBlt(tile, src, from);
    }
}

class SurfaceTiles : public testing::TestWithParam<TileRow> {};

TEST_P(SurfaceTiles, MatchesOneCopyPerTile) {
  const TileRow& row = GetParam();
  Source src(7, 6);
  const SkinPixmap pixmap = src.Pixmap(row.sourceLayout);
  SkinSurface tiled(23, 19), reference(23, 19);
  tiled.SetLayout(row.layout);
  reference.SetLayout(row.layout);
  tiled.TileBlt(row.dest, pixmap, row.source, row.flags, false);
  DrawTilesOneByOne(reference, row, pixmap);
  for (int32_t y = 0; y < 19; ++y)
    for (int32_t x = 0; x < 23; ++x) ASSERT_EQ(reference.Pixel(x, y), tiled.Pixel(x, y)) << x << "," << y;
}

constexpr auto kLtr = SkinLayout::kLeftToRight;
constexpr auto kRtl = SkinLayout::kRightToLeft;
const TileRow kTileRows[] = {
    {"BothWays", {1, 2, 21, 17}, {1, 1, 4, 5}, 3, kLtr, kLtr},
    {"Across", {1, 2, 21, 17}, {1, 1, 4, 5}, 2, kLtr, kLtr},
    {"Down", {1, 2, 21, 17}, {1, 1, 4, 5}, 1, kLtr, kLtr},
    {"Stretched", {1, 2, 21, 17}, {1, 1, 4, 5}, 0, kLtr, kLtr},
    {"SourceLargerThanDest", {3, 3, 6, 5}, {0, 0, 7, 6}, 3, kLtr, kLtr},
    {"RightToLeftMirrored", {1, 2, 21, 17}, {1, 1, 4, 5}, 3, kRtl, kLtr},
    {"RightToLeftPreserved", {1, 2, 21, 17}, {1, 1, 4, 5}, 3, kRtl, kRtl},
    {"RightToLeftPreservedStretch", {-4, 2, 20, 17}, {1, 1, 4, 5}, 1, kRtl, kRtl},
    {"PastTheSurface", {-5, -6, 30, 40}, {2, 0, 5, 4}, 3, kLtr, kLtr},
};

INSTANTIATE_TEST_SUITE_P(Surface, SurfaceTiles, testing::ValuesIn(kTileRows),
                         [](const testing::TestParamInfo<TileRow>& info) { return std::string(info.param.name); });

TEST(Surface, TilingCostsPixelsNotTiles) {
  // 2^29 x 2^29 tiles of one pixel: only the 8 x 8 that reach the surface are visited.
  Source src(1, 2);
  SkinSurface s(8, 8);
  s.TileBlt({-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}, src.Pixmap(), {0, 0, 1, 2}, 3, false);
  EXPECT_EQ(0, SourceY(s.Pixel(0, 0)));
  EXPECT_EQ(1, SourceY(s.Pixel(0, 1)));
  EXPECT_EQ(0, SourceY(s.Pixel(7, 6)));
}

}  // namespace
