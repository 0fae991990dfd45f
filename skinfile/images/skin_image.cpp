#include "skin_image.h"

#include <atomic>
#include <utility>

#include "bitmap_decoder.h"
#include "byte_view.h"
#include "png_decoder.h"
#include "premultiply.h"

namespace {

constexpr uint16_t kBitmapResourceType = 2;  // the platform's RT_BITMAP
// Pixels of a width x height header, 0 when the decoders would refuse the size.
uint64_t DeclaredPixels(int64_t width, int64_t height) {
  return ImageSizeAllowed(width, height) ? uint64_t(width * height) : 0;
}

// The order of attempts: a "PNG" resource that starts with the PNG mark is decoded and
// decides alone (a damaged PNG does not fall back); any other "PNG" resource counts as
// absent and the BITMAP resource of the same name is tried.
bool LoadBitmapResource(const SkinResources& resources, std::u16string_view name, SkinBitmap& bitmap,
                        SkinImageSource& source, SkinError& why) {
  const SkinBytes png = resources.FindByTypeName(u"PNG", name);
  if (StartsWithPngMark(png)) {
    CGraphicBitmapPng decoder;
    if (!decoder.LoadFromResource(png)) {
      why = SkinError::kImageCorrupt;
      return false;
    }
    source.alphaChannel = decoder.IsAlpha();
    source.alphaFlattened = decoder.AlphaFlattened();
    bitmap = decoder.TakeBitmap();
    return true;
  }
  const SkinBytes dib = resources.FindByTypeId(kBitmapResourceType, name);
  if (!dib) {
    why = SkinError::kNoSuchResource;
    return false;
  }
  DecodedDib decoded;
  if (!DecodeDibResource(dib, decoded, &why)) return false;
  source.alphaChannel = decoded.thirtyTwoBit;
  bitmap = std::move(decoded.bitmap);
  return true;
}

// Pixel bytes every LoadFromResource of the process has decoded.
std::atomic<uint64_t> decodedBytes{0};

}  // namespace

uint64_t SkinDecodedImageBytes() { return decodedBytes.load(std::memory_order_relaxed); }

uint64_t ImageLoadCost(const SkinResources& resources, std::u16string_view name) {
  // The same choice as LoadBitmapResource. A PNG's first chunk is IHDR (after the 8-byte
  // signature, a length and the type): width and height big-endian at 16 and 20. A
  // BITMAP starts with BITMAPINFOHEADER: width and height little-endian at 4 and 8.
  const SkinBytes png = resources.FindByTypeName(u"PNG", name);
  if (StartsWithPngMark(png)) {
    static constexpr uint8_t kIhdr[4] = {'I', 'H', 'D', 'R'};
    const SkinByteView view(png);
    uint32_t width = 0, height = 0;
    uint64_t pixels = 0;
    if (view.Sub(12, 4).StartsWith(kIhdr, 4) && view.U32BigEndian(16, width) && view.U32BigEndian(20, height))
      pixels = DeclaredPixels(width, height);
    return png.size + 4 * pixels;
  }
  const SkinBytes dib = resources.FindByTypeId(kBitmapResourceType, name);
  if (!dib) return 0;
  const SkinByteView view(dib);
  int32_t width = 0, height = 0;
  uint64_t pixels = 0;
  if (view.I32(4, width) && view.I32(8, height)) pixels = DeclaredPixels(width, height);
  return dib.size + 4 * pixels;
}

bool CSkinImage::LoadFromResource(const SkinResources& resources, std::u16string_view name,
                                  bool premultiply, SkinError* why) {
  alpha_ = false;
  source_ = {};
  SkinBitmap bitmap;
  SkinImageSource source;
  SkinError error = SkinError::kNone;
  if (!LoadBitmapResource(resources, name, bitmap, source, error)) {
    if (why) *why = error;
    return false;
  }
  source_ = source;
  decodedBytes.fetch_add(uint64_t(bitmap.pixels.size()) * 4, std::memory_order_relaxed);
  bool alpha = false;
  if (source.alphaChannel) alpha = premultiply ? PremultiplyAlpha(bitmap) : true;
  SetBitmap(std::move(bitmap), alpha);
  return HasBitmap();
}

void CSkinImage::SetBitmap(SkinBitmap bitmap, bool alpha) {
  bitmap_ = std::move(bitmap);
  alpha_ = alpha;
  mirrored_ = false;
}
