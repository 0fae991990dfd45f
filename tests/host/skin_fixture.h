// A skin built in code for the drawing and metrics tests: definition text from a string,
// images from pixels the test paints, and a read schema over both.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "caching_source.h"
#include "schema.h"
#include "skin_bitmap.h"
#include "skin_image.h"
#include "skin_text.h"

namespace skin_fixture {

// Opaque pixel 0xFFRRGGBB, as surfaces and opaque images hold them.
constexpr uint32_t Px(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// A width x height image of one colour per pixel given by fn(x, y).
template <typename Fn>
SkinBitmap Paint(int32_t width, int32_t height, Fn fn) {
  SkinBitmap b;
  b.width = width;
  b.height = height;
  b.pixels.resize(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) b.Row(y)[x] = fn(x, y);
  return b;
}

// Keeps each image it makes as the container keeps what it decodes: one per resource,
// failures included. `asks` counts the requests, `loads` the images made (or not found).
class Source : public CachingSkinSource {
 public:
  // Lines are separated by '\n'.
  explicit Source(const std::string& text) {
    std::u16string all = SkinFromAscii(text.c_str());
    size_t start = 0;
    for (size_t nl; (nl = all.find(u'\n', start)) != all.npos; start = nl + 1)
      lines_.push_back(all.substr(start, nl - start));
    lines_.push_back(all.substr(start));
  }
  // Names as the definition's values arrive: upper case.
  void AddImage(const std::string& name, SkinBitmap bitmap, bool alpha = false) {
    images_[SkinFromAscii(name.c_str())] = {std::move(bitmap), alpha};
  }

  bool ReadLine(std::u16string& line) override {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }
  std::shared_ptr<CSkinImage> LoadImage(std::u16string_view name) override {
    ++asks;
    return CachingSkinSource::LoadImage(name);
  }

  int asks = 0;
  int loads = 0;

 protected:
  std::shared_ptr<CSkinImage> DecodeImage(std::u16string_view name) override {
    ++loads;
    auto it = images_.find(std::u16string(name));
    if (it == images_.end()) return nullptr;
    auto image = std::make_unique<CSkinImage>();
    image->SetBitmap(it->second.first, it->second.second);
    return image;
  }

 private:
  std::vector<std::u16string> lines_;
  size_t next_ = 0;
  std::map<std::u16string, std::pair<SkinBitmap, bool>> images_;
};

inline const FixedScreen& Screen96() {
  static const FixedScreen screen(96, 1);
  return screen;
}

// A schema read from the source.
inline std::unique_ptr<CSkinManagerSchema> ReadSchema(std::shared_ptr<Source> source) {
  auto schema = std::make_unique<CSkinManagerSchema>(std::move(source), Screen96());
  schema->ReadProperties();
  return schema;
}

}  // namespace skin_fixture
