// Small value types shared by the skin engine. The engine is portable: it holds no
// Windows header, so these mirror the platform's layouts where a value crosses to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A colour as the platform's COLORREF: red in bits 0-7, green 8-15, blue 16-23.
using SkinColor = uint32_t;
constexpr SkinColor kNoColor = 0xFFFFFFFFu;  // "no colour"

constexpr SkinColor SkinRgb(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}
constexpr uint8_t SkinRed(SkinColor c) { return uint8_t(c); }
constexpr uint8_t SkinGreen(SkinColor c) { return uint8_t(c >> 8); }
constexpr uint8_t SkinBlue(SkinColor c) { return uint8_t(c >> 16); }

// Same field order as the platform's RECT.
struct SkinRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const SkinRect& a, const SkinRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

struct SkinPoint {
  int32_t x = 0, y = 0;
  friend bool operator==(const SkinPoint& a, const SkinPoint& b) { return a.x == b.x && a.y == b.y; }
};

// Field for field the platform's LOGFONTW (92 bytes), so the Windows layer can copy it.
struct SkinLogFont {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};
};
static_assert(sizeof(SkinLogFont) == 92, "must match LOGFONTW");

// Status codes of the schema's typed getters; the values are the platform's HRESULTs.
using SkinStatus = int32_t;
constexpr SkinStatus kSkinOk = 0;                                  // S_OK
constexpr SkinStatus kSkinAbsent = int32_t(0x80004005u);           // E_FAIL
constexpr SkinStatus kSkinWrongKind = int32_t(0x80070057u);        // E_INVALIDARG

// What the engine needs to know about the screen it draws for. The Windows layer
// answers from the real display; tests and vkskin on Linux use a fixed fake.
class SkinScreen {
 public:
  virtual ~SkinScreen() = default;
  // Vertical dots per inch of the screen (LOGPIXELSY).
  virtual int LogPixelsY() const = 0;
  // Character set of the font selected into the screen's device context.
  virtual uint8_t ScreenCharSet() const = 0;
};

// A screen of fixed answers: 96 dpi and DEFAULT_CHARSET unless told otherwise.
class FixedScreen : public SkinScreen {
 public:
  explicit FixedScreen(int dpi = 96, uint8_t charSet = 1) : dpi_(dpi), charSet_(charSet) {}
  int LogPixelsY() const override { return dpi_; }
  uint8_t ScreenCharSet() const override { return charSet_; }

 private:
  int dpi_;
  uint8_t charSet_;
};

class CSkinImage;

// Where a schema reads its definition lines and loads its images: the skin container,
// or a fake in tests.
class SkinSource {
 public:
  virtual ~SkinSource() = default;
  // The next line of the definition text; false when no further line exists.
  virtual bool ReadLine(std::u16string& line) = 0;
  // The image of that name as the definition writes it, or null. The source is the one
  // cache of its decoded images (SkinImageCache): it hands the same image to every class
  // that names the resource, and keeps every image it hands out alive until its image
  // generation moves, so that class accessors and drawing may hold plain pointers.
  virtual std::shared_ptr<CSkinImage> LoadImage(std::u16string_view name) = 0;
  // The alpha rule of the definition read from this source, told by the schema that read
  // it: whether 32-bit images are premultiplied when they are decoded. A source that
  // decodes images keeps to it; one that hands out images made elsewhere ignores it.
  virtual void SetPremultiplyAlpha(bool) {}
  // Moves whenever an image handed out before may be destroyed or is no longer the answer
  // for its name (the source is opened again, closed, or told another alpha rule); what
  // keeps pointers to the images drops them when it has moved. A source that hands out no
  // images keeps it at 0; one that hands on another's images hands on its generation.
  virtual uint64_t ImageGeneration() const { return 0; }
};
