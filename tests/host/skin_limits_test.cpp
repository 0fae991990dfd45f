// The bounds that keep a hostile skin file to bounded time and memory: file size,
// resource entries and the names kept for them, text resource size, image size, and the
// image budget of one opened skin. (Tiling a 1-pixel source over a huge rectangle is in
// image_draw_test.cpp.) docs/fuzzing.md lists them all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bitmap_decoder.h"
#include "image_test_util.h"
#include "pe_reader.h"
#include "pe_writer.h"
#include "resource_file.h"
#include "skin_image.h"

namespace {

using image_test::Bytes;

std::u16string Name(const std::string& s) { return std::u16string(s.begin(), s.end()); }

Bytes Utf16(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
  }
  return b;
}

Bytes Module(const std::vector<PeResource>& resources) {
  std::string error;
  Bytes image = WritePeResourceModule(resources, PeMachine::kAmd64, error);
  EXPECT_EQ("", error);
  return image;
}

PeResource Text(std::u16string name, Bytes bytes) {
  return {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(std::move(name)), 0, std::move(bytes)};
}

uint32_t Get32(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// --- Skin file ---

// A sparse file one byte over the bound: refused from its size, before any byte is read.
TEST(SkinLimits, SkinFilesOverTheBoundAreNotRead) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vk_limits_" + std::to_string(::getpid()) + ".style");
  { std::ofstream(path, std::ios::binary) << "MZ"; }
  std::filesystem::resize_file(path, kMaxSkinFileBytes + 1);
  CSkinManagerResourceFile file;
  EXPECT_FALSE(file.Open(path.u16string()));
  EXPECT_EQ(SkinOpenStatus::kUnreadable, file.Status());
  std::filesystem::remove(path);
}

// --- Resource directory ---

// One type holding `count` resources: 1 + 2 * count directory entries.
Bytes ModuleOfManyResources(int count) {
  std::vector<PeResource> resources;
  for (int i = 0; i < count; ++i)
    resources.push_back({PeResourceKey::Name(u"PNG"), PeResourceKey::Name(Name("R" + std::to_string(i))), 0, {}});
  return Module(resources);
}

TEST(SkinLimits, ResourceEntriesStopAtTheBound) {
  const int fits = (int(kMaxPeResourceEntries) - 1) / 2;
  for (int count : {fits, fits + 1}) {
    const Bytes image = ModuleOfManyResources(count);
    PeResourceReader reader;
    EXPECT_EQ(count == fits ? PeReadError::kNone : PeReadError::kTooManyEntries,
              reader.Read(image.data(), image.size()))
        << count;
  }
}

// Every name entry of the one type pointed at one long name: a few hundred bytes of
// directory asking for many copies of it. The reader must refuse rather than copy.
TEST(SkinLimits, ANameSharedByManyEntriesIsRefused) {
  std::vector<PeResource> resources = {{PeResourceKey::Name(u"T"), PeResourceKey::Name(std::u16string(2000, u'L')), 0, {}}};
  for (int i = 0; i < 64; ++i)
    resources.push_back({PeResourceKey::Name(u"T"), PeResourceKey::Name(Name("N" + std::to_string(i))), 0, {}});
  Bytes image = Module(resources);
  PeResourceReader reader;
  ASSERT_EQ(PeReadError::kNone, reader.Read(image.data(), image.size()));

  // Our writer's layout: one section; the root's first entry leads to the type's names.
  const size_t pe = Get32(image, 0x3C), optional = pe + 24;
  const size_t section = optional + (image[pe + 20] | (image[pe + 21] << 8));
  const size_t rsrc = Get32(image, section + 20);
  const size_t names = Get32(image, rsrc + 16 + 4) & 0x7FFFFFFF;
  const size_t count = image[rsrc + names + 12] | (image[rsrc + names + 13] << 8);
  uint32_t longName = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t field = Get32(image, rsrc + names + 16 + 8 * i);
    const size_t at = rsrc + (field & 0x7FFFFFFF);
    if ((image[at] | (image[at + 1] << 8)) == 2000) longName = field;
  }
  ASSERT_NE(0u, longName);
  for (size_t i = 0; i < count; ++i) std::memcpy(&image[rsrc + names + 16 + 8 * i], &longName, 4);

  EXPECT_EQ(PeReadError::kNamesTooLong, reader.Read(image.data(), image.size()));
  EXPECT_TRUE(reader.Entries().empty());
}

