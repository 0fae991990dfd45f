// Skins on which the author's check once said otherwise than the engine did: each is
// opened once, drawn by the engine and checked, and the two must tell the same story.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "background.h"
#include "image_test_util.h"
#include "packed_skin.h"
#include "schema.h"
#include "skin_check.h"
#include "skin_image.h"
#include "skin_load.h"
#include "skin_text.h"
#include "surface.h"

namespace {

using image_test::Bytes;
using image_test::PngSpec;
using image_test::WritePng;
using packed_skin::Skin;

constexpr SkinColor kWhite = SkinRgb(255, 255, 255);
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;
constexpr uint32_t kRedPixel = 0xFFC80000u;

// The PNG with one more chunk right after its header chunk (IHDR ends at byte 33).
Bytes WithChunkAfterHeader(Bytes file, const char type[4], const Bytes& data) {
  Bytes chunk;
  for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(data.size() >> (24 - 8 * i)));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, uInt(4 + data.size())));
  for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
  file.insert(file.begin() + 33, chunk.begin(), chunk.end());
  return file;
}

// A red RGB PNG of width x height, optionally with a white background colour chunk.
Bytes RedRgbPng(uint32_t width, uint32_t height, bool background = false) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  for (uint32_t y = 0; y < height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < width; ++x) row.insert(row.end(), {200, 0, 0});
    spec.rows.push_back(row);
  }
  spec.hasBackground = background;
  spec.background.red = spec.background.green = spec.background.blue = 255;
  return WritePng(spec);
}

// What the engine draws for a part of a class on a white surface.
struct EngineDrawing {
  explicit EngineDrawing(const std::shared_ptr<CSkinManagerResourceFile>& file)
      : schema(CreateSchema(*file, screen)) {
    schema->ReadProperties();
  }
  void Draw(SkinSurface& surface, const char16_t* className, int part, int state, int32_t dpi = kSkinBaseDpi) {
    const SkinRect all{0, 0, surface.Width(), surface.Height()};
    surface.FillSolidRect(all, kWhite);
    CSkinManagerClass* cls = schema->GetClass(className);
    ASSERT_NE(nullptr, cls);
    DrawThemeBackground(surface, *cls, part, state, all, dpi);
  }
  const FixedScreen screen;
  std::shared_ptr<CSkinManagerSchema> schema;
};

bool AllPixels(const SkinSurface& s, uint32_t pixel) {
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != pixel) return false;
  return true;
}

std::string Describe(const SkinCheckResult& r) {
  std::string out;
  for (const SkinFinding& f : r.findings)
    out += std::to_string(f.line) + " " + std::string(SkinCheckCodeInfoOf(f.code).name) + ": " + f.message + "\n";
  return out;
}

const SkinFinding* FindingOn(const SkinCheckResult& r, SkinCheckCode code, size_t line) {
  for (const SkinFinding& f : r.findings)
    if (f.code == code && f.line == line) return &f;
  return nullptr;
}

// A tRNS chunk of the wrong length for an RGB image: libpng drops it and the engine draws
// the image opaque, so the check must not take it for transparency, with or without a
// background colour chunk.
TEST(CheckAgreesWithEngine, AnInvalidTransparencyChunkLeavesTheImageOpaque) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "with bKGD" : "without bKGD");
    Skin skin;
    skin.definition = "[Button.PushButton]\nImageFile = images\\red.png\n";
    skin.images.push_back({"IMAGES_RED_PNG", WithChunkAfterHeader(RedRgbPng(4, 4, background), "tRNS", {0, 0})});
    // Each reads the definition's lines through its own opening of the same bytes.
    EngineDrawing engine(packed_skin::Open(skin));
    SkinSurface drawn(4, 4);
    engine.Draw(drawn, u"Button", 1, 1);
    EXPECT_TRUE(AllPixels(drawn, kRedPixel));

    const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
    EXPECT_TRUE(checked.findings.empty()) << Describe(checked);
  }
}

