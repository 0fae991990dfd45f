// The skin author's check: one small skin per finding code, each triggering its code on a
// known line, and a clean skin with no finding at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "image_test_util.h"
#include "packed_skin.h"
#include "pe_writer.h"
#include "resource_file.h"
#include "schema.h"
#include "skin_check.h"
#include "skin_pack.h"
#include "skin_text.h"

namespace {

using image_test::BuildDib;
using image_test::Bytes;
using image_test::DibSpec;
using image_test::PngSpec;
using image_test::WritePng;

using packed_skin::Image;
using packed_skin::Skin;

// The skin packed in memory, opened as the program opens it, and checked.
SkinCheckResult Check(const Skin& skin, std::u16string_view theme = {}) {
  // The theme goes to both calls: one opens the skin with it, the other judges the choice. Passing
  // different names would check a selection that was not the one opened.
  return CheckSkin(packed_skin::Open(skin, theme), theme);
}

// RGBA PNG of width x height whose pixel (x, y) has alpha alpha(x, y) and colour 200 0 0.
template <class Alpha>
Bytes RgbaPng(uint32_t width, uint32_t height, Alpha alpha, bool background = false) {
  // The alpha callback is asked once per pixel, row by row from the top, and its result is cut to
  // eight bits, so it should stay within 0 to 255. A callback of x * 60 on four columns gives 0,
  // 60, 120 and 180.
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (uint32_t y = 0; y < height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < width; ++x) {
      row.insert(row.end(), {200, 0, 0, uint8_t(alpha(x, y))});
    }
    spec.rows.push_back(row);
  }
  // The white background is filled in either way; this flag decides whether it counts.
  spec.hasBackground = background;
  spec.background.red = spec.background.green = spec.background.blue = 255;
  return WritePng(spec);
}

// A 2 x 2 24-bit bitmap stored top row first, which the engine does not load.
Bytes TopDownDib() {
  DibSpec spec;
  spec.width = 2;
  // A negative height is how a bitmap header says that its first stored row is the top one.
  spec.height = -2;
  // Two pixels of three bytes are 6 bytes, padded to 8 per row, so two rows need 16. The data is
  // complete, which leaves the row order as the only reason to refuse the image.
  spec.pixelData = Bytes(16, 0);
  return BuildDib(spec);
}

Bytes OpaquePng(uint32_t width, uint32_t height) {
  return RgbaPng(width, height, [](uint32_t, uint32_t) { return 255; });
}