// --- Text resources ---

// THEMES_INI and a definition whose first line ends `padding` units after the first
// line "[Globals]\r"; a last line "FILLCOLOR = 1 2 3\r" follows it.
Bytes TextAtTheBound(bool themesBeyond, size_t padding) {
  std::u16string definition = u"[Globals]\r;";
  definition.append(padding, u' ');
  definition += u"\rFILLCOLOR = 1 2 3\r";
  std::u16string themes = u"[File.Normal]";
  if (themesBeyond) themes.insert(0, kMaxTextResourceBytes / 2, u' ');
  return Module({Text(u"THEMES_INI", Utf16(themes)), Text(u"NORMAL_INI", Utf16(definition))});
}

TEST(SkinLimits, TextResourcesAreReadUpToTheBound) {
  const size_t units = kMaxTextResourceBytes / 2;
  // "[Globals]\r" and ";" take 11 units; with units - 12 spaces the comment's carriage
  // return is the last unit inside the bound, one space more puts it outside.
  struct {
    const char* name;
    size_t padding;
    size_t lines;
  } rows[] = {
      {"comment ends at the bound", units - 12, 2},
      {"comment ends one unit past the bound", units - 11, 1},
  };
  for (const auto& row : rows) {
    CSkinManagerResourceFile file;
    ASSERT_TRUE(file.OpenBytes(TextAtTheBound(false, row.padding))) << row.name;
    size_t lines = 0;
    std::u16string line;
    while (file.ReadLine(line)) ++lines;
    EXPECT_EQ(row.lines, lines) << row.name;
  }
  // THEMES_INI likewise: a file section beyond the bound is not seen.
  CSkinManagerResourceFile file;
  EXPECT_FALSE(file.OpenBytes(TextAtTheBound(true, 0)));
  EXPECT_EQ(SkinOpenStatus::kNoFileSection, file.Status());
}

// --- Image size ---

TEST(SkinLimits, ImageSizeBounds) {
  struct {
    int64_t width, height;
    bool allowed;
  } rows[] = {
      {1, 1, true},          {16384, 1024, true},  {1024, 16384, true}, {4096, 4096, true},
      {16384, 1025, false},  {4097, 4096, false},  {16385, 1, false},   {1, 16385, false},
      {0, 1, false},         {1, -1, false},       {int64_t(1) << 32, 1, false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.allowed, ImageSizeAllowed(row.width, row.height)) << row.width << " x " << row.height;
}

// A complete 1-bit BITMAP of 4097 x 4097 pixels: 2 MiB of data, each side allowed, the
// pixel count past the bound. Refused before the 64 MiB of pixels are made; 4096 x 4096
// is decoded.
TEST(SkinLimits, BitmapPastThePixelCountIsRefused) {
  image_test::DibSpec spec;
  spec.width = spec.height = 4097;
  spec.bitCount = 1;
  spec.colorTable = {0x000000, 0xFFFFFF};
  spec.pixelData.assign(size_t(4097) * 516, 0);  // rows of 4097 bits padded to 516 bytes
  const Bytes dib = image_test::BuildDib(spec);
  DecodedDib out;
  EXPECT_FALSE(DecodeDibResource({dib.data(), dib.size()}, out));
  spec.width = spec.height = 4096;  // exactly the bound
  spec.pixelData.assign(size_t(4096) * 512, 0);
  const Bytes allowed = image_test::BuildDib(spec);
  EXPECT_TRUE(DecodeDibResource({allowed.data(), allowed.size()}, out));
}

// --- The image budget of one opened skin ---

Bytes Dib4x4() {
  image_test::DibSpec spec;
  spec.width = spec.height = 4;
  spec.pixelData.assign(4 * 12, 0x80);
  return image_test::BuildDib(spec);  // 88 bytes
}

Bytes Png3x2() {
  image_test::PngSpec spec;
  spec.width = 3;
  spec.height = 2;
  spec.rows = {Bytes(9, 0x40), Bytes(9, 0x80)};
  return image_test::WritePng(spec);
}

TEST(SkinLimits, ImageLoadCostIsTheResourceAndItsDeclaredPixels) {
  image_test::FakeResources resources;
  const Bytes dib = Dib4x4(), png = Png3x2();
  Bytes truncated = dib, tooWide = dib;
  truncated.resize(40);
  tooWide[5] = 0x50;  // width 0x5004 = 20484: refused before any pixel, so none charged
  resources.Add(u"#2", u"DIB", dib);
  resources.Add(u"#2", u"TRUNCATED", truncated);
  resources.Add(u"#2", u"WIDE", tooWide);
  resources.Add(u"PNG", u"PNG", png);
  resources.Add(u"PNG", u"SHORT", Bytes(png.begin(), png.begin() + 20));
  struct {
    std::u16string name;
    uint64_t cost;
  } rows[] = {
      {u"DIB", 88 + 4 * 16}, {u"TRUNCATED", 40 + 4 * 16}, {u"WIDE", 88},
      {u"PNG", png.size() + 4 * 6}, {u"SHORT", 20}, {u"ABSENT", 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.cost, ImageLoadCost(resources, row.name)) << std::string(row.name.begin(), row.name.end());
}

// One good 4 x 4 BITMAP (A_BMP, costs 152) and one whose rows are missing (B_BMP, 104).
Bytes ModuleWithImages() {
  Bytes damaged = Dib4x4();
  damaged.resize(40);
  return Module({Text(u"THEMES_INI", Utf16(u"[File.Normal]")), Text(u"NORMAL_INI", Utf16(u"[Globals]\r")),
                 {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"A_BMP"), 0, Dib4x4()},
                 {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"B_BMP"), 0, damaged}});
}