// An image named in a class section is drawn for its parts with each part's own margins
// and count: margins that do not fit one frame there leave the part undrawn, and the
// check reports them at the image's line.
TEST(CheckAgreesWithEngine, MarginsOfASectionThatFallsBackToTheImageLine) {
  struct Case {
    const char* definition;
    bool partDrawn;
    bool reported;  // at the image's line
  };
  // In the last case the class's own margins do not fit: the class itself is drawn with
  // them, so they are reported although the part is drawn.
  const Case cases[] = {
      {"[Button]\nImageFile = images\\ok.png\n[Button.PushButton]\nSizingMargins = 3, 3, 5, 5\n", false, true},
      {"[Button]\nImageFile = images\\ok.png\n[Button.PushButton]\nSizingMargins = 1, 1, 1, 1\n", true, false},
      {"[Button]\nImageFile = images\\ok.png\nSizingMargins = 3, 3, 5, 5\n[Button.PushButton]\nSizingMargins = 1, 1, 1, 1\n",
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    Skin skin;
    skin.definition = c.definition;
    skin.images.push_back({"IMAGES_OK_PNG", RedRgbPng(4, 8)});
    // Each reads the definition's lines through its own opening of the same bytes.
    EngineDrawing engine(packed_skin::Open(skin));
    SkinSurface drawn(8, 8);
    engine.Draw(drawn, u"Button", 1, 1);
    EXPECT_EQ(c.partDrawn, AllPixels(drawn, kRedPixel));
    EXPECT_EQ(!c.partDrawn, AllPixels(drawn, kWhitePixel));

    const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
    const SkinFinding* margins = FindingOn(checked, SkinCheckCode::kMarginsExceedFrame, 2);
    EXPECT_EQ(c.reported, margins != nullptr) << Describe(checked);
    if (!c.partDrawn && margins) {
      EXPECT_NE(std::string::npos, margins->message.find("BUTTON.PUSHBUTTON")) << margins->message;
    }
  }
}

// Numbers the engine holds otherwise than written: the check says so on their line.
TEST(CheckAgreesWithEngine, NumbersOutOfRangeAreReported) {
  struct Case {
    const char* definition;
    size_t line;
    int32_t value[4];  // what the engine holds for the line's property
  };
  const Case cases[] = {
      {"[Button]\nTextColor = 300 0 -1\n", 2, {int32_t(SkinRgb(44, 0, 255))}},
      {"[Button]\nBorderSize = 99999999999\n", 2, {INT32_MAX}},
      {"[Button]\nBorderSize = -99999999999\n", 2, {INT32_MIN}},
      {"[Button]\nContentMargins = 1, 4294967297, 0, 0\n", 2, {1, 0, 1, 0}},
      // Within 32 bits but not within a signed number: wrapped into the other sign.
      {"[Button]\nContentMargins = 3000000000, 0, 0, 0\n", 2, {-1294967296, 0, 0, 0}},
      {"[Button]\nContentMargins = 0, 0, -2147483649, 0\n", 2, {0, 2147483647, 0, 0}},
      {"[Button]\nOffset = 0x80000000, 0\n", 2, {INT32_MIN, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    Skin skin;
    skin.definition = c.definition;
    EngineDrawing engine(packed_skin::Open(skin));
    const auto records = engine.schema->SortedProperties();
    ASSERT_EQ(1u, records.size());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.value[i], records[0].second->value[i]) << i;

    const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
    EXPECT_NE(nullptr, FindingOn(checked, SkinCheckCode::kValueOutOfRange, c.line)) << Describe(checked);
  }
  // Within range: nothing to say.
  Skin fine;
  fine.definition =
      "[Button]\nTextColor = 255 0 0\nBorderSize = -2147483648\n"
      "ContentMargins = -2147483648, 2147483647, 0, 0\n";
  EXPECT_TRUE(CheckSkin(packed_skin::Open(fine), {}).findings.empty());
}

// A negative sizing margin makes the engine drop all four: the image is stretched whole.
TEST(CheckAgreesWithEngine, ANegativeMarginIsReported) {
  Skin skin;
  skin.definition = "[Button]\nImageFile = images\\ok.png\nSizingMargins = 1, -1, 1, 1\n";
  skin.images.push_back({"IMAGES_OK_PNG", RedRgbPng(4, 8)});
  EngineDrawing engine(packed_skin::Open(skin));
  SkinSurface drawn(8, 8);
  engine.Draw(drawn, u"Button", 0, 0);
  EXPECT_TRUE(AllPixels(drawn, kRedPixel));

  const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
  EXPECT_NE(nullptr, FindingOn(checked, SkinCheckCode::kValueOutOfRange, 2)) << Describe(checked);
}

// A definition past the bound of a text resource: the engine never reads what follows the
// cut, and the check reports the cut itself, not a missing line end where it falls.
TEST(CheckAgreesWithEngine, ADefinitionPastTheTextBoundIsReportedAtTheCut) {
  Skin skin;
  skin.definition = "[Globals]\n";
  const std::string comment = "; " + std::string(97, 'x') + "\n";  // 101 units with its CR LF
  while (skin.definition.size() * 2 < kMaxTextResourceBytes) skin.definition += comment;
  skin.definition += "TextColor = 1 2 3\n";

  EngineDrawing engine(packed_skin::Open(skin));
  EXPECT_EQ(nullptr, engine.schema->FindProperty(kSkinClassGlobals, 0, 0, kProp_TEXTCOLOR));

  const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
  ASSERT_EQ(1u, checked.findings.size()) << Describe(checked);
  const SkinFinding& cut = checked.findings[0];
  EXPECT_EQ(SkinCheckCode::kUnreadText, cut.code);
  EXPECT_EQ(engine.schema->LinesRead() + 1, cut.line);
  EXPECT_NE(std::string::npos, cut.message.find(std::to_string(kMaxTextResourceBytes))) << cut.message;
}

// THEMES_INI past the same bound: its "[File." section after the cut selects nothing
// for the engine, and the check reports the cut where it falls, then the missing section.
TEST(CheckAgreesWithEngine, ASelectionPastTheTextBoundIsReportedAtTheCut) {
  Skin skin;
  skin.definition = "[Globals]\n";
  skin.themes.clear();
  const std::string comment = "; " + std::string(97, 'x') + "\n";  // 101 units with its CR LF
  while (skin.themes.size() * 2 < kMaxTextResourceBytes) skin.themes += comment;
  skin.themes += "[File.Normal]\n";

  const std::shared_ptr<CSkinManagerResourceFile> engine = packed_skin::Open(skin);
  EXPECT_EQ(SkinOpenStatus::kNoFileSection, engine->Status());

  const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
  ASSERT_EQ(2u, checked.findings.size()) << Describe(checked);
  EXPECT_NE(nullptr, FindingOn(checked, SkinCheckCode::kNoDefinition, 0)) << Describe(checked);
  const SkinFinding& cut = checked.findings[1];
  EXPECT_EQ(SkinCheckCode::kUnreadText, cut.code);
  EXPECT_EQ("THEMES_INI", cut.resource);
  // Each comment line holds its characters and CR LF: one unit more than its UTF-8.
  EXPECT_EQ(kMaxTextResourceBytes / 2 / (comment.size() + 1) + 1, cut.line);
  EXPECT_NE(std::string::npos, cut.message.find(std::to_string(kMaxTextResourceBytes))) << cut.message;
}

// The image budget: one image named by many classes is decoded and charged once, so all
// of them are drawn and the check says nothing; two images that together pass the budget
// leave the class drawn second undrawn, and the check reports the line naming the image
// that passes it. The budget is made small here; the skin's own is the same rule at
// 256 MiB (six classes naming one 4096 x 4096 image once drew one class in seven).
TEST(CheckAgreesWithEngine, EachImageCountsOnceAgainstTheImageBudget) {
  const char16_t* const classes[] = {u"Button", u"Edit", u"Tab", u"Progress", u"Header", u"Status"};
  struct Case {
    const char* definition;
    int named;            // the first classes above, which the definition names images for
    int drawn;            // the first classes the engine draws
    size_t reportedLine;  // 0: the check reports nothing
    bool otherImage;      // the skin holds OTHER_PNG besides BIG_PNG
  };
  const Case cases[] = {
      {"[Button]\nImageFile = big.png\n[Edit]\nImageFile = big.png\n[Tab]\nImageFile = BIG.PNG\n"
       "[Progress]\nImageFile = big_png\n[Header]\nImageFile = big.png\n[Status]\nImageFile = big.png\n",
       6, 6, 0, false},
      {"[Button]\nImageFile = big.png\n[Edit]\nImageFile = other.png\n", 2, 1, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    Skin skin;
    skin.definition = c.definition;
    skin.images.push_back({"BIG_PNG", RedRgbPng(4, 4)});
    if (c.otherImage) skin.images.push_back({"OTHER_PNG", RedRgbPng(4, 4)});
    const std::shared_ptr<CSkinManagerResourceFile> engineFile = packed_skin::Open(skin);
    const uint64_t budget = ImageLoadCost(*engineFile, u"BIG_PNG") * 3 / 2;
    engineFile->SetImageBudget(budget);
    EngineDrawing engine(engineFile);
    for (int i = 0; i < c.named; ++i) {
      SCOPED_TRACE(SkinToUtf8(classes[i]));
      SkinSurface drawn(4, 4);
      engine.Draw(drawn, classes[i], 0, 0);
      EXPECT_TRUE(AllPixels(drawn, i < c.drawn ? kRedPixel : kWhitePixel));
    }

    const std::shared_ptr<CSkinManagerResourceFile> checkedFile = packed_skin::Open(skin);
    checkedFile->SetImageBudget(budget);
    const SkinCheckResult checked = CheckSkin(checkedFile, {});
    if (c.reportedLine == 0) {
      EXPECT_TRUE(checked.findings.empty()) << Describe(checked);
    } else {
      ASSERT_EQ(1u, checked.findings.size()) << Describe(checked);
      EXPECT_EQ(SkinCheckCode::kImageBudgetExceeded, checked.findings[0].code);
      EXPECT_EQ(c.reportedLine, checked.findings[0].line);
    }
  }
}

// Parts that draw nothing at a DPI the skin serves: the check resolves each part as the
// drawing does, at 96 DPI and at every MINDPI, and names the part and the DPI.
TEST(CheckAgreesWithEngine, APartThatDrawsNothingAtADpiIsReported) {
  struct Case {
    const char* name;
    const char* definition;  // [Button.PushButton] comes first
    int32_t dpi;             // where nothing is drawn
    size_t line;             // of the image drawn, or the part's first image
  };
  const Case cases[] = {
      {"DpiChosenImageSmallerThanItsMargins",
       "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\ok.png\nMinDpi1 = 96\n"
       "SizingMargins = 0, 0, 3, 3\n",
       96, 3},
      {"SizeChosenImageSmallerThanItsMargins",
       "[Button.PushButton]\nImageSelectType = Size\nImageFile = images\\tall.png\nImageFile1 = images\\ok.png\n"
       "SizingMargins = 0, 0, 3, 3\n",
       96, 4},
      {"VariantSmallerThanTheMarginsScaledToIt",
       "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\tall.png\nMinDpi1 = 96\n"
       "ImageFile2 = images\\ok.png\nMinDpi2 = 144\nSizingMargins = 0, 0, 2, 2\n",
       144, 5},
      {"OnlyAnImageFor120AndNoImageFile",
       "[Button.PushButton]\nImageSelectType = Dpi\nImageFile2 = images\\ok.png\nMinDpi2 = 120\n", 96, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Skin skin;
    skin.definition = c.definition;
    skin.images.push_back({"IMAGES_OK_PNG", RedRgbPng(4, 4)});
    skin.images.push_back({"IMAGES_TALL_PNG", RedRgbPng(16, 16)});
    EngineDrawing engine(packed_skin::Open(skin));
    SkinSurface drawn(16, 16);
    engine.Draw(drawn, u"Button", 1, 0, c.dpi);
    EXPECT_TRUE(AllPixels(drawn, kWhitePixel));

    const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
    const SkinFinding* finding = FindingOn(checked, SkinCheckCode::kPartNotDrawn, c.line);
    ASSERT_NE(nullptr, finding) << Describe(checked);
    EXPECT_NE(std::string::npos, finding->message.find(" " + std::to_string(c.dpi) + " DPI")) << finding->message;
  }
}

// The same parts drawn whole at every DPI they serve: nothing to report.
TEST(CheckAgreesWithEngine, APartThatDrawsAtEveryDpiIsNotReported) {
  Skin skin;
  skin.definition =
      "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\ok.png\nMinDpi1 = 96\n"
      "ImageFile2 = images\\tall.png\nMinDpi2 = 144\nSizingMargins = 0, 0, 1, 1\n";
  skin.images.push_back({"IMAGES_OK_PNG", RedRgbPng(4, 4)});
  skin.images.push_back({"IMAGES_TALL_PNG", RedRgbPng(16, 16)});
  const SkinCheckResult checked = CheckSkin(packed_skin::Open(skin), {});
  EXPECT_TRUE(checked.findings.empty()) << Describe(checked);
}

}  // namespace
