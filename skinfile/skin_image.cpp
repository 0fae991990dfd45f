#include "skin_image.h"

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
