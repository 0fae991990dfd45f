// A decoded skin image and its drawing primitives.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "skin_bitmap.h"
#include "skin_resources.h"
#include "skin_types.h"

class CSkinImage {
 public:
  // --- Loading (skin_image.cpp) ---

  // Decodes the image resource `name` (already normalised by the container): a "PNG"
  // resource that starts with the PNG mark, else a BITMAP (type 2) resource. A 32-bit
  // source is premultiplied when `premultiply` is set (the skin's default) and then an
  // alpha image only if its pixels ask for blending; with `premultiply` clear it is kept
  // as stored and always an alpha image. False when nothing could be decoded.
  bool LoadFromResource(const SkinResources& resources, std::u16string_view name, bool premultiply);

  // Takes pixels decoded elsewhere (tests, tools); `alpha` says they are premultiplied
  // and drawn by alpha blending.
  void SetBitmap(SkinBitmap bitmap, bool alpha);

  void GetExtent(int32_t& width, int32_t& height) const {
    width = bitmap_.width;
    height = bitmap_.height;
  }
  int32_t Width() const { return bitmap_.width; }
  int32_t Height() const { return bitmap_.height; }
  bool IsAlphaImage() const { return alpha_; }
  bool HasBitmap() const { return !bitmap_.Empty(); }
  // The pixels as they currently stand (mirrored when IsMirrored()), top row first.
  const SkinBitmap& Bitmap() const { return bitmap_; }
  const uint32_t* Pixels() const { return bitmap_.pixels.data(); }

 private:
  bool mirror_ = true;
  SkinBitmap bitmap_;
  bool alpha_ = false;
  bool drawn_ = false;
  bool mirrored_ = false;
  bool analysed_ = false;
};
