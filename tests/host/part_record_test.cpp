// A part's properties are read once per skin: the first draw of a (class, part, state)
// at a DPI reads them, every later draw of it reads none. Two classes sharing an image
// each draw it as their own properties say, whatever the other drew first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background.h"
#include "skin_fixture.h"

namespace {

using skin_fixture::Paint;
using skin_fixture::Px;
using skin_fixture::Source;

constexpr int kPushButton = 1;
constexpr int kCheckBox = 3;

struct LookupRow {
  const char* name;
  int part;
  int32_t dpi;
};

const LookupRow kLookupRows[] = {
    {"PlainPart", kPushButton, 96},
    {"PlainPartAt144", kPushButton, 144},
    {"DpiChosenGlyph", kCheckBox, 96},
    {"DpiChosenGlyphAt192", kCheckBox, 192},
};

class PartLookupTest : public testing::TestWithParam<LookupRow> {};

std::shared_ptr<Source> ButtonSkin() {
  auto source = std::make_shared<Source>(
      "[Button.PushButton]\nImageFile = b.png\nImageCount = 2\nImageLayout = Vertical\n"
      "SizingMargins = 2, 2, 2, 2\nTransparent = true\n"
      "[Button.CheckBox]\nImageFile = b.png\nImageCount = 2\nImageLayout = Vertical\n"
      "SizingMargins = 2, 2, 2, 2\nGlyphType = ImageGlyph\nImageSelectType = Dpi\n"
      "GlyphImageFile = g.png\nImageFile1 = g.png\nMinDpi1 = 96\nImageFile2 = g2.png\nMinDpi2 = 192\n"
      "ContentMargins = 1, 1, 1, 1\nGlyphTransparent = true");
  source->AddImage("B.PNG", Paint(8, 16, [](int32_t x, int32_t y) { return Px(uint8_t(x * 9), uint8_t(y * 9), 7); }));
  source->AddImage("G.PNG", Paint(3, 6, [](int32_t x, int32_t y) { return Px(200, uint8_t(x), uint8_t(y)); }));
  source->AddImage("G2.PNG", Paint(6, 12, [](int32_t x, int32_t y) { return Px(100, uint8_t(x), uint8_t(y)); }));
  return source;
}

TEST_P(PartLookupTest, SecondDrawLooksNothingUp) {
  const LookupRow& row = GetParam();
  auto source = ButtonSkin();
  auto schema = skin_fixture::ReadSchema(source);
  CSkinManagerClass& cls = *schema->GetClass(u"BUTTON");
  SkinSurface surface(40, 40);
  const SkinRect rect{0, 0, 30, 30};

  const uint64_t before = cls.LookupCount();
  ASSERT_TRUE(DrawThemeBackground(surface, cls, row.part, 1, rect, row.dpi));
  const uint64_t first = cls.LookupCount() - before;
  ASSERT_TRUE(DrawThemeBackground(surface, cls, row.part, 1, rect, row.dpi));
  const uint64_t second = cls.LookupCount() - before - first;
  std::printf("[ lookups  ] %s: first draw %llu, second draw %llu\n", row.name, (unsigned long long)first,
              (unsigned long long)second);
  EXPECT_EQ(0u, second);
  // The part sizes read the same record: no lookup either.
  SkinSize size;
  const uint64_t beforeSize = cls.LookupCount();
  ASSERT_TRUE(GetThemePartSize(cls, row.part, 1, &rect, kThemeSizeTrue, size, row.dpi));
  EXPECT_EQ(0u, cls.LookupCount() - beforeSize);
}

INSTANTIATE_TEST_SUITE_P(Rows, PartLookupTest, testing::ValuesIn(kLookupRows),
                         [](const testing::TestParamInfo<LookupRow>& info) { return std::string(info.param.name); });

// Two classes name one image, which the container decodes once for both. BUTTON draws
// it as a background with MIRRORIMAGE FALSE and sizing margins over a single-colour
// centre; WINDOW draws it as its caption's glyph. What WINDOW draws, and what it knows of
// the image, is the same whether BUTTON drew first or not.
struct SharedImageSkin {
  std::shared_ptr<Source> source = std::make_shared<Source>(
      "[Button.PushButton]\nImageFile = s.png\nMirrorImage = false\nSizingMargins = 1, 1, 1, 1\n"
      "ImageCount = 1\nImageLayout = Vertical\n"
      "[Window.Caption]\nImageFile = bg.png\nGlyphType = ImageGlyph\nGlyphImageFile = s.png\n");
  std::unique_ptr<CSkinManagerSchema> schema;
  SharedImageSkin() {
    // Distinct border pixels around a one-colour centre.
    source->AddImage("S.PNG", Paint(6, 6, [](int32_t x, int32_t y) {
      return (x >= 1 && x < 5 && y >= 1 && y < 5) ? Px(9, 9, 9) : Px(uint8_t(40 * x), uint8_t(40 * y), 200);
    }));
    source->AddImage("BG.PNG", Paint(2, 2, [](int32_t, int32_t) { return Px(255, 255, 255); }));
    schema = skin_fixture::ReadSchema(source);
  }
  // The shared image, as the source keeps it for every class.
  CSkinImage& Image(CSkinManagerClass& cls) { return *cls.GetImage(u"S.PNG"); }
};

std::vector<uint32_t> DrawCaptionRightToLeft(CSkinManagerClass& window) {
  SkinSurface surface(12, 8);
  surface.SetLayout(SkinLayout::kRightToLeft);
  EXPECT_TRUE(DrawThemeBackground(surface, window, 1, 1, {0, 0, 12, 8}));
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 12; ++x) pixels.push_back(surface.Pixel(x, y));
  return pixels;
}

