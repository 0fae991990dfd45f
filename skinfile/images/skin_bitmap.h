// The pixels of a decoded skin image and the limits every decoder enforces on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 32-bit pixels, top row first, no padding between rows. A pixel is a uint32_t
// 0xAARRGGBB, which on our little-endian targets is blue, green, red, alpha in memory,
// the platform's 32-bit DIB layout.
struct SkinBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return pixels.empty(); }
  uint32_t* Row(int32_t y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint32_t* Row(int32_t y) const { return pixels.data() + size_t(y) * size_t(width); }
};

// Skin images are buttons, frames and glyphs; anything near these limits is a damaged or
// hostile file. Both decoders refuse larger images before allocating their pixels, so a
// 20-byte header cannot make us reserve gigabytes.
constexpr int32_t kMaxImageSide = 16384;                // pixels, either side
constexpr int64_t kMaxImagePixels = int64_t(1) << 24;  // 16 Mi pixels = 64 MiB of pixels

// True when a width x height image may be decoded. Takes 64-bit values so that callers
// can pass header fields unconverted; negative and zero sizes are refused too.
constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}
