// Double-buffered painting: a 32-bit DIB section that the skin's surface draws into
// (and GDI, for text), copied to the window in one piece when done.
#pragma once

#include <windows.h>

#include <optional>

#include "dib_canvas.h"
#include "surface.h"

class PaintBuffer {
 public:
  PaintBuffer() = default;
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;

  // Starts a drawing of width x height: the DIB grows when needed and is kept between
  // drawings. The surface covers exactly that size; its contents are undefined. False
  // when the bitmap cannot be made (or the size is empty): the buffer is then empty,
  // and copying it copies nothing.
  bool Begin(int width, int height);
  SkinSurface& Surface() { return *surface_; }
  // A memory DC with the DIB selected, for GDI drawing (text, icons, focus rectangles).
  // Call Sync() between GDI drawing and surface drawing.
  HDC Dc() const { return canvas_.Dc(); }
  static void Sync() { ::GdiFlush(); }
  // Copies the drawing to `target` at (x, y).
  void CopyTo(HDC target, int x, int y) const;
  void CopyTo(HDC target) const { CopyTo(target, 0, 0); }
  // Copies the pixels of `rect` (buffer coordinates, empty: nothing) to the same place
  // in `target`.
  void CopyRectTo(HDC target, const RECT& rect) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  DibCanvas canvas_;
  int width_ = 0, height_ = 0;
  std::optional<SkinSurface> surface_;  // over canvas_'s pixels
};
