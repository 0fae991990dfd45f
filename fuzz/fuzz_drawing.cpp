// A small decoded image drawn with arbitrary rectangles, margins, sizing types,
// transparent colours, image counts, states and layouts onto a small surface.
#include "fuzz_input.h"
#include "skin_image.h"
#include "surface.h"

namespace {

// The braces evaluate left to right, so the sides take four bytes each in the order of the fields.
// Nothing sorts them: right may be less than left, and once the input is used up every side equals
// lo.
SkinRect TakeRect(FuzzInput& in, int32_t lo, int32_t hi) {
  return SkinRect{in.TakeInt(lo, hi), in.TakeInt(lo, hi), in.TakeInt(lo, hi), in.TakeInt(lo, hi)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const int32_t width = in.TakeInt(1, 24), height = in.TakeInt(1, 24);
  const bool alpha = in.TakeBool();
  SkinBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.resize(size_t(width) * size_t(height));
  for (uint32_t& p : bitmap.pixels) {
    p = in.Take(4);
    if (alpha) {  // keep it premultiplied: no channel above alpha
      // For example, 0x80FF4020 has alpha 0x80: red 0xFF drops to 0x80, green and blue are lower
      // already, and the pixel becomes 0x80804020.
      const uint32_t a = p >> 24;
      uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      p = (a << 24) | ((r > a ? a : r) << 16) | ((g > a ? a : g) << 8) | (b > a ? a : b);
    }
  }
  CSkinImage image;
  image.SetBitmap(std::move(bitmap), alpha);
  image.SetMirror(in.TakeBool());

  const int32_t count = in.TakeInt(-2, 6);
  const bool horizontal = in.TakeBool();
  const SkinRect margins = TakeRect(in, -4, 30);
  image.CreateSolidRectArray(count, horizontal, margins);

  SkinSurface target(48, 40);
  target.SetLayout(in.TakeBool() ? SkinLayout::kRightToLeft : SkinLayout::kLeftToRight);
  if (in.TakeBool()) target.SetClipRect(TakeRect(in, -10, 60));
  for (int round = 0; round < 4; ++round) {
    // The sides may lie far outside the 48 by 40 target, and source may pass the edges of the
    // image, which is at most 24 by 24.
    const SkinRect dest = TakeRect(in, -100000, 100000);
    const SkinRect source = TakeRect(in, -5, 30);
    const SkinColor key = in.TakeBool() ? kNoColor : in.Take(3);
    image.DrawImage(target, dest, source, TakeRect(in, -4, 30), key, in.TakeInt(-1, 3), in.TakeBool());
  }
  return 0;
}
