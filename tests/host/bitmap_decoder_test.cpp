/*
 * Checks, on images built byte by byte, how device-independent bitmaps become top-row-first
 * 0xAARRGGBB pixels and how a loaded skin image is judged opaque or alpha-blended. Small builders
 * fill a DibSpec, BuildDib turns it into resource bytes, and DecodeDibResource must give back the
 * expected pixels or the expected error. The later tests put such bytes into a FakeResources and
 * go through CSkinImage::LoadFromResource, which adds the choice between PNG and bitmap and the
 * premultiplying. Expected pixels are written top row first, while the stored bytes run bottom row
 * first, so both orders appear side by side.
 */
#include "bitmap_decoder.h"

#include <gtest/gtest.h>

#include "image_test_util.h"
#include "skin_image.h"

using namespace image_test;

namespace {

// Channels are not masked, so each must be at most 255 or it spills into the one above it.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Rows of 0xAARRGGBB pixels, given top row first, stored as the format wants them:
// bottom row first, blue, green, red, alpha.
Bytes Rows32(const std::vector<std::vector<uint32_t>>& topFirst) {
  Bytes out;
  for (auto row = topFirst.rbegin(); row != topFirst.rend(); ++row)
    for (uint32_t p : *row) PutU32(out, p);
  return out;
}

// Needs at least one row, and rows of equal length, because the width is read from the first.
// Four-byte pixels fill whole 32-bit units, so no row padding is added.
DibSpec Dib32(const std::vector<std::vector<uint32_t>>& topFirst) {
  DibSpec s;
  s.width = int32_t(topFirst[0].size());
  s.height = int32_t(topFirst.size());
  s.bitCount = 32;
  s.pixelData = Rows32(topFirst);
  return s;
}

// bitCount keeps DibSpec's default, which has to be 24 for this data: 2 pixels x 3 bytes = 6,
// padded to 8 per row.
DibSpec Dib24Sample() {
  DibSpec s;
  s.width = 2;
  s.height = 2;
  // Bottom row: (1,2,3) (4,5,6) as blue, green, red; top row: (7,8,9) (10,11,12); 2 pad bytes.
  s.pixelData = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  return s;
}

struct DibCase {
  const char* name;
  DibSpec spec;
  bool thirtyTwoBit;
  std::vector<uint32_t> pixels;  // top row first
};

std::vector<DibCase> DibCases() {
  std::vector<DibCase> cases;
  // The top row is stored last: its first pixel, bytes 7, 8, 9, reads as red 9, green 8, blue 7.
  // The source has no alpha, so 255 is expected.
  cases.push_back({"Bits24", Dib24Sample(), false,
                   {Argb(255, 9, 8, 7), Argb(255, 12, 11, 10), Argb(255, 3, 2, 1), Argb(255, 6, 5, 4)}});
  // Alpha 0x10 must come through with its colours unscaled: premultiplying belongs to CSkinImage,
  // not to the decoder.
  cases.push_back({"Bits32KeepsAlphaAsStored", Dib32({{Argb(0x10, 1, 2, 3), Argb(0xFF, 4, 5, 6)}}), true,
                   {Argb(0x10, 1, 2, 3), Argb(0xFF, 4, 5, 6)}});
  {
    DibSpec s;
    s.width = 3;
    s.height = 2;
    s.bitCount = 8;
    // Three entries instead of the full 256, so that index 7 lies outside the table; it is
    // expected to decode as opaque black.
    s.clrUsed = 3;
    // Entries are 0x00RRGGBB, so index 0 is red. Their top byte is 0, yet the pixels are expected
    // with alpha 255.
    s.colorTable = {0x00FF0000, 0x0000FF00, 0x000000FF};
    s.pixelData = {2, 1, 0, 0, 0, 1, 7, 0};  // bottom row 2 1 0, top row 0 1 7 (7: past the table)
    cases.push_back({"Bits8Palette", s, false,
                     {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 0, 0),
                      Argb(255, 0, 0, 255), Argb(255, 0, 255, 0), Argb(255, 255, 0, 0)}});
  }
  {
    DibSpec s;
    s.width = 3;
    s.bitCount = 4;
    s.colorTable.assign(16, 0);
    s.colorTable[0xA] = 0x00102030;
    s.colorTable[0x5] = 0x00405060;
    // The high half of each byte is the left pixel: 0xA5 gives entries A and 5, 0x50 gives 5 and
    // an unused half. Two zero bytes pad the row to 4.
    s.pixelData = {0xA5, 0x50, 0, 0};
    cases.push_back({"Bits4", s, false, {Argb(255, 0x10, 0x20, 0x30), Argb(255, 0x40, 0x50, 0x60), Argb(255, 0x40, 0x50, 0x60)}});
  }
  {
    DibSpec s;
    s.width = 10;
    s.bitCount = 1;
    s.colorTable = {0x00000000, 0x00FFFFFF};
    s.pixelData = {0x81, 0x40, 0, 0};  // 1000 0001 01: most significant bit is the leftmost pixel
    std::vector<uint32_t> want(10, Argb(255, 0, 0, 0));
    want[0] = want[7] = want[9] = Argb(255, 255, 255, 255);
    cases.push_back({"Bits1", s, false, want});
  }
  {
    DibSpec s;
    s.bitCount = 16;
    // Stored low byte first. Each colour has 5 bits, and the full value 31 must widen to 255, not
    // to 31 x 8 = 248.
    s.pixelData = {0x1F, 0x7C, 0, 0};  // 0x7C1F: red 31, green 0, blue 31
    cases.push_back({"Bits16Widened", s, false, {Argb(255, 255, 0, 255)}});
  }
  return cases;
}

