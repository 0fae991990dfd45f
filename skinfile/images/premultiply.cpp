/*
 * Scans the image for a pixel that needs blending and, only if one is found, scales the colours in
 * place by alpha.
 */
#include "premultiply.h"

namespace {

bool NeedsAlphaBlending(const SkinBitmap& bitmap) {
  bool transparentSeen = false;
  for (int32_t y = bitmap.height - 1; y >= 0; --y) {
    const uint32_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.width; ++x) {
      const uint32_t a = row[x] >> 24;
      if (a == 0)
        transparentSeen = true;
      else if (a < 255 || transparentSeen)
        return true;
    }
  }
  // An image whose alpha bytes are all 0 also ends here, so it keeps its colours.
  return false;
}

}  // namespace

bool PremultiplyAlpha(SkinBitmap& bitmap) {
  if (!NeedsAlphaBlending(bitmap)) return false;
  for (uint32_t& p : bitmap.pixels) {
    const uint32_t a = p >> 24;
    // Blue 200 at alpha 128 gives 25600 / 255 = 100, truncated.
    const uint32_t b = (p & 0xFF) * a / 255;
    const uint32_t g = ((p >> 8) & 0xFF) * a / 255;
    const uint32_t r = ((p >> 16) & 0xFF) * a / 255;
    p = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return true;
}