// One image is decoded once per skin, however it is spelled, and shared; decodes stop
// at the budget until the next Open.
TEST(SkinLimits, EachImageIsChargedOnceAndLoadsStopAtTheBudgetUntilTheNextOpen) {
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(ModuleWithImages()));
  EXPECT_EQ(kMaxSkinImageBytes, uint64_t(256) << 20);
  file.SetImageBudget(200);
  const std::shared_ptr<CSkinImage> a = file.LoadImage(u"a.bmp");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, file.LoadImage(u"A.BMP"));
  EXPECT_EQ(a, file.LoadImage(u"a_bmp"));
  EXPECT_EQ(152u, file.ImageBudgetUsed());
  EXPECT_EQ(nullptr, file.LoadImage(u"b.bmp"));  // 256 would pass 200
  EXPECT_TRUE(file.ImageBudgetSpent());
  EXPECT_EQ(a, file.LoadImage(u"a.bmp")) << "an image already decoded is still handed out";
  file.SetImageBudget(1000);
  EXPECT_EQ(nullptr, file.LoadImage(u"B_BMP"));  // spent until the next Open

  ASSERT_TRUE(file.OpenBytes(ModuleWithImages()));
  EXPECT_FALSE(file.ImageBudgetSpent());
  EXPECT_EQ(0u, file.ImageBudgetUsed());
  const std::shared_ptr<CSkinImage> reopened = file.LoadImage(u"a.bmp");
  EXPECT_NE(a, reopened) << "a new Open decodes anew";
  EXPECT_EQ(152u, file.ImageBudgetUsed());
  file.SetPremultiplyAlpha(false);
  EXPECT_NE(reopened, file.LoadImage(u"a.bmp")) << "decoded again under the other alpha rule";
  EXPECT_EQ(304u, file.ImageBudgetUsed());
}

// A damaged image is charged for the attempt, and only once: asked again under any
// spelling, it fails at once.
TEST(SkinLimits, AFailedImageIsChargedOnceAndFailsAtOnceAfter) {
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(ModuleWithImages()));
  for (std::u16string_view name : {u"b.bmp", u"B.BMP", u"b_bmp"}) {
    EXPECT_EQ(nullptr, file.LoadImage(name));
    EXPECT_EQ(104u, file.ImageBudgetUsed());
  }
  EXPECT_EQ(nullptr, file.LoadImage(u"missing.bmp"));  // nothing to decode, nothing charged
  EXPECT_EQ(104u, file.ImageBudgetUsed());
  EXPECT_NE(nullptr, file.LoadImage(u"a.bmp"));
  EXPECT_EQ(256u, file.ImageBudgetUsed());
}

}  // namespace