class BitmapDecoderPixels : public testing::TestWithParam<DibCase> {};

TEST_P(BitmapDecoderPixels, Decodes) {
  const DibCase& c = GetParam();
  const Bytes data = BuildDib(c.spec);
  DecodedDib out;
  // Fatal on failure, since comparing the fields of an undecoded bitmap would only add noise.
  ASSERT_TRUE(DecodeDibResource({data.data(), data.size()}, out));
  EXPECT_EQ(c.thirtyTwoBit, out.thirtyTwoBit);
  EXPECT_EQ(c.spec.width, out.bitmap.width);
  EXPECT_EQ(c.spec.height, out.bitmap.height);
  EXPECT_EQ(c.pixels, out.bitmap.pixels);
}

// The case name becomes part of the test name, so it must be unique within the list and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(BitmapDecoder, BitmapDecoderPixels, testing::ValuesIn(DibCases()),
                         [](const testing::TestParamInfo<DibCase>& info) { return std::string(info.param.name); });

TEST(BitmapDecoder, RefusesBadHeaders) {
  DibSpec negative = Dib24Sample();
  negative.height = -2;  // rows stored top row first
  DibSpec zeroWidth = Dib24Sample();
  zeroWidth.width = 0;
  DibSpec compressed = Dib24Sample();
  compressed.compression = 1;  // BI_RLE8
  Bytes truncated = BuildDib(Dib24Sample());
  // The sample's pixel data ends in row padding, so even a missing padding byte counts as
  // truncation.
  truncated.pop_back();
  // A colour table of 0x40000000 entries is "0 bytes" in 32-bit arithmetic.
  DibSpec tableWraps;
  tableWraps.bitCount = 8;
  tableWraps.clrUsed = 0x40000000;
  tableWraps.pixelData = {0, 0, 0, 0};
  // 32 bits x 2^27 pixels wraps the stride to 0 in 32-bit arithmetic.
  DibSpec strideWraps;
  strideWraps.bitCount = 32;
  // This width is also far above 16384, yet kImageTruncated is expected: missing data has to be
  // reported ahead of a refused size.
  strideWraps.width = 1 << 27;
  strideWraps.pixelData = {0, 0, 0, 0};
  // 48-byte rows x 0x5555556 rows = 2^32 + 32 bytes, "32 bytes" in 32-bit arithmetic.
  DibSpec rowsWrap;
  rowsWrap.width = 16;
  rowsWrap.height = 0x5555556;
  rowsWrap.pixelData.assign(32, 0);
  // Complete data, but wider than any skin image may be.
  DibSpec absurd;
  absurd.bitCount = 32;
  absurd.width = 20000;
  absurd.pixelData.assign(20000 * 4, 0);

  // Each row names the exact error, so a refusal for the wrong reason fails too. The 39-byte row
  // is one byte less than a BITMAPINFOHEADER.
  struct {
    const char* name;
    Bytes data;
    SkinError why;
  } rows[] = {
      {"shorter than the header", Bytes(39, 0), SkinError::kImageTruncated},
      {"negative height", BuildDib(negative), SkinError::kImageUnsupported},
      {"zero width", BuildDib(zeroWidth), SkinError::kImageSizeRefused},
      {"compressed", BuildDib(compressed), SkinError::kImageUnsupported},
      {"one byte short", truncated, SkinError::kImageTruncated},
      {"colour table size wraps", BuildDib(tableWraps), SkinError::kImageTruncated},
      {"stride wraps", BuildDib(strideWraps), SkinError::kImageTruncated},
      {"rows wrap", BuildDib(rowsWrap), SkinError::kImageTruncated},
      {"wider than 16384", BuildDib(absurd), SkinError::kImageSizeRefused},
  };
  for (const auto& row : rows) {
    DecodedDib out;
    // Reset for each row, so an error left from the previous one cannot pass for this one's.
    SkinError why = SkinError::kNone;
    EXPECT_FALSE(DecodeDibResource({row.data.data(), row.data.size()}, out, &why)) << row.name;
    EXPECT_EQ(row.why, why) << row.name << ": " << SkinErrorText(why);
    EXPECT_TRUE(out.bitmap.Empty()) << row.name;
  }
}

