#include "nine_piece.h"

#include "skin_math.h"

namespace {

constexpr int kSizingTypeTile = 2;  // SIZINGTYPE TILE
constexpr unsigned kTileVertically = 1;
constexpr unsigned kTileHorizontally = 2;

// How many of `extent` destination units the first of two bands of source widths
// `first` and `second` gets when the destination is too small for both: in proportion,
// rounded to nearest. Two empty bands share nothing.
int32_t ShareOfFirstBand(int32_t extent, int32_t first, int32_t second) {
  if (first + second == 0) return 0;
  return SkinMulDiv(extent, first, first + second);
}

}  // namespace

NinePieceLayout::NinePieceLayout(const SkinRect& d, const SkinRect& s, const SkinRect& margins,
                                 const SkinRect& destMargins, int sizingType, bool borderOnly) {
  unsigned tileFlags = sizingType == kSizingTypeTile ? kTileVertically | kTileHorizontally : 0u;
  const int32_t ml = margins.left, mt = margins.top, mr = margins.right, mb = margins.bottom;
  marginsUsable_ = ml >= 0 && mt >= 0 && mr >= 0 && mb >= 0 && destMargins.left >= 0 && destMargins.top >= 0 &&
                   destMargins.right >= 0 && destMargins.bottom >= 0;
  if (!marginsUsable_ || (ml == 0 && mt == 0 && mr == 0 && mb == 0)) {
    Add(s, d, tileFlags, false);
    return;
  }

  // The caller keeps rectangles and margins within +-2^28, so these sums cannot overflow.
  const int32_t destWidth = d.Width(), destHeight = d.Height();
  const SkinRect& dm = destMargins;
  int32_t dml = dm.left, dmt = dm.top, dmr = dm.right, dmb = dm.bottom;
  if (destHeight <= dm.top + dm.bottom || s.Height() == mt + mb) {
    dmt = ShareOfFirstBand(destHeight, dm.top, dm.bottom);
    dmb = destHeight - dmt;
    // The parity step overlaps the top band by one row; with no top band (dmt 0) the
    // row would lie above the destination.
    if (dmb > 0 && dmt > 0 && (dmb & 1) != (mb & 1)) dmb += 1;
    tileFlags &= ~kTileVertically;
  }
  if (destWidth <= dm.left + dm.right || s.Width() == ml + mr) {
    dml = ShareOfFirstBand(destWidth, dm.left, dm.right);
    dmr = destWidth - dml;
    tileFlags &= ~kTileHorizontally;
  }
  destMargins_ = {dml, dmt, dmr, dmb};

  // Columns and rows of the source and the destination: outer edge, margin line, margin
  // line, outer edge.
  const int32_t sx[4] = {s.left, s.left + ml, s.right - mr, s.right};
  const int32_t sy[4] = {s.top, s.top + mt, s.bottom - mb, s.bottom};
  const int32_t dx[4] = {d.left, d.left + dml, d.right - dmr, d.right};
  const int32_t dy[4] = {d.top, d.top + dmt, d.bottom - dmb, d.bottom};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const bool corner = row != 1 && column != 1;
      if (row == 1 && column == 1 && borderOnly) continue;
      Add({sx[column], sy[row], sx[column + 1], sy[row + 1]},
          {dx[column], dy[row], dx[column + 1], dy[row + 1]}, corner ? 0u : tileFlags, corner);
    }
  }
}

void NinePieceLayout::Add(const SkinRect& source, const SkinRect& dest, unsigned tileFlags,
                          bool corner) {
  pieces_[count_++] = NinePiece{source, dest, tileFlags, corner};
}
