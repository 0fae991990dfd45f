// Decoding of "PNG" image resources with libpng.
#pragma once

#include <cstdint>

#include "byte_view.h"
#include "skin_bitmap.h"
#include "skin_resources.h"

// The eight bytes every PNG file starts with.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Shorter data is refused before libpng sees it.
constexpr size_t kMinPngBytes = 10;

// A "PNG" resource counts as PNG data when it starts with the first four bytes of the
// signature; the decoder then checks all eight.
inline bool StartsWithPngMark(SkinBytes bytes) { return SkinByteView(bytes).StartsWith(kPngSignature, 4); }

class CGraphicBitmapPng {
 public:
  // Decodes a complete PNG file held in memory. False for data shorter than 10 bytes,
  // without the full PNG signature, corrupt or truncated data, an image beyond the
  // limits of skin_bitmap.h, or exhausted memory; the object then holds no bitmap.
  bool LoadFromResource(SkinBytes resource);

  const SkinBitmap& Bitmap() const { return bitmap_; }
  SkinBitmap TakeBitmap() { return std::move(bitmap_); }
  // True when the decoded pixels kept an alpha channel (4 channels after the
  // transformations); they are then straight, not premultiplied.
  bool IsAlpha() const { return alpha_; }
  // True when the file had transparency (an alpha channel, or a tRNS chunk libpng kept)
  // and a background colour (bKGD) onto which the decoder composed it: the transparency
  // is gone from the pixels.
  bool AlphaFlattened() const { return alphaFlattened_; }

 private:
  SkinBitmap bitmap_;
  bool alpha_ = false;
  bool alphaFlattened_ = false;
};
