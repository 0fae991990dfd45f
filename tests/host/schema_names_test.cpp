/*
 * Checks the skin vocabulary, which maps names of classes, parts, states, properties and
 * enumeration words to numbers and most of them back again. The table sizes are fixed first, then
 * the tables are walked from number to name to number. As such a walk only shows that the tables
 * agree with themselves, further tests compare them with numbers and names written out here. Rows
 * of lookups then cover case, blanks, near misses and unknown names, and the last tests cover the
 * value kind handed back through a pointer and the composed section names.
 */
#include <gtest/gtest.h>

#include <string>

#include "schema_names.h"
#include "skin_text.h"

namespace {

std::u16string U(const char* s) { return SkinFromAscii(s); }

// The totals for classes, parts, properties and enumerations appear again in the round trip below,
// so a change to the vocabulary has to be made in both places.
TEST(SchemaNamesTables, Sizes) {
  const SkinVocabularySizes sizes = GetSkinVocabularySizes();
  EXPECT_EQ(30u, sizes.classes);
  EXPECT_EQ(177u, sizes.parts);
  EXPECT_EQ(72u, sizes.stateSets);
  EXPECT_EQ(285u, sizes.states);
  EXPECT_EQ(192u, sizes.properties);
  EXPECT_EQ(15u, sizes.enumerations);
}

// Every number names an entry that looks up to that number again: the indexes agree
// with the tables' order and no name is shadowed by another.
TEST(SchemaNamesTables, ReverseNamesRoundTrip) {
  int properties = 0, enums = 0;
  // Property numbers have gaps, so an empty name only means that the number is unused. A property
  // numbered above 6000 would not be visited, and the count of 192 would then come out too low.
  for (int id = 0; id <= 6000; ++id) {
    const std::string_view name = SkinPropertyName(id);
    if (name.empty()) continue;
    ++properties;
    // Reset for each number, so that a kind left from the previous property cannot pass for this
    // one's.
    SkinValueType kind = SkinValueType::None;
    EXPECT_EQ(id, LookupPropertyId(SkinFromAscii(name), &kind)) << name;
    EXPECT_EQ(SkinPropertyKind(id), kind) << name;
    if (kind == SkinValueType::Enum) ++enums;
  }
  EXPECT_EQ(192, properties);
  EXPECT_EQ(15, enums);  // the enumerated properties are exactly the fifteen with word lists

  int parts = 0;
  for (int c = 1; c <= 30; ++c) {
    const std::u16string cls = SkinFromAscii(SkinClassName(c));
    EXPECT_EQ(c, LookupClassId(cls));
    // Parts are numbered from 1 without gaps and the walk stops at the first empty name. A gap
    // would end it early and show up as a total below 177.
    for (int p = 1; !SkinPartName(c, p).empty(); ++p, ++parts) {
      EXPECT_EQ(p, LookupPartId(cls, SkinFromAscii(SkinPartName(c, p))));
    }
  }
  EXPECT_EQ(177, parts);
  // 0 and 31 lie just outside the valid class numbers on either side and must give an empty name,
  // not a read beyond the table.
  EXPECT_TRUE(SkinClassName(0).empty());
  EXPECT_TRUE(SkinClassName(31).empty());
}

// The class numbers written out, in both directions: the code's table cannot vouch for
// itself.
const char* const kClassNumbers[] = {
    nullptr,      "Globals",  "Documentation", "SysMetrics", "ListBox",    "Dialog",     "WINDOW",
    "BUTTON",     "REBAR",    "TOOLBAR",       "STATUS",     "MENU",       "LISTVIEW",   "HEADER",
    "PROGRESS",   "TAB",      "TRACKBAR",      "TOOLTIP",    "TREEVIEW",   "SPIN",       "PAGE",
    "SCROLLBAR",  "EDIT",     "COMBOBOX",      "CLOCK",      "TRAYNOTIFY", "TASKBAR",    "TASKBAND",
    "STARTPANEL", "EXPLORERBAR", "MENUBAND"};

// The null entry in slot 0 makes the index equal to the class number. The loop must start at 1,
// since that slot holds no string to compare or convert.
TEST(SchemaNamesLiteral, EveryClassNumber) {
  for (int id = 1; id <= 30; ++id) {
    EXPECT_EQ(kClassNumbers[id], SkinClassName(id)) << id;
    EXPECT_EQ(id, LookupClassId(U(kClassNumbers[id]))) << kClassNumbers[id];
  }
}

// Number to name, written out, across each table's first, last and some middle rows.
struct ReverseRow {
  // A nonzero propertyId makes the row a property, otherwise a nonzero stateId makes it a state,
  // otherwise it is a part. Property rows leave the other numbers at 0.
  int classId, partId, stateId, propertyId;
  const char* name;
};

// The row {9, 0, 6, 0} asks for a state of a class without naming a part, so partId 0 is valid
// there.
const ReverseRow kReverseRows[] = {
    {6, 1, 0, 0, "CAPTION"},
    {6, 7, 0, 0, "FRAMELEFT"},
    {6, 12, 0, 0, "SMALLFRAMEBOTTOM"},
    {6, 18, 0, 0, "CLOSEBUTTON"},
    {6, 37, 0, 0, "SMALLFRAMEBOTTOMSIZINGTEMPLATE"},
    {7, 1, 0, 0, "PUSHBUTTON"},
    {7, 5, 0, 0, "USERBUTTON"},
    {30, 2, 0, 0, "SEPERATOR"},
    {7, 1, 3, 0, "PRESSED"},
    {7, 1, 5, 0, "DEFAULTED"},
    {6, 1, 2, 0, "INACTIVE"},
    {6, 18, 3, 0, "PUSHED"},
    {9, 0, 6, 0, "HOTCHECKED"},
    {0, 0, 0, 201, "STRING"},
    {0, 0, 0, 801, "CAPTIONFONT"},
    {0, 0, 0, 1001, "FLATMENUS"},
    {0, 0, 0, 1601, "SCROLLBAR"},
    {0, 0, 0, 1631, "MENUBAR"},
    {0, 0, 0, 2201, "TRANSPARENT"},
    {0, 0, 0, 2403, "BORDERSIZE"},
    {0, 0, 0, 3002, "IMAGEFILE1"},
    {0, 0, 0, 3006, "IMAGEFILE5"},
    {0, 0, 0, 3601, "SIZINGMARGINS"},
    {0, 0, 0, 3603, "CAPTIONMARGINS"},
    {0, 0, 0, 3809, "TRANSPARENTCOLOR"},
    {0, 0, 0, 4004, "SIZINGTYPE"},
    {0, 0, 0, 5003, "BLENDCOLOR"},
};

TEST(SchemaNamesLiteral, NumbersToNames) {
  for (const ReverseRow& r : kReverseRows) {
    // The order of these tests matters. A state row also carries its class and mostly a part, so
    // {7, 1, 3, 0} checked as a part would be compared with PUSHBUTTON and not with PRESSED.
    if (r.propertyId != 0) {
      EXPECT_EQ(r.name, SkinPropertyName(r.propertyId)) << r.propertyId;
    } else if (r.stateId != 0) {
      EXPECT_EQ(r.name, SkinStateName(r.classId, r.partId, r.stateId))
          << r.classId << "." << r.partId << "(" << r.stateId << ")";
    } else {
      EXPECT_EQ(r.name, SkinPartName(r.classId, r.partId)) << r.classId << "." << r.partId;
    }
  }
}

// The named numbers made from the vocabulary lists are the format's numbers.
TEST(SchemaNamesLiteral, GeneratedConstants) {
  EXPECT_EQ(1, kClass_Globals);
  EXPECT_EQ(3, kClass_SysMetrics);
  EXPECT_EQ(6, kClass_WINDOW);
  EXPECT_EQ(7, kClass_BUTTON);
  EXPECT_EQ(30, kClass_MENUBAND);
  // One past the last class number, so it has to move whenever a class is added at the end.
  EXPECT_EQ(31, kClassEnd);
  EXPECT_EQ(201, kProp_STRING);
  EXPECT_EQ(1001, kProp_FLATMENUS);
  // Shares its number with the SCROLLBAR property in the rows above: it marks where the system
  // colours begin and is not an entry of its own.
  EXPECT_EQ(1601, kProp_FIRSTSYSCOLOR);
  EXPECT_EQ(2402, kProp_ALPHALEVEL);
  EXPECT_EQ(2403, kProp_BORDERSIZE);
  EXPECT_EQ(3603, kProp_CAPTIONMARGINS);
  EXPECT_EQ(3803, kProp_TEXTCOLOR);
  EXPECT_EQ(4013, kProp_IMAGESELECTTYPE);
  EXPECT_EQ(5003, kProp_BLENDCOLOR);
}

enum class Table { Class, Part, State, Property, EnumValue };

struct LookupRow {
  // Becomes the test's name, so it must be unique and may hold only letters, digits and
  // underscores.
  const char* label;
  Table table;
  const char* a;
  // Used by the part, state and enumeration lookups, where `a` names the class, state set or
  // property to search in. The other two ignore it.
  const char* b;
  // A miss is 0 for classes, parts, states and properties, whose numbers start above 0. For
  // enumeration words it is -1, because 0 is a real value there, as for IMAGEFILE in BGTYPE.
  int expected;
};

int RunLookup(const LookupRow& r) {
  switch (r.table) {
    case Table::Class: return LookupClassId(U(r.a));
    case Table::Part: return LookupPartId(U(r.a), U(r.b));
    case Table::State: return LookupStateId(U(r.a), U(r.b));
    case Table::Property: {
      // The lookup wants a place for the kind, which these rows do not check;
      // KindWrittenOnlyOnMatch does.
      SkinValueType kind = SkinValueType::None;
      return LookupPropertyId(U(r.a), &kind);
    }
    case Table::EnumValue: return LookupEnumValue(U(r.a), U(r.b));
  }
  // Reached only by a table value outside the enumeration. No row expects -2, so such a row fails.
  return -2;
}

// Names match without regard to case but only as a whole: a blank at either end or a missing last
// letter gives a miss. Part numbers belong to their class, so CHEVRON is 4 in REBAR, 5 in MENU and
// absent from TOOLBAR. States are searched by the name of a state set, not of a class, which is
// why BUTTON misses while PUSHBUTTON exists as a set. SEPERATOR is the spelling the vocabulary
// uses, and the usual one must not be found. Enumerations take words only, so "1" misses although
// STRETCH has that value.
const LookupRow kLookupRows[] = {
    {"SysMetricsUpper", Table::Class, "SYSMETRICS", "", 3},
    {"ButtonLower", Table::Class, "button", "", 7},
    {"TrailingBlank", Table::Class, "BUTTON ", "", 0},
    {"LeadingBlank", Table::Class, " BUTTON", "", 0},
    {"Prefix", Table::Class, "BUT", "", 0},
    {"Empty", Table::Class, "", "", 0},
    {"MenuBand", Table::Class, "MenuBand", "", 30},
    {"NonAsciiFold", Table::Class, "GLOBAL\xC5", "", 0},
    {"RebarChevron", Table::Part, "REBAR", "CHEVRON", 4},
    {"MenuChevron", Table::Part, "MENU", "CHEVRON", 5},
    {"ToolbarChevron", Table::Part, "TOOLBAR", "CHEVRON", 0},
    {"GlobalsHasNoParts", Table::Part, "Globals", "CAPTION", 0},
    {"MenubandSeperator", Table::Part, "MENUBAND", "SEPERATOR", 2},
    {"MenubandSeparator", Table::Part, "MENUBAND", "SEPARATOR", 0},
    {"WindowLastPart", Table::Part, "window", "smallframebottomsizingtemplate", 37},
    {"NotAClass", Table::Part, "NOSUCH", "CAPTION", 0},
    {"MenuSystemRestore", Table::Part, "MENU", "SYSTEMRESTORE", 20},
    {"StartpanelPreview", Table::Part, "STARTPANEL", "PREVIEW", 11},
    {"ChevronHot", Table::State, "CHEVRON", "HOT", 2},
    {"ButtonSetMissing", Table::State, "BUTTON", "HOT", 0},
    {"ToolbarHot", Table::State, "TOOLBAR", "HOT", 2},
    {"TabItemBothEdge", Table::State, "TABITEMBOTHEDGE", "NORMAL", 0},
    {"FrameLeft", Table::State, "FRAMELEFT", "NORMAL", 0},
    {"CheckboxMixed", Table::State, "CHECKBOX", "MIXEDDISABLED", 12},
    {"ArrowRightDisabled", Table::State, "arrowbtn", "rightdisabled", 16},
    {"PushButtonPresse", Table::State, "PUSHBUTTON", "PRESSE", 0},
    {"PopupCheckBackground", Table::State, "POPUPCHECKBACKGROUND", "NORMAL", 2},
    {"MenubandHotChecked", Table::State, "MENUBAND", "HOTCHECKED", 6},
    {"Filename", Table::Property, "FILENAME", "", 206},
    {"Size", Table::Property, "SIZE", "", 207},
    {"Margins", Table::Property, "MARGINS", "", 205},
    {"ImageFile", Table::Property, "IMAGEFILE", "", 3001},
    {"AlphaLevel", Table::Property, "alphalevel", "", 2402},
    {"TextColor", Table::Property, "TEXTCOLOR", "", 3803},
    {"MinDpi5", Table::Property, "MINDPI5", "", 2424},
    {"MenuBar", Table::Property, "MENUBAR", "", 1631},
    {"GlyphImageFile", Table::Property, "GLYPHIMAGEFILE", "", 3008},
    {"NormalSize", Table::Property, "NORMALSIZE", "", 3409},
    {"AccentColorHint", Table::Property, "ACCENTCOLORHINT", "", 3823},
    {"TrueSizeScalingType", Table::Property, "TRUESIZESCALINGTYPE", "", 4015},
    {"BlendColor", Table::Property, "BLENDCOLOR", "", 5003},
    {"SpaceInside", Table::Property, "TEXT COLOR", "", 0},
    {"BgTypeLower", Table::EnumValue, "BGTYPE", "imagefile", 0},
    {"SizingTypeNumber", Table::EnumValue, "SIZINGTYPE", "1", -1},
    {"SizingTypeStretch", Table::EnumValue, "SIZINGTYPE", "STRETCH", 1},
    {"ValignLeft", Table::EnumValue, "VALIGN", "LEFT", -1},
    {"NotEnumProperty", Table::EnumValue, "IMAGEFILE", "NONE", -1},
    {"OffsetTypeLast", Table::EnumValue, "OFFSETTYPE", "BELOWLASTBUTTON", 13},
    {"GlyphFontSizingDpi", Table::EnumValue, "GLYPHFONTSIZINGTYPE", "DPI", 2},
};

class SchemaNamesLookup : public testing::TestWithParam<LookupRow> {};

TEST_P(SchemaNamesLookup, Matches) { EXPECT_EQ(GetParam().expected, RunLookup(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Rows, SchemaNamesLookup, testing::ValuesIn(kLookupRows),
                         [](const testing::TestParamInfo<LookupRow>& i) {
                           return std::string(i.param.label);
                         });

TEST(SchemaNamesProperty, KindWrittenOnlyOnMatch) {
  // Starts as a kind that none of the lookups below returns, so the first match must really
  // overwrite it.
  SkinValueType kind = SkinValueType::Font;
  EXPECT_EQ(206, LookupPropertyId(u"filename", &kind));
  EXPECT_EQ(SkinValueType::String, kind);
  EXPECT_EQ(207, LookupPropertyId(u"SIZE", &kind));
  EXPECT_EQ(SkinValueType::Int, kind);
  EXPECT_EQ(205, LookupPropertyId(u"MARGINS", &kind));
  EXPECT_EQ(SkinValueType::Rect, kind);
  EXPECT_EQ(211, LookupPropertyId(u"INTLIST", &kind));
  EXPECT_EQ(SkinValueType::IntList, kind);
  // Set to something other than the IntList just written, so the last check can tell an untouched
  // variable from one that was reset by the miss.
  kind = SkinValueType::Bool;
  EXPECT_EQ(0, LookupPropertyId(u"NOSUCHPROPERTY", &kind));
  EXPECT_EQ(SkinValueType::Bool, kind);
}

// The form is class, then a dot and the part, then the state in brackets. A part or state of 0 is
// left out, so (9, 0, 2) gives TOOLBAR(HOT). A part number without a name is printed as the
// number, as in BUTTON.99.
TEST(SchemaNamesReverse, SectionNames) {
  EXPECT_EQ("BUTTON.PUSHBUTTON(PRESSED)", SkinSectionName(7, 1, 3));
  EXPECT_EQ("TOOLBAR(HOT)", SkinSectionName(9, 0, 2));
  EXPECT_EQ("Globals", SkinSectionName(1, 0, 0));
  EXPECT_EQ("MENU.CHEVRON(HOT)", SkinSectionName(11, 5, 2));
  EXPECT_EQ("BUTTON.99", SkinSectionName(7, 99, 0));
  EXPECT_EQ("TEXTCOLOR", SkinPropertyName(3803));
  // 212 comes right after INTLIST at 211 and is one of the unused numbers.
  EXPECT_TRUE(SkinPropertyName(212).empty());
  EXPECT_EQ(SkinValueType::None, SkinPropertyKind(0));
  EXPECT_TRUE(SkinStateName(6, 7, 1).empty());  // FRAMELEFT takes no state
}

}  // namespace
