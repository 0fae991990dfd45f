/*
 * Checks how a metrics record takes colours, sizes, fonts and booleans from a skin definition, and
 * what it answers to requests for system values. Tests mostly go through Load, which parses a
 * text, refreshes the schema's record against a fixed fake system and then queries it. A value
 * comes from the SysMetrics section, else from Globals, else from a fixed default or the system,
 * depending on its kind. An Answer call returns false when the request is left to the system. The
 * last tests cover requests that come back into the record during its own refresh, and a derived
 * record attached to the schema beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "metrics.h"
#include "skin_fixture.h"

namespace {

using skin_fixture::ReadSchema;
using skin_fixture::Source;

// The pointer is borrowed from the record that the schema holds, so it is good only while the
// schema lives. In one-line uses such as Load(...).metrics->..., the temporary lasts to the end of
// the full expression.
struct Loaded {
  std::unique_ptr<CSkinManagerSchema> schema;
  CSkinManagerMetrics* metrics;
};

// Reads the definition and refreshes a record for it, as the load sequence does.
Loaded Load(const std::string& text, const SkinSystemInfo& system = FixedSystemInfo()) {
  Loaded l{ReadSchema(std::make_shared<Source>(text)), nullptr};
  l.metrics = &RefreshSchemaMetrics(*l.schema, system);
  // The refreshed record must be the one attached to the schema, not a separate object.
  EXPECT_EQ(l.metrics, l.schema->Metrics());
  return l;
}

// Turning the name into a string makes EXPECT_EQ compare text and not array addresses.
std::u16string Face(const SkinLogFont& f) { return f.lfFaceName; }

// The record is built but never refreshed, so it has no colour, size or font to offer and the
// colour request is refused.
TEST(MetricsTest, EmptyRecordLeavesEverythingToTheSystem) {
  auto schema = ReadSchema(std::make_shared<Source>(""));
  CSkinManagerMetrics m(*schema);
  SkinColor c = 0;
  EXPECT_EQ(kNoColor, m.GetMetricsColor(5));
  EXPECT_FALSE(m.AnswerSysColor(5, c));
  EXPECT_EQ(0, m.CaptionHeight());
  EXPECT_FALSE(m.CaptionFont().has_value());
}

// Once refreshed, a record has a colour for each index from 0 to 30, so an index the skin leaves
// out is still answered, with the fixed default.
TEST(MetricsTest, ColoursFromTheSkinElseFixedDefaults) {
  Loaded l = Load("[SysMetrics]\nBtnFace = 236 233 216\n");
  SkinColor c = 0;
  ASSERT_TRUE(l.metrics->AnswerSysColor(15, c));
  EXPECT_EQ(SkinRgb(236, 233, 216), c);
  ASSERT_TRUE(l.metrics->AnswerSysColor(5, c));  // WINDOW: the default, not the system's
  EXPECT_EQ(SkinRgb(255, 255, 255), c);
  // The fixed colours, written out: every index but BTNFACE, which the skin gives.
  static const SkinColor kDefaults[CSkinManagerMetrics::kColorCount] = {
      SkinRgb(192, 192, 192), SkinRgb(58, 110, 165),  SkinRgb(0, 0, 128),
      SkinRgb(128, 128, 128), SkinRgb(192, 192, 192), SkinRgb(255, 255, 255),
      SkinRgb(0, 0, 0),       SkinRgb(0, 0, 0),       SkinRgb(0, 0, 0),
      SkinRgb(255, 255, 255), SkinRgb(192, 192, 192), SkinRgb(192, 192, 192),
      SkinRgb(128, 128, 128), SkinRgb(0, 0, 128),     SkinRgb(255, 255, 255),
      SkinRgb(236, 233, 216), SkinRgb(128, 128, 128), SkinRgb(128, 128, 128),
      SkinRgb(0, 0, 0),       SkinRgb(192, 192, 192), SkinRgb(255, 255, 255),
      SkinRgb(0, 0, 0),       SkinRgb(223, 223, 223), SkinRgb(0, 0, 0),
      SkinRgb(255, 255, 225), SkinRgb(180, 180, 180), SkinRgb(0, 0, 255),
      SkinRgb(16, 132, 208),  SkinRgb(181, 181, 181), SkinRgb(0, 0, 128),
      SkinRgb(192, 192, 192)};
  for (int i = 0; i < CSkinManagerMetrics::kColorCount; ++i) {
    EXPECT_EQ(kDefaults[i], l.metrics->GetMetricsColor(i)) << i;
    // Index 15 is left out because the table holds the skin's 236 233 216 there, while the fixed
    // default is 192 192 192.
    if (i != 15) {
      EXPECT_EQ(kDefaults[i], CSkinManagerMetrics::DefaultSysColor(i)) << i;
    }
  }
}

// Window is only in Globals and is taken from there. BtnFace is in both, and SysMetrics wins
// although Globals stands first in the text.
TEST(MetricsTest, ColourFromGlobalsWhenSysMetricsHasNone) {
  Loaded l = Load("[Globals]\nWindow = 10 20 30\nBtnFace = 1 2 3\n[SysMetrics]\nBtnFace = 4 5 6\n");
  EXPECT_EQ(SkinRgb(10, 20, 30), l.metrics->GetMetricsColor(5));
  EXPECT_EQ(SkinRgb(4, 5, 6), l.metrics->GetMetricsColor(15));
}

// Each colour has a value of its own, so two edges swapped by mistake would show.
TEST(MetricsTest, EdgeColoursCopyTheirSystemColours) {
  Loaded l = Load("[SysMetrics]\nLight3D = 1 1 1\nBtnHighlight = 2 2 2\nBtnShadow = 3 3 3\nDkShadow3D = 4 4 4\n");
  EXPECT_EQ(SkinRgb(1, 1, 1), l.metrics->EdgeLightColor());
  EXPECT_EQ(SkinRgb(2, 2, 2), l.metrics->EdgeHighlightColor());
  EXPECT_EQ(SkinRgb(3, 3, 3), l.metrics->EdgeShadowColor());
  EXPECT_EQ(SkinRgb(4, 4, 4), l.metrics->EdgeDarkShadowColor());
}

// Colours are answered for indexes 0 to 30, but brushes not for index 0. A refused request returns
// false, while GetMetricsColor returns kNoColor.
TEST(MetricsTest, ColourRequestsOutsideTheSkinsRangeGoToTheSystem) {
  Loaded l = Load("");
  SkinColor c = 0;
  EXPECT_FALSE(l.metrics->AnswerSysColor(31, c));
  EXPECT_FALSE(l.metrics->AnswerSysColor(-1, c));
  EXPECT_FALSE(l.metrics->AnswerSysColorBrush(0, c));  // SCROLLBAR's brush stays the system's
  EXPECT_FALSE(l.metrics->AnswerSysColorBrush(31, c));
  EXPECT_TRUE(l.metrics->AnswerSysColorBrush(30, c));
  EXPECT_EQ(kNoColor, l.metrics->GetMetricsColor(31));
  // FillRect brush values are colour index + 1.
  EXPECT_FALSE(l.metrics->AnswerFillRectBrush(0, c));
  // Value 31 means index 30, which the brush request above answers but this one does not.
  EXPECT_FALSE(l.metrics->AnswerFillRectBrush(31, c));
  ASSERT_TRUE(l.metrics->AnswerFillRectBrush(16, c));
  EXPECT_EQ(SkinRgb(192, 192, 192), c);  // BTNFACE's fixed colour
}

struct CaptionRow {
  const char* name;
  const char* text;
  int systemCaption;
  int expected;
};

class MetricsCaptionTest : public testing::TestWithParam<CaptionRow> {};

// The height answered is the skin's value plus one, or the system's plus one when the skin has
// none: 18 gives 19, and no entry on a system of 19 gives 20. Zero and negative values count as
// given and are not clamped, so -4 gives -3.
TEST_P(MetricsCaptionTest, CaptionHeightIsOneAboveTheValue) {
  FixedSystemInfo system;
  system.caption = GetParam().systemCaption;
  Loaded l = Load(GetParam().text, system);
  int v = 0;
  ASSERT_TRUE(l.metrics->AnswerSystemMetric(kSmCyCaption, v));
  EXPECT_EQ(GetParam().expected, v);
  // The system's own height is kept beside the answer, without the added one.
  EXPECT_EQ(GetParam().systemCaption, l.metrics->SystemCaptionHeight());
}

const CaptionRow kCaptionRows[] = {
    {"Given18", "[SysMetrics]\nCaptionBarHeight = 18\n", 19, 19},
    {"NoneOnSystem19", "[SysMetrics]\n", 19, 20},
    {"Zero", "[SysMetrics]\nCaptionBarHeight = 0\n", 19, 1},
    {"Negative", "[SysMetrics]\nCaptionBarHeight = -4\n", 19, -3},
    {"FromGlobals", "[Globals]\nCaptionBarHeight = 24\n", 19, 25},
};
INSTANTIATE_TEST_SUITE_P(Rows, MetricsCaptionTest, testing::ValuesIn(kCaptionRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rule holds here: 12 from the skin gives 13, and 15 from the system gives 16.
TEST(MetricsTest, SmallCaptionHeightIsOneAboveTheValueToo) {
  FixedSystemInfo system;
  system.smallCaption = 15;
  int v = 0;
  Loaded given = Load("[SysMetrics]\nSmCaptionBarHeight = 12\n", system);
  ASSERT_TRUE(given.metrics->AnswerSystemMetric(kSmCySmCaption, v));
  EXPECT_EQ(13, v);
  Loaded none = Load("", system);
  ASSERT_TRUE(none.metrics->AnswerSystemMetric(kSmCySmCaption, v));
  EXPECT_EQ(16, v);
}

// Unlike caption heights, a scroll bar size of zero or less counts as not given, so 0 and -2 both
// leave the system's 17.
TEST(MetricsTest, ScrollBarSizesAboveZeroReplaceTheSystems) {
  FixedSystemInfo system;  // 17 everywhere
  Loaded zero = Load("[SysMetrics]\nScrollBarWidth = 0\nScrollBarHeight = -2\n", system);
  EXPECT_EQ(17, zero.metrics->VScrollWidth());
  EXPECT_EQ(17, zero.metrics->HScrollArrowWidth());
  EXPECT_EQ(17, zero.metrics->HScrollHeight());
  EXPECT_EQ(17, zero.metrics->VScrollArrowHeight());

  Loaded given = Load("[SysMetrics]\nScrollBarWidth = 12\nScrollBarHeight = 14\n", system);
  int v = 0;
  // ScrollBarWidth feeds both horizontal measures and ScrollBarHeight both vertical ones, so each
  // value shows up in two metrics.
  const std::pair<int, int> answers[] = {{kSmCxVScroll, 12}, {kSmCxHScroll, 12}, {kSmCyHScroll, 14},
                                         {kSmCyVScroll, 14}, {kSmCxBorder, 1},   {kSmCyBorder, 1}};
  for (auto [index, expected] : answers) {
    ASSERT_TRUE(given.metrics->AnswerSystemMetric(index, v)) << index;
    EXPECT_EQ(expected, v) << index;
  }
  // The system's width stays readable after the skin has replaced it with 12.
  EXPECT_EQ(17, given.metrics->SystemVScrollWidth());
  EXPECT_FALSE(given.metrics->AnswerSystemMetric(kSmCxEdge, v));  // read, not answered
  EXPECT_EQ(2, given.metrics->EdgeWidth());
}

// Only a system that cannot tell its sizing border gets the fallback of 1; a reported width of 4
// is used as it is.
TEST(MetricsTest, SizingBorderIsOneWhenTheSystemGivesNone) {
  FixedSystemInfo system;
  system.sizingBorder = 4;
  EXPECT_EQ(4, Load("", system).metrics->SizingBorderWidth());
  system.hasSizingBorder = false;
  EXPECT_EQ(1, Load("", system).metrics->SizingBorderWidth());
}

// Face names from the definition come out in upper case while the system's keep their own, so the
// spelling shows where a font came from. Nine points become -12, which is 9 * 96 / 72 at 96 dpi,
// negative because it measures character height. Bold becomes weight 700.
TEST(MetricsTest, FontsFromTheSkinElseFromTheSystem) {
  FixedSystemInfo system;
  Loaded l = Load("[SysMetrics]\nCaptionFont = Segoe UI, 9, Bold\n", system);
  ASSERT_TRUE(l.metrics->CaptionFont().has_value());
  EXPECT_EQ(u"SEGOE UI", Face(*l.metrics->CaptionFont()));
  EXPECT_EQ(-12, l.metrics->CaptionFont()->lfHeight);
  EXPECT_EQ(700, l.metrics->CaptionFont()->lfWeight);
  ASSERT_TRUE(l.metrics->MenuFont().has_value());
  EXPECT_EQ(u"Tahoma", Face(*l.metrics->MenuFont()));
  ASSERT_TRUE(l.metrics->SmallCaptionFont().has_value());
  EXPECT_EQ(u"Tahoma", Face(*l.metrics->SmallCaptionFont()));

  // Without the system's fonts, a role the skin does not name has no font at all, while a named
  // one still works.
  system.hasNonClientMetrics = false;
  Loaded bare = Load("[SysMetrics]\nMenuFont = Arial, 8, Regular\n", system);
  EXPECT_FALSE(bare.metrics->CaptionFont().has_value());
  ASSERT_TRUE(bare.metrics->MenuFont().has_value());
  EXPECT_EQ(u"ARIAL", Face(*bare.metrics->MenuFont()));
}

TEST(MetricsTest, NonClientAndIconTitleAnswersReplaceOnlyGivenFonts) {
  Loaded l = Load("[SysMetrics]\nStatusFont = Verdana, 8, Regular\nIconTitleFont = Arial, 9, Bold\n");
  FixedSystemInfo system;
  // The structure starts as the system's own, and the answer overwrites only the roles that the
  // skin gives. Everything else, such as iCaptionHeight, must come through unchanged.
  SkinNonClientMetrics ncm = system.nonClient;
  ASSERT_TRUE(l.metrics->AnswerNonClientMetrics(ncm));
  EXPECT_EQ(u"VERDANA", Face(ncm.lfStatusFont));
  EXPECT_EQ(u"Tahoma", Face(ncm.lfMenuFont));
  EXPECT_EQ(u"Tahoma", Face(ncm.lfCaptionFont));
  EXPECT_EQ(u"Tahoma", Face(ncm.lfMessageFont));  // MSGBOXFONT is never used
  EXPECT_EQ(system.nonClient.iCaptionHeight, ncm.iCaptionHeight);

  SkinLogFont icon;
  ASSERT_TRUE(l.metrics->AnswerIconTitleFont(icon));
  EXPECT_EQ(u"ARIAL", Face(icon));
  // With no icon title font in the skin, the request is refused and stays with the system.
  EXPECT_FALSE(Load("").metrics->AnswerIconTitleFont(icon));
}

// A skin font whose face the machine lacks is drawn in the system's face of the same
// role, at the skin's size and weight; the answers hand out exactly that font.
TEST(MetricsTest, MissingFaceIsDrawnAndAnsweredInTheSystemsFace) {
  FixedSystemInfo system;
  // The names are in upper case because that is how the definition's faces come out.
  system.missingFaces = {u"NOSUCHFACE", u"GONE"};
  system.nonClient.lfCaptionFont.lfFaceName[0] = u'C';  // "Cahoma": tell the roles apart
  system.nonClient.lfStatusFont.lfFaceName[0] = u'S';
  Loaded l = Load(
      "[SysMetrics]\nCaptionFont = NoSuchFace, 9, Bold\nStatusFont = Gone, 10\n"
      "MenuFont = Verdana, 8\nSmallCaptionFont = Gone, 7\n",
      system);
  ASSERT_TRUE(l.metrics->CaptionFont().has_value());
  EXPECT_EQ(u"Cahoma", Face(*l.metrics->CaptionFont()));
  EXPECT_EQ(-12, l.metrics->CaptionFont()->lfHeight);
  EXPECT_EQ(700, l.metrics->CaptionFont()->lfWeight);
  EXPECT_EQ(u"VERDANA", Face(*l.metrics->MenuFont()));  // installed: kept
  EXPECT_EQ(u"Tahoma", Face(*l.metrics->SmallCaptionFont()));
  // Seven points are 9.33 pixels and give -9; ten points, used for the status font below, are
  // 13.33 and give -13.
  EXPECT_EQ(-9, l.metrics->SmallCaptionFont()->lfHeight);

  SkinNonClientMetrics ncm = system.nonClient;
  ASSERT_TRUE(l.metrics->AnswerNonClientMetrics(ncm));
  EXPECT_EQ(u"Cahoma", Face(ncm.lfCaptionFont));
  EXPECT_EQ(-12, ncm.lfCaptionFont.lfHeight);
  EXPECT_EQ(u"Sahoma", Face(ncm.lfStatusFont));
  EXPECT_EQ(-13, ncm.lfStatusFont.lfHeight);
  EXPECT_EQ(u"VERDANA", Face(ncm.lfMenuFont));

  // Without the system's fonts there is no face to stand in: the skin's stays.
  system.hasNonClientMetrics = false;
  Loaded bare = Load("[SysMetrics]\nCaptionFont = NoSuchFace, 9, Bold\n", system);
  EXPECT_EQ(u"NOSUCHFACE", Face(*bare.metrics->CaptionFont()));
}

// A boolean that neither section gives is false, and so is one written as yes in place of TRUE.
TEST(MetricsTest, ThemeSysBoolIsTheSkinsBooleanOrFalse) {
  Loaded l = Load("[SysMetrics]\nFlatMenus = TRUE\n[Globals]\nBorderOnly = TRUE\n");
  EXPECT_TRUE(l.metrics->AnswerThemeSysBool(1001));  // FLATMENUS
  EXPECT_TRUE(l.metrics->AnswerThemeSysBool(2203));  // BORDERONLY through Globals
  EXPECT_FALSE(l.metrics->AnswerThemeSysBool(2201));
  EXPECT_FALSE(Load("[SysMetrics]\nFlatMenus = yes\n").metrics->AnswerThemeSysBool(1001));
}

// A system whose own requests come back through the skin's answers, as on Windows when
// the skin framework intercepts the platform: during the refresh, sizes and fonts must
// be left to the system and unset colours too.
class LoopingSystem : public FixedSystemInfo {
 public:
  // Must be set before the refresh, since SystemMetric uses it without a check.
  const CSkinManagerMetrics* metrics = nullptr;
  mutable bool sizeAnswered = false, fontAnswered = false, sawRefreshing = false;

  int SystemMetric(int index) const override {
    int v = 0;
    SkinNonClientMetrics ncm;
    // The flags add up over all calls of one refresh, so a single wrong answer stays visible at
    // the end.
    sawRefreshing = sawRefreshing || metrics->IsRefreshing();
    sizeAnswered = sizeAnswered || metrics->AnswerSystemMetric(index, v);
    fontAnswered = fontAnswered || metrics->AnswerNonClientMetrics(ncm);
    // The refresh still gets the plain system value, whatever the record answered.
    return FixedSystemInfo::SystemMetric(index);
  }
};

TEST(MetricsTest, RefreshLeavesItsOwnRequestsToTheSystem) {
  auto schema = ReadSchema(std::make_shared<Source>("[SysMetrics]\nCaptionBarHeight = 30\n"));
  CSkinManagerMetrics m(*schema);
  LoopingSystem system;
  // The system points back at the record before the refresh starts, so its requests meet a
  // half-filled record. Afterwards the flag must be down again and the caption answered as usual,
  // 30 + 1 = 31.
  system.metrics = &m;
  m.RefreshMetrics(system);
  EXPECT_TRUE(system.sawRefreshing);
  EXPECT_FALSE(system.sizeAnswered);
  EXPECT_FALSE(system.fontAnswered);
  EXPECT_FALSE(m.IsRefreshing());
  int v = 0;
  ASSERT_TRUE(m.AnswerSystemMetric(kSmCyCaption, v));
  EXPECT_EQ(31, v);
}

// The Windows layer keeps brushes in a record of its own, made before the refresh.
class BrushRecord : public CSkinManagerMetrics {
 public:
  using CSkinManagerMetrics::CSkinManagerMetrics;
  void RefreshMetrics(const SkinSystemInfo& system) override {
    // The base must run first, because the colour read next is only filled in by it.
    CSkinManagerMetrics::RefreshMetrics(system);
    brushColor = GetMetricsColor(15);
  }
  SkinColor brushColor = kNoColor;
};

TEST(MetricsTest, RefreshKeepsARecordTheSchemaAlreadyHas) {
  auto schema = ReadSchema(std::make_shared<Source>("[SysMetrics]\nBtnFace = 1 2 3\n"));
  auto own = std::make_shared<BrushRecord>(*schema);
  schema->SetMetrics(own);
  // The same address shows that the attached record was kept, and its brush colour shows that the
  // override ran, not just the base's refresh.
  EXPECT_EQ(own.get(), &RefreshSchemaMetrics(*schema, FixedSystemInfo()));
  EXPECT_EQ(SkinRgb(1, 2, 3), own->brushColor);
}

}  // namespace
