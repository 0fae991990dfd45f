/*
 * Encodes small PNG files from a PngSpec, decodes them with CGraphicBitmapPng and compares the
 * result with pixels worked out by hand. PngCases builds the table of inputs and expected results,
 * and the parameterized test runs once per row, checking the alpha flag, the size and then each
 * channel within the row's tolerance. A separate test damages one good file in several ways and
 * expects the load to fail and leave an empty bitmap.
 */
#include "png_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "image_test_util.h"

using namespace image_test;

namespace {

// 0xAARRGGBB, the decoded pixel layout.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  // Nothing is masked, so each argument must be at most 255 or it spills into the channel above.
  return a << 24 | r << 16 | g << 8 | b;
}

// Two pixels: index 0 is red with alpha 0x80, index 1 is opaque green. Returned by value, so a
// case can extend its copy.
PngSpec PaletteWithTrns() {
  PngSpec s;
  s.width = 2;
  s.colorType = PNG_COLOR_TYPE_PALETTE;
  s.palette = {{255, 0, 0}, {0, 255, 0}};
  s.trnsAlpha = {0x80, 0xFF};
  s.rows = {{0, 1}};
  return s;
}

struct PngCase {
  const char* name;
  PngSpec spec;
  // The expected IsAlpha() result. In the rows where it is false, the expected pixels have 0 in
  // their top byte, not 255.
  bool alpha;
  std::vector<uint32_t> pixels;
  int tolerance;  // per channel, for the rows where libpng's arithmetic decides
};

// The default tolerance of 0 demands exact channel values; only rows with blending or gamma pass a
// wider one.
PngCase Case(const char* name, PngSpec spec, bool alpha, std::vector<uint32_t> pixels, int tolerance = 0) {
  return {name, std::move(spec), alpha, std::move(pixels), tolerance};
}

std::vector<PngCase> PngCases() {
  std::vector<PngCase> cases;
  // The transparency chunk becomes an alpha channel; pixels stay straight.
  cases.push_back(Case("PaletteWithTrns", PaletteWithTrns(), true, {Argb(0x80, 255, 0, 0), Argb(255, 0, 255, 0)}));
  {
    // bKGD composites onto the file's background and removes the alpha channel.
    PngSpec s = PaletteWithTrns();
    s.hasBackground = true;
    s.background.index = 1;
    s.palette.push_back({0, 0, 255});
    s.trnsAlpha.push_back(0xFF);
    s.background.index = 2;
    // Red with alpha 128 over the blue entry 2 gives red 255 * 128 / 255 = 128 and blue 255 * 127
    // / 255 = 127. Opaque green is unchanged.
    cases.push_back(Case("PaletteWithTrnsAndBkgd", s, false, {Argb(0, 128, 0, 127), Argb(0, 0, 255, 0)}, 2));
  }
  {
    PngSpec s;
    s.width = 2;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.rows = {{0x40, 0xC0}};
    cases.push_back(Case("Grey", s, false, {Argb(0, 0x40, 0x40, 0x40), Argb(0, 0xC0, 0xC0, 0xC0)}));
  }
  {
    PngSpec s;
    s.width = 3;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.bitDepth = 2;
    s.rows = {{0x1B}};  // 0, 1, 2 (and a padding 3) -> 0x00, 0x55, 0xAA
    cases.push_back(Case("GreyTwoBit", s, false, {Argb(0, 0, 0, 0), Argb(0, 0x55, 0x55, 0x55), Argb(0, 0xAA, 0xAA, 0xAA)}));
  }
  {
    PngSpec s;
    s.colorType = PNG_COLOR_TYPE_RGB;
    s.bitDepth = 16;
    // Samples are two bytes each, high byte first: 0x1234, 0xABCD and 0xFF01 become 0x12, 0xAB and
    // 0xFF.
    s.rows = {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x01}};  // the high bytes are kept
    cases.push_back(Case("Rgb16", s, false, {Argb(0, 0x12, 0xAB, 0xFF)}));
  }
  {
    PngSpec s;
    s.width = 2;
    s.rows = {{1, 2, 3, 4, 5, 6}};
    cases.push_back(Case("RgbIsOpaqueWithAlphaZero", s, false, {Argb(0, 1, 2, 3), Argb(0, 4, 5, 6)}));
  }
  {
    PngSpec s;
    s.width = 2;
    s.height = 2;
    s.colorType = PNG_COLOR_TYPE_RGBA;
    s.rows = {{1, 2, 3, 0, 4, 5, 6, 255}, {7, 8, 9, 10, 11, 12, 13, 14}};  // top row first
    // The first pixel has alpha 0 and still keeps its colour 1, 2, 3; premultiplied output would
    // turn it to zero.
    cases.push_back(Case("Rgba", s, true, {Argb(0, 1, 2, 3), Argb(255, 4, 5, 6), Argb(10, 7, 8, 9), Argb(14, 11, 12, 13)}));
  }
  {
    // A linear file (gamma 1.0) shown on a 2.2 screen: mid grey brightens to 0.5^(1/2.2).
    PngSpec s;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.rows = {{128}};
    s.gamma = 1.0;
    cases.push_back(Case("GammaLinearFile", s, false, {Argb(0, 186, 186, 186)}, 2));
  }
  return cases;
}

