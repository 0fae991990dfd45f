/*
 * Checks how property texts from a skin are turned into typed records, and how records are
 * printed. Most tests are tables: a row names a property, its kind and the text, Parse runs
 * ParsePropertyValue against a fixed screen, and the test compares the stored words, font or
 * formatted text. Separate tests cover kinds that yield no record, reuse of one record through
 * ParsePropertyValueInto, and the integer scaling helpers on which font heights depend. The
 * expected values pin down scanning quirks, such as where a blank stops the scan.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "property_value.h"
#include "skin_text.h"

namespace {

using K = SkinValueType;

std::unique_ptr<CSkinManagerSchemaProperty> Parse(const char* name, K kind, const char* text,
                                                  int dpi = 96) {
  // Fonts take their DPI and character set from the screen, so fixed values here make the results
  // independent of the host.
  const FixedScreen screen(dpi, 0x86);
  return ParsePropertyValue(SkinFromAscii(name), kind, SkinFromAscii(text), screen);
}

// Kinds with up to four integers: the row gives the expected value[] words.
struct NumericRow {
  const char* label;
  const char* property;
  K kind;
  const char* text;
  // Words a row leaves out are zero-initialized, so a row with one number also demands that the
  // other three words are 0.
  std::array<int32_t, 4> value;
};

// Color fields accept octal and hex: "08 100 200" reads 0 as octal, stops at the 8, and the next
// field takes the 8, giving 0, 8, 100. Rect fields are decimal, so "0X10" gives 0 and the X fails
// to match the comma. "1 ,2,3,4" ends after the 1 for the same reason, and unread fields stay 0.
// "-1,-2,+3,4XYZ" reads left -1, right -2, top 3, bottom 4 and is stored as -1, 3, -2, 4.
// 4294967297 is 2^32 + 1 and wraps to 1, while Int clamps instead.
const NumericRow kNumericRows[] = {
    // Color: "%i %i %i" into red, green, blue; low 8 bits of each.
    {"ColorSpaces", "TEXTCOLOR", K::Color, "0 0 255", {int32_t(SkinRgb(0, 0, 255))}},
    {"ColorCommaStops", "TEXTCOLOR", K::Color, "255,0,0", {int32_t(SkinRgb(255, 0, 0))}},
    {"ColorOrder", "TEXTCOLOR", K::Color, "255 128 0", {int32_t(SkinRgb(255, 128, 0))}},
    {"Color256Wraps", "TEXTCOLOR", K::Color, "256 0 0", {0}},
    {"ColorMinusOne", "TEXTCOLOR", K::Color, "-1 0 0", {int32_t(SkinRgb(255, 0, 0))}},
    {"ColorOctal", "TEXTCOLOR", K::Color, "010 0 0", {int32_t(SkinRgb(8, 0, 0))}},
    {"ColorHex", "TEXTCOLOR", K::Color, "0X1F 0 0", {int32_t(SkinRgb(31, 0, 0))}},
    {"ColorOctalStopsAt8", "TEXTCOLOR", K::Color, "08 100 200", {int32_t(SkinRgb(0, 8, 100))}},
    {"ColorHexNoDigit", "TEXTCOLOR", K::Color, "0X 5 5", {0}},
    {"ColorTabsAndTwo", "TEXTCOLOR", K::Color, "1\t2", {int32_t(SkinRgb(1, 2, 0))}},
    {"ColorSignOnly", "TEXTCOLOR", K::Color, "- 5 5", {0}},
    {"ColorWrapsPast32Bits", "TEXTCOLOR", K::Color, "4294967297 0 0", {int32_t(SkinRgb(1, 0, 0))}},
    {"ColorEmpty", "TEXTCOLOR", K::Color, "", {0}},
    // Rect: "%ld,%ld,%ld,%ld" into left, right, top, bottom; stored left, top, right, bottom.
    {"RectSpaced", "SIZINGMARGINS", K::Rect, "1, 2, 3, 4", {1, 3, 2, 4}},
    {"RectTight", "CONTENTMARGINS", K::Rect, "1,2,3,4", {1, 3, 2, 4}},
    {"RectBlankBeforeComma", "SIZINGMARGINS", K::Rect, "1 ,2,3,4", {1, 0, 0, 0}},
    {"RectHexIsZero", "SIZINGMARGINS", K::Rect, "0X10,1,1,1", {0, 0, 0, 0}},
    {"RectNegative", "RECT", K::Rect, "-1,-2,+3,4XYZ", {-1, 3, -2, 4}},
    {"RectOctalLooksDecimal", "RECT", K::Rect, "010,0,0,0", {10, 0, 0, 0}},
    {"RectTwoOnly", "RECT", K::Rect, "5,6", {5, 0, 6, 0}},
    {"RectEmpty", "RECT", K::Rect, "", {0, 0, 0, 0}},
    // Position: "%i,%i".
    {"PositionSpaced", "OFFSET", K::Position, "5, 7", {5, 7}},
    {"PositionBlankBeforeComma", "OFFSET", K::Position, "5 , 7", {5, 0}},
    {"PositionHex", "OFFSET", K::Position, "0x10,-010", {16, -8}},
    {"PositionEmpty", "OFFSET", K::Position, "", {0, 0}},
    // Int: wcstol base 10 with clamping.
    {"IntSuffix", "BORDERSIZE", K::Int, "12PX", {12}},
    {"IntNegative", "BORDERSIZE", K::Int, "-3", {-3}},
    {"IntClampHigh", "BORDERSIZE", K::Int, "99999999999999999999", {INT32_MAX}},
    {"IntClampLow", "BORDERSIZE", K::Int, "-2147483649", {INT32_MIN}},
    {"IntMin", "BORDERSIZE", K::Int, "-2147483648", {INT32_MIN}},
    {"IntMax", "BORDERSIZE", K::Int, "2147483647", {INT32_MAX}},
    {"IntNoHex", "BORDERSIZE", K::Int, "0X10", {0}},
    {"IntNoDigits", "BORDERSIZE", K::Int, "-", {0}},
    {"IntEmpty", "BORDERSIZE", K::Int, "", {0}},
    {"IntColorText", "BORDERSIZE", K::Int, "255 0 0", {255}},
    // Bool: the whole text TRUE.
    {"BoolTrue", "TRANSPARENT", K::Bool, "TRUE", {1}},
    {"BoolTrueLower", "TRANSPARENT", K::Bool, "true", {1}},
    {"BoolOne", "TRANSPARENT", K::Bool, "1", {0}},
    {"BoolYes", "TRANSPARENT", K::Bool, "YES", {0}},
    {"BoolTrueX", "TRANSPARENT", K::Bool, "TRUEX", {0}},
    {"BoolEmpty", "TRANSPARENT", K::Bool, "", {0}},
    // Enum: the word's number, -1 otherwise.
    {"EnumStretch", "SIZINGTYPE", K::Enum, "STRETCH", {1}},
    {"EnumNumber", "SIZINGTYPE", K::Enum, "1", {-1}},
    {"EnumBorderFill", "BGTYPE", K::Enum, "BORDERFILL", {1}},
    {"EnumEmpty", "BGTYPE", K::Enum, "", {-1}},
};

class PropertyValueNumeric : public testing::TestWithParam<NumericRow> {};

TEST_P(PropertyValueNumeric, StoresWords) {
  const NumericRow& row = GetParam();
  const auto r = Parse(row.property, row.kind, row.text);
  ASSERT_TRUE(r);
  EXPECT_EQ(row.kind, r->type);
  // The parser is given a name but sets no id, so a fresh record holds 0.
  EXPECT_EQ(0, r->propertyId);
  // Compares all four words even for kinds that use one, which catches stray values in the rest.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row.value[size_t(i)], r->value[i]) << "word " << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, PropertyValueNumeric, testing::ValuesIn(kNumericRows),
                         [](const testing::TestParamInfo<NumericRow>& i) {
                           // The label becomes part of the test name, so it must be unique within
                           // the table and made of letters, digits or underscores.
                           return std::string(i.param.label);
                         });

struct FontRow {
  const char* label;
  const char* text;
  int dpi;
  const char16_t* face;
  // The negated pixel height, points * dpi / 72 rounded: 8 points at 96 DPI is 10.67, so -11; 10
  // points at 120 DPI is 16.67, so -17. It is 0 when no size was read.
  int32_t height;
  int32_t weight;
};

// The scan goes face, size, style and stops at the first mismatch, leaving height 0 and weight 400
// for whatever was not reached. In "TAHOMA, 8 , BOLD" the blank after 8 stops it, so BOLD has no
// effect. Only the first style word counts, so "ITALIC BOLD" stays at 400. A face may have 31
// characters; with 32 the scan ends and even the face stays empty. Negative points give a positive
// height.
const FontRow kFontRows[] = {
    {"Bold96", "TAHOMA, 8, BOLD", 96, u"TAHOMA", -11, 700},
    {"Nine96", "TAHOMA, 9", 96, u"TAHOMA", -12, 400},
    {"Ten120", "TAHOMA, 10, BOLD", 120, u"TAHOMA", -17, 700},
    {"BoldLower", "TAHOMA, 8, bold", 96, u"TAHOMA", -11, 700},
    {"OnlyFirstStyleWord", "TAHOMA, 8, ITALIC BOLD", 96, u"TAHOMA", -11, 400},
    {"BoldThenMore", "TAHOMA, 8, BOLD ITALIC", 96, u"TAHOMA", -11, 700},
    {"FaceOnly", "TAHOMA", 96, u"TAHOMA", 0, 400},
    {"FaceKeepsTrailingBlank", "TAHOMA , 8", 96, u"TAHOMA ", -11, 400},
    {"BlankBeforeSecondComma", "TAHOMA, 8 , BOLD", 96, u"TAHOMA", -11, 400},
    {"LeadingComma", ", 8, BOLD", 96, u"", 0, 400},
    {"Empty", "", 96, u"", 0, 400},
    {"NoBlanks", "ARIAL,12,BOLD", 96, u"ARIAL", -16, 700},
    {"NegativePoints", "ARIAL, -8", 96, u"ARIAL", 11, 400},
    {"Face31", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE, 8, BOLD", 96,
     u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", -11, 700},
    {"Face32EndsScan", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF, 8, BOLD", 96, u"", 0, 400},
    // MulDiv overflow gives -1, so the height becomes 1.
    {"PointsOverflow", "A, 2147483647", 96, u"A", 1, 400},
    // -1610612736 * 96 / 72 is exactly INT32_MIN pixels, whose negation wraps to itself.
    {"PixelsExactlyInt32Min", "A, -1610612736", 96, u"A", INT32_MIN, 400},
    {"PixelsInt32MaxNegated", "A, 1610612735", 96, u"A", -2147483647, 400},
};

class PropertyValueFont : public testing::TestWithParam<FontRow> {};

TEST_P(PropertyValueFont, BuildsLogFont) {
  const FontRow& row = GetParam();
  const auto r = Parse("CAPTIONFONT", K::Font, row.text, row.dpi);
  ASSERT_TRUE(r);
  ASSERT_EQ(K::Font, r->type);
  // Checked as fatal because the next line dereferences the pointer.
  ASSERT_NE(nullptr, r->Font());
  const SkinLogFont& f = *r->Font();
  EXPECT_EQ(std::u16string(row.face), std::u16string(f.lfFaceName));
  EXPECT_EQ(row.height, f.lfHeight);
  EXPECT_EQ(row.weight, f.lfWeight);
  EXPECT_EQ(0x86, f.lfCharSet);  // from the screen
  EXPECT_EQ(0, f.lfWidth);
  EXPECT_EQ(0, f.lfItalic);
  EXPECT_EQ(0, f.lfQuality);
}

INSTANTIATE_TEST_SUITE_P(Rows, PropertyValueFont, testing::ValuesIn(kFontRows),
                         [](const testing::TestParamInfo<FontRow>& i) {
                           return std::string(i.param.label);
                         });

TEST(PropertyValueString, CopiedUnchanged) {
  auto r = Parse("IMAGEFILE", K::String, "IMAGES\\BUTTON.BMP");
  ASSERT_TRUE(r);
  EXPECT_EQ(u"IMAGES\\BUTTON.BMP", r->Text());
  // The quotes are part of the value and are not stripped.
  r = Parse("TEXT", K::String, "\"A = B\"");
  EXPECT_EQ(u"\"A = B\"", r->Text());
  r = Parse("TEXT", K::String, "");
  // An empty text still yields a String record; a null result is kept for kinds that cannot be
  // stored.
  ASSERT_TRUE(r);
  EXPECT_EQ(K::String, r->type);
  EXPECT_TRUE(r->Text().empty());
}

// These kinds give a null pointer rather than an empty record, so callers have to test the result.
// 10 and -1 stand for numbers outside the known kinds.
TEST(PropertyValueNoRecord, IntListAndUnknownKinds) {
  EXPECT_FALSE(Parse("INTLIST", K::IntList, "1 2 3"));
  EXPECT_FALSE(Parse("X", K::None, "1"));
  EXPECT_FALSE(Parse("X", SkinValueType(10), "1"));
  EXPECT_FALSE(Parse("X", SkinValueType(-1), "1"));
}

// One record is filled three times, so anything left over from an earlier parse would show.
TEST(PropertyValueRecord, ParseIntoResetsEarlierValue) {
  const FixedScreen screen;
  CSkinManagerSchemaProperty r;
  ASSERT_TRUE(ParsePropertyValueInto(u"CAPTIONFONT", K::Font, u"A, 8", screen, r));
  ASSERT_TRUE(ParsePropertyValueInto(u"RECT", K::Rect, u"1,2", screen, r));
  EXPECT_EQ(nullptr, r.Font());
  // "1,2" sets left 1 and right 2; the members are in the order left, top, right, bottom, and the
  // missing two are 0.
  EXPECT_EQ((SkinRect{1, 0, 2, 0}), r.Rect());
  // A refused kind also clears the record: the rectangle from the previous call must not survive.
  EXPECT_FALSE(ParsePropertyValueInto(u"INTLIST", K::IntList, u"1", screen, r));
  EXPECT_EQ(K::None, r.type);
  EXPECT_EQ(0, r.value[0]);
}

// 8 * 96 / 72 is 10.67 and gives 11; 3 / 2 is 1.5 and gives 2, with the sign mirrored for negative
// results. A zero divisor and a result beyond 32 bits both give -1, which a caller cannot tell
// from a true result of -1.
TEST(PropertyValueMulDiv, RoundsHalfAwayFromZero) {
  EXPECT_EQ(11, SkinMulDiv(8, 96, 72));
  EXPECT_EQ(-11, SkinMulDiv(-8, 96, 72));
  EXPECT_EQ(2, SkinMulDiv(3, 1, 2));
  EXPECT_EQ(-2, SkinMulDiv(3, 1, -2));
  EXPECT_EQ(-1, SkinMulDiv(1, 1, 0));
  EXPECT_EQ(-1, SkinMulDiv(INT32_MAX, 2, 1));
}

// INT32_MIN is a valid result, but its negation is one above INT32_MAX and gives -1. In the last
// check the product is 2^62, so the multiplication needs 64 bits although the quotient fits.
TEST(PropertyValueMulDiv, WholeRangeOfResults) {
  EXPECT_EQ(INT32_MIN, SkinMulDiv(INT32_MIN, 1, 1));
  EXPECT_EQ(INT32_MIN, SkinMulDiv(-1610612736, 96, 72));
  EXPECT_EQ(INT32_MAX, SkinMulDiv(INT32_MAX, 1, 1));
  EXPECT_EQ(-1, SkinMulDiv(INT32_MIN, -1, 1));
  EXPECT_EQ(-1, SkinMulDiv(INT32_MIN, 1, -1));
  EXPECT_EQ(INT32_MIN, SkinMulDiv(INT32_MIN, INT32_MIN, INT32_MIN));
}

// Sizes scaled to a DPI saturate: a huge size stays huge, never -1 (which the drawing
// reads as no size) nor a wrapped small one.
TEST(PropertyValueMulDiv, DpiScalingSaturates) {
  struct Case {
    int32_t value, to, from, expected;
  };
  // 3 * 144 / 96 is 4.5 and rounds to 5. 2000000000 * 192 / 96 is 4000000000, beyond 32 bits, so
  // it is held at INT32_MAX. A DPI of 0 to scale from returns the value unchanged instead of
  // dividing.
  const Case cases[] = {
      {3, 144, 96, 5},  // rounds as SkinMulDiv
      {-3, 144, 96, -5},
      {2000000000, 192, 96, INT32_MAX},
      {-2000000000, 192, 96, INT32_MIN},
      {INT32_MAX, 960, 48, INT32_MAX},
      {INT32_MIN, 96, 96, INT32_MIN},
      {7, 96, 0, 7},  // no DPI to scale from
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, SkinScaleDpi(c.value, c.to, c.from)) << c.value << " " << c.to << "/" << c.from;
}

// Plain negation of INT32_MIN is undefined in C++ because the result does not fit, so the helper
// has to define it as wrapping to itself. Font heights depend on this in the PixelsExactlyInt32Min
// row.
TEST(PropertyValueMulDiv, NegationWrapsLikeTheMachine) {
  EXPECT_EQ(INT32_MIN, SkinNegateWrapping(INT32_MIN));
  EXPECT_EQ(-INT32_MAX, SkinNegateWrapping(INT32_MAX));
  EXPECT_EQ(0, SkinNegateWrapping(0));
  EXPECT_EQ(11, SkinNegateWrapping(-11));
}

struct FormatRow {
  const char* label;
  const char* property;
  K kind;
  const char* text;
  const char* expected;
};

// Values print as stored, not as written: the Rect "1,2,3,4" comes out as 1 3 2 4 and an enum word
// as its number, -1 if unknown. A font prints face, height, weight and character set, where 134 is
// the 0x86 that Parse gives the screen.
const FormatRow kFormatRows[] = {
    {"String", "IMAGEFILE", K::String, "A\\B.BMP", "\"A\\B.BMP\""},
    {"Int", "BORDERSIZE", K::Int, "-3", "-3"},
    {"Enum", "BGTYPE", K::Enum, "NONE", "2"},
    {"EnumUnknown", "BGTYPE", K::Enum, "X", "-1"},
    {"BoolTrue", "TRANSPARENT", K::Bool, "TRUE", "TRUE"},
    {"BoolFalse", "TRANSPARENT", K::Bool, "NO", "FALSE"},
    {"Color", "TEXTCOLOR", K::Color, "255 0 0", "255 0 0"},
    {"Rect", "SIZINGMARGINS", K::Rect, "1,2,3,4", "1 3 2 4"},
    {"Position", "OFFSET", K::Position, "5,7", "5 7"},
    {"Font", "CAPTIONFONT", K::Font, "TAHOMA, 8, BOLD", "\"TAHOMA\" -11 700 134"},
};

class PropertyValueFormat : public testing::TestWithParam<FormatRow> {};

TEST_P(PropertyValueFormat, AsDumpPrintsIt) {
  const FormatRow& row = GetParam();
  const auto r = Parse(row.property, row.kind, row.text);
  ASSERT_TRUE(r);
  EXPECT_EQ(row.expected, FormatPropertyValue(*r));
}

INSTANTIATE_TEST_SUITE_P(Rows, PropertyValueFormat, testing::ValuesIn(kFormatRows),
                         [](const testing::TestParamInfo<FormatRow>& i) {
                           return std::string(i.param.label);
                         });

TEST(PropertyValueFormat, Utf8Text) {
  const FixedScreen screen;
  // Calls the parser directly because Parse takes ASCII only. U+00C4 becomes the two bytes C3 84
  // and U+4E2D the three bytes E4 B8 AD, inside the added quotes.
  const auto r = ParsePropertyValue(u"TEXT", K::String, u"\u00C4\u4E2D", screen);
  EXPECT_EQ("\"\xC3\x84\xE4\xB8\xAD\"", FormatPropertyValue(*r));
}

}  // namespace
