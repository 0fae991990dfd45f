// Fixtures for the image tests, built in code: PNG files written with libpng, BITMAP
// resources laid out byte by byte, and an in-memory resource container.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "skin_resources.h"

namespace image_test {

using Bytes = std::vector<uint8_t>;

// What a test PNG holds. `rows` are the raw bytes of each row as libpng writes them.
struct PngSpec {
  uint32_t width = 1;
  uint32_t height = 1;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<Bytes> rows;
  std::vector<png_color> palette;
  std::vector<uint8_t> trnsAlpha;  // palette alpha values
  bool hasBackground = false;
  png_color_16 background{};
  double gamma = 0;  // 0: no gAMA chunk
};

inline void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
inline void NoFlush(png_structp) {}

inline Bytes WritePng(const PngSpec& spec) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToBytes, NoFlush);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
  if (!spec.trnsAlpha.empty())
    png_set_tRNS(png, info, spec.trnsAlpha.data(), int(spec.trnsAlpha.size()), nullptr);
  if (spec.hasBackground) {
    png_color_16 bg = spec.background;
    png_set_bKGD(png, info, &bg);
  }
  if (spec.gamma > 0) png_set_gAMA(png, info, spec.gamma);
  png_write_info(png, info);
  for (const Bytes& row : spec.rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A BITMAP resource: BITMAPINFOHEADER, colour table, rows as given (bottom row first,
// already padded by the caller).
struct DibSpec {
  int32_t width = 1;
  int32_t height = 1;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  std::vector<uint32_t> colorTable;  // 0x00RRGGBB as stored (blue first in memory)
  Bytes pixelData;
};

inline void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutU16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

inline Bytes BuildDib(const DibSpec& spec) {
  Bytes b;
  PutU32(b, 40);
  PutU32(b, uint32_t(spec.width));
  PutU32(b, uint32_t(spec.height));
  PutU16(b, 1);
  PutU16(b, spec.bitCount);
  PutU32(b, spec.compression);
  PutU32(b, uint32_t(spec.pixelData.size()));
  PutU32(b, 2835);
  PutU32(b, 2835);
  PutU32(b, spec.clrUsed);
  PutU32(b, 0);
  for (uint32_t c : spec.colorTable) PutU32(b, c);
  b.insert(b.end(), spec.pixelData.begin(), spec.pixelData.end());
  return b;
}

// Resources by type and name; numbered types are keyed "#<n>". Names as the container
// would match them (the tests use upper case throughout).
class FakeResources : public SkinResources {
 public:
  void Add(std::u16string type, std::u16string name, Bytes data) {
    entries_[{std::move(type), std::move(name)}] = std::move(data);
  }
  SkinBytes FindByTypeName(std::u16string_view type, std::u16string_view name) const override {
    return Find(std::u16string(type), name);
  }
  SkinBytes FindByTypeId(uint16_t type, std::u16string_view name) const override {
    std::u16string key = u"#";
    for (char c : std::to_string(type)) key.push_back(char16_t(c));
    return Find(key, name);
  }

 private:
  SkinBytes Find(const std::u16string& type, std::u16string_view name) const {
    auto it = entries_.find({type, std::u16string(name)});
    if (it == entries_.end()) return {};
    return {it->second.data(), it->second.size()};
  }
  std::map<std::pair<std::u16string, std::u16string>, Bytes> entries_;
};

}  // namespace image_test
