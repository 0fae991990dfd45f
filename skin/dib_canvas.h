// A memory DC with a 32-bit top-down DIB section selected, grown to the largest size
// asked of it and kept: the paint buffer draws in one, and kept drawings are copied into
// others.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "gdi_handles.h"

class DibCanvas {
 public:
  // Makes the DIB at least width x height, keeping it when it is; false when it cannot
  // be made. Growing replaces the pixels.
  bool Reserve(int width, int height);
  HDC Dc() const { return dc_.Get(); }
  uint32_t* Bits() const { return bits_; }
  // Bytes from one row to the next.
  ptrdiff_t Stride() const { return ptrdiff_t(capacity_.cx) * 4; }
  // Copies the pixels of `rect` (empty: nothing) to the same place in `target`.
  void CopyRectTo(HDC target, const RECT& rect) const;

 private:
  // In this order, so that the DIB leaves the DC before it is deleted, and both go
  // before the DC.
  MemoryDc dc_;
  BitmapHandle bitmap_;
  std::optional<SelectedObject> selected_;
  uint32_t* bits_ = nullptr;
  SIZE capacity_{};
};
