#include "skin_image.h"

#include <cstring>
#include <utility>

#include "bitmap_decoder.h"
#include "png_decoder.h"
#include "premultiply.h"

namespace {

constexpr uint16_t kBitmapResourceType = 2;  // the platform's RT_BITMAP
constexpr uint8_t kPngMark[4] = {0x89, 'P', 'N', 'G'};

bool StartsWithPngMark(SkinBytes bytes) {
  return bytes.size >= 4 && bytes.data[0] == kPngMark[0] && bytes.data[1] == kPngMark[1] &&
         bytes.data[2] == kPngMark[2] && bytes.data[3] == kPngMark[3];
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Pixels of a width x height header, 0 when the decoders would refuse the size.
uint64_t DeclaredPixels(int64_t width, int64_t height) {
  return ImageSizeAllowed(width, height) ? uint64_t(width * height) : 0;
}

// The order of attempts: a "PNG" resource that starts with the PNG mark is decoded and
// decides alone (a damaged PNG does not fall back); any other "PNG" resource counts as
// absent and the BITMAP resource of the same name is tried.
bool LoadBitmapResource(const SkinResources& resources, std::u16string_view name, SkinBitmap& bitmap,
                        bool& thirtyTwoBit) {
  const SkinBytes png = resources.FindByTypeName(u"PNG", name);
  if (StartsWithPngMark(png)) {
    CGraphicBitmapPng decoder;
    if (!decoder.LoadFromResource(png)) return false;
    thirtyTwoBit = decoder.IsAlpha();
    bitmap = decoder.TakeBitmap();
    return true;
  }
  const SkinBytes dib = resources.FindByTypeId(kBitmapResourceType, name);
  DecodedDib decoded;
  if (!DecodeDibResource(dib, decoded)) return false;
  thirtyTwoBit = decoded.thirtyTwoBit;
  bitmap = std::move(decoded.bitmap);
  return true;
}

}  // namespace

uint64_t ImageLoadCost(const SkinResources& resources, std::u16string_view name) {
  // The same choice as LoadBitmapResource. A PNG's first chunk is IHDR (after the 8-byte
  // signature, a length and the type): width and height big-endian at 16 and 20. A
  // BITMAP starts with BITMAPINFOHEADER: width and height little-endian at 4 and 8.
  const SkinBytes png = resources.FindByTypeName(u"PNG", name);
  if (StartsWithPngMark(png)) {
    uint64_t pixels = 0;
    if (png.size >= 24 && std::memcmp(png.data + 12, "IHDR", 4) == 0)
      pixels = DeclaredPixels(BigEndian32(png.data + 16), BigEndian32(png.data + 20));
    return png.size + 4 * pixels;
  }
  const SkinBytes dib = resources.FindByTypeId(kBitmapResourceType, name);
  if (!dib) return 0;
  uint64_t pixels = 0;
  if (dib.size >= 12)
    pixels = DeclaredPixels(int32_t(LittleEndian32(dib.data + 4)), int32_t(LittleEndian32(dib.data + 8)));
  return dib.size + 4 * pixels;
}

bool CSkinImage::LoadFromResource(const SkinResources& resources, std::u16string_view name,
                                  bool premultiply) {
  alpha_ = false;
  SkinBitmap bitmap;
  bool thirtyTwoBit = false;
  if (!LoadBitmapResource(resources, name, bitmap, thirtyTwoBit)) return false;
  bool alpha = false;
  if (thirtyTwoBit) alpha = premultiply ? PremultiplyAlpha(bitmap) : true;
  SetBitmap(std::move(bitmap), alpha);
  return HasBitmap();
}

void CSkinImage::SetBitmap(SkinBitmap bitmap, bool alpha) {
  bitmap_ = std::move(bitmap);
  alpha_ = alpha;
  mirrored_ = false;
}
