// The skin engine's software drawing surface: 32-bit pixels with a clip rectangle, a
// layout and the platform's copy operations, so that tests, vkskin and the real windows
// get the same pixels from the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin_types.h"

// The platform's layout values (GetLayout / SetLayout).
enum class SkinLayout : uint32_t {
  kLeftToRight = 0,
  kRightToLeft = 1,  // LAYOUT_RTL
};

// Which row kernels draw. kAuto takes the widest the processor runs (AVX2, SSE2 or the
// portable ones); kSse2AtMost leaves out AVX2; kScalar forces the portable ones. All give
// the same pixels; the switch lets tests and benchmarks run every path on one machine.
// Affects every surface; meant for tests and benchmarks, set before drawing starts.
enum class PixelKernels { kAuto, kSse2AtMost, kScalar };
void SetPixelKernels(PixelKernels choice);

// The platform's stretch modes; every stretch samples the nearest pixel (COLORONCOLOR)
// whatever the mode says, the mode is only kept so that callers can set and read it.
constexpr int kStretchColorOnColor = 3;

// A read-only view of 32-bit pixels, the source of a copy. `layout` is the layout of the
// surface the pixels are selected into (see "Right-to-left" below).
struct SkinPixmap {
  const uint32_t* pixels = nullptr;  // top row
  int32_t width = 0;
  int32_t height = 0;
  ptrdiff_t stride = 0;  // in pixels, from one row to the next below it
  SkinLayout layout = SkinLayout::kLeftToRight;
  // The pixels are stored with their columns reversed (an image mirrored in memory):
  // the view turns them back, reading column c from width - 1 - c.
  bool mirroredColumns = false;

  const uint32_t* Row(int32_t y) const { return pixels + y * stride; }
};

// Pixels are uint32_t 0xAARRGGBB: blue, green, red, alpha in memory on our targets, the
// layout of a 32-bit DIB section. The alpha byte is coverage: fills and the opaque copies
// (BitBlt, StretchBlt, TransparentBlt) write 255, AlphaBlend composites it.
//
// Coordinates are logical, as the platform's: with the right-to-left layout the logical
// x axis runs from the surface's right edge, so a logical rectangle (l, r) covers the
// device columns (width - r, width - l). Coordinates beyond +-2^30 are not drawn.
//
// Stretching: a copy from a source rectangle S (sw x sh) onto a destination rectangle
// D (dw x dh) gives the destination pixel at offset i from D's left edge the source
// column S.left + floor((2i + 1) * sw / (2 * dw)) -- the source pixel under the centre of
// the destination pixel -- and rows likewise. This holds in every operation (the unscaled
// case is the identity), and clipping never changes which pixel a destination pixel takes.
// Destination pixels whose source pixel lies outside the source are left untouched.
//
// Right-to-left: a copy onto a right-to-left surface from a left-to-right source mirrors
// the content with the coordinates (the offset i above counts from D's logical left, that
// is its right edge on the device), as the platform mirrors bitmaps by default. From a
// right-to-left source the content keeps its orientation: the device's leftmost pixel of
// D takes the source's leftmost sampled column.
//
// A source may be another surface's pixels, but not this surface's own where they
// overlap the destination.
class SkinSurface {
 public:
  // A surface that owns its pixels, all 0.
  SkinSurface(int32_t width, int32_t height);
  // A surface over someone else's pixels (a DIB section's bits): `topRow` points at the
  // top row and `strideBytes` leads to the next row down (negative for bottom-up
  // memory). The memory must outlive the surface.
  SkinSurface(uint32_t* topRow, int32_t width, int32_t height, ptrdiff_t strideBytes);

