/*
 * Checks how a nine-piece layout cuts a source image into corners, edges and a centre and places
 * them in a destination. Tables of rows fix the widths of the outer bands, above all when the
 * destination is smaller than the margins and the bands must share it. Further tests cover the
 * order of the pieces, the layout without its centre and the cases that fall back to one piece. A
 * random run then checks that no drawn piece leaves the destination.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "nine_piece.h"

namespace {

constexpr int kTrueSize = 0, kStretch = 1, kTile = 2;

// Destination bands as the layout shares them: left, top, right, bottom.
struct BandRow {
  const char* name;
  SkinRect source;
  SkinRect margins;
  int sizingType;
  int32_t destWidth, destHeight;
  SkinRect destMargins;
  // 3 when tiled in both directions and 0 when not tiled. The tiled rows expect 2 where the top
  // band has no height, and 1 where no middle column is left.
  unsigned edgeTileFlags;  // of the top edge piece
};

const BandRow kBandRows[] = {
    {"RoomForAll", {0, 0, 6, 6}, {2, 2, 2, 2}, kStretch, 10, 8, {2, 2, 2, 2}, 0},
    {"TileKeepsBothDirections", {0, 0, 6, 6}, {2, 2, 2, 2}, kTile, 10, 8, {2, 2, 2, 2}, 3},
    // MulDiv(10, 8, 12) = 7; the bottom band's 3 rows grow to 4 for the parity of 4.
    {"ParityStepGrows", {0, 0, 4, 14}, {1, 8, 1, 4}, kStretch, 4, 10, {1, 7, 1, 4}, 0},
    // MulDiv(10, 8, 13) = 6; 4 rows grow to 5 for the parity of 5.
    {"ParityStepOddMargin", {0, 0, 4, 14}, {1, 8, 1, 5}, kStretch, 4, 10, {1, 6, 1, 5}, 0},
    // No top band: the bottom band keeps the 3 rows there are instead of growing into
    // the row above the destination.
    {"ParityStepWithoutTopBand", {0, 0, 4, 4}, {1, 0, 1, 4}, kStretch, 4, 3, {1, 0, 1, 3}, 0},
    {"ParityStepWithoutTopBandTiled", {0, 0, 4, 4}, {1, 0, 1, 4}, kTile, 4, 3, {1, 0, 1, 3}, 2},
    // Bands already of the right parity stay.
    {"ParityAlreadyRight", {0, 0, 4, 12}, {1, 5, 1, 5}, kStretch, 4, 6, {1, 3, 1, 3}, 0},
    // Three columns for 2 + 2: MulDiv(3, 2, 4) = 2, halves away from zero.
    {"NarrowerThanMargins", {0, 0, 6, 6}, {2, 2, 2, 2}, kTile, 3, 8, {2, 2, 1, 2}, 1},
    {"SourceAllMarginAcross", {0, 0, 4, 6}, {2, 2, 2, 2}, kTile, 9, 8, {5, 2, 4, 2}, 1},
    {"OnlyTopMargin", {0, 0, 4, 4}, {0, 2, 0, 0}, kStretch, 4, 1, {0, 1, 0, 0}, 0},
    {"EmptyDestination", {0, 0, 4, 4}, {1, 1, 1, 1}, kStretch, 0, 0, {0, 0, 0, 0}, 0},
    {"TrueSizeIsNotTiled", {0, 0, 6, 6}, {2, 2, 2, 2}, kTrueSize, 10, 8, {2, 2, 2, 2}, 0},
};

class NinePieceBands : public testing::TestWithParam<BandRow> {};

TEST_P(NinePieceBands, SharesTheDestination) {
  const BandRow& row = GetParam();
  // The origin is away from zero, so a layout that forgot to add it would fail.
  const SkinRect dest{10, 20, 10 + row.destWidth, 20 + row.destHeight};
  const NinePieceLayout layout(dest, row.source, row.margins, row.sizingType, false);
  // Nine pieces are expected even when some bands, or the whole destination, are empty.
  ASSERT_EQ(9u, layout.Count());
  EXPECT_EQ(row.destMargins, layout.DestMargins());
  EXPECT_EQ(row.edgeTileFlags, layout[1].tileFlags);
  // Corners and their sources are where the bands say.
  const SkinRect& m = layout.DestMargins();
  EXPECT_EQ((SkinRect{dest.left, dest.top, dest.left + m.left, dest.top + m.top}), layout[0].dest);
  // The far corner is measured back from the right and bottom edges, so the bands may overlap. In
  // ParityStepGrows, 7 and 4 rows share a height of 10: the top corner ends at row 27 and the
  // bottom one starts at 26.
  EXPECT_EQ((SkinRect{dest.right - m.right, dest.bottom - m.bottom, dest.right, dest.bottom}),
            layout[8].dest);
  EXPECT_EQ((SkinRect{row.source.left, row.source.top, row.source.left + row.margins.left,
                      row.source.top + row.margins.top}),
            layout[0].source);
}

INSTANTIATE_TEST_SUITE_P(Rows, NinePieceBands, testing::ValuesIn(kBandRows),
                         [](const testing::TestParamInfo<BandRow>& i) {
                           return std::string(i.param.name);
                         });

TEST(NinePieceLayout, OrderCornersAndCentre) {
  const NinePieceLayout layout({0, 0, 10, 8}, {0, 0, 6, 6}, {2, 2, 2, 2}, kTile, false);
  ASSERT_EQ(9u, layout.Count());
  // Pieces run row by row from the top left, so the corners are 0, 2, 6 and 8 and the centre is 4.
  const bool corners[9] = {true, false, true, false, false, false, true, false, true};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(corners[i], layout[i].corner) << i;
    EXPECT_EQ(corners[i] ? 0u : 3u, layout[i].tileFlags) << i;
  }
  // A destination of 10 x 8 less 2 on each side leaves 6 x 4, filled from the 2 x 2 middle of the
  // source.
  EXPECT_EQ((SkinRect{2, 2, 8, 6}), layout[4].dest);
  EXPECT_EQ((SkinRect{2, 2, 4, 4}), layout[4].source);
}

TEST(NinePieceLayout, BorderOnlyLeavesOutTheCentre) {
  const NinePieceLayout layout({0, 0, 10, 8}, {0, 0, 6, 6}, {2, 2, 2, 2}, kStretch, true);
  ASSERT_EQ(8u, layout.Count());
  // The count alone would not tell which piece was dropped, so the centre's rectangle is looked
  // for too.
  for (const NinePiece& piece : layout) EXPECT_FALSE(piece.dest == (SkinRect{2, 2, 8, 6}));
}

struct OnePieceRow {
  const char* name;
  SkinRect margins;
  int sizingType;
  unsigned tileFlags;
  // False when any margin is negative. All-zero margins also give a single piece but count as
  // usable.
  bool usable;
};

const OnePieceRow kOnePieceRows[] = {
    {"NoMarginsStretched", {0, 0, 0, 0}, kStretch, 0, true},
    {"NoMarginsTiled", {0, 0, 0, 0}, kTile, 3, true},
    {"NegativeLeft", {-1, 2, 2, 2}, kStretch, 0, false},
    {"NegativeBottom", {2, 2, 2, -5}, kTile, 3, false},
};

class NinePieceOnePiece : public testing::TestWithParam<OnePieceRow> {};

// With no margins, or with a negative one, nothing is cut: the whole source goes to the whole
// destination. The sizing type still decides the tiling, 3 for tiled and 0 for stretched, even
// when the margins are unusable.
TEST_P(NinePieceOnePiece, WholeSourceIntoWholeDestination) {
  const OnePieceRow& row = GetParam();
  const NinePieceLayout layout({1, 2, 11, 12}, {0, 0, 6, 6}, row.margins, row.sizingType, false);
  ASSERT_EQ(1u, layout.Count());
  EXPECT_EQ((SkinRect{1, 2, 11, 12}), layout[0].dest);
  EXPECT_EQ((SkinRect{0, 0, 6, 6}), layout[0].source);
  EXPECT_EQ(row.tileFlags, layout[0].tileFlags);
  EXPECT_FALSE(layout[0].corner);
  EXPECT_EQ(row.usable, layout.MarginsUsable());
}

INSTANTIATE_TEST_SUITE_P(Rows, NinePieceOnePiece, testing::ValuesIn(kOnePieceRows),
                         [](const testing::TestParamInfo<OnePieceRow>& i) {
                           return std::string(i.param.name);
                         });

// An empty inner rectangle passes wherever it lies, since it covers no pixels.
bool Inside(const SkinRect& outer, const SkinRect& inner) {
  return inner.IsEmpty() || (outer.left <= inner.left && inner.right <= outer.right &&
                             outer.top <= inner.top && inner.bottom <= outer.bottom);
}

TEST(NinePieceLayout, EveryDrawnPieceLiesInTheDestination) {
  // The fixed seed repeats the same cases on each run with the same standard library.
  std::mt19937 random(12);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int run = 0; run < 200000; ++run) {
    const SkinRect source{0, 0, pick(0, 12), pick(0, 12)};
    // The ranges reach past sensible input on purpose: margins may be negative or wider than the
    // source, and a destination's right or bottom may lie before its left or top.
    const SkinRect margins{pick(-2, 8), pick(-2, 8), pick(-2, 8), pick(-2, 8)};
    const SkinRect dest{pick(-3, 3), pick(-3, 3), pick(-3, 14), pick(-3, 14)};
    const NinePieceLayout layout(dest, source, margins, pick(0, 2), pick(0, 1) == 1);
    for (const NinePiece& piece : layout) {
      // A piece without source pixels is exempt, so its destination is not held to the rule.
      if (piece.source.IsEmpty()) continue;  // not drawn
      ASSERT_TRUE(Inside(dest, piece.dest))
          << "dest " << dest.left << "," << dest.top << "," << dest.right << "," << dest.bottom
          << " source " << source.right << "x" << source.bottom << " margins " << margins.left
          << "," << margins.top << "," << margins.right << "," << margins.bottom << " piece "
          << piece.dest.left << "," << piece.dest.top << "," << piece.dest.right << ","
          << piece.dest.bottom;
    }
  }
}

}  // namespace