// A PNG that ends after its header chunk, which declares width x height: it does not
// decode, but its declared pixels are charged to the image budget all the same.
Bytes PngHeaderOnly(uint32_t width, uint32_t height) {
  // The eight signature bytes, then the header chunk's length of 13 and its type.
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width and height go in with the highest byte first, as PNG requires: 4096 becomes 00 00 10 00.
  for (const uint32_t side : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(side >> shift));
  // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods of 0, which
  // completes the 13 header bytes. The last four zeros fill the checksum field, and no pixel data
  // follows.
  b.insert(b.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

// Lists all findings with their place, code and texts. The assertions print it on failure, so that
// a wrong line or an extra code can be read from the test log directly.
std::string Describe(const SkinCheckResult& r) {
  std::string out;
  for (const SkinFinding& f : r.findings)
    out += "  " + f.resource + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + " " +
           std::string(SkinCheckCodeInfoOf(f.code).name) + ": " + f.message + " | " + f.suggestion + "\n";
  return out;
}

// One skin and the finding it must produce. The code and line are required together, whereas the
// codes in also are merely tolerated: a case does not fail when one of them stays away.
struct CodeCase {
  const char* name;
  SkinCheckCode code;
  // Counted from 1 in the definition or the theme list; 0 is for findings that belong to no line,
  // such as an image that nothing uses.
  size_t line;                       // where the code must be reported
  std::string suggestion;            // a part of its suggestion; empty: not checked
  std::set<SkinCheckCode> also;      // other codes the fixture may raise
  Skin skin;
};

using C = SkinCheckCode;

std::vector<CodeCase> Cases() {
  // Four pixels wide and eight high, and several cases rest on these numbers. Three frames stacked
  // vertically do not divide 8 rows evenly, and left and right margins of 3 need 6 columns where
  // there are 4.
  const Bytes ok = OpaquePng(4, 8);
  return {
      {"HeaderTrailingText", C::kHeaderTrailingText, 2, "[Globals]", {C::kIgnoredSection},
       {"[File.Normal]\n", "; buttons\n[Globals] ; every class\nTextColor = 1 2 3\n", {}}},
      {"HeaderWithoutBracket", C::kHeaderTrailingText, 1, "]", {C::kIgnoredSection},
       {"[File.Normal]\n", "[Globals\nTextColor = 1 2 3\n", {}}},
      {"HeaderLastCharacterDropped", C::kHeaderLastCharacterDropped, 1, "]", {},
       {"[File.Normal]\n", "[Globals)\nTextColor = 1 2 3\n", {}}},
      {"ColonInHeader", C::kColonInHeader, 1, "", {C::kIgnoredSection},
       {"[File.Normal]\n", "[Globals:Blue]\nTextColor = 1 2 3\n", {}}},
      {"UnknownClass", C::kUnknownClass, 1, "Globals", {C::kIgnoredSection},
       {"[File.Normal]\n", "[Globls]\nTextColor = 1 2 3\n", {}}},
      {"UnknownPart", C::kUnknownPart, 1, "PUSHBUTTON", {C::kIgnoredSection},
       {"[File.Normal]\n", "[Button.PushButon]\nTextColor = 1 2 3\n", {}}},
      {"UnknownStateWithoutParenthesis", C::kUnknownState, 1, "PRESSED", {C::kIgnoredSection},
       {"[File.Normal]\n", "[Button.PushButton(Pressed]\nTextColor = 1 2 3\n", {}}},
      {"IgnoredSection", C::kIgnoredSection, 3, "", {C::kUnknownClass},
       {"[File.Normal]\n", "[Globals]\nTextColor = 1 2 3\n[Nothing]\nTextColor = 4 5 6\nBorderSize = 1\n", {}}},
      {"BeforeFirstSection", C::kBeforeFirstSection, 1, "", {},
       {"[File.Normal]\n", "TextColor = 1 2 3\n[Globals]\n", {}}},
      {"MissingEquals", C::kMissingEquals, 2, "", {},
       {"[File.Normal]\n", "[Globals]\nTextColor 1 2 3\n", {}}},
      {"EqualsFirst", C::kMissingEquals, 2, "", {},
       {"[File.Normal]\n", "[Globals]\n= 1 2 3\n", {}}},
      {"UnknownProperty", C::kUnknownProperty, 2, "BORDERSIZE", {},
       {"[File.Normal]\n", "[Globals]\nBorderSzie = 2\n", {}}},
      {"PropertyWithBlank", C::kUnknownProperty, 2, "IMAGECOUNT", {},
       {"[File.Normal]\n", "[Globals]\nImage Count = 2\n", {}}},
      {"BadNumber", C::kBadValue, 2, "", {},
       {"[File.Normal]\n", "[Globals]\nBorderSize = two\n", {}}},
      {"BadYesNo", C::kBadValue, 2, "TRUE", {},
       {"[File.Normal]\n", "[Globals]\nTransparent = yes\n", {}}},
      {"BadColour", C::kBadValue, 2, "", {},
       {"[File.Normal]\n", "[Globals]\nTextColor = red\n", {}}},
      {"PartialColour", C::kPartialValue, 2, "255 0 0", {},
       {"[File.Normal]\n", "[Globals]\nTextColor = 255,0,0\n", {}}},
      {"PartialMargins", C::kPartialValue, 2, "1,2,3,4", {},
       {"[File.Normal]\n", "[Globals]\nContentMargins = 1 ,2,3,4\n", {}}},
      {"PartialNumber", C::kPartialValue, 2, "", {},
       {"[File.Normal]\n", "[Globals]\nBorderSize = 12px\n", {}}},
      {"FontStyleNotBold", C::kPartialValue, 2, "", {},
       {"[File.Normal]\n", "[SysMetrics]\nCaptionFont = Tahoma, 8, Italic\n", {}}},
      {"ColourChannelOutOfRange", C::kValueOutOfRange, 2, "", {},
       {"[File.Normal]\n", "[Globals]\nTextColor = 300 0 0\n", {}}},
      {"UnknownEnumValue", C::kUnknownEnumValue, 2, "STRETCH", {},
       {"[File.Normal]\n", "[Globals]\nSizingType = Strech\n", {}}},
      {"IntListIgnored", C::kIntListIgnored, 3, "", {},
       {"[File.Normal]\n", "[Globals]\nIntList = 1\nIntList = 1, 2\n", {}}},
      {"DuplicateProperty", C::kDuplicateProperty, 4, "", {},
       {"[File.Normal]\n", "[Globals]\nBorderSize = 1\n[ globals ]\nBorderSize = 2\n", {}}},
      {"UnreadLastLine", C::kUnreadText, 2, "line break", {},
       {"[File.Normal]\n", "[Globals]\nTextColor = 1 2 3\n", {}, false}},
      {"NoFileSection", C::kNoDefinition, 0, "[File.", {},
       {"[file.Normal]\n", "[Globals]\n", {}}},
      {"ThemeSelectionOfTwo", C::kThemeSelection, 1, "", {},
       {"[File.Normal]\n[File.Blue]\n", "[Globals]\n", {}}},
      {"MissingImage", C::kMissingImage, 3, "", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageCount = 2\nImageFile = images\\none.png\n", {}}},
      {"BadPngImage", C::kBadImage, 2, "", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageFile = images\\bad.png\n",
        {{"IMAGES_BAD_PNG", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'}}}}},
      {"BadBitmapImage", C::kBadImage, 0, "", {C::kUnusedImage},
       {"[File.Normal]\n", "[Globals]\n", {{"IMAGES_TOP_DOWN_BMP", TopDownDib(), true}}}},
      {"PngBackgroundFlattensAlpha", C::kPngBackgroundFlattensAlpha, 2, "bKGD", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageFile = images\\shadow.png\n",
        {{"IMAGES_SHADOW_PNG", RgbaPng(4, 4, [](uint32_t x, uint32_t) { return x * 60; }, true)}}}},
      {"AlphaTreatedAsOpaque", C::kAlphaTreatedAsOpaque, 2, "", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageFile = images\\top.png\n",
        {{"IMAGES_TOP_PNG", RgbaPng(4, 4, [](uint32_t, uint32_t y) { return y < 2 ? 0 : 255; })}}}},
      {"ImageCountMismatch", C::kImageCountMismatch, 4, "", {},
       {"[File.Normal]\n", "[Globals]\nImageLayout = Vertical\n[Button.PushButton]\nImageFile = images\\ok.png\nImageCount = 3\n",
        {{"IMAGES_OK_PNG", ok}}}},
      {"MarginsExceedFrame", C::kMarginsExceedFrame, 2, "", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageFile = images\\ok.png\nSizingMargins = 3, 3, 0, 0\n",
        {{"IMAGES_OK_PNG", ok}}}},
      {"UnusedImage", C::kUnusedImage, 0, "", {},
       {"[File.Normal]\n", "[Globals]\n", {{"IMAGES_OK_PNG", ok}}}},
      {"MinDpiMissing", C::kMinDpiMissing, 4, "MINDPI2", {},
       {"[File.Normal]\n",
        "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\ok.png\nImageFile2 = images\\ok.png\n"
        "MinDpi1 = 96\n",
        {{"IMAGES_OK_PNG", ok}}}},
      {"MinDpiBelow48", C::kValueOutOfRange, 3, "48 to 960", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\ok.png\nMinDpi1 = 1\n",
        {{"IMAGES_OK_PNG", ok}}}},
      {"MinDpiAbove960", C::kValueOutOfRange, 3, "48 to 960", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\ok.png\nMinDpi1 = 961\n",
        {{"IMAGES_OK_PNG", ok}}}},
      {"MinDpiOfZeroIsMissing", C::kMinDpiMissing, 4, "MINDPI2", {},
       {"[File.Normal]\n",
        "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\ok.png\nImageFile2 = images\\ok.png\n"
        "MinDpi1 = 96\nMinDpi2 = -5\n",
        {{"IMAGES_OK_PNG", ok}}}},
      {"MinDpiOrder", C::kMinDpiOrder, 4, "rising", {},
       {"[File.Normal]\n",
        "[Button.PushButton]\nImageSelectType = Dpi\nImageFile1 = images\\ok.png\nImageFile2 = images\\ok.png\n"
        "MinDpi1 = 144\nMinDpi2 = 120\n",
        {{"IMAGES_OK_PNG", ok}}}},
      {"PartNotDrawn", C::kPartNotDrawn, 3, "ImageFile", {},
       {"[File.Normal]\n", "[Button.PushButton]\nImageSelectType = Dpi\nImageFile2 = images\\ok.png\nMinDpi2 = 120\n",
        {{"IMAGES_OK_PNG", ok}}}},
      // Four images of 64 MiB each, and their bytes: the fourth passes 256 MiB.
      {"ImageBudgetExceeded", C::kImageBudgetExceeded, 8, "smaller", {C::kBadImage},
       {"[File.Normal]\n",
        "[Button]\nImageFile = a.png\n[Edit]\nImageFile = b.png\n[Tab]\nImageFile = c.png\n[Header]\n"
        "ImageFile = d.png\n",
        {{"A_PNG", PngHeaderOnly(4096, 4096)},
         {"B_PNG", PngHeaderOnly(4096, 4096)},
         {"C_PNG", PngHeaderOnly(4096, 4096)},
         {"D_PNG", PngHeaderOnly(4096, 4096)}}}},
  };
}

class CheckCode : public testing::TestWithParam<CodeCase> {};

TEST_P(CheckCode, IsReportedOnItsLineAndNothingUnexpected) {
  const CodeCase& c = GetParam();
  const SkinCheckResult r = Check(c.skin);
  // Both code and line must match, because a skin may raise the same code on another line as well,
  // and that one would not prove the case.
  const auto found = std::find_if(r.findings.begin(), r.findings.end(),
                                  [&](const SkinFinding& f) { return f.code == c.code && f.line == c.line; });
  // Must be fatal: the checks below dereference found, which would be the end iterator if nothing
  // matched.
  ASSERT_NE(found, r.findings.end()) << "findings:\n" << Describe(r);
  if (!c.suggestion.empty()) {
    EXPECT_NE(found->suggestion.find(c.suggestion), std::string::npos) << Describe(r);
  }
  EXPECT_FALSE(found->message.empty());
  // Looks at every finding, not just the matched one. A repeat of the case's own code on another
  // line passes; a code that is neither expected nor listed in also fails.
  for (const SkinFinding& f : r.findings)
    EXPECT_TRUE(f.code == c.code || c.also.count(f.code)) << "unexpected finding:\n" << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(SkinCheck, CheckCode, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// Keeps the case table complete: a code added to the checker's table without a case in Cases()
// fails here by name. Only each case's main code counts as covered, not those in also.
TEST(SkinCheck, EveryCodeHasAFixture) {
  std::set<SkinCheckCode> covered;
  for (const CodeCase& c : Cases()) covered.insert(c.code);
  for (const SkinCheckCodeInfo& info : SkinCheckCodes())
    EXPECT_TRUE(covered.count(info.code)) << info.name << " has no fixture";
}

TEST(SkinCheck, CodeTableFollowsTheEnumerationAndNamesAreUnique) {
  std::set<std::string_view> names;
  for (size_t i = 0; i < SkinCheckCodes().size(); ++i) {
    // Entry i must describe the code whose value is i, so the order of the table and of the
    // enumeration have to change together.
    EXPECT_EQ(size_t(SkinCheckCodes()[i].code), i);
    // The insertion reports false when the name is already there, which is how a duplicate is
    // caught.
    EXPECT_TRUE(names.insert(SkinCheckCodes()[i].name).second) << SkinCheckCodes()[i].name;
  }
}

TEST(SkinCheck, CleanSkinHasNoFinding) {
  Skin skin;
  skin.themes = "; the skin's themes\n[File.Normal]\n";
  // Uses the forms that are easy to get wrong in their accepted spelling: colours separated by
  // blanks, margins and offsets by commas, a font with and without Bold, and a hexadecimal colour
  // channel. The vertical layout from Globals applies to the button, so its 8 rows split into two
  // frames of 4, and margins of 1 on each side fit into 4 x 4.
  skin.definition =
      "; a clean skin\n"
      "[Globals]\n"
      "ImageLayout = Vertical\n"
      "TextColor = 32 36 42\n"
      "Transparent = FALSE\n"
      "[SysMetrics]\n"
      "CaptionFont = Tahoma, 9, Bold\n"
      "MenuFont = Tahoma, 9\n"
      "[Button.PushButton]\n"
      "ImageFile = images\\ok.png\n"
      "ImageCount = 2\n"
      "SizingMargins = 1, 1, 1, 1\n"
      "SizingType = Stretch\n"
      "Offset = 5, 7\n"
      "[Button.PushButton(Hot)]\n"
      "TextColor = 0x1F 0 0\n";
  // The resource name corresponds to images\ok.png in the definition. Without that match the skin
  // would have both a missing and an unused image.
  skin.images.push_back({"IMAGES_OK_PNG", OpaquePng(4, 8)});
  const SkinCheckResult r = Check(skin);
  EXPECT_TRUE(r.findings.empty()) << Describe(r);
  EXPECT_EQ("Normal_ini", r.definition);
  // The strict form, under which a single warning would already fail.
  EXPECT_TRUE(r.Passes(true));
}

TEST(SkinCheck, CountsSeveritiesAndStrictness) {
  Skin skin;
  // Four lines chosen to reach all three severities. The last one counts twice, as an error for
  // the unknown class and as a note for the section that is ignored because of it.
  skin.definition = "BorderSize = 1\n[Globals]\nBorderSzie = 1\n[Nothing]\n";
  const SkinCheckResult r = Check(skin);
  EXPECT_EQ(2u, r.errors) << Describe(r);  // unknown property, unknown class
  EXPECT_EQ(1u, r.warnings);               // before the first section
  EXPECT_EQ(1u, r.notes);                  // the ignored section
  // Errors fail a skin even in the lenient form.
  EXPECT_FALSE(r.Passes(false));

  Skin warned;
  // The number 2 is read and the rest of the value is dropped, which is a warning. This skin
  // separates the two forms: lenient passes, strict does not.
  warned.definition = "[Globals]\nBorderSize = 2px\n";
  const SkinCheckResult w = Check(warned);
  EXPECT_TRUE(w.Passes(false)) << Describe(w);
  EXPECT_FALSE(w.Passes(true));
}

TEST(SkinCheck, ThemeNameChoosesTheDefinition) {
  Skin skin;
  skin.definition = "[Globals]\n";
  // The definition has nothing to complain about, so the one finding comes from naming a theme:
  // the checker reports the selection even though it succeeded.
  const SkinCheckResult chosen = Check(skin, u"Normal");
  ASSERT_EQ(1u, chosen.findings.size()) << Describe(chosen);
  EXPECT_EQ(SkinCheckCode::kThemeSelection, chosen.findings[0].code);

  // A theme that the skin does not list leaves no definition to check, so this is the only finding
  // and no section is examined.
  const SkinCheckResult missing = Check(skin, u"Blue");
  ASSERT_EQ(1u, missing.findings.size()) << Describe(missing);
  EXPECT_EQ(SkinCheckCode::kNoDefinition, missing.findings[0].code);
}

TEST(SkinCheck, QuotesTheAuthorsLetterCaseAndPointsAtTheColumn) {
  Skin skin;
  // The two leading blanks matter: they shift the column, which shows that it is counted in the
  // line as written and not in a trimmed copy.
  skin.definition = "[Globals]\n  textColor = 255,0,0\n";
  const SkinCheckResult r = Check(skin);
  ASSERT_EQ(1u, r.findings.size()) << Describe(r);
  EXPECT_NE(r.findings[0].message.find("'255'"), std::string::npos) << Describe(r);
  // Columns count from 1: blanks in 1 and 2, the name in 3 to 11, the equals sign in 13, the
  // number in 15 to 17. The comma that stops the colour is in 18.
  EXPECT_EQ(18u, r.findings[0].column);  // just after "255"
}

// The sink only listens: a read with it stores exactly what a read without it stores.
TEST(SkinCheck, ReadingWithASinkStoresTheSameRecords) {
  // Mostly lines that are refused, cut short or repeated, since those are the paths where
  // reporting could disturb storing. A text of correct lines alone would prove little.
  const std::string text =
      "x = 1\n[Globals] ; c\n[Globals]\nTextColor = 255,0,0\nBorderSize = 3\nIntList = 1\n"
      "BorderSize = 4\n[Button.PushButton(Pressed]\nFillColor = 1 2 3\n[Button]\nFont = A, 8, bold\n"
      "SizingType = nope\nContentMargins = 1 ,2\nOffset = 5, 7 9\n";
  // Derives from the plain source interface without an image cache, as reading definitions is all
  // this test needs.
  struct Lines : SkinSource {
    explicit Lines(const std::string& t) {
      size_t start = 0;
      // A line is taken only up to a line feed, so text after the last one would be lost. The text
      // above ends with a line feed for that reason, and no empty line is added at the end.
      for (size_t nl; (nl = t.find('\n', start)) != t.npos; start = nl + 1) lines.push_back(SkinFromAscii(t.substr(start, nl - start)));
    }
    bool ReadLine(std::u16string& line) override {
      if (next >= lines.size()) return false;
      line = lines[next++];
      return true;
    }
    std::shared_ptr<CSkinImage> LoadImage(std::u16string_view) override { return nullptr; }
    std::vector<std::u16string> lines;
    size_t next = 0;
  };
  // Only counts the calls and leaves the reports alone.
  struct Counting : SkinDefinitionSink {
    void OnLine(const SkinLineReport&) override { ++lines; }
    int lines = 0;
  } sink;
  // Declared before the schemas, so it is destroyed after them.
  const FixedScreen screen;
  // Each schema needs a source of its own: a shared one would be used up by the first read and
  // leave the second schema empty.
  CSkinManagerSchema plain(std::make_shared<Lines>(text), screen), heard(std::make_shared<Lines>(text), screen);
  plain.ReadProperties();
  heard.ReadProperties(&sink);
  const auto a = plain.SortedProperties(), b = heard.SortedProperties();
  // Fatal, because the loop indexes both lists by the length of the first.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    // Compared as printed text, since the records belong to different schemas and their addresses
    // differ. Equal keys already guarantee the same class, part, state and property.
    EXPECT_EQ(FormatPropertyValue(*a[i].second), FormatPropertyValue(*b[i].second));
  }
  EXPECT_EQ(14, sink.lines);  // every line: none is blank or a comment
}

}  // namespace
