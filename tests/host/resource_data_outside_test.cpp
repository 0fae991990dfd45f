// A resource whose data lies outside the file spoils only itself: the skin opens, its
// definition reads, and only that image is absent, as with the platform's loader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pe_writer.h"
#include "resource_file.h"
#include "skin_image.h"
#include "utf16_bytes.h"

namespace {

struct DamageRow {
  const char* name;
  uint32_t address;  // written over the data entry's address; 0 keeps it
  uint32_t size;     // written over its size; 0 keeps it
};

const DamageRow kDamageRows[] = {
    {"SizePastEnd", 0, 0x7FFFFFF0u},
    {"AddressInNoSection", 0x7FFF0000u, 0},
    {"AddressWraps", 0xFFFFFFF0u, 0},
};

class ResourceDataOutside : public testing::TestWithParam<DamageRow> {};

TEST_P(ResourceDataOutside, OnlyThatImageIsAbsent) {
  const std::vector<PeResource> resources = {
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"THEMES_INI"), 0,
       Utf16Bytes(u"[File.Normal]\r\n")},
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"NORMAL_INI"), 0,
       Utf16Bytes(u"[Button]\r\nBORDERSIZE=1\r\n")},
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"BAD_PNG"), 0, {1, 2, 3, 4, 5, 6, 7}},
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"GOOD_PNG"), 0, {9, 9, 9}},
  };
  std::string error;
  std::vector<uint8_t> image = WritePeResourceModule(resources, PeMachine::kAmd64, error);
  ASSERT_EQ("", error);

  // Locate the data entry of BAD_PNG through the good module.
  PeResourceReader reader;
  ASSERT_EQ(PeReadError::kNone, reader.Read(image.data(), image.size()));
  const PeResourceEntry* bad = nullptr;
  for (const PeResourceEntry& e : reader.Entries())
    if (e.name.isName && e.name.name == u"BAD_PNG") bad = &e;
  ASSERT_NE(nullptr, bad);
  // The writer puts its one section at address 0x1000 and file offset 0x200; the data
  // entry (address, size, code page, reserved) is found by its address and size.
  const size_t badFileOffset = size_t(bad->data.data - image.data());
  const uint32_t badRva = uint32_t(badFileOffset - 0x200 + 0x1000);
  size_t entryAt = 0;
  for (size_t at = 0; at + 8 <= image.size(); at += 4) {
    uint32_t a, s;
    std::memcpy(&a, &image[at], 4);
    std::memcpy(&s, &image[at + 4], 4);
    if (a == badRva && s == bad->data.size) entryAt = at;
  }
  ASSERT_NE(0u, entryAt);
  if (GetParam().address) std::memcpy(&image[entryAt], &GetParam().address, 4);
  if (GetParam().size) std::memcpy(&image[entryAt + 4], &GetParam().size, 4);

  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(image)) << file.StatusText();
  std::u16string line;
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(u"[Button]", line);
  EXPECT_FALSE(file.FindByTypeName(u"PNG", u"BAD_PNG"));
  EXPECT_EQ(3u, file.FindByTypeName(u"PNG", u"GOOD_PNG").size);
  bool badListed = false;
  for (const PeResourceEntry& e : file.Resources())
    if (e.name.name == u"BAD_PNG") {
      badListed = true;
      EXPECT_EQ(PeReadError::kDataOutside, e.dataError);
    }
  EXPECT_TRUE(badListed);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResourceDataOutside, testing::ValuesIn(kDamageRows),
                         [](const testing::TestParamInfo<DamageRow>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
