// Arbitrary UTF-16 text as a skin definition, then part backgrounds drawn after it: four
// (class, part, state, rectangle, DPI) picks through DrawThemeBackground, GetThemePartSize
// and DrawGlyph onto a small surface. Images come from a fixed set of small pictures,
// chosen by a hash of the name the definition gives, so any name the text holds finds one
// (or, for one name in six, none); as the container does, every class that names an image
// gets the one decoded image, so one class's drawing meets what another's left.
//
// Input: a layout byte, then four picks of 12 bytes (class, part, state, a byte of size
// flag and DPI, and four 16-bit coordinates), then the definition text.
#include <memory>
#include <string>

#include "background.h"
#include "fuzz_input.h"
#include "schema.h"
#include "skin_image.h"
#include "surface.h"
#include "text_source.h"

namespace {

SkinBitmap Picture(int32_t width, int32_t height, bool alpha, uint32_t seed) {
  SkinBitmap b;
  b.width = width;
  b.height = height;
  b.pixels.resize(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t p = (uint32_t(x * 37 + y * 11) * seed) | 0xFF000000u;
      if (y % 5 == 0) p = 0xFFFF00FFu;  // magenta rows for the transparent colour
      if (alpha) {
        const uint32_t a = uint32_t((x + y) * 40) & 255;  // includes 0 and partial alpha
        const uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, bl = (p & 255) * a / 255;
        p = (a << 24) | (r << 16) | (g << 8) | bl;
      }
      b.Row(y)[x] = p;
    }
  }
  return b;
}

// The definition's lines, with a small picture of its own for most image names.
class DefinitionWithPictures : public TextSource {
 public:
  using TextSource::TextSource;

 protected:
  std::shared_ptr<CSkinImage> DecodeImage(std::u16string_view name) override {
    uint32_t h = 2166136261u;
    for (char16_t c : name) h = (h ^ c) * 16777619u;
    auto image = std::make_unique<CSkinImage>();
    switch (h % 6) {
      case 0: return nullptr;
      case 1: image->SetBitmap(Picture(1, 1, false, h), false); break;
      case 2: image->SetBitmap(Picture(12, 24, false, h), false); break;
      case 3: image->SetBitmap(Picture(8, 16, true, h), true); break;
      case 4: image->SetBitmap(Picture(3, 7, true, h), true); break;
      default: image->SetBitmap(Picture(30, 9, false, h), false); break;
    }
    return image;
  }
};

struct Pick {
  int classId, part, state;
  SkinRect rect;
  int32_t dpi;
};

// The DPIs drawn at: the usual ones, odd ones, and none (drawn as 96).
constexpr int32_t kDpis[8] = {96, 120, 144, 192, 288, 72, 0, 97};

Pick TakePick(FuzzInput& in) {
  Pick p;
  p.classId = 1 + int(in.Take(1) % 30);
  p.part = int(in.Take(1) % 40);
  p.state = int(in.Take(1) % 10);
  // Mostly around the surface; with the flag set, coordinates up to +-2^29.
  const uint32_t flags = in.Take(1);
  const int shift = (flags & 1) ? 14 : 0;
  p.dpi = kDpis[(flags >> 1) & 7];
  auto coordinate = [&] { return int32_t(int16_t(in.Take(2))) * (int32_t(1) << shift); };
  p.rect.left = coordinate();
  p.rect.top = coordinate();
  p.rect.right = coordinate();
  p.rect.bottom = coordinate();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const bool rtl = in.TakeBool();
  Pick picks[4];
  for (Pick& p : picks) p = TakePick(in);

  FixedScreen screen(96, 1);
  CSkinManagerSchema schema(std::make_shared<DefinitionWithPictures>(in.RestAsUtf16()), screen);
  schema.ReadProperties();

  SkinSurface target(64, 48);
  target.SetLayout(rtl ? SkinLayout::kRightToLeft : SkinLayout::kLeftToRight);
  for (const Pick& p : picks) {
    CSkinManagerClass* cls = schema.GetClass(std::u16string(SkinClassName(p.classId).begin(),
                                                            SkinClassName(p.classId).end()));
    if (cls == nullptr) continue;
    DrawThemeBackground(target, *cls, p.part, p.state, p.rect, p.dpi);
    DrawGlyph(target, *cls, p.part, p.state, p.rect, p.dpi);
    SkinSize size{-1, -1};
    GetThemePartSize(*cls, p.part, p.state, &p.rect, kThemeSizeDraw, size, p.dpi);
    GetThemePartSize(*cls, p.part, p.state, nullptr, kThemeSizeTrue, size, p.dpi);
  }
  return 0;
}
