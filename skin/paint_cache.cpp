/*
 * Copies a paint buffer's drawing into a separate bitmap and replays it from there.
 */
#include "paint_cache.h"

#include "paint_buffer.h"

bool KeptPixels::Keep(const PaintBuffer& buffer) {
  if (!canvas_.Reserve(buffer.Width(), buffer.Height())) return false;
  // Set only after Reserve succeeds; CopyTo copies exactly this area.
  size_ = SIZE{buffer.Width(), buffer.Height()};
  buffer.CopyTo(canvas_.Dc(), 0, 0);
  return true;
}

void KeptPixels::CopyTo(HDC target) const { CopyRectTo(target, RECT{0, 0, size_.cx, size_.cy}); }

void KeptPixels::CopyRectTo(HDC target, const RECT& rect) const { canvas_.CopyRectTo(target, rect); }
