// A small skin written in a test: the themes text, one definition text and images, packed
// into a module in memory and opened as the program opens a skin file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pe_writer.h"
#include "resource_file.h"
#include "skin_pack.h"
#include "skin_text.h"

namespace packed_skin {

struct Image {
  const char* resource;  // as the packer names it: IMAGES_OK_PNG
  std::vector<uint8_t> data;
  bool bitmap = false;  // a BITMAP resource instead of a PNG one
};

struct Skin {
  std::string themes = "[File.Normal]\n";
  std::string definition;  // the NORMAL_INI text
  std::vector<Image> images;
  bool lastLineEnded = true;  // false: the packed text loses its last CR LF
};

inline PeResource Text(const char16_t* name, const std::string& utf8) {
  PeResource r;
  r.type = PeResourceKey::Name(u"TEXTFILE");
  r.name = PeResourceKey::Name(name);
  std::string error;
  EXPECT_TRUE(SkinTextToUtf16Le(utf8, r.data, error)) << error;
  return r;
}

inline std::shared_ptr<CSkinManagerResourceFile> Open(const Skin& skin, std::u16string_view theme = {}) {
  std::vector<PeResource> resources = {Text(u"THEMES_INI", skin.themes), Text(u"NORMAL_INI", skin.definition)};
  if (!skin.lastLineEnded) resources[1].data.resize(resources[1].data.size() - 4);
  for (const Image& image : skin.images) {
    PeResource r;
    r.type = image.bitmap ? PeResourceKey::Id(kPeResourceTypeBitmap) : PeResourceKey::Name(u"PNG");
    r.name = PeResourceKey::Name(SkinFromAscii(image.resource));
    r.data = image.data;
    resources.push_back(r);
  }
  std::string error;
  std::vector<uint8_t> module = WritePeResourceModule(resources, PeMachine::kI386, error);
  EXPECT_FALSE(module.empty()) << error;
  auto file = std::make_shared<CSkinManagerResourceFile>();
  file->OpenBytes(std::move(module), theme);
  return file;
}

}  // namespace packed_skin