TEST(PartRecord, OneClassDrawingChangesNothingAnotherSees) {
  SharedImageSkin alone;
  const std::vector<uint32_t> expected = DrawCaptionRightToLeft(*alone.schema->GetClass(u"WINDOW"));

  SharedImageSkin shared;
  CSkinManagerClass& button = *shared.schema->GetClass(u"BUTTON");
  CSkinManagerClass& window = *shared.schema->GetClass(u"WINDOW");
  SkinSurface other(20, 20);
  other.SetLayout(SkinLayout::kRightToLeft);
  ASSERT_TRUE(DrawThemeBackground(other, button, kPushButton, 1, {0, 0, 20, 20}));
  const CSkinImage& image = shared.Image(button);
  ASSERT_EQ(&image, &shared.Image(window)) << "the fixture's point: one decoded image";
  EXPECT_TRUE(ClassDrawState(button, image).analysed);
  EXPECT_FALSE(ClassDrawState(button, image).solidRects.empty());

  EXPECT_EQ(expected, DrawCaptionRightToLeft(window));
  // WINDOW's glyph draw left the image drawn for WINDOW only; BUTTON's regions are its own.
  EXPECT_FALSE(ClassDrawState(window, image).analysed);
  EXPECT_TRUE(ClassDrawState(window, image).solidRects.empty());
  EXPECT_FALSE(image.IsAnalysed());
  EXPECT_FALSE(image.IsDrawn());
}

// A second read of the definition drops the records made from the first: the next
// draw reads the new text's properties.
TEST(PartRecord, ASecondReadDropsTheRecords) {
  struct Lines : SkinSource {
    std::vector<std::u16string> lines;
    size_t next = 0;
    bool ReadLine(std::u16string& line) override {
      if (next >= lines.size()) return false;
      line = lines[next++];
      return true;
    }
    std::shared_ptr<CSkinImage> LoadImage(std::u16string_view) override { return nullptr; }
  };
  auto source = std::make_shared<Lines>();
  source->lines = {u"[Button.PushButton]", u"BGTYPE=BORDERFILL", u"BORDERSIZE=3", u"BORDERCOLOR=1 2 3"};
  CSkinManagerSchema schema(source, skin_fixture::Screen96());
  schema.ReadProperties();
  CSkinManagerClass& button = *schema.GetClass(u"BUTTON");
  EXPECT_EQ(6, ResolvePart(button, kPushButton, 1, 192).borderSize);

  source->lines = {u"[Button.PushButton]", u"BGTYPE=BORDERFILL", u"BORDERSIZE=5"};
  source->next = 0;
  schema.ReadProperties();
  EXPECT_EQ(10, ResolvePart(button, kPushButton, 1, 192).borderSize);
  EXPECT_EQ(kNoColor, PartRecord(button, kPushButton, 1).borderColor);
}

}  // namespace
