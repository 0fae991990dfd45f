/*
 * Feeds short skin definition texts to the schema and checks what can then be read back. A text
 * goes in as lines of a fake source, the schema reads them once, and the tests query the result by
 * numeric class, part, state and property ids, either on the schema itself or through the
 * per-class accessor it hands out. Table-driven cases cover the line grammar and the alpha rule;
 * the remaining tests cover fallback between sections, status codes, defaults, caching, colour
 * filters and image sharing. Reading has to come before querying, because the records exist only
 * after ReadProperties.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "caching_source.h"
#include "schema.h"
#include "skin_text.h"

namespace {

// Definition lines from a vector, images from a set of names, kept as the container keeps
// its own; counts the images made.
class FakeSource : public CachingSkinSource {
 public:
  // Filled before the read; ReadLine walks it once from the front and has no way back, so one
  // source serves one complete read.
  std::vector<std::u16string> lines;
  std::set<std::u16string> images;
  int loads = 0;

  bool ReadLine(std::u16string& line) override {
    if (next_ >= lines.size()) return false;
    line = lines[next_++];
    return true;
  }

 protected:
  std::shared_ptr<CSkinImage> DecodeImage(std::u16string_view name) override {
    // Counted before the name is looked up, so a decode that fails adds to loads just as a
    // successful one does. The image cache test depends on this to show that a failure is not
    // retried.
    ++loads;
    // The set is compared letter for letter, so its entries must be spelled exactly as the name
    // that reaches this method.
    if (!images.count(std::u16string(name))) return nullptr;
    return std::make_unique<CSkinImage>();
  }

 private:
  size_t next_ = 0;
};

const FixedScreen kScreen96(96, 1);
// The second screen has other values so that their effect shows in fonts: 120 dots per inch
// changes the height, and 0x86 comes back as the character set.
const FixedScreen kScreen120(120, 0x86);

// Lines separated by "|", so that a row can hold line feeds and other white space.
std::shared_ptr<FakeSource> Source(const char* text) {
  auto source = std::make_shared<FakeSource>();
  std::u16string all = SkinFromAscii(text);
  size_t start = 0;
  for (size_t bar; (bar = all.find(u'|', start)) != all.npos; start = bar + 1)
    source->lines.push_back(all.substr(start, bar - start));
  // What follows the last bar is a line too, even when it is empty. An empty text therefore gives
  // one blank line, not zero lines.
  source->lines.push_back(all.substr(start));
  return source;
}

std::unique_ptr<CSkinManagerSchema> Read(const char* text, const SkinScreen& screen = kScreen96) {
  auto schema = std::make_unique<CSkinManagerSchema>(Source(text), screen);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns a pointer.
  EXPECT_EQ(kSkinOk, schema->ReadProperties());
  return schema;
}

// The value FindProperty gives, as a dump prints it; "absent" when there is none.
std::string Find(const CSkinManagerSchema& s, int cls, int part, int state, int prop) {
  // The record is borrowed from the schema, so it is turned into text at once and no pointer
  // leaves this function.
  const CSkinManagerSchemaProperty* r = s.FindProperty(cls, part, state, prop);
  return r ? FormatPropertyValue(*r) : "absent";
}

constexpr int kButton = 7, kToolbar = 9, kScrollbar = 21;
constexpr int kBorderSize = 2403, kTextColor = 3803, kText = 3201, kImageFile = 3001;

struct GrammarRow {
  const char* label;
  const char* text;
  // The address that is looked up, not necessarily the section that was written; 0 for part or
  // state means that none is named.
  int cls, part, state, prop;
  const char* expected;
};

// An "absent" row says more than that one section is empty: the lookup also tries the class and
// Globals, so a line wrongly stored there would show up. "[Button(Pressed]" loses its last
// character and asks for state PRESSE, which does not exist, while "[Button(]" has nothing between
// the parentheses and means no state. A header that is not understood also closes the section
// before it, so in the lone bracket row the value stays 1 and does not become 2.
const GrammarRow kGrammarRows[] = {
    {"ClassSection", "[Button]|TextColor = 1 2 3", kButton, 0, 0, kTextColor, "1 2 3"},
    {"LowerCaseNamesAndValues", "[button.pushbutton(pressed)]|imagefile = images\\button.bmp",
     kButton, 1, 3, kImageFile, "\"IMAGES\\BUTTON.BMP\""},
    {"SpacesInsideHeader", "[ Button . PushButton ( Pressed ) ]|BORDERSIZE=1", kButton, 1, 3,
     kBorderSize, "1"},
    {"BlankAfterHeader", "[Button] |BORDERSIZE=1", kButton, 0, 0, kBorderSize, "absent"},
    {"CommentAfterHeader", "[Button] ; note|BORDERSIZE=1", kButton, 0, 0, kBorderSize, "absent"},
    {"EmptyParens", "[Button()]|BORDERSIZE=4", kButton, 0, 0, kBorderSize, "4"},
    {"UnclosedParenNamesPresse", "[Button(Pressed]|BORDERSIZE=4", kButton, 0, 0, kBorderSize,
     "absent"},
    {"ParenAsLastCharacter", "[Button(]|BORDERSIZE=4", kButton, 0, 0, kBorderSize, "4"},
    {"ColonInHeader", "[Button:Vista]|BORDERSIZE=4", kButton, 0, 0, kBorderSize, "absent"},
    {"UnknownClass", "[Buttons]|BORDERSIZE=4", kButton, 0, 0, kBorderSize, "absent"},
    {"PartWithDot", "[Button.PushButton.X]|BORDERSIZE=4", kButton, 1, 0, kBorderSize, "absent"},
    {"LoneBracketEndsSection", "[Button]|BORDERSIZE=1|[|BORDERSIZE=2", kButton, 0, 0,
     kBorderSize, "1"},
    {"EmptyBracketsEndSection", "[Button]|BORDERSIZE=1|[]|BORDERSIZE=2", kButton, 0, 0,
     kBorderSize, "1"},
    {"BeforeFirstHeader", "BORDERSIZE=4|[Globals]", 1, 0, 0, kBorderSize, "absent"},
    {"CommentLine", "[Button]|  ; BORDERSIZE=4", kButton, 0, 0, kBorderSize, "absent"},
    {"ValueCutAtSemicolon", "[Button]|TEXT = a b ; c", kButton, 0, 0, kText, "\"A B\""},
    {"FurtherEqualsInValue", "[Button]|TEXT = a=b", kButton, 0, 0, kText, "\"A=B\""},
    {"EmptyValue", "[Button]|TEXT =", kButton, 0, 0, kText, "\"\""},
    {"NoEquals", "[Button]|BORDERSIZE 4", kButton, 0, 0, kBorderSize, "absent"},
    {"SpaceInsideName", "[Button]|BORDER SIZE = 4", kButton, 0, 0, kBorderSize, "absent"},
    {"WhiteSpaceAround", "\t[Button]|\n\tBORDERSIZE\x0B=\f 4\t", kButton, 0, 0, kBorderSize, "4"},
    {"LaterWinsInSection", "[Button]|BORDERSIZE=1|BORDERSIZE=2", kButton, 0, 0, kBorderSize, "2"},
    {"LaterWinsAcrossHeaders", "[Button]|BORDERSIZE=1|[Edit]|BORDERSIZE=5|[BUTTON]|BORDERSIZE=2",
     kButton, 0, 0, kBorderSize, "2"},
    {"ClassLevelState", "[Toolbar(Hot)]|BORDERSIZE=3", kToolbar, 0, 2, kBorderSize, "3"},
    {"ToolbarButtonTakesNoState", "[Toolbar.Button(Hot)]|BORDERSIZE=3", kToolbar, 1, 2,
     kBorderSize, "absent"},
    {"KindFromTableNotText", "[Button]|BORDERSIZE=255 0 0", kButton, 0, 0, kBorderSize, "255"},
};

class SchemaGrammar : public testing::TestWithParam<GrammarRow> {};

TEST_P(SchemaGrammar, Reads) {
  const GrammarRow& row = GetParam();
  const auto s = Read(row.text);
  EXPECT_EQ(row.expected, Find(*s, row.cls, row.part, row.state, row.prop));
}

INSTANTIATE_TEST_SUITE_P(Rows, SchemaGrammar, testing::ValuesIn(kGrammarRows),
                         [](const testing::TestParamInfo<GrammarRow>& i) {
                           return std::string(i.param.label);
                         });

TEST(SchemaGrammar, SkippedLinesLeaveNoRecord) {
  // Four different reasons to skip are mixed here: an unknown property, INTLIST, a line with no
  // name before the equals sign, and a property under an unknown class. All eight lines are still
  // counted as read, and only WIDTH becomes a record.
  const auto s = Read("[Button]|FOO=1|INTLIST=1 2 3|=4|[Nothing]|BORDERSIZE=1|[Button]|WIDTH=2");
  EXPECT_EQ(8u, s->LinesRead());
  EXPECT_EQ(1u, s->PropertyCount());
  EXPECT_EQ("2", Find(*s, kButton, 0, 0, 2416));  // WIDTH
}

TEST(SchemaLookup, FallBackOrder) {
  // Each level holds its own number, so the value found tells which section answered. The order is
  // exact section, same part without state, class alone, then Globals.
  const auto s = Read(
      "[Globals]|BORDERSIZE=1|[Button]|BORDERSIZE=2|[Button.PushButton]|BORDERSIZE=3|"
      "[Button.PushButton(Hot)]|BORDERSIZE=4|[Scrollbar(Hot)]|BORDERSIZE=5");
  EXPECT_EQ("4", Find(*s, kButton, 1, 2, kBorderSize));  // exact
  EXPECT_EQ("3", Find(*s, kButton, 1, 3, kBorderSize));  // part, no state
  EXPECT_EQ("2", Find(*s, kButton, 2, 1, kBorderSize));  // class
  EXPECT_EQ("2", Find(*s, kButton, 0, 2, kBorderSize));  // no (class, 0, state) section
  EXPECT_EQ("1", Find(*s, 8, 0, 0, kBorderSize));        // Globals
  // A class-level state is not consulted by a lookup that names a part.
  EXPECT_EQ("1", Find(*s, kScrollbar, 1, 2, kBorderSize));
  EXPECT_EQ("5", Find(*s, kScrollbar, 0, 2, kBorderSize));
  // Not set at any level, Globals included, so the fallback runs to its end and finds nothing.
  EXPECT_EQ("absent", Find(*s, kButton, 1, 2, kTextColor));
}

TEST(SchemaKeys, BitFields) {
  // State sits from bit 26, part from bit 20, class from bit 14 and the property below: 3 << 26 is
  // 0x0C000000, 1 << 20 is 0x00100000, 7 << 14 is 0x0001C000, and 3803 is 0x0EDB. Together they
  // give 0x0C11CEDB.
  EXPECT_EQ(0x0C11CEDBu, SkinPropertyKey(7, 1, 3, 3803));
  const SkinKeyFields f = DecodeSkinPropertyKey(0x0C11CEDBu);
  EXPECT_EQ(7, f.classId);
  EXPECT_EQ(1, f.partId);
  EXPECT_EQ(3, f.stateId);
  EXPECT_EQ(3803, f.propertyId);
  // The accessor's key has no class, since each accessor serves a single class. Here it is 193 *
  // 16384 + 3803 = 3165915.
  EXPECT_EQ((3u * 64u + 1u) * 16384u + 3803u, SkinCacheKey(1, 3, 3803));
}

TEST(SchemaGetters, StatusCodes) {
  const auto s = Read("[Button]|BORDERSIZE=7|TRANSPARENT=true|TEXTCOLOR=1 2 3|GLYPHFONT=ARIAL, 10, BOLD",
                      kScreen120);
  int32_t i = -5;
  // Asked for part 1, state 1, but set on the class alone, so the status is also kSkinOk for an
  // inherited value.
  EXPECT_EQ(kSkinOk, s->GetIntProperty(kButton, 1, 1, kBorderSize, i));
  EXPECT_EQ(7, i);
  // Set back to a marker value so that the two failing calls below can be shown to leave it alone.
  i = -5;
  EXPECT_EQ(kSkinAbsent, s->GetIntProperty(kButton, 0, 0, 2418, i));
  EXPECT_EQ(kSkinWrongKind, s->GetIntProperty(kButton, 0, 0, kTextColor, i));
  EXPECT_EQ(-5, i);  // untouched unless kSkinOk

  bool b = false;
  EXPECT_EQ(kSkinOk, s->GetBoolProperty(kButton, 0, 0, 2201, b));
  EXPECT_TRUE(b);
  EXPECT_EQ(kSkinWrongKind, s->GetBoolProperty(kButton, 0, 0, kBorderSize, b));

  SkinColor c = 0;
  EXPECT_EQ(kSkinOk, s->GetColorProperty(kButton, 0, 0, kTextColor, c));
  EXPECT_EQ(SkinRgb(1, 2, 3), c);
  EXPECT_EQ(kSkinAbsent, s->GetColorProperty(kToolbar, 0, 0, kTextColor, c));

  SkinLogFont f;
  EXPECT_EQ(kSkinOk, s->GetFontProperty(kButton, 0, 0, 2601, f));
  EXPECT_EQ(u"ARIAL", std::u16string(f.lfFaceName));
  // 10 points at 120 dots per inch are 10 * 120 / 72 = 16.67 pixels, rounded to 17; the minus sign
  // asks for character height rather than cell height.
  EXPECT_EQ(-17, f.lfHeight);
  EXPECT_EQ(700, f.lfWeight);
  EXPECT_EQ(0x86, f.lfCharSet);
  EXPECT_EQ(kSkinWrongKind, s->GetFontProperty(kButton, 0, 0, kBorderSize, f));
}

struct AlphaRow {
  const char* label;
  const char* text;
  bool premultiply;
};

// Only 255 turns premultiplying off. Documentation is asked first and Globals answers when it is
// silent, so 254 in Documentation beats 255 in Globals and leaves the flag on.
const AlphaRow kAlphaRows[] = {
    {"NoProperty", "[Button]|BORDERSIZE=1", true},
    {"Documentation255", "[Documentation]|ALPHALEVEL=255", false},
    {"Globals255", "[Globals]|ALPHALEVEL=255", false},
    {"DocumentationWinsOverGlobals", "[Documentation]|ALPHALEVEL=254|[Globals]|ALPHALEVEL=255",
     true},
    {"OtherClassIgnored", "[Button]|ALPHALEVEL=255", true},
    {"Other", "[Documentation]|ALPHALEVEL=128", true},
};

class SchemaAlphaRule : public testing::TestWithParam<AlphaRow> {};

TEST_P(SchemaAlphaRule, PremultiplyFlag) {
  EXPECT_EQ(GetParam().premultiply, Read(GetParam().text)->PremultiplyAlpha());
}

INSTANTIATE_TEST_SUITE_P(Rows, SchemaAlphaRule, testing::ValuesIn(kAlphaRows),
                         [](const testing::TestParamInfo<AlphaRow>& i) {
                           return std::string(i.param.label);
                         });

TEST(SchemaClass, OnePerNameAndOnlyForClasses) {
  // No section is needed for an accessor to exist: the class names are known without the text.
  const auto s = Read("");
  CSkinManagerClass* a = s->GetClass(u"button");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, s->GetClass(u"BUTTON"));
  EXPECT_EQ(u"BUTTON", a->ClassName());
  EXPECT_EQ(kButton, a->ClassId());
  EXPECT_EQ(nullptr, s->GetClass(u"NOSUCH"));
  // Letter case is folded but blanks are not trimmed, so a trailing space makes an unknown name.
  EXPECT_EQ(nullptr, s->GetClass(u"BUTTON "));
  EXPECT_EQ(s->WindowClassId(), s->GetClass(u"Window")->ClassId());
}

TEST(SchemaClass, GettersAndDefaults) {
  const auto s = Read(
      "[Button]|SIZINGMARGINS=1,2,3,4|BORDERSIZE=9|TRANSPARENT=TRUE|TEXTCOLOR=1 2 3|"
      "BGTYPE=NONE|OFFSET=5,6|TEXT=hi");
  CSkinManagerClass& c = *s->GetClass(u"Button");
  // Margins are written in another order than the rectangle keeps: the second and third numbers
  // change places, so 1,2,3,4 becomes {1, 3, 2, 4}.
  EXPECT_EQ((SkinRect{1, 3, 2, 4}), c.GetRect(1, 1, 3601, 9, 9, 9, 9));
  EXPECT_EQ(9, c.GetInt(1, 1, kBorderSize, -1));
  EXPECT_TRUE(c.GetBool(1, 1, 2201, false));
  EXPECT_EQ(SkinRgb(1, 2, 3), c.GetColor(1, 1, kTextColor, kNoColor));
  EXPECT_EQ(2, c.GetEnum(1, 1, 4001, -7));
  EXPECT_EQ((SkinPoint{5, 6}), c.GetPosition(1, 1, 3401, 0, 0));
  EXPECT_EQ(u"HI", c.GetString(1, 1, kText));

  CSkinManagerClass& t = *s->GetClass(u"Toolbar");
  // The four default numbers are taken in rectangle order, without the exchange that a margins
  // value goes through.
  EXPECT_EQ((SkinRect{9, 8, 7, 6}), t.GetRect(0, 0, 3601, 9, 8, 7, 6));
  EXPECT_EQ(-1, t.GetInt(0, 0, kBorderSize, -1));
  EXPECT_FALSE(t.GetBool(0, 0, 2201, false));
  EXPECT_EQ(kNoColor, t.GetColor(0, 0, kTextColor, kNoColor));
  EXPECT_EQ(-7, t.GetEnum(0, 0, 4001, -7));
  EXPECT_EQ((SkinPoint{3, 4}), t.GetPosition(0, 0, 3401, 3, 4));
  EXPECT_EQ(u"", t.GetString(0, 0, kText));
  EXPECT_EQ(u"dflt", t.GetString(0, 0, kText, u"dflt"));
}

TEST(SchemaClass, CacheKeepsAbsentButNotWrongKind) {
  const auto s = Read("[Button]|TEXTCOLOR=1 2 3");
  CSkinManagerClass& c = *s->GetClass(u"BUTTON");
  EXPECT_EQ(0u, c.CachedEntries());

  // Wrong kind: the default, and nothing cached.
  EXPECT_EQ(-1, c.GetInt(0, 0, kTextColor, -1));
  EXPECT_EQ(0u, c.CachedEntries());
  EXPECT_EQ(SkinRgb(1, 2, 3), c.GetColor(0, 0, kTextColor, 0));
  EXPECT_EQ(1u, c.CachedEntries());
  // A hit of another kind still answers with the default.
  EXPECT_EQ(-1, c.GetInt(0, 0, kTextColor, -1));
  EXPECT_EQ(u"x", c.GetString(0, 0, kTextColor, u"x"));
  // The cache refers to the schema's own record, not to a copy, hence the comparison of addresses.
  EXPECT_EQ(s->FindProperty(kButton, 0, 0, kTextColor),
            c.Lookup(0, 0, kTextColor, SkinValueType::Color));

  // Absent: cached, and every later request answers from the cache.
  EXPECT_EQ(5, c.GetInt(1, 2, kBorderSize, 5));
  EXPECT_EQ(2u, c.CachedEntries());
  // A different default is returned although the entry already exists: the cache remembers that
  // the value is absent, not the default of the first request.
  EXPECT_EQ(6, c.GetInt(1, 2, kBorderSize, 6));
  EXPECT_EQ(2u, c.CachedEntries());
}

TEST(SchemaClass, ColourFiltersApplyToFoundColoursOnly) {
  const auto s = Read("[Button]|TEXTCOLOR=1 2 3");
  // Filters run in the order they were added, each on the result of the one before. The reverse
  // order would give c * 2 + 1 and fail the check below.
  s->AddColorFilter([](SkinColor c) { return c + 1; });
  s->AddColorFilter([](SkinColor c) { return c * 2; });
  CSkinManagerClass& c = *s->GetClass(u"BUTTON");
  EXPECT_EQ((SkinRgb(1, 2, 3) + 1) * 2, c.GetColor(0, 0, kTextColor, 0));
  EXPECT_EQ(7u, c.GetColor(0, 0, 3801, 7));
  SkinColor v = 0;
  EXPECT_EQ(kSkinOk, s->GetColorProperty(kButton, 0, 0, kTextColor, v));
  EXPECT_EQ((SkinRgb(1, 2, 3) + 1) * 2, v);
}

// The source is the one image cache: every class, under every spelling of one resource,
// gets the one image, made once; a failed load is not made again.
TEST(SchemaClass, ImagesComeFromTheSourcesOneCache) {
  // Built by hand instead of through Read, because the test must set the image names and later
  // look at the load count.
  auto source = Source("");
  source->images = {u"A.BMP"};
  CSkinManagerSchema s(source, kScreen96);
  s.ReadProperties();
  CSkinManagerClass& button = *s.GetClass(u"BUTTON");
  CSkinManagerClass& edit = *s.GetClass(u"EDIT");

  CSkinImage* a = button.GetImage(u"A.BMP");
  ASSERT_NE(nullptr, a);
  // Letter case, dot, underscore and backslash make no difference to the cache's key, so the four
  // spellings share one entry.
  for (const char16_t* spelling : {u"A.BMP", u"a.bmp", u"A_BMP", u"a\\Bmp"}) {
    EXPECT_EQ(a, button.GetImage(spelling));
    EXPECT_EQ(a, edit.GetImage(spelling));
  }
  for (const char16_t* spelling : {u"MISSING.BMP", u"missing_bmp"}) {
    EXPECT_EQ(nullptr, button.GetImage(spelling));
    EXPECT_EQ(nullptr, edit.GetImage(spelling));
  }
  // An empty name gives null without a decode; otherwise the count below would be 3.
  EXPECT_EQ(nullptr, button.GetImage(u""));
  EXPECT_EQ(2, source->loads);  // A.BMP and MISSING.BMP, once each
}

TEST(SchemaTools, SortedRecordsMakeDumpLines) {
  const auto s = Read(
      "; house skin|[Button.PushButton(Pressed)]|TextColor = 255 0 0|[Globals]|"
      "BorderSize = 1|Text = x|[Button.PushButton(Pressed)]|ImageFile = b.bmp");
  EXPECT_EQ(8u, s->LinesRead());
  EXPECT_EQ(4u, s->PropertyCount());
  // Three headers but two sections: the repeated button header adds to the section opened before.
  EXPECT_EQ(2u, s->SectionCount());

  std::vector<std::string> dump;
  // Sorting is by the numeric key, not by the order in the text. The state is in the top bits, so
  // the stateless Globals records come first, and IMAGEFILE (3001) precedes TEXTCOLOR (3803)
  // although it was read later.
  for (const auto& [key, record] : s->SortedProperties()) {
    const SkinKeyFields f = DecodeSkinPropertyKey(key);
    // Eight hex digits and the closing zero.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", key);
    dump.push_back(std::string(hex) + " " + SkinSectionName(f.classId, f.partId, f.stateId) +
                   " " + std::string(SkinPropertyName(record->propertyId)) + " = " +
                   FormatPropertyValue(*record));
  }
  ASSERT_EQ(4u, dump.size());
  EXPECT_EQ("00004963 Globals BORDERSIZE = 1", dump[0]);
  EXPECT_EQ("00004C81 Globals TEXT = \"X\"", dump[1]);
  EXPECT_EQ("0C11CBB9 BUTTON.PUSHBUTTON(PRESSED) IMAGEFILE = \"B.BMP\"", dump[2]);
  EXPECT_EQ("0C11CEDB BUTTON.PUSHBUTTON(PRESSED) TEXTCOLOR = 255 0 0", dump[3]);
}

}  // namespace
