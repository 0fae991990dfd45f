// The pixels of a window's last drawing, kept with the look they show, for a repaint that
// would draw the same again: drawing text and images costs far more than copying the
// result (under Wine a push button's label alone costs as much as a dozen copies of the
// whole button). A window repaints unchanged whenever it is uncovered or printed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "dib_canvas.h"
#include "paint_buffer.h"

// A copy of a paint buffer's drawing.
class KeptPixels {
 public:
  // Copies the buffer's drawing; false when no bitmap could be made for it.
  bool Keep(const PaintBuffer& buffer);
  // Copies the pixels kept to `target` at (0, 0); the pixels of `rect` only to the same
  // place.
  void CopyTo(HDC target) const;
  void CopyRectTo(HDC target, const RECT& rect) const;

 private:
  DibCanvas canvas_;
  SIZE size_{};
};

// `Look` is what a drawing depends on, compared with ==; `generation` the skin's, since
// every look changes with the skin (each load, a dropped skin too, makes a new one).
template <typename Look>
class PaintCache {
 public:
  // The pixels kept for `look`, or null when they show another look.
  const KeptPixels* Find(const Look& look, uint32_t generation) const {
    return look_ && generation == generation_ && *look_ == look ? &pixels_ : nullptr;
  }
  // Keeps the buffer's drawing as that of `look`.
  void Keep(const PaintBuffer& buffer, Look look, uint32_t generation) {
    look_.reset();
    if (!pixels_.Keep(buffer)) return;
    look_ = std::move(look);
    generation_ = generation;
  }
  // Shows the drawing of `look` through copy(pixels), where pixels is the KeptPixels or
  // the PaintBuffer: the pixels kept when they show it, else what draw(buffer, look)
  // draws into the buffer, which are then kept. A drawing that fails (draw answers
  // false: no buffer could be made) shows nothing and keeps nothing.
  template <typename Draw, typename Copy>
  void Show(Look look, uint32_t generation, PaintBuffer& buffer, Draw&& draw, Copy&& copy) {
    if (const KeptPixels* kept = Find(look, generation)) {
      copy(*kept);
      return;
    }
    if (!draw(buffer, look)) {
      look_.reset();
      return;
    }
    copy(buffer);
    Keep(buffer, std::move(look), generation);
  }
  // Shows the drawing of `look` on `dc` at (0, 0).
  template <typename Draw>
  void CopyTo(HDC dc, Look look, uint32_t generation, PaintBuffer& buffer, Draw&& draw) {
    Show(std::move(look), generation, buffer, std::forward<Draw>(draw), [dc](const auto& pixels) { pixels.CopyTo(dc); });
  }

 private:
  std::optional<Look> look_;
  uint32_t generation_ = 0;
  KeptPixels pixels_;
};
