/*
 * Tests drawing a skin part's background, glyph, border and fill, and the calculations behind it:
 * frame choice, image choice, part sizes and DPI scaling. A test writes a small definition text,
 * adds images painted in memory, and asks a Skin for a class, at which point the schema is read.
 * Drawing tests then draw onto a surface prefilled with white and compare pixels, or a letter map
 * of the surface, with values worked out by hand. White therefore stands for "not drawn", and the
 * image colours are chosen to differ from it. Parameterised suites take their cases from a table,
 * and the row's name becomes part of the test's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "background.h"
#include "skin_fixture.h"
#include "skin_math.h"

namespace {

using skin_fixture::Paint;
using skin_fixture::Px;
using skin_fixture::Source;

// Map gives letters to white, red, green and blue. Grey and magenta have none and show as a dot
// there, so tests with those colours read single pixels.
constexpr uint32_t kWhite = Px(255, 255, 255);
constexpr uint32_t kRed = Px(255, 0, 0);
constexpr uint32_t kGreen = Px(0, 255, 0);
constexpr uint32_t kBlue = Px(0, 0, 255);
constexpr uint32_t kGrey = Px(128, 128, 128);
constexpr uint32_t kMagenta = Px(255, 0, 255);

// Part numbers count within a class: 1 is passed with BUTTON as kPushButton and with WINDOW as
// kCaption.
constexpr int kPushButton = 1;
constexpr int kGroupBox = 4;
constexpr int kCaption = 1;
constexpr int kFrameLeft = 7;

// A skin built in code: definition text plus images, read when first asked for a class.
struct Skin {
  // Shared, because ReadSchema is handed the source too, while tests still add images to it and
  // read its asks and loads counters afterwards.
  std::shared_ptr<Source> source;
  // Null until Class is first called. Keeping it afterwards lets several draws in one test go to
  // the same schema, which the test of repeated failed loads depends on.
  std::unique_ptr<CSkinManagerSchema> schema;

  explicit Skin(const std::string& text) : source(std::make_shared<Source>(text)) {}
  // Returns the Skin so that calls can be chained. Tests register names in upper case while their
  // definitions write "f.png", so the tests also rely on the lookup matching the two. The tests
  // add their images before the first call of Class. The alpha flag marks an image whose pixels
  // are blended rather than copied.
  Skin& Image(const std::string& name, SkinBitmap bitmap, bool alpha = false) {
    source->AddImage(name, std::move(bitmap), alpha);
    return *this;
  }
  // Reads the schema on the first call and reuses it later. The result of GetClass is dereferenced
  // at once, so the name must be one for which the schema gives a class. Keep the Skin alive while
  // using the reference, since the Skin owns the schema.
  CSkinManagerClass& Class(const char16_t* name = u"BUTTON") {
    if (!schema) schema = skin_fixture::ReadSchema(source);
    return *schema->GetClass(name);
  }
};

SkinBitmap Solid(int32_t w, int32_t h, uint32_t pixel) {
  return Paint(w, h, [&](int32_t, int32_t) { return pixel; });
}
// Every pixel different: red is the column, green the row.
SkinBitmap Gradient(int32_t w, int32_t h) {
  // A pixel names its own source position: device pixel Px(66, 0, 50) can come only from column
  // 66, row 0. This holds for sides up to 256, beyond which the casts wrap. The fixed blue of 50
  // keeps every pixel different from kWhite and kGrey, so white on a surface means nothing was
  // drawn there.
  return Paint(w, h, [](int32_t x, int32_t y) { return Px(uint8_t(x), uint8_t(y), 50); });
}

struct White : SkinSurface {
  // The base is constructed first, then filled over its whole area. Untouched and Map depend on
  // this fill producing exactly kWhite, as they compare whole 32-bit values.
  White(int32_t w, int32_t h) : SkinSurface(w, h) { FillSolidRect({0, 0, w, h}, SkinRgb(255, 255, 255)); }
  // White drawn over white would count as untouched, so this check is useful only with skins whose
  // colours differ from white.
  bool Untouched() const {
    for (int32_t y = 0; y < Height(); ++y)
      for (int32_t x = 0; x < Width(); ++x)
        if (Pixel(x, y) != kWhite) return false;
    return true;
  }
};

// The surface as rows of letters: W white, R red, G green, B blue, . anything else.
std::string Map(const SkinSurface& s) {
  // A row takes Width() + 1 characters because of the line break, so pixel (x, y) is at y *
  // (Width() + 1) + x. Tests that cut one row or column out of the map use this: row 5 of a
  // 12-wide surface starts at 5 * 13.
  std::string out;
  for (int32_t y = 0; y < s.Height(); ++y) {
    for (int32_t x = 0; x < s.Width(); ++x) {
      const uint32_t p = s.Pixel(x, y);
      // The comparison is exact, so a blended or slightly wrong colour gives a dot and the test
      // fails instead of passing as the nearest letter.
      out += p == kWhite ? 'W' : p == kRed ? 'R' : p == kGreen ? 'G' : p == kBlue ? 'B' : '.';
    }
    out += '\n';
  }
  return out;
}

// ---- Frames by state -------------------------------------------------------------------

struct FrameRow {
  // Becomes the test's name suffix through the generator given to INSTANTIATE_TEST_SUITE_P.
  // GoogleTest wants it unique within the table and made of letters, digits and underscores,
  // without spaces or dashes.
  const char* name;
  // Appended to the fixed head of the definition, so each property must end with its own line
  // break.
  const char* properties;
  int state;
  SkinRect expected;  // the frame's rectangle in the 8 x 8 image
};

class BackgroundFrameTest : public testing::TestWithParam<FrameRow> {};

TEST_P(BackgroundFrameTest, StateSelectsItsFrame) {
  const FrameRow& row = GetParam();
  Skin skin(std::string("[Button]\nImageFile = f.png\nSizingType = TrueSize\n") + row.properties);
  skin.Image("F.PNG", Gradient(8, 8));
  const SkinRect& e = row.expected;
  // The target has exactly the frame's size, so true-size centring shifts nothing and the surface
  // shows the frame from corner to corner. For state 3 of 4 the frame is columns 4 to 5, so the
  // first pixel must be Px(4, 0, 50) and the last Px(5, 7, 50).
  White surface(e.Width(), e.Height());
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, row.state, {0, 0, e.Width(), e.Height()}));
  EXPECT_EQ(Px(uint8_t(e.left), uint8_t(e.top), 50), surface.Pixel(0, 0));
  EXPECT_EQ(Px(uint8_t(e.right - 1), uint8_t(e.bottom - 1), 50), surface.Pixel(e.Width() - 1, e.Height() - 1));
  // Checks the same rectangle without drawing. The count is passed just as the class gives it, so
  // the rows with 0 and -3 show that SkinFrameRect itself takes them as one frame. The layout
  // default of 1 is the horizontal one, which is why a skin without ImageLayout lays its frames
  // side by side.
  EXPECT_EQ(e, SkinFrameRect(8, 8, skin.Class().GetInt(kPushButton, row.state, skinprop::kImageCount, 1),
                             skin.Class().GetEnum(kPushButton, row.state, skinprop::kImageLayout, 1) == 1,
                             row.state));
}

// Four frames in 8 pixels are 2 wide, and state n starts at (n - 1) * 2: state 3 covers columns 4
// to 6, the right edge excluded. A state of 0 or above the count falls back to the first frame
// rather than to the nearest one, so state 5 gives columns 0 to 2, not 6 to 8.
const FrameRow kFrameRows[] = {
    {"NoLayoutIsHorizontal", "ImageCount = 4\n", 3, {4, 0, 6, 8}},
    {"FirstState", "ImageCount = 4\n", 1, {0, 0, 2, 8}},
    {"LastState", "ImageCount = 4\n", 4, {6, 0, 8, 8}},
    {"StateZeroTakesFirst", "ImageCount = 4\n", 0, {0, 0, 2, 8}},
    {"StateAboveCountTakesFirst", "ImageCount = 4\n", 5, {0, 0, 2, 8}},
    {"Vertical", "ImageCount = 4\nImageLayout = Vertical\n", 2, {0, 2, 8, 4}},
    {"CountZeroIsOneFrame", "ImageCount = 0\n", 2, {0, 0, 8, 8}},
    {"NegativeCountIsOneFrame", "ImageCount = -3\nImageLayout = Vertical\n", 1, {0, 0, 8, 8}},
    {"NoCount", "", 3, {0, 0, 8, 8}},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundFrameTest, testing::ValuesIn(kFrameRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundTest, LeftoverColumnsAreNeverDrawn) {
  // 100 pixels in 3 frames: frames of 33, column 99 belongs to none.
  Skin skin("[Button]\nImageFile = f.png\nImageCount = 3\nSizingType = TrueSize\n");
  skin.Image("F.PNG", Gradient(100, 1));
  White surface(40, 1);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 3, {0, 0, 40, 1}));
  // Centred: left = (40 - 33) / 2 = 3.
  EXPECT_EQ(kWhite, surface.Pixel(2, 0));
  // State 3 starts at source column 2 * 33 = 66 and ends at 98. The frame fills device columns 3
  // to 35, so column 36 would show it if source column 99 were drawn as well.
  EXPECT_EQ(Px(66, 0, 50), surface.Pixel(3, 0));
  EXPECT_EQ(Px(98, 0, 50), surface.Pixel(35, 0));
  EXPECT_EQ(kWhite, surface.Pixel(36, 0));
}

// ---- Choice of the image file ----------------------------------------------------------

struct ChoiceRow {
  const char* name;
  const char* properties;
  uint32_t expected;  // IMAGEFILE red, IMAGEFILE1 green
};

class BackgroundChoiceTest : public testing::TestWithParam<ChoiceRow> {};

// Both images are a single pixel stretched over the rectangle, so one device pixel is enough to
// tell which file was used.
TEST_P(BackgroundChoiceTest, ImageFileOrImageFile1) {
  Skin skin(std::string("[Button]\nImageFile = red.png\n") + GetParam().properties);
  skin.Image("RED.PNG", Solid(1, 1, kRed)).Image("GREEN.PNG", Solid(1, 1, kGreen));
  White surface(2, 2);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 2, 2}));
  // Read at (1, 1) so that a one-pixel glyph could not be mistaken for the background: centred in
  // 2 x 2 it would start at (2 - 1) / 2 = 0.
  EXPECT_EQ(GetParam().expected, surface.Pixel(1, 1));
}

// With a select type of Dpi or Size, ImageFile1 is preferred, and an empty one falls back to
// ImageFile. Once a GlyphType is set, the numbered files no longer serve the background, which
// then stays on ImageFile. The last two rows differ from DpiPrefersImageFile1 in that one
// property.
const ChoiceRow kChoiceRows[] = {
    {"NoSelectType", "ImageFile1 = green.png\n", kRed},
    {"DpiPrefersImageFile1", "ImageSelectType = Dpi\nImageFile1 = green.png\n", kGreen},
    {"SizePrefersImageFile1", "ImageSelectType = Size\nImageFile1 = green.png\n", kGreen},
    {"DpiWithEmptyImageFile1", "ImageSelectType = Dpi\n", kRed},
    {"GlyphKeepsImageFile", "ImageSelectType = Dpi\nImageFile1 = green.png\nGlyphType = ImageGlyph\n", kRed},
    {"FontGlyphKeepsImageFile", "ImageSelectType = Dpi\nImageFile1 = green.png\nGlyphType = FontGlyph\n", kRed},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundChoiceTest, testing::ValuesIn(kChoiceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Results without drawing -----------------------------------------------------------

struct ResultRow {
  const char* name;
  // The whole text including its section header, unlike the property fragments of the other
  // tables.
  const char* definition;
  // The return value alone. It says nothing about pixels: the surface must stay white in every
  // row, whether the result is true or false.
  bool expected;
};

class BackgroundResultTest : public testing::TestWithParam<ResultRow> {};

TEST_P(BackgroundResultTest, ResultAndNothingDrawn) {
  Skin skin(GetParam().definition);
  skin.Image("F.PNG", Solid(4, 4, kRed));
  White surface(4, 4);
  EXPECT_EQ(GetParam().expected, DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 4, 4}));
  EXPECT_TRUE(surface.Untouched());
}

// False means that an image was needed and could not be had; true with nothing drawn means there
// was nothing to draw. Five frames in a 4-pixel image are 4 / 5 = 0 wide, which counts as the
// second kind. An unknown BgType word acts like None, even with a loadable image named. BorderFill
// needs a colour set for its bands or its fill to show.
const ResultRow kResultRows[] = {
    {"NoImageFile", "[Button]\nSizingType = Stretch\n", false},
    {"ImageCannotBeLoaded", "[Button]\nImageFile = missing.png\n", false},
    {"EmptyImageFile1AndNoImageFile", "[Button]\nImageSelectType = Dpi\n", false},
    {"BgTypeNone", "[Button]\nBgType = None\nImageFile = f.png\n", true},
    {"BgTypeUnknownWord", "[Button]\nBgType = Gradient\nImageFile = f.png\n", true},
    {"MoreFramesThanPixels", "[Button]\nImageFile = f.png\nImageCount = 5\n", true},
    {"BorderFillWithoutColours", "[Button]\nBgType = BorderFill\n", true},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundResultTest, testing::ValuesIn(kResultRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The part's resolution is not kept while its image fails; the source answers the second
// request from the failure it remembers.
TEST(BackgroundTest, FailedLoadIsTriedAgainNextTime) {
  Skin skin("[Button]\nImageFile = missing.png\n");
  White surface(2, 2);
  CSkinManagerClass& cls = skin.Class();
  EXPECT_FALSE(DrawThemeBackground(surface, cls, kPushButton, 1, {0, 0, 2, 2}));
  EXPECT_FALSE(DrawThemeBackground(surface, cls, kPushButton, 1, {0, 0, 2, 2}));
  // If the class kept the failed resolution, the second draw would not reach the source and asks
  // would stay at 1. Both draws must therefore use the same class object.
  EXPECT_EQ(2, skin.source->asks);
  EXPECT_EQ(1, skin.source->loads);
}

// ---- True size ---------------------------------------------------------------------------

TEST(BackgroundTest, TrueSizeIsCentredAndNeverEnlarged) {
  // 20 x 20 in a 10 x 30 rectangle: left (10 - 20) / 2 = -5 raised to 0, top 5; the
  // image overflows the rectangle on the right.
  Skin skin("[Button]\nImageFile = f.png\nSizingType = TrueSize\n");
  skin.Image("F.PNG", Gradient(20, 20));
  // Larger than the requested rectangle, so that the part of the image running past x = 10 lands
  // on the surface and can be checked.
  White surface(30, 40);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 10, 30}));
  EXPECT_EQ(kWhite, surface.Pixel(0, 4));
  EXPECT_EQ(Px(0, 0, 50), surface.Pixel(0, 5));
  // The image's last pixel, at column 19 and row 5 + 19 = 24. It lies outside the 10-wide
  // rectangle, so true-size drawing is not clipped to the rectangle.
  EXPECT_EQ(Px(19, 19, 50), surface.Pixel(19, 24));
  EXPECT_EQ(kWhite, surface.Pixel(20, 5));
  EXPECT_EQ(kWhite, surface.Pixel(0, 25));
}

// Each axis is limited on its own: the width of 20 is cut to 10, while the height of 20 fits in 30
// and stays. The picture is squeezed rather than scaled in proportion, and the top is still (30 -
// 20) / 2 = 5.
TEST(BackgroundTest, TrueSizeStretchMarkShrinksToTheRectangle) {
  Skin skin("[Button]\nImageFile = f.png\nSizingType = TrueSize\nTrueSizeStretchMark = 1\n");
  skin.Image("F.PNG", Gradient(20, 20));
  White surface(30, 40);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 10, 30}));
  // (0, 5, 10, 25): columns halved, each taking the source column under its centre.
  EXPECT_EQ(Px(1, 0, 50), surface.Pixel(0, 5));
  // Device column 9 has its centre at 9.5 * 2 = 19 in the source. Rows are not scaled, so device
  // row 24 shows source row 24 - 5 = 19.
  EXPECT_EQ(Px(19, 19, 50), surface.Pixel(9, 24));
  EXPECT_EQ(kWhite, surface.Pixel(10, 5));
  EXPECT_EQ(kWhite, surface.Pixel(0, 4));
  EXPECT_EQ(kWhite, surface.Pixel(0, 25));
}

TEST(BackgroundTest, TrueSizeLeftUsesTruncationTowardsZero) {
  // A 5-wide image in (-4, 0, 0, 1): left = (-4 + 0 - 5) / 2 = -4 (not -5), so the
  // image's column 4 lands on device column 0.
  Skin skin("[Button]\nImageFile = f.png\nSizingType = TrueSize\n");
  skin.Image("F.PNG", Gradient(5, 1));
  White surface(2, 1);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {-4, 0, 0, 1}));
  // The image covers device columns -4 to 0. Its last column is the one that reaches the surface,
  // and column 1 stays white.
  EXPECT_EQ(Px(4, 0, 50), surface.Pixel(0, 0));
  EXPECT_EQ(kWhite, surface.Pixel(1, 0));
}

struct VAlignRow {
  const char* name;
  const char* valign;
  SkinRect rect;
  // The test reads the row just above the image and the one just below it, so this must be at
  // least 1 and at most 29 on the 40-row surface.
  int32_t expectedTop;
};

class BackgroundVAlignTest : public testing::TestWithParam<VAlignRow> {};

TEST_P(BackgroundVAlignTest, TopOfTrueSizeImage) {
  Skin skin(std::string("[Button]\nImageFile = f.png\nSizingType = TrueSize\n") + GetParam().valign);
  skin.Image("F.PNG", Gradient(4, 10));
  // As wide as the image and the rectangle, so horizontal centring gives 0 and column 0 is enough
  // for the checks.
  White surface(4, 40);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, GetParam().rect));
  const int32_t top = GetParam().expectedTop;
  EXPECT_EQ(Px(0, 0, 50), surface.Pixel(0, top));
  EXPECT_EQ(Px(0, 9, 50), surface.Pixel(0, top + 9));
  EXPECT_EQ(kWhite, surface.Pixel(0, top - 1));
  EXPECT_EQ(kWhite, surface.Pixel(0, top + 10));
}

// The image is 10 high. Centred in 10 to 30 it starts at (10 + 30 - 10) / 2 = 15, at the bottom at
// 30 - 10 = 20. VAlign = Top gives the centred result as well. In the 4-high rectangle centring
// gives (20 + 24 - 10) / 2 = 17, raised to the rectangle's top 20, whereas bottom alignment gives
// 24 - 10 = 14 and is left there, above the rectangle.
const VAlignRow kVAlignRows[] = {
    {"NoneCentres", "", {0, 10, 4, 30}, 15},
    {"TopCentres", "VAlign = Top\n", {0, 10, 4, 30}, 15},
    {"CenterCentres", "VAlign = Center\n", {0, 10, 4, 30}, 15},
    {"Bottom", "VAlign = Bottom\n", {0, 10, 4, 30}, 20},
    {"TallerCentredIsRaised", "VAlign = Center\n", {0, 20, 4, 24}, 20},
    {"TallerBottomIsNotRaised", "VAlign = Bottom\n", {0, 20, 4, 24}, 14},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundVAlignTest, testing::ValuesIn(kVAlignRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Border only, transparency, mirroring ------------------------------------------------

struct BorderOnlyRow {
  const char* name;
  const char16_t* className;
  int part;
  bool centreDrawn;
};

class BackgroundBorderOnlyTest : public testing::TestWithParam<BorderOnlyRow> {};

// The definition stands in [Globals], so one text serves both the BUTTON and the WINDOW rows.
TEST_P(BackgroundBorderOnlyTest, CentreLeftOutExceptForWindowFrames) {
  // 3 x 3 image with margins of 1: a green centre inside a red border.
  Skin skin("[Globals]\nImageFile = f.png\nSizingMargins = 1, 1, 1, 1\nBorderOnly = TRUE\n");
  skin.Image("F.PNG", Paint(3, 3, [](int32_t x, int32_t y) { return x == 1 && y == 1 ? kGreen : kRed; }));
  White surface(5, 5);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(GetParam().className), GetParam().part, 1, {0, 0, 5, 5}));
  // Margins of 1 keep a one-pixel border around a 3 x 3 centre. The corner and the right edge must
  // be red in every row, so a missing centre cannot be confused with a part that was not drawn at
  // all.
  EXPECT_EQ(kRed, surface.Pixel(0, 0));
  EXPECT_EQ(kRed, surface.Pixel(4, 2));
  EXPECT_EQ(GetParam().centreDrawn ? kGreen : kWhite, surface.Pixel(2, 2));
}

// Among the WINDOW parts, 7, 8 and 12 keep their centre despite BorderOnly, while 1 and 13 lose
// it. Part 13 is the row that guards the upper end: a range reaching one too far would fail there.
const BorderOnlyRow kBorderOnlyRows[] = {
    {"ButtonGroupBox", u"BUTTON", kGroupBox, false},
    {"WindowCaption", u"WINDOW", kCaption, false},
    {"WindowFrameLeft", u"WINDOW", kFrameLeft, true},
    {"WindowFrameRight", u"WINDOW", 8, true},
    {"WindowSmallFrameBottom", u"WINDOW", 12, true},
    {"WindowSysButton", u"WINDOW", 13, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundBorderOnlyTest, testing::ValuesIn(kBorderOnlyRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct TransparencyRow {
  const char* name;
  const char* properties;
  bool alphaImage;
  // Raw 32-bit pixels. In an alpha image the colour is already multiplied by its coverage, so
  // half-covered red is 0x80800000, with 128 in both the alpha and the red byte.
  uint32_t left, right;  // the image is [left, right] before drawing
  uint32_t expectedLeft, expectedRight;
};

class BackgroundTransparencyTest : public testing::TestWithParam<TransparencyRow> {};

TEST_P(BackgroundTransparencyTest, TransparentColourOnOpaqueImagesOnly) {
  const TransparencyRow& row = GetParam();
  Skin skin(std::string("[Button]\nImageFile = f.png\n") + row.properties);
  skin.Image("F.PNG", Paint(2, 1, [&](int32_t x, int32_t) { return x == 0 ? row.left : row.right; }),
             row.alphaImage);
  // The same size as the image, so the two source pixels land on the two device pixels without
  // scaling and can be judged separately.
  White surface(2, 1);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 2, 1}));
  EXPECT_EQ(row.expectedLeft, surface.Pixel(0, 0));
  EXPECT_EQ(row.expectedRight, surface.Pixel(1, 0));
}

// Without a TransparentColor the colour left out is magenta. Naming another replaces it, so
// magenta is then drawn and blue left out. The colour alone does nothing unless Transparent is
// TRUE.
const TransparencyRow kTransparencyRows[] = {
    {"MagentaLeftOut", "Transparent = TRUE\n", false, kMagenta, kBlue, kWhite, kBlue},
    {"NotTransparent", "", false, kMagenta, kBlue, kMagenta, kBlue},
    {"OwnColour", "Transparent = TRUE\nTransparentColor = 0 0 255\n", false, kMagenta, kBlue, kMagenta, kWhite},
    {"ColourWithoutTransparent", "TransparentColor = 0 0 255\n", false, kMagenta, kBlue, kMagenta, kBlue},
    // An alpha image blends; its magenta is drawn. Half-covered red over white:
    // 128 + 255 * 127 / 255 = 255, 0 + 127, 0 + 127.
    {"AlphaImageBlends", "Transparent = TRUE\n", true, kMagenta, 0x80800000u, kMagenta, Px(255, 127, 127)},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundTransparencyTest, testing::ValuesIn(kTransparencyRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct MirrorRow {
  const char* name;
  const char* properties;
  bool alphaImage;
  bool rightToLeft;
  // Expected at device column 0, whatever the layout: red if the image is drawn as stored, blue if
  // it is flipped.
  uint32_t deviceLeft;  // the image is [red, blue]
};

class BackgroundMirrorTest : public testing::TestWithParam<MirrorRow> {};

TEST_P(BackgroundMirrorTest, MirrorImageOnRightToLeftSurfaces) {
  const MirrorRow& row = GetParam();
  Skin skin(std::string("[Button]\nImageFile = f.png\n") + row.properties);
  skin.Image("F.PNG", Paint(2, 1, [](int32_t x, int32_t) { return x == 0 ? kRed : kBlue; }), row.alphaImage);
  White surface(2, 1);
  // The drawing rectangle covers the whole surface, so mirroring its position would move nothing.
  // Column 0 thus shows only whether the picture itself was flipped.
  if (row.rightToLeft) surface.SetLayout(SkinLayout::kRightToLeft);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 2, 1}));
  EXPECT_EQ(row.deviceLeft, surface.Pixel(0, 0));
}

// MirrorImage counts as TRUE when it is not set, so on a right-to-left surface an image flips
// unless the skin says FALSE. The rule is checked for opaque and alpha images alike.
const MirrorRow kMirrorRows[] = {
    {"OpaqueLeftToRight", "", false, false, kRed},
    {"OpaqueRightToLeftMirrors", "", false, true, kBlue},
    {"OpaqueMirrorImageFalse", "MirrorImage = FALSE\n", false, true, kRed},
    {"AlphaRightToLeftMirrors", "", true, true, kBlue},
    {"AlphaMirrorImageFalse", "MirrorImage = FALSE\n", true, true, kRed},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundMirrorTest, testing::ValuesIn(kMirrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Glyphs --------------------------------------------------------------------------------

// A grey background stretched over the rectangle, with a glyph over it.
Skin GlyphSkin(const std::string& properties, SkinBitmap glyph) {
  // The extra properties come last, in the same [Button] section. The schema has not been read
  // when the Skin is returned, so a test may still add images, or give BG.PNG again in another
  // size, before its first draw.
  Skin skin("[Button]\nImageFile = bg.png\nGlyphType = ImageGlyph\nGlyphImageFile = g.png\n" + properties);
  skin.Image("BG.PNG", Solid(1, 1, kGrey)).Image("G.PNG", std::move(glyph));
  return skin;
}

// Margins are written in the order left, right, top, bottom: with 1, 2, 1, 2 the content's right
// and bottom edges are 9 - 2 = 7. The glyph is centred there, not in the full rectangle, where it
// would start at (9 - 3) / 2 = 3.
TEST(BackgroundGlyphTest, CentredInTheContentRectangle) {
  // Content (1, 1, 7, 7) of (0, 0, 9, 9); a 3 x 3 glyph at ((8 - 3) / 2, (8 - 3) / 2) = (2, 2).
  Skin skin = GlyphSkin("ContentMargins = 1, 2, 1, 2\n", Gradient(3, 3));
  White surface(9, 9);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 9, 9}));
  EXPECT_EQ(kGrey, surface.Pixel(1, 1));
  EXPECT_EQ(Px(0, 0, 50), surface.Pixel(2, 2));
  EXPECT_EQ(Px(2, 2, 50), surface.Pixel(4, 4));
  // The glyph spans 2 to 4 on both axes, so this is the first pixel past its corner, still inside
  // the content.
  EXPECT_EQ(kGrey, surface.Pixel(5, 5));
}

TEST(BackgroundGlyphTest, WideGlyphStartsLeftOfTheContentTallOneAtItsTop) {
  White surface(9, 9);
  // 11 wide in content (1, 1, 7, 7): left = (8 - 11) / 2 = -1, not raised.
  Skin wide = GlyphSkin("ContentMargins = 1, 2, 1, 2\n", Gradient(11, 1));
  ASSERT_TRUE(DrawThemeBackground(surface, wide.Class(), kPushButton, 1, {0, 0, 9, 9}));
  // The glyph's column 0 falls on device column -1, so column 1 is the first one visible. Being
  // one row high, it sits on row (8 - 1) / 2 = 3.
  EXPECT_EQ(Px(1, 0, 50), surface.Pixel(0, 3));
  // 11 tall: top = (8 - 11) / 2 = -1, raised to the content's top 1, running below.
  Skin tall = GlyphSkin("ContentMargins = 1, 2, 1, 2\n", Gradient(1, 11));
  // The surface is used a second time without clearing: the stretched grey background covers all
  // of it, so nothing of the wide glyph is left to disturb the checks.
  ASSERT_TRUE(DrawThemeBackground(surface, tall.Class(), kPushButton, 1, {0, 0, 9, 9}));
  EXPECT_EQ(Px(0, 0, 50), surface.Pixel(3, 1));
  // The glyph starts at row 1, so device row 8 shows its row 7. Row 8 lies below the content,
  // which shows that the glyph is not clipped to it.
  EXPECT_EQ(Px(0, 7, 50), surface.Pixel(3, 8));
}

TEST(BackgroundGlyphTest, GlyphFramesFollowTheState) {
  Skin skin = GlyphSkin("ImageCount = 2\n", Paint(2, 1, [](int32_t x, int32_t) { return x ? kBlue : kRed; }));
  // ImageCount = 2 divides the background as well as the glyph. The single column GlyphSkin
  // registers would give frames of 1 / 2 = 0 columns and no background, so the image is given
  // again with one column for each state.
  skin.Image("BG.PNG", Solid(2, 1, kGrey));
  White surface(3, 1);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 2, {0, 0, 3, 1}));
  // State 2 takes the glyph's second column, blue. One pixel wide in a rectangle of 3, it sits at
  // (3 - 1) / 2 = 1 with grey on both sides.
  EXPECT_EQ(kBlue, surface.Pixel(1, 0));
  EXPECT_EQ(kGrey, surface.Pixel(0, 0));
}

TEST(BackgroundGlyphTest, GlyphTransparentUsesTransparentColor) {
  // GLYPHTRANSPARENTCOLOR plays no part: magenta (the TRANSPARENTCOLOR default) is left out.
  Skin skin = GlyphSkin("GlyphTransparent = TRUE\nGlyphTransparentColor = 0 0 255\n",
                        Paint(2, 1, [](int32_t x, int32_t) { return x ? kBlue : kMagenta; }));
  White surface(2, 1);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 2, 1}));
  // Grey rather than white: the background is already there when the glyph leaves this pixel out.
  EXPECT_EQ(kGrey, surface.Pixel(0, 0));
  EXPECT_EQ(kBlue, surface.Pixel(1, 0));
}

TEST(BackgroundGlyphTest, MissingGlyphStillDrawsTheBackground) {
  Skin skin("[Button]\nImageFile = bg.png\nGlyphType = ImageGlyph\nGlyphImageFile = nothing.png\n");
  skin.Image("BG.PNG", Solid(1, 1, kGrey));
  White surface(2, 2);
  // A glyph that cannot be loaded does not make the whole draw fail. The failure shows when
  // DrawGlyph is called directly, as the last check does.
  EXPECT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 2, 2}));
  EXPECT_EQ(kGrey, surface.Pixel(1, 1));
  EXPECT_FALSE(DrawGlyph(surface, skin.Class(), kPushButton, 1, {0, 0, 2, 2}));
}

TEST(BackgroundGlyphTest, GlyphGoesInTheRequestedRectangleNotTheTrueSizeOne) {
  // A 2 x 2 true-size background in the middle of 8 x 8; the 2 x 2 glyph is centred in
  // the whole rectangle with content margins 0, 6, 0, 6, i.e. at (0, 0).
  Skin skin = GlyphSkin("SizingType = TrueSize\nContentMargins = 0, 6, 0, 6\n", Solid(2, 2, kBlue));
  skin.Image("BG.PNG", Solid(2, 2, kGrey));
  White surface(8, 8);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 8, 8}));
  // The margins leave a content of (0, 0, 2, 2), which the blue glyph fills. The background is at
  // (8 - 2) / 2 = 3, far enough away for the two placements to be told apart.
  EXPECT_EQ(kBlue, surface.Pixel(0, 0));
  EXPECT_EQ(kGrey, surface.Pixel(3, 3));
}

// ---- Image by size -------------------------------------------------------------------------

struct SizeRow {
  const char* name;
  const char* files;
  int32_t contentWidth, contentHeight;
  bool ok;
  // The image property's number: in this table ImageFile is 3001 and ImageFile n is 3001 + n. It
  // is compared only when the call succeeds; rows that fail carry 0 as a filler.
  int expected;
};

class SelectImageBySizeTest : public testing::TestWithParam<SizeRow> {};

TEST_P(SelectImageBySizeTest, LargestThatFitsElseImageFile1) {
  Skin skin(std::string("[Button]\n") + GetParam().files);
  skin.Image("S2.PNG", Solid(2, 2, kBlue)).Image("S4.PNG", Solid(4, 4, kGreen)).Image("S6.PNG", Solid(6, 6, kRed));
  skin.Image("W12.PNG", Solid(12, 6, kRed));  // two frames of 6 x 6 side by side
  // No row expects -1, so a call that reports success without setting the property is caught.
  int property = -1;
  const bool horizontal = true;
  // The caller supplies the frame count, read from the class with the same default of 1 as
  // elsewhere. Passing 1 for a two-frame image would measure W12 as 12 wide and reject it.
  const int32_t count = skin.Class().GetInt(kPushButton, 1, skinprop::kImageCount, 1);
  EXPECT_EQ(GetParam().ok, SelectImageBySize(skin.Class(), kPushButton, 1,
                                             {0, 0, GetParam().contentWidth, GetParam().contentHeight}, count,
                                             horizontal, property));
  if (GetParam().ok) {
    EXPECT_EQ(GetParam().expected, property);
  }
}

// Sizes grow with the number: ImageFile1 is 2 x 2, ImageFile2 is 4 x 4 and ImageFile3 is 6 x 6.
const char kThree[] = "ImageFile3 = s6.png\nImageFile2 = s4.png\nImageFile1 = s2.png\n";
// Both sides must fit, and an equal size fits: 5 x 6 refuses the 6-wide image for its width and
// takes the 4 x 4 one, 6 x 6 takes a 6 x 6 frame. With nothing small enough ImageFile1 is used, or
// ImageFile's number if there is none, even when ImageFile names no file. A candidate that cannot
// be loaded ends the whole selection with false; the loadable s2.png is not tried in its place.
const SizeRow kSizeRows[] = {
    {"LargestFits", kThree, 7, 7, true, 3004},
    {"MiddleFits", kThree, 5, 6, true, 3003},
    {"WidthMustFitToo", kThree, 3, 9, true, 3002},
    {"NoneFitsTakesImageFile1", kThree, 1, 1, true, 3002},
    {"NoImageFile1TakesImageFile", "ImageFile3 = s6.png\n", 1, 1, true, 3001},
    {"FramesAreMeasured", "ImageCount = 2\nImageFile5 = w12.png\nImageFile1 = s2.png\n", 6, 6, true, 3006},
    {"UnloadableCandidateFails", "ImageFile4 = none.png\nImageFile1 = s2.png\n", 9, 9, false, 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, SelectImageBySizeTest, testing::ValuesIn(kSizeRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundGlyphTest, GlyphBySizeAndItsFailure) {
  const std::string base = "[Button]\nImageFile = bg.png\nGlyphType = ImageGlyph\nImageSelectType = Size\n";
  Skin skin(base + "ImageFile2 = s4.png\nImageFile1 = s2.png\n");
  skin.Image("BG.PNG", Solid(1, 1, kGrey)).Image("S4.PNG", Solid(4, 4, kGreen)).Image("S2.PNG", Solid(2, 2, kBlue));
  White surface(4, 4);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 4, 4}));
  EXPECT_EQ(kGreen, surface.Pixel(0, 0));  // the background stays on IMAGEFILE, the glyph is 4 x 4

  Skin broken(base + "ImageFile2 = none.png\nImageFile1 = s2.png\n");
  broken.Image("BG.PNG", Solid(1, 1, kGrey)).Image("S2.PNG", Solid(2, 2, kBlue));
  White other(4, 4);
  // The failed choice drops the glyph but not the draw. A fallback to the 2 x 2 ImageFile1 would
  // be centred at (4 - 2) / 2 = 1 and turn pixel (1, 1) blue, which is why that pixel is read.
  EXPECT_TRUE(DrawThemeBackground(other, broken.Class(), kPushButton, 1, {0, 0, 4, 4}));
  EXPECT_EQ(kGrey, other.Pixel(1, 1));  // no glyph
}

// ---- Border and fill -----------------------------------------------------------------------

struct BorderFillRow {
  const char* name;
  const char* properties;
  const char* expected;  // the 7 x 7 surface after drawing into (1, 1, 7, 7)
  // Defaults to the base DPI, so rows that do not test scaling leave it out.
  int32_t dpi = kSkinBaseDpi;
};

class BorderFillTest : public testing::TestWithParam<BorderFillRow> {};

TEST_P(BorderFillTest, BandsAndFill) {
  Skin skin(std::string("[Button]\nBgType = BorderFill\n") + GetParam().properties);
  White surface(7, 7);
  // The rectangle starts at (1, 1), which leaves row 0 and column 0 white in every expected map.
  // Anything drawn above or to the left of the rectangle would show there.
  EXPECT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {1, 1, 7, 7}, GetParam().dpi));
  EXPECT_EQ(GetParam().expected, Map(surface));
}

// The rectangle is 6 x 6. Bands of 2 leave 6 - 2 * 2 = 2 pixels each way, the white hole of the
// first row. Without a border colour the fill takes the whole rectangle, whatever BorderSize says.
// Bands of 4 need 8 pixels, more than there are, so no fill is left. At 144 DPI a band of 1
// becomes 1.5 and is drawn 2 wide.
const BorderFillRow kBorderFillRows[] = {
    {"BandsOnly", "BorderSize = 2\nBorderColor = 255 0 0\n",
     "WWWWWWW\nWRRRRRR\nWRRRRRR\nWRRWWRR\nWRRWWRR\nWRRRRRR\nWRRRRRR\n"},
    {"FillOnly", "BorderSize = 2\nFillColor = 0 255 0\n",
     "WWWWWWW\nWGGGGGG\nWGGGGGG\nWGGGGGG\nWGGGGGG\nWGGGGGG\nWGGGGGG\n"},
    {"DefaultSizeIsOne", "BorderColor = 255 0 0\nFillColor = 0 255 0\n",
     "WWWWWWW\nWRRRRRR\nWRGGGGR\nWRGGGGR\nWRGGGGR\nWRGGGGR\nWRRRRRR\n"},
    {"BorderOnlyLeavesTheInside", "BorderColor = 255 0 0\nFillColor = 0 255 0\nBorderOnly = TRUE\n",
     "WWWWWWW\nWRRRRRR\nWRWWWWR\nWRWWWWR\nWRWWWWR\nWRWWWWR\nWRRRRRR\n"},
    {"SizeZeroDrawsNoBands", "BorderSize = 0\nBorderColor = 255 0 0\nFillColor = 0 0 255\n",
     "WWWWWWW\nWBBBBBB\nWBBBBBB\nWBBBBBB\nWBBBBBB\nWBBBBBB\nWBBBBBB\n"},
    {"BandsWiderThanHalf", "BorderSize = 4\nBorderColor = 255 0 0\nFillColor = 0 0 255\n",
     "WWWWWWW\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\n"},
    // A border too wide to scale stays all border at any DPI, and inside its rectangle.
    {"HugeBandsAt96", "BorderSize = 2000000000\nBorderColor = 255 0 0\nFillColor = 0 0 255\n",
     "WWWWWWW\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\n"},
    {"HugeBandsAt192", "BorderSize = 2000000000\nBorderColor = 255 0 0\nFillColor = 0 0 255\n",
     "WWWWWWW\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\nWRRRRRR\n", 192},
    {"BandsAt144", "BorderSize = 1\nBorderColor = 255 0 0\nFillColor = 0 0 255\n",
     "WWWWWWW\nWRRRRRR\nWRRRRRR\nWRRBBRR\nWRRBBRR\nWRRRRRR\nWRRRRRR\n", 144},
};
INSTANTIATE_TEST_SUITE_P(Rows, BorderFillTest, testing::ValuesIn(kBorderFillRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Part sizes ----------------------------------------------------------------------------

struct PartSizeRow {
  const char* name;
  const char* properties;
  // Whether the image's own size, the size as it would be drawn, or the minimum is asked for. The
  // rectangle matters for the drawn size, unless the part is TrueSize.
  int sizeKind;
  bool withRect;  // the rectangle is 100 x 30
  bool ok;
  SkinSize expected;  // the caller's size is 7 x 7 before the call
};

class PartSizeTest : public testing::TestWithParam<PartSizeRow> {};

TEST_P(PartSizeTest, SizeFromTheFrame) {
  // 80 x 20 in two frames: a frame is 40 x 20.
  Skin skin(std::string("[Button]\nImageCount = 2\n") + GetParam().properties);
  skin.Image("F.PNG", Solid(80, 20, kRed));
  const SkinRect rect{10, 10, 110, 40};
  // Starts at a size that no calculation here gives, so a row expecting 7 x 7 proves that the
  // output was left alone, and one expecting 0 x 0 that it was written.
  SkinSize size{7, 7};
  EXPECT_EQ(GetParam().ok, GetThemePartSize(skin.Class(), kPushButton, 1, GetParam().withRect ? &rect : nullptr,
                                            GetParam().sizeKind, size));
  EXPECT_EQ(GetParam().expected, size) << size.cx << " x " << size.cy;
}

// Uniform sizing takes the smaller of the two scales: 100 / 40 = 2.5 and 30 / 20 = 1.5, so the 40
// x 20 frame becomes 60 x 30. The drawn size without a rectangle succeeds with 0 x 0. The minimum
// succeeds as well but writes nothing, so callers must set the size beforehand. In the failing
// rows the size also stays as it was.
const PartSizeRow kPartSizeRows[] = {
    {"TrueSize", "ImageFile = f.png\n", kThemeSizeTrue, true, true, {40, 20}},
    {"DrawTrueSizePart", "ImageFile = f.png\nSizingType = TrueSize\n", kThemeSizeDraw, true, true, {40, 20}},
    {"DrawStretchedIsTheRect", "ImageFile = f.png\n", kThemeSizeDraw, true, true, {100, 30}},
    {"DrawUniform", "ImageFile = f.png\nUniformSizing = TRUE\n", kThemeSizeDraw, true, true, {60, 30}},
    {"DrawWithoutRect", "ImageFile = f.png\n", kThemeSizeDraw, false, true, {0, 0}},
    {"MinimumLeftAsSet", "ImageFile = f.png\n", kThemeSizeMin, true, true, {7, 7}},
    {"BorderFillPart", "BgType = BorderFill\nImageFile = f.png\n", kThemeSizeTrue, true, false, {7, 7}},
    {"NoImageFile", "", kThemeSizeTrue, true, false, {7, 7}},
    {"ImageMissing", "ImageFile = none.png\n", kThemeSizeTrue, true, false, {7, 7}},
    {"ImageFile1BySelectType", "ImageSelectType = Dpi\nImageFile1 = f.png\n", kThemeSizeTrue, true, true, {40, 20}},
};
INSTANTIATE_TEST_SUITE_P(Rows, PartSizeTest, testing::ValuesIn(kPartSizeRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundTest, RequestClipNarrowsTheDrawingAndIsRestored) {
  Skin skin("[Button]\nBgType = BorderFill\nFillColor = 255 0 0\n");
  White surface(4, 1);
  surface.SetClipRect({1, 0, 4, 1});
  const SkinRect clip{0, 0, 3, 1};
  // The request's clip is intersected with the surface's own: columns 1 to 4 and 0 to 3, right
  // edges excluded, leave columns 1 and 2. Replacing the surface's clip instead would paint column
  // 0.
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 4, 1}, &clip));
  EXPECT_EQ("WRRW\n", Map(surface));
  EXPECT_EQ((SkinRect{1, 0, 4, 1}), surface.ClipRect());
  // A null clip adds no limit of its own, so the restored surface clip alone decides and columns 1
  // to 3 are painted.
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 4, 1}, nullptr));
  EXPECT_EQ("WRRR\n", Map(surface));
}

TEST(BackgroundTest, NinePiecesStretchOverTheRectangle) {
  // The whole path with margins: a 3 x 3 frame (red border, green centre) below a
  // blue 3 x 3 frame, stretched into 6 x 5 in state 2.
  Skin skin("[Button]\nImageFile = f.png\nImageCount = 2\nImageLayout = Vertical\nSizingMargins = 1, 1, 1, 1\n");
  skin.Image("F.PNG", Paint(3, 6, [](int32_t x, int32_t y) {
               if (y < 3) return kBlue;
               // Row 4 of the image is row 1 of the second frame, so this single green pixel is
               // that frame's centre.
               return x == 1 && y == 4 ? kGreen : kRed;
             }));
  White surface(7, 6);
  // The border keeps its thickness of one pixel while the one-pixel centre grows to (6 - 2) x (5 -
  // 2) = 4 x 3. A blue letter in the map would mean that the first frame had been sampled.
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 2, {1, 1, 7, 6}));
  EXPECT_EQ("WWWWWWW\nWRRRRRR\nWRGGGGR\nWRGGGGR\nWRGGGGR\nWRRRRRR\n", Map(surface));
}

// ---- DPI ----------------------------------------------------------------------------------

// A square image of side `side` with a red band `band` pixels wide around a green centre.
SkinBitmap Banded(int32_t side, int32_t band) {
  // The value compared is the distance to the nearest edge, 0 for the outermost pixels. With side
  // 4 and band 1, pixel (1, 1) has distance 1 and is green. Sides and bands passed in the same
  // proportion, (4, 1) and (8, 2), give the same picture at two resolutions.
  return Paint(side, side, [=](int32_t x, int32_t y) {
    return std::min({x, y, side - 1 - x, side - 1 - y}) < band ? kRed : kGreen;
  });
}

struct DpiRow {
  const char* name;
  const char* properties;
  int32_t dpi;
  // Row 5 lies in the middle of the drawing, clear of the top and bottom bands, so its letters
  // show the left band's width and, for true size, the image's left edge.
  const char* expected;  // the first 7 pixels of row 5 of a 12 x 12 drawing
};

class BackgroundDpiTest : public testing::TestWithParam<DpiRow> {};

// Which image a DPI draws, and how the image is scaled to it. F is red, G green, B blue,
// BAND a 4 x 4 image with a one-pixel red band, BAND8 an 8 x 8 one with a two-pixel band
// (the same image drawn for 192 DPI).
TEST_P(BackgroundDpiTest, ImageAndScaleFollowTheDpi) {
  Skin skin(std::string("[Button]\nImageFile = f.png\n") + GetParam().properties);
  skin.Image("F.PNG", Solid(4, 4, kRed)).Image("G.PNG", Solid(4, 4, kGreen)).Image("B.PNG", Solid(4, 4, kBlue));
  skin.Image("BAND.PNG", Banded(4, 1)).Image("BAND8.PNG", Banded(8, 2));
  White surface(12, 12);
  ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 12, 12}, GetParam().dpi));
  const std::string map = Map(surface);
  // Prints the whole map on failure, since seven letters of one row seldom show what was drawn
  // instead.
  EXPECT_EQ(GetParam().expected, map.substr(5 * 13, 7)) << map;
}

// A band of 1 at 144 DPI is 1.5 and drawn as 2, hence RR. BAND8 at 96 DPI has margins of 2 in its
// own pixels, which shrink to 1 on the target. For true size the left edge gives the white
// letters: (12 - 4) / 2 = 4 at the stored size and (12 - 8) / 2 = 2 once the image is 8 wide.
const DpiRow kDpiRows[] = {
    // IMAGESELECTTYPE DPI: the largest MINDPI not above the DPI, else IMAGEFILE.
    {"At96TheFileFor96", "ImageSelectType = Dpi\nImageFile1 = g.png\nMinDpi1 = 96\nImageFile2 = b.png\nMinDpi2 = 144\n",
     96, "GGGGGGG"},
    {"At120StillTheFileFor96",
     "ImageSelectType = Dpi\nImageFile1 = g.png\nMinDpi1 = 96\nImageFile2 = b.png\nMinDpi2 = 144\n", 120, "GGGGGGG"},
    {"At144TheFileFor144",
     "ImageSelectType = Dpi\nImageFile1 = g.png\nMinDpi1 = 96\nImageFile2 = b.png\nMinDpi2 = 144\n", 144, "BBBBBBB"},
    {"At192TheLargestBelow",
     "ImageSelectType = Dpi\nImageFile1 = g.png\nMinDpi1 = 96\nImageFile2 = b.png\nMinDpi2 = 144\n", 192, "BBBBBBB"},
    // At 96 DPI the selection rule's choice: IMAGEFILE1, else IMAGEFILE. A file without
    // a MINDPI (or one of 0 or below) takes part in the choice only as the rule's choice;
    // where no MINDPI fits, the rule's choice is drawn, scaled from the DPI it is for.
    {"NoneFitsGivesTheRulesChoice", "ImageSelectType = Dpi\nImageFile1 = g.png\nMinDpi1 = 120\n", 96, "GGGGGGG"},
    {"NoneFitsScalesTheRulesChoice",
     "ImageSelectType = Dpi\nImageFile1 = band8.png\nMinDpi1 = 192\nSizingMargins = 1, 1, 1, 1\n", 96, "RGGGGGG"},
    {"NoMinDpiCountsAs96", "ImageSelectType = Dpi\nImageFile1 = g.png\n", 96, "GGGGGGG"},
    {"ImageFile2WithoutMinDpiNotAt96", "ImageSelectType = Dpi\nImageFile2 = b.png\n", 96, "RRRRRRR"},
    {"ImageFile2WithoutMinDpiNotAt144", "ImageSelectType = Dpi\nImageFile2 = b.png\n", 144, "RRRRRRR"},
    {"ImageFile2WithMinDpi0NotAt144", "ImageSelectType = Dpi\nImageFile2 = b.png\nMinDpi2 = 0\n", 144, "RRRRRRR"},
    {"At96TheRulesChoiceOverAFileFor96", "ImageSelectType = Dpi\nImageFile2 = b.png\nMinDpi2 = 96\n", 96,
     "RRRRRRR"},
    {"At96ImageFile1OverALaterFileFor96",
     "ImageSelectType = Dpi\nImageFile1 = g.png\nMinDpi1 = 48\nImageFile2 = b.png\nMinDpi2 = 96\n", 96, "GGGGGGG"},
    {"At144TheFileFor144OverTheRulesChoice", "ImageSelectType = Dpi\nImageFile2 = b.png\nMinDpi2 = 144\n", 144,
     "BBBBBBB"},
    // A margin too large to scale stays too large for the image at every DPI: nothing is
    // drawn, as at 96 (not a margin of -1, which would drop all four).
    {"HugeMarginAt96", "ImageFile = band.png\nSizingMargins = 0, 0, 0, 2000000000\n", 96, "WWWWWWW"},
    {"HugeMarginAt192", "ImageFile = band.png\nSizingMargins = 0, 0, 0, 2000000000\n", 192, "WWWWWWW"},
    // Scaled by the sizing margins: a band of 1 at 96 DPI is 2 at 192.
    {"MarginsAt96", "ImageFile = band.png\nSizingMargins = 1, 1, 1, 1\n", 96, "RGGGGGG"},
    {"MarginsAt144", "ImageFile = band.png\nSizingMargins = 1, 1, 1, 1\n", 144, "RRGGGGG"},
    {"MarginsAt192", "ImageFile = band.png\nSizingMargins = 1, 1, 1, 1\n", 192, "RRGGGGG"},
    // The image drawn for 192 DPI: its margins are the skin's times two, drawn as they are.
    {"ImageFor192", "ImageSelectType = Dpi\nImageFile1 = band8.png\nMinDpi1 = 192\nSizingMargins = 1, 1, 1, 1\n",
     192, "RRGGGGG"},
    // True size: enlarged by DPI / 96 and centred (4 x 4 at 192 is 8 x 8 from (2, 2)),
    // unless TRUESIZESCALINGTYPE is NONE; an image drawn for the DPI keeps its size.
    {"TrueSizeAt96", "ImageFile = band.png\nSizingType = TrueSize\n", 96, "WWWWRGG"},
    {"TrueSizeAt192", "ImageFile = band.png\nSizingType = TrueSize\n", 192, "WWRRGGG"},
    {"TrueSizeScalingNone", "ImageFile = band.png\nSizingType = TrueSize\nTrueSizeScalingType = None\n", 192,
     "WWWWRGG"},
    {"TrueSizeImageFor192",
     "ImageSelectType = Dpi\nImageFile1 = band8.png\nMinDpi1 = 192\nSizingType = TrueSize\n", 192, "WWRRGGG"},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackgroundDpiTest, testing::ValuesIn(kDpiRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Tiled pieces at another DPI repeat tiles scaled as the corners are: an edge whose rows
// alternate red and green shows bands two rows high at 192 DPI, not a row-by-row seam.
TEST(BackgroundDpiTest, TilesScaleWithTheDpi) {
  struct Case {
    int32_t dpi;
    const char* column;  // column 0 below the top corner, 8 rows
  };
  // The edge tile is image rows 1 to 4, red, green, red, green. At 192 DPI it is 8 rows high, each
  // source row twice. At 144 it is 6 rows, each taking the source row under its centre: 0.33, 1,
  // 1.67, 2.33, 3 and 3.67 give R G G R G G, and then the tile starts again with R G.
  const Case cases[] = {{96, "RGRGRGRG"}, {192, "RRGGRRGG"}, {144, "RGGRGGRG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    Skin skin("[Button]\nImageFile = edge.png\nSizingType = Tile\nSizingMargins = 1, 1, 1, 1\n");
    // Blue marks the corner rows 0 and 5. If the column were read from the wrong row, or a corner
    // grew too tall, a B would turn up in it.
    skin.Image("EDGE.PNG", Paint(3, 6, [](int32_t, int32_t y) { return y == 0 || y == 5 ? kBlue : y % 2 ? kRed : kGreen; }));
    White surface(6, 24);
    ASSERT_TRUE(DrawThemeBackground(surface, skin.Class(), kPushButton, 1, {0, 0, 6, 24}, c.dpi));
    const std::string map = Map(surface);
    // The top corner is one source row high, so its scaled height is where the edge begins: row 1
    // at 96 DPI and row 2 at 144 and 192.
    const int32_t top = SkinScaleDpi(1, c.dpi, kSkinBaseDpi);
    std::string column;
    for (int32_t y = top; y < top + 8; ++y) column += map[size_t(y) * 7];
    EXPECT_EQ(c.column, column) << map;
  }
}

TEST(BackgroundDpiTest, GlyphBorderAndPartSizeScale) {
  // The glyph: GLYPHIMAGEFILE at 96 DPI, IMAGEFILEn by MINDPI above it, scaled as true
  // size; content margins scale too.
  Skin skin("[Button]\nImageFile = f.png\nGlyphType = ImageGlyph\nGlyphImageFile = g.png\nImageSelectType = Dpi\n"
            "ImageFile1 = b.png\nMinDpi1 = 192\nSizingMargins = 1, 1, 1, 1\n");
  skin.Image("F.PNG", Solid(4, 4, kRed)).Image("G.PNG", Solid(2, 2, kGreen)).Image("B.PNG", Solid(4, 4, kBlue));
  White at96(8, 8), at144(12, 12), at192(16, 16);
  ASSERT_TRUE(DrawThemeBackground(at96, skin.Class(), kPushButton, 1, {0, 0, 8, 8}, 96));
  ASSERT_TRUE(DrawThemeBackground(at144, skin.Class(), kPushButton, 1, {0, 0, 12, 12}, 144));
  ASSERT_TRUE(DrawThemeBackground(at192, skin.Class(), kPushButton, 1, {0, 0, 16, 16}, 192));
  // The row through the middle of each drawing. At 96 DPI the 2-wide glyph starts at (8 - 2) / 2 =
  // 3, at 144 it is 3 wide and starts at (12 - 3) / 2 = 4. At 192 the 4-wide image made for that
  // DPI keeps its size and starts at (16 - 4) / 2 = 6.
  EXPECT_EQ("RRRGGRRR", Map(at96).substr(4 * 9, 8));
  EXPECT_EQ("RRRRGGGRRRRR", Map(at144).substr(6 * 13, 12));  // the 96-DPI glyph, 3 x 3
  EXPECT_EQ("RRRRRRBBBBRRRRRR", Map(at192).substr(8 * 17, 16));
  SkinSize size;
  // The part's size comes from the 4 x 4 background image, doubled for 192 DPI, not from the
  // glyph. A true size needs no rectangle, so null is passed.
  ASSERT_TRUE(GetThemePartSize(skin.Class(), kPushButton, 1, nullptr, kThemeSizeTrue, size, 192));
  EXPECT_EQ((SkinSize{8, 8}), size);

  Skin border("[Button]\nBgType = BorderFill\nBorderColor = 255 0 0\nFillColor = 0 255 0\n");
  White bands(6, 3);
  // The surface shows the top half of the 6 x 6 rectangle. With bands of 2, row 2 is the first
  // that has fill in it, and it is the surface's last row.
  ASSERT_TRUE(DrawThemeBackground(bands, border.Class(), kPushButton, 1, {0, 0, 6, 6}, 192));
  EXPECT_EQ("RRGGRR\n", Map(bands).substr(2 * 7));  // bands two pixels wide
}

// ---- One resolution per part and DPI ------------------------------------------------------

struct ResolveRow {
  const char* name;
  const char* properties;
  int32_t dpi;
  int propertyId;  // the image property drawn
  // The DPI the image's pixels are meant for: its MinDpi if it was chosen by one, as in
  // DpiChosenAt144, and 96 in the other rows.
  int32_t designDpi;
  // Stored as left, top, right, bottom, while the definition text writes left, right, top, bottom.
  // "0, 0, 2, 2" is therefore a top and a bottom margin.
  SkinRect sourceMargins, destMargins;
  SkinUndrawn undrawn;
};

class ResolvePartImageTest : public testing::TestWithParam<ResolveRow> {};

// What the drawing, the part sizes and the check all read: the image chosen, the DPI it
// is for, its margins in its pixels and on the target, and why nothing is drawn. F is
// 4 x 4, BIG 16 x 16.
TEST_P(ResolvePartImageTest, ImageMarginsAndWhyNothingIsDrawn) {
  const ResolveRow& row = GetParam();
  Skin skin(std::string("[Button]\n") + row.properties);
  skin.Image("F.PNG", Solid(4, 4, kRed)).Image("BIG.PNG", Solid(16, 16, kGreen));
  // The result is checked in full even when nothing is to be drawn, so a failing case must still
  // report the property it chose, the DPI and the margins.
  const SkinPartImage r = ResolvePartImage(skin.Class(), kPushButton, 1, row.dpi);
  EXPECT_EQ(row.undrawn, r.undrawn);
  EXPECT_EQ(row.propertyId, r.propertyId);
  EXPECT_EQ(row.designDpi, r.designDpi);
  EXPECT_EQ(row.sourceMargins, r.sourceMargins);
  EXPECT_EQ(row.destMargins, r.destMargins);
}

using U = SkinUndrawn;
// At 192 DPI the source margins stay 1 in the image's pixels and become 2 on the target. In
// DpiChosenAt144 margins of 2 become 2 * 144 / 96 = 3, and 3 + 3 exceeds the 4-row frame.
// SizeChosen fails in the same way only because ImageFile1 was taken; the 16 x 16 image would have
// had room. A file whose MinDpi is above the target is passed over, and the unnamed ImageFile is
// then reported. Margins are zero where no frame is available and for true size.
const ResolveRow kResolveRows[] = {
    {"Plain", "ImageFile = f.png\nSizingMargins = 1, 1, 1, 1\n", 96, kProp_IMAGEFILE, 96, {1, 1, 1, 1}, {1, 1, 1, 1},
     U::kNone},
    {"PlainAt192", "ImageFile = f.png\nSizingMargins = 1, 1, 1, 1\n", 192, kProp_IMAGEFILE, 96, {1, 1, 1, 1},
     {2, 2, 2, 2}, U::kNone},
    {"DpiChosenAt144",
     "ImageSelectType = Dpi\nImageFile1 = big.png\nMinDpi1 = 96\nImageFile2 = f.png\nMinDpi2 = 144\n"
     "SizingMargins = 0, 0, 2, 2\n",
     144, kProp_IMAGEFILE2, 144, {0, 3, 0, 3}, {0, 3, 0, 3}, U::kMarginsExceedFrame},
    {"SizeChosen", "ImageSelectType = Size\nImageFile = big.png\nImageFile1 = f.png\nSizingMargins = 0, 0, 3, 3\n", 96,
     kProp_IMAGEFILE1, 96, {0, 3, 0, 3}, {0, 3, 0, 3}, U::kMarginsExceedFrame},
    {"NothingNamedAt96", "ImageSelectType = Dpi\nImageFile2 = f.png\nMinDpi2 = 120\n", 96, kProp_IMAGEFILE, 96, {}, {},
     U::kNoImageNamed},
    {"NotLoaded", "ImageFile = none.png\n", 96, kProp_IMAGEFILE, 96, {}, {}, U::kImageNotLoaded},
    {"EmptyFrame", "ImageFile = f.png\nImageCount = 5\n", 96, kProp_IMAGEFILE, 96, {}, {}, U::kEmptyFrame},
    {"TrueSizeHasNoMargins", "ImageFile = f.png\nSizingType = TrueSize\nSizingMargins = 3, 3, 3, 3\n", 96,
     kProp_IMAGEFILE, 96, {}, {}, U::kNone},
    {"BorderFill", "BgType = BorderFill\nImageFile = f.png\n", 96, 0, 96, {}, {}, U::kNotAnImage},
};
INSTANTIATE_TEST_SUITE_P(Rows, ResolvePartImageTest, testing::ValuesIn(kResolveRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