  SkinSurface(const SkinSurface&) = delete;
  SkinSurface& operator=(const SkinSurface&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  ptrdiff_t Stride() const { return stride_; }  // in pixels
  uint32_t* Row(int32_t y) { return top_ + y * stride_; }
  const uint32_t* Row(int32_t y) const { return top_ + y * stride_; }
  // The pixel at device position (x, y), x from the left whatever the layout.
  uint32_t Pixel(int32_t x, int32_t y) const { return Row(y)[x]; }
  // The pixels as a copy source, with this surface's layout.
  SkinPixmap Pixmap() const { return {top_, width_, height_, stride_, layout_, false}; }

  // Clipping: a rectangle in logical coordinates at the time of the call, kept within
  // the surface. Nothing outside it is ever written.
  void SetClipRect(const SkinRect& logical);
  void IntersectClipRect(const SkinRect& logical);
  void ResetClip();
  SkinRect ClipRect() const;  // logical

  SkinLayout SetLayout(SkinLayout layout);  // returns the previous layout
  SkinLayout GetLayout() const { return layout_; }
  int SetStretchBltMode(int mode);  // returns the previous mode
  int GetStretchBltMode() const { return stretchMode_; }

  // Fills with an opaque colour (COLORREF; kNoColor fills nothing).
  void FillSolidRect(const SkinRect& rect, SkinColor color);
  // Copies the source pixels at the same size, alpha made opaque (SRCCOPY).
  void BitBlt(const SkinRect& dest, const SkinPixmap& source, SkinPoint sourceOrigin);
  // Copies with stretching (SRCCOPY, nearest sample), alpha made opaque.
  void StretchBlt(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect);
  // Premultiplied source-over with constant alpha 255 (AC_SRC_OVER, AC_SRC_ALPHA):
  // each channel d = s + d * (255 - sa) / 255, rounded to nearest, saturating.
  void AlphaBlend(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect);
  // Copies with stretching, leaving out source pixels whose colour is `key` (COLORREF,
  // alpha ignored); the others are copied opaque.
  void TransparentBlt(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect, SkinColor key);

  // How a sized piece repeats its source, the image drawing's tile flags.
  enum TileFlags : unsigned {
    kStretchBoth = 0,
    kTileVertically = 1,    // rows repeat at the source's height, the last cut
    kTileHorizontally = 2,  // columns repeat at the source's width, the last cut
  };
  // The work of drawing `sourceRect` into `dest` as a row of tiles: along a tiled axis
  // the source repeats at its own size from dest's logical left or top, the last tile
  // cut; along an untiled axis it is stretched over the whole extent. Each tile is
  // oriented as one copy of its own (see "Right-to-left"). Costs time in proportion to
  // the pixels drawn, whatever the number of tiles. `blend` chooses AlphaBlend over
  // StretchBlt for every tile. A tile width or height above 0 repeats the source
  // stretched to that size (nearest sample) instead: tiles of an image drawn at another
  // DPI.
  void TileBlt(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect, unsigned tileFlags,
               bool blend, int32_t tileWidth = 0, int32_t tileHeight = 0);

 private:
  enum class Op { kCopy, kOver, kKey };
  void Composite(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect, unsigned tileFlags,
                 Op op, uint32_t keyPixel, int32_t tileWidth = 0, int32_t tileHeight = 0);
  void UnscaledComposite(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect, int32_t x0,
                         int32_t y0, int32_t x1, int32_t y1, Op op, uint32_t keyPixel);
  // The device rectangle of a logical one, cut to the clip; false when empty.
  bool DeviceClip(const SkinRect& logical, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  ptrdiff_t stride_ = 0;
  uint32_t* top_ = nullptr;
  std::vector<uint32_t> owned_;
  SkinRect clip_;  // device coordinates, within the surface
  SkinLayout layout_ = SkinLayout::kLeftToRight;
  int stretchMode_ = kStretchColorOnColor;
  // Scratch kept between calls so that drawing allocates nothing once warm.
  std::vector<int32_t> columnMap_;
  std::vector<int32_t> rowMap_;
  std::vector<int32_t> spans_;
  std::vector<uint32_t> rowBuffer_;
};