// --- Loading through CSkinImage: the order of attempts and the alpha decision ---

Bytes Png1x1(uint8_t r, uint8_t g, uint8_t b) {
  PngSpec s;
  s.rows = {{r, g, b}};
  return WritePng(s);
}

TEST(SkinImageLoad, TriesPngFirstThenBitmap) {
  const Bytes png = Png1x1(10, 20, 30);
  const Bytes dib = BuildDib(Dib24Sample());
  Bytes damagedPng = png;
  // Keeps the 8-byte PNG signature but cuts into the header chunk, which ends at byte 33:
  // recognised as PNG, yet not decodable.
  damagedPng.resize(30);

  FakeResources res;
  // "#2" is the numeric form of the standard bitmap resource type. The PNG is 1 pixel wide and the
  // bitmap 2, so the width tells which was loaded.
  res.Add(u"PNG", u"BOTH.PNG", png);
  res.Add(u"#2", u"BOTH.PNG", dib);
  res.Add(u"PNG", u"BMPINPNG.PNG", dib);  // no PNG mark: counts as absent
  res.Add(u"#2", u"BMPINPNG.PNG", dib);
  res.Add(u"PNG", u"DAMAGED.PNG", damagedPng);  // PNG mark: decides alone
  res.Add(u"#2", u"DAMAGED.PNG", dib);
  res.Add(u"PNG", u"ONLYBMPINPNG.PNG", dib);

  CSkinImage both;
  ASSERT_TRUE(both.LoadFromResource(res, u"BOTH.PNG", true));
  EXPECT_EQ(1, both.Width());
  // Pixels from an RGB PNG are expected with alpha byte 0, unlike the 255 the bitmap decoder gives
  // for 24-bit data.
  EXPECT_EQ(Argb(0, 10, 20, 30), both.Pixels()[0]);

  CSkinImage bmpInPng;
  ASSERT_TRUE(bmpInPng.LoadFromResource(res, u"BMPINPNG.PNG", true));
  EXPECT_EQ(2, bmpInPng.Width());

  // One object goes through three failed loads and must still hold no bitmap after them.
  CSkinImage image;
  EXPECT_FALSE(image.LoadFromResource(res, u"DAMAGED.PNG", true));
  EXPECT_FALSE(image.LoadFromResource(res, u"ONLYBMPINPNG.PNG", true));
  EXPECT_FALSE(image.LoadFromResource(res, u"MISSING.PNG", true));
  EXPECT_FALSE(image.HasBitmap());
}

struct AlphaCase {
  const char* name;
  std::vector<std::vector<uint32_t>> topFirst;
  // Passed on as the last argument of LoadFromResource; alpha is what IsAlphaImage must then
  // return.
  bool premultiply;
  bool alpha;
  std::vector<uint32_t> pixels;  // after loading, top row first
};