class PngDecoderPixels : public testing::TestWithParam<PngCase> {};

TEST_P(PngDecoderPixels, DecodesWithTheTransformations) {
  const PngCase& c = GetParam();
  const Bytes file = WritePng(c.spec);
  ASSERT_FALSE(file.empty());
  CGraphicBitmapPng png;
  ASSERT_TRUE(png.LoadFromResource({file.data(), file.size()}));
  EXPECT_EQ(c.alpha, png.IsAlpha());
  const SkinBitmap& bmp = png.Bitmap();
  ASSERT_EQ(int32_t(c.spec.width), bmp.width);
  ASSERT_EQ(int32_t(c.spec.height), bmp.height);
  // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(c.pixels.size(), bmp.pixels.size());
  for (size_t i = 0; i < c.pixels.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      // Channels are compared one by one as int: a tolerance on the whole word would mean nothing
      // for the upper channels, and an unsigned difference would wrap below zero. Byte 0 is blue,
      // byte 3 alpha.
      const int want = int(c.pixels[i] >> shift & 0xFF), got = int(bmp.pixels[i] >> shift & 0xFF);
      EXPECT_LE(std::abs(want - got), c.tolerance)
          << "pixel " << i << " byte " << shift / 8 << std::hex << " want " << c.pixels[i] << " got " << bmp.pixels[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PngDecoder, PngDecoderPixels, testing::ValuesIn(PngCases()),
                         [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

Bytes SmallRgb() {
  PngSpec s;
  s.width = 4;
  s.height = 4;
  // Four rows of 4 pixels at 3 bytes each.
  s.rows.assign(4, Bytes(12, 0x5A));
  return WritePng(s);
}

// Rewrites the header's size and its checksum, leaving the tiny image data as it is.
Bytes WithHeaderSize(Bytes file, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    // After the 8-byte signature come the chunk's length and type, 4 bytes each, so the width
    // starts at 16 and the height at 20, both high byte first.
    file[16 + i] = uint8_t(width >> (24 - 8 * i));
    file[20 + i] = uint8_t(height >> (24 - 8 * i));
  }
  // A PNG checksum covers the chunk type and data but not the length: 4 + 13 = 17 bytes from
  // offset 12. The result belongs at 12 + 17 = 29. Without this update the file would be refused
  // for its checksum and the size limits would go untested.
  const uint32_t crc = uint32_t(crc32(0, file.data() + 12, 17));
  for (int i = 0; i < 4; ++i) file[29 + i] = uint8_t(crc >> (24 - 8 * i));
  return file;
}

TEST(PngDecoder, RefusesBrokenAndOversizedFiles) {
  const Bytes good = SmallRgb();
  Bytes badSignature = good;
  badSignature[6] = 0;  // first four bytes intact, the full signature not
  Bytes badCrc = good;
  // The header's checksum lies in bytes 29 to 32, so this spoils it and leaves the header fields
  // intact.
  badCrc[30] ^= 0xFF;
  // The cuts follow the format: signature 8 plus header chunk 25 is 33 bytes, and the closing
  // chunk takes 12, so dropping 20 bytes reaches into the chunk before it. In the last row both
  // sides are below 16384, so the area of 256,000,000 pixels has to cause the refusal.
  struct {
    const char* name;
    Bytes data;
  } rows[] = {
      {"empty", {}},
      {"nine bytes", Bytes(good.begin(), good.begin() + 9)},
      {"bad signature", badSignature},
      {"header only", Bytes(good.begin(), good.begin() + 33)},
      {"truncated in the image data", Bytes(good.begin(), good.end() - 20)},
      {"bad header checksum", badCrc},
      {"wider than 16384", WithHeaderSize(good, 16385, 1)},
      {"16000 x 16000, past the pixel limit", WithHeaderSize(good, 16000, 16000)},
  };
  CGraphicBitmapPng ok;
  // Proves the undamaged file loads, so that the failures below come from the damage.
  ASSERT_TRUE(ok.LoadFromResource({good.data(), good.size()}));
  for (const auto& row : rows) {
    CGraphicBitmapPng png;
    EXPECT_FALSE(png.LoadFromResource({row.data.data(), row.data.size()})) << row.name;
    EXPECT_TRUE(png.Bitmap().Empty()) << row.name;
  }
}

}  // namespace
