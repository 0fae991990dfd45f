// Where the nine pieces of a sized image go: the geometry of the nine-piece drawing,
// apart from the pixel loops that draw the pieces.
#pragma once

#include <array>
#include <cstddef>

#include "skin_types.h"

// One piece: a source rectangle of the image drawn into a destination rectangle, as one
// copy (a corner) or stretched or tiled by the tile flags (SkinSurface::TileFlags). An
// empty destination or source means the piece is not drawn.
struct NinePiece {
  SkinRect source;
  SkinRect dest;
  unsigned tileFlags = 0;
  bool corner = false;
};

// The pieces of drawing `source` into `dest` by the sizing margins (four widths held in
// a rectangle's fields), stretched or, for sizing type TILE, tiled; borderOnly leaves the
// centre out. All four margins 0 give one piece, the whole source into the whole
// destination. Otherwise the pieces are the nine of the sizing margins, in drawing order
// (top row, middle row, bottom row, each left to right):
//  - a destination no wider than ml + mr (or a source exactly that wide) shares its width
//    between the two side bands in proportion, and is not tiled across; likewise down;
//  - the bottom band keeps the parity of its margin by growing one row into the top band,
//    but only when there is a top band to grow into: it never passes the destination.
// Every destination piece lies within `dest`, whatever the numbers: a negative margin is
// not a sizing margin the skin can mean, and the whole image is then drawn as one piece.
// The destination's margins are the source's, or `destMargins` when given (the source's
// scaled to the DPI drawn at); the parity step follows the source's bottom margin.
class NinePieceLayout {
 public:
  NinePieceLayout(const SkinRect& dest, const SkinRect& source, const SkinRect& margins,
                  int sizingType, bool borderOnly)
      : NinePieceLayout(dest, source, margins, margins, sizingType, borderOnly) {}
  NinePieceLayout(const SkinRect& dest, const SkinRect& source, const SkinRect& margins,
                  const SkinRect& destMargins, int sizingType, bool borderOnly);

  size_t Count() const { return count_; }
  const NinePiece& operator[](size_t i) const { return pieces_[i]; }
  const NinePiece* begin() const { return pieces_.data(); }
  const NinePiece* end() const { return pieces_.data() + count_; }

  // The destination margins after proportional sharing: left, top, right, bottom.
  const SkinRect& DestMargins() const { return destMargins_; }
  // False when the margins were refused (a negative one) and one piece stands for all.
  bool MarginsUsable() const { return marginsUsable_; }

 private:
  void Add(const SkinRect& source, const SkinRect& dest, unsigned tileFlags, bool corner);

  std::array<NinePiece, 9> pieces_{};
  size_t count_ = 0;
  SkinRect destMargins_{};
  bool marginsUsable_ = true;
};