constexpr uint32_t kOpaque = Argb(255, 200, 100, 50);
// Same colour as kOpaque and deliberately not zero: a clear pixel left alone keeps its colour,
// while a premultiplied one becomes 0, so the two outcomes can be told apart.
constexpr uint32_t kClear = Argb(0, 200, 100, 50);

// With premultiplying on, the blending cases here have a pixel below alpha 255 ahead of an opaque
// one in storage order. The same two rows swapped therefore give a different answer.
std::vector<AlphaCase> AlphaCases() {
  return {
      {"AllOpaqueKeepsPixels", {{kOpaque, kOpaque}}, true, false, {kOpaque, kOpaque}},
      {"AllTransparentIsOpaque", {{kClear}, {kClear}}, true, false, {kClear, kClear}},
      // The walk starts at the bottom row: transparent first, then opaque -> blending.
      {"TransparentBottomRow", {{kOpaque, kOpaque}, {kClear, kClear}}, true, true,
       {kOpaque, kOpaque, 0, 0}},
      // Transparent only after every opaque pixel in the walk -> opaque, unchanged.
      {"TransparentTopRow", {{kClear, kClear}, {kOpaque, kOpaque}}, true, false,
       {kClear, kClear, kOpaque, kOpaque}},
      {"TransparentLeftOfOpaqueInOneRow", {{kClear, kOpaque}}, true, true, {0, kOpaque}},
      // c * a / 255, truncated: 200*128/255 = 100.4, 100*128/255 = 50.2, 50*128/255 = 25.1.
      {"PartlyTransparentIsPremultiplied", {{Argb(128, 200, 100, 50), kOpaque}}, true, true,
       {Argb(128, 100, 50, 25), kOpaque}},
      // ALPHALEVEL 255 in the skin: every 32-bit image blends, pixels as stored.
      {"NoPremultiplyAlwaysAlpha", {{Argb(128, 200, 100, 50), kOpaque}}, false, true,
       {Argb(128, 200, 100, 50), kOpaque}},
  };
}

class SkinImageAlpha : public testing::TestWithParam<AlphaCase> {};

TEST_P(SkinImageAlpha, DecidesAlphaInStorageOrder) {
  const AlphaCase& c = GetParam();
  FakeResources res;
  // Registered only as a bitmap, so the PNG attempt finds nothing and the 32-bit DIB path is the
  // one tested.
  res.Add(u"#2", u"IMG.BMP", BuildDib(Dib32(c.topFirst)));
  CSkinImage image;
  ASSERT_TRUE(image.LoadFromResource(res, u"IMG.BMP", c.premultiply));
  EXPECT_EQ(c.alpha, image.IsAlphaImage());
  EXPECT_EQ(c.pixels, image.Bitmap().pixels);
}

INSTANTIATE_TEST_SUITE_P(SkinImage, SkinImageAlpha, testing::ValuesIn(AlphaCases()),
                         [](const testing::TestParamInfo<AlphaCase>& info) { return std::string(info.param.name); });

TEST(SkinImageLoad, NonThirtyTwoBitSourcesAreOpaque) {
  FakeResources res;
  PngSpec rgba;
  rgba.colorType = PNG_COLOR_TYPE_RGBA;
  rgba.rows = {{1, 2, 3, 128}};
  res.Add(u"PNG", u"RGBA.PNG", WritePng(rgba));
  res.Add(u"#2", u"RGB.BMP", BuildDib(Dib24Sample()));
  CSkinImage png, bmp;
  ASSERT_TRUE(png.LoadFromResource(res, u"RGBA.PNG", true));
  EXPECT_TRUE(png.IsAlphaImage());
  // Truncated like the bitmaps: 1*128/255 = 0.5 gives 0, 2*128/255 = 1.004 gives 1, 3*128/255 =
  // 1.5 gives 1.
  EXPECT_EQ(Argb(128, 0, 1, 1), png.Pixels()[0]);  // premultiplied at load
  // Loaded with premultiply false, the setting that makes a 32-bit bitmap blend regardless of its
  // pixels; a 24-bit source must stay opaque even so.
  ASSERT_TRUE(bmp.LoadFromResource(res, u"RGB.BMP", false));
  EXPECT_FALSE(bmp.IsAlphaImage());
}

}  // namespace
