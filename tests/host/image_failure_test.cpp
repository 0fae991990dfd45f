// The container keeps why an image could not be loaded, so that tools can say it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe_writer.h"
#include "resource_file.h"
#include "skin_image.h"
#include "utf16_bytes.h"

namespace {

// A 40-byte header of a 2 x 2, 24-bit bitmap, without its rows.
std::vector<uint8_t> BitmapHeaderOnly() {
  // Only the low byte of each little-endian field is set, which is enough for values under 256:
  // size 40, width 2, height 2, 1 plane, 24 bits. The two rows would take 16 bytes, 6 bytes of
  // pixels padded to 8 in each, so the resource ends exactly where they should begin.
  std::vector<uint8_t> b(40, 0);
  b[0] = 40;
  b[4] = 2;
  b[8] = 2;
  b[12] = 1;
  b[14] = 24;
  return b;
}

// The PNG entry has a whole signature and the length and tag of an IHDR chunk, but none of its 13
// data bytes. Tests ask for these images as file names: damaged.png finds DAMAGED_PNG.
std::shared_ptr<CSkinManagerResourceFile> Opened() {
  const std::vector<PeResource> resources = {
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"THEMES_INI"), 0, Utf16Bytes(u"[File.Normal]\r\n")},
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"NORMAL_INI"), 0, Utf16Bytes(u"\r\n")},
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"DAMAGED_PNG"), 0,
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
      {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"SHORT_BMP"), 0, BitmapHeaderOnly()},
  };
  std::string error;
  auto file = std::make_shared<CSkinManagerResourceFile>();
  EXPECT_TRUE(file->OpenBytes(WritePeResourceModule(resources, PeMachine::kAmd64, error)));
  return file;
}

struct FailureRow {
  const char* label;
  const char16_t* name;
  SkinError error;
};

const FailureRow kFailureRows[] = {
    {"Missing", u"images\\missing.png", SkinError::kNoSuchResource},
    {"DamagedPng", u"damaged.png", SkinError::kImageCorrupt},
    {"BitmapWithoutRows", u"short.bmp", SkinError::kImageTruncated},
};

class ImageFailureReason : public testing::TestWithParam<FailureRow> {};

TEST_P(ImageFailureReason, KeptWithTheFailure) {
  const auto file = Opened();
  // Nothing has been loaded yet, so the reason checked below can only come from the LoadImage
  // call.
  EXPECT_EQ(SkinError::kNone, file->LastImageFailure().error);
  EXPECT_EQ(nullptr, file->LoadImage(GetParam().name));
  EXPECT_EQ(GetParam().error, file->LastImageFailure().error) << SkinErrorText(file->LastImageFailure().error);
  // The failure keeps the name as the caller spelt it, folder and lower case included, not the
  // resource name.
  EXPECT_EQ(GetParam().name, file->LastImageFailure().name);
  file->Close();
  EXPECT_EQ(SkinError::kNone, file->LastImageFailure().error);  // a new skin starts clean
}

INSTANTIATE_TEST_SUITE_P(Rows, ImageFailureReason, testing::ValuesIn(kFailureRows),
                         [](const testing::TestParamInfo<FailureRow>& i) { return std::string(i.param.label); });

TEST(ImageFailure, KnownFailureAndBudgetKeepTheirReasons) {
  const auto file = Opened();
  EXPECT_EQ(nullptr, file->LoadImage(u"SHORT.BMP"));
  // A different failure comes in between, so the truncated reason expected below cannot be a
  // leftover of the last call.
  EXPECT_EQ(nullptr, file->LoadImage(u"damaged.png"));
  EXPECT_EQ(nullptr, file->LoadImage(u"short_bmp"));  // the known failure, by another spelling
  EXPECT_EQ(SkinError::kImageTruncated, file->LastImageFailure().error);
  EXPECT_EQ(u"short_bmp", file->LastImageFailure().name);

  file->SetImageBudget(0);
  // No such resource exists either, yet the spent budget is the reason given.
  EXPECT_EQ(nullptr, file->LoadImage(u"other.png"));
  EXPECT_EQ(SkinError::kImageBudgetSpent, file->LastImageFailure().error);
}

}  // namespace
