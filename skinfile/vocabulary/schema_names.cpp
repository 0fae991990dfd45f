// The five vocabulary tables as constant data, and their lookups.
//
// The tables are searched through small open-addressing indexes built once on first use:
// a case-folded hash of the name (seeded with the owning class, set or property for the
// two-level tables) leads to the entry, and the matching rule decides. The numbering is
// the order of the rows, so the rows must stay in this order.
#include "schema_names.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include <vector>

#include "skin_class_ids.h"
#include "skin_text.h"

namespace {

// ---- Class table: numbered 1 to 30 in this order. ---------------------------------

constexpr const char* kClasses[] = {
#define VK_CLASS(name) #name,
#include "skin_classes.def"
};
constexpr int kClassCount = int(std::size(kClasses));
// kClassEnd lies one past the last class number. A row added to the class list without its
// constant, or the reverse, stops the build here instead of shifting names against numbers.
static_assert(kClassCount == kClassEnd - 1, "one name per class number");

// ---- Part table: per class, numbered from 1 in the order listed. -------------------

constexpr const char* kWindowParts[] = {
    "CAPTION", "SMALLCAPTION", "MINCAPTION", "SMALLMINCAPTION", "MAXCAPTION",
    "SMALLMAXCAPTION", "FRAMELEFT", "FRAMERIGHT", "FRAMEBOTTOM", "SMALLFRAMELEFT",
    "SMALLFRAMERIGHT", "SMALLFRAMEBOTTOM", "SYSBUTTON", "MDISYSBUTTON", "MINBUTTON",
    "MDIMINBUTTON", "MAXBUTTON", "CLOSEBUTTON", "SMALLCLOSEBUTTON", "MDICLOSEBUTTON",
    "RESTOREBUTTON", "MDIRESTOREBUTTON", "HELPBUTTON", "MDIHELPBUTTON", "HORZSCROLL",
    "HORZTHUMB", "VERTSCROLL", "VERTTHUMB", "DIALOG", "CAPTIONSIZINGTEMPLATE",
    "SMALLCAPTIONSIZINGTEMPLATE", "FRAMELEFTSIZINGTEMPLATE", "SMALLFRAMELEFTSIZINGTEMPLATE",
    "FRAMERIGHTSIZINGTEMPLATE", "SMALLFRAMERIGHTSIZINGTEMPLATE", "FRAMEBOTTOMSIZINGTEMPLATE",
    "SMALLFRAMEBOTTOMSIZINGTEMPLATE"};
constexpr const char* kButtonParts[] = {"PUSHBUTTON", "RADIOBUTTON", "CHECKBOX", "GROUPBOX",
                                        "USERBUTTON"};
// A part number means something only together with its class: GRIPPER is 1 here and 3 in the
// status list.
constexpr const char* kRebarParts[] = {"GRIPPER", "GRIPPERVERT", "BAND", "CHEVRON",
                                       "CHEVRONVERT"};
constexpr const char* kToolbarParts[] = {"BUTTON",    "DROPDOWNBUTTON", "SPLITBUTTON",
                                         "SPLITBUTTONDROPDOWN", "SEPARATOR", "SEPARATORVERT"};
constexpr const char* kStatusParts[] = {"PANE", "GRIPPERPANE", "GRIPPER"};
constexpr const char* kMenuParts[] = {
    "MENUITEM",      "MENUDROPDOWN",  "MENUBARITEM",    "MENUBARDROPDOWN", "CHEVRON",
    "SEPARATOR",     "BARBACKGROUND", "BARITEM",        "POPUPBACKGROUND", "POPUPBORDERS",
    "POPUPCHECK",    "POPUPCHECKBACKGROUND", "POPUPGUTTER", "POPUPITEM",    "POPUPSEPARATOR",
    "POPUPSUBMENU",  "SYSTEMCLOSE",   "SYSTEMMAXIMIZE", "SYSTEMMINIMIZE",  "SYSTEMRESTORE"};
constexpr const char* kListviewParts[] = {"LISTITEM", "LISTGROUP", "LISTDETAIL",
                                          "LISTSORTEDDETAIL", "EMPTYTEXT"};
constexpr const char* kHeaderParts[] = {"HEADERITEM", "HEADERITEMLEFT", "HEADERITEMRIGHT",
                                        "HEADERSORTARROW"};
constexpr const char* kProgressParts[] = {"BAR", "BARVERT", "CHUNK", "CHUNKVERT"};
constexpr const char* kTabParts[] = {
    "TABITEM",    "TABITEMLEFTEDGE",    "TABITEMRIGHTEDGE",    "TABITEMBOTHEDGE", "TOPTABITEM",
    "TOPTABITEMLEFTEDGE", "TOPTABITEMRIGHTEDGE", "TOPTABITEMBOTHEDGE", "PANE", "BODY"};
constexpr const char* kTrackbarParts[] = {"TRACK",      "TRACKVERT", "THUMB",     "THUMBBOTTOM",
                                          "THUMBTOP",   "THUMBVERT", "THUMBLEFT", "THUMBRIGHT",
                                          "TICS",       "TICSVERT"};
constexpr const char* kTooltipParts[] = {"STANDARD", "STANDARDTITLE", "BALLOON", "BALLOONTITLE",
                                         "CLOSE"};
constexpr const char* kTreeviewParts[] = {"TREEITEM", "GLYPH", "BRANCH"};
// The spin and page lists hold the same names but stay separate, as each class has its own row in
// kClassParts. Their states are shared all the same, because UP, DOWN, UPHORZ and DOWNHORZ are
// looked up by name alone.
constexpr const char* kSpinParts[] = {"UP", "DOWN", "UPHORZ", "DOWNHORZ"};
constexpr const char* kPageParts[] = {"UP", "DOWN", "UPHORZ", "DOWNHORZ"};
constexpr const char* kScrollbarParts[] = {
    "ARROWBTN",       "THUMBBTNHORZ",   "THUMBBTNVERT", "LOWERTRACKHORZ", "UPPERTRACKHORZ",
    "LOWERTRACKVERT", "UPPERTRACKVERT", "GRIPPERHORZ",  "GRIPPERVERT",    "SIZEBOX"};
constexpr const char* kEditParts[] = {"EDITTEXT", "CARET"};
constexpr const char* kComboboxParts[] = {"DROPDOWNBUTTON"};
constexpr const char* kClockParts[] = {"TIME"};
constexpr const char* kTraynotifyParts[] = {"BACKGROUND", "ANIMBACKGROUND"};
constexpr const char* kTaskbarParts[] = {"BACKGROUNDBOTTOM", "BACKGROUNDRIGHT", "BACKGROUNDTOP",
                                         "BACKGROUNDLEFT",   "SIZINGBARBOTTOM", "SIZINGBARRIGHT",
                                         "SIZINGBARTOP",     "SIZINGBARLEFT"};
constexpr const char* kTaskbandParts[] = {"GROUPCOUNT", "FLASHBUTTON", "FLASHBUTTONGROUPMENU"};
constexpr const char* kStartpanelParts[] = {
    "USERPANE",     "MOREPROGRAMS", "MOREPROGRAMSARROW", "PROGLIST",   "PROGLISTSEPARATOR",
    "PLACESLIST",   "PLACESLISTSEPARATOR", "LOGOFF",     "LOGOFFBUTTONS", "USERPICTURE",
    "PREVIEW"};
constexpr const char* kExplorerbarParts[] = {
    "HEADERBACKGROUND",       "HEADERCLOSE",          "HEADERPIN",          "IEBARMENU",
    "NORMALGROUPBACKGROUND",  "NORMALGROUPCOLLAPSE",  "NORMALGROUPEXPAND",  "NORMALGROUPHEAD",
    "SPECIALGROUPBACKGROUND", "SPECIALGROUPCOLLAPSE", "SPECIALGROUPEXPAND", "SPECIALGROUPHEAD"};
// "SEPERATOR" is spelled so in the published schema; the correct spelling is not a part.
constexpr const char* kMenubandParts[] = {"NEWAPPBUTTON", "SEPERATOR"};

// A borrowed pointer and length over one of the constant arrays. A zero-initialised list has a
// count of 0, so loops and range checks never touch its null pointer.
struct NameList {
  const char* const* names;
  int count;
};
// Takes the length from the array itself, so names can be added to a list without a count to keep
// in step. It must be given an array, since std::size does not accept a pointer.
#define VK_LIST(a) NameList{a, int(std::size(a))}

// Each class's part list under its class's name; the classes not listed have no parts.
struct ClassParts {
  int classId;
  NameList parts;
};
// Each row carries its class number, so the order of these rows is free. The order inside each
// name list is not: it gives the part numbers.
constexpr ClassParts kClassParts[] = {
    {kClass_WINDOW, VK_LIST(kWindowParts)},
    {kClass_BUTTON, VK_LIST(kButtonParts)},
    {kClass_REBAR, VK_LIST(kRebarParts)},
    {kClass_TOOLBAR, VK_LIST(kToolbarParts)},
    {kClass_STATUS, VK_LIST(kStatusParts)},
    {kClass_MENU, VK_LIST(kMenuParts)},
    {kClass_LISTVIEW, VK_LIST(kListviewParts)},
    {kClass_HEADER, VK_LIST(kHeaderParts)},
    {kClass_PROGRESS, VK_LIST(kProgressParts)},
    {kClass_TAB, VK_LIST(kTabParts)},
    {kClass_TRACKBAR, VK_LIST(kTrackbarParts)},
    {kClass_TOOLTIP, VK_LIST(kTooltipParts)},
    {kClass_TREEVIEW, VK_LIST(kTreeviewParts)},
    {kClass_SPIN, VK_LIST(kSpinParts)},
    {kClass_PAGE, VK_LIST(kPageParts)},
    {kClass_SCROLLBAR, VK_LIST(kScrollbarParts)},
    {kClass_EDIT, VK_LIST(kEditParts)},
    {kClass_COMBOBOX, VK_LIST(kComboboxParts)},
    {kClass_CLOCK, VK_LIST(kClockParts)},
    {kClass_TRAYNOTIFY, VK_LIST(kTraynotifyParts)},
    {kClass_TASKBAR, VK_LIST(kTaskbarParts)},
    {kClass_TASKBAND, VK_LIST(kTaskbandParts)},
    {kClass_STARTPANEL, VK_LIST(kStartpanelParts)},
    {kClass_EXPLORERBAR, VK_LIST(kExplorerbarParts)},
    {kClass_MENUBAND, VK_LIST(kMenubandParts)},
};

// The part lists indexed by class number, made from the rows above at compile time.
constexpr std::array<NameList, kClassCount + 1> PartListsByClass() {
  // Value-initialisation leaves an empty list for slot 0 and for classes without a row. That lets
  // the lookups index by class number directly and read a count of 0 as "no parts".
  std::array<NameList, kClassCount + 1> lists{};
  // A second row for the same class would replace the first, not extend it.
  for (const ClassParts& row : kClassParts) lists[size_t(row.classId)] = row.parts;
  return lists;
}
constexpr std::array<NameList, kClassCount + 1> kPartsOfClass = PartListsByClass();

// ---- State table: sets by name, states numbered from 1. ----------------------------
// Several sets share one list of states; a set is reached by the name of a part (in any
// class) or, for a section without a part, by the name of its class.

constexpr const char* kActiveInactiveDisabled[] = {"ACTIVE", "INACTIVE", "DISABLED"};
// This list says PUSHED where kNormalHotPressedDisabled says PRESSED. Lookup compares the words
// themselves, so the two lists cannot be merged although the numbers agree.
constexpr const char* kNormalHotPushedDisabled[] = {"NORMAL", "HOT", "PUSHED", "DISABLED"};
constexpr const char* kPushButtonStates[] = {"NORMAL", "HOT", "PRESSED", "DISABLED",
                                             "DEFAULTED"};
constexpr const char* kRadioButtonStates[] = {
    "UNCHECKEDNORMAL", "UNCHECKEDHOT", "UNCHECKEDPRESSED", "UNCHECKEDDISABLED",
    "CHECKEDNORMAL",   "CHECKEDHOT",   "CHECKEDPRESSED",   "CHECKEDDISABLED"};
constexpr const char* kCheckBoxStates[] = {
    "UNCHECKEDNORMAL", "UNCHECKEDHOT", "UNCHECKEDPRESSED", "UNCHECKEDDISABLED",
    "CHECKEDNORMAL",   "CHECKEDHOT",   "CHECKEDPRESSED",   "CHECKEDDISABLED",
    "MIXEDNORMAL",     "MIXEDHOT",     "MIXEDPRESSED",     "MIXEDDISABLED"};
constexpr const char* kNormalDisabled[] = {"NORMAL", "DISABLED"};
constexpr const char* kNormalHotPressed[] = {"NORMAL", "HOT", "PRESSED"};
constexpr const char* kToolbarStates[] = {"NORMAL",   "HOT",     "PRESSED",
                                          "DISABLED", "CHECKED", "HOTCHECKED"};
constexpr const char* kMenuStates[] = {"NORMAL", "SELECTED", "DEMOTED"};
constexpr const char* kActiveInactive[] = {"ACTIVE", "INACTIVE"};
constexpr const char* kPopupCheckStates[] = {"CHECKMARKNORMAL", "CHECKMARKDISABLED",
                                             "BULLETNORMAL", "BULLETDISABLED"};
// DISABLED comes first here, so it is state 1 and NORMAL is state 2, the other way round from
// kNormalDisabled. State numbers cannot be carried from one set to another by name.
constexpr const char* kPopupCheckBackgroundStates[] = {"DISABLED", "NORMAL", "BITMAP"};
constexpr const char* kPopupItemStates[] = {"NORMAL", "HOT", "DISABLED", "DISABLEDHOT"};
constexpr const char* kItemStates[] = {"NORMAL", "HOT", "SELECTED", "DISABLED",
                                       "SELECTEDNOTFOCUS"};
constexpr const char* kSortArrowStates[] = {"SORTEDUP", "SORTEDDOWN"};
constexpr const char* kTabItemStates[] = {"NORMAL", "HOT", "SELECTED", "DISABLED", "FOCUSED"};
constexpr const char* kNormalOnly[] = {"NORMAL"};
constexpr const char* kThumbStates[] = {"NORMAL", "HOT", "PRESSED", "FOCUSED", "DISABLED"};
constexpr const char* kNormalLink[] = {"NORMAL", "LINK"};
constexpr const char* kGlyphStates[] = {"CLOSED", "OPENED"};
constexpr const char* kNormalHotPressedDisabled[] = {"NORMAL", "HOT", "PRESSED", "DISABLED"};
constexpr const char* kArrowBtnStates[] = {
    "UPNORMAL",   "UPHOT",   "UPPRESSED",   "UPDISABLED",   "DOWNNORMAL",  "DOWNHOT",
    "DOWNPRESSED", "DOWNDISABLED", "LEFTNORMAL", "LEFTHOT", "LEFTPRESSED", "LEFTDISABLED",
    "RIGHTNORMAL", "RIGHTHOT", "RIGHTPRESSED", "RIGHTDISABLED"};
constexpr const char* kScrollbarStates[] = {"NORMAL", "HOT", "PRESSED", "DISABLED", "ACTIVE"};
constexpr const char* kSizeBoxStates[] = {"RIGHTALIGN", "LEFTALIGN"};
constexpr const char* kEditTextStates[] = {"NORMAL",  "HOT",      "SELECTED", "DISABLED",
                                           "FOCUSED", "READONLY", "ASSIST"};
constexpr const char* kHeaderPinStates[] = {"NORMAL",         "HOT",         "PRESSED",
                                            "SELECTEDNORMAL", "SELECTEDHOT", "SELECTEDPRESSED"};

// Ties a part or class name to its states. No class number is kept, so a name used by several
// classes, such as CHEVRON under REBAR and MENU, leads to the same states in each.
struct StateSet {
  const char* name;
  NameList states;
};

// A part without a row here has no named states, and its class's set does not stand in for it:
// CLOCK has a set, but its part TIME has none. Names must be unique, because the index finds the
// earlier of two equal names and the later one would never be reached. Row order carries no
// meaning beyond that.
constexpr StateSet kStateSets[] = {
    {"CAPTION", VK_LIST(kActiveInactiveDisabled)},
    {"MAXCAPTION", VK_LIST(kActiveInactiveDisabled)},
    {"MINCAPTION", VK_LIST(kActiveInactiveDisabled)},
    {"HORZSCROLL", VK_LIST(kNormalHotPushedDisabled)},
    {"HORZTHUMB", VK_LIST(kNormalHotPushedDisabled)},
    {"VERTSCROLL", VK_LIST(kNormalHotPushedDisabled)},
    {"VERTTHUMB", VK_LIST(kNormalHotPushedDisabled)},
    {"SYSBUTTON", VK_LIST(kNormalHotPushedDisabled)},
    {"MINBUTTON", VK_LIST(kNormalHotPushedDisabled)},
    {"MAXBUTTON", VK_LIST(kNormalHotPushedDisabled)},
    {"RESTOREBUTTON", VK_LIST(kNormalHotPushedDisabled)},
    {"HELPBUTTON", VK_LIST(kNormalHotPushedDisabled)},
    {"CLOSEBUTTON", VK_LIST(kNormalHotPushedDisabled)},
    {"PUSHBUTTON", VK_LIST(kPushButtonStates)},
    {"RADIOBUTTON", VK_LIST(kRadioButtonStates)},
    {"CHECKBOX", VK_LIST(kCheckBoxStates)},
    {"GROUPBOX", VK_LIST(kNormalDisabled)},
    {"CHEVRON", VK_LIST(kNormalHotPressed)},
    {"TOOLBAR", VK_LIST(kToolbarStates)},
    {"MENU", VK_LIST(kMenuStates)},
    {"BARBACKGROUND", VK_LIST(kActiveInactive)},
    {"POPUPCHECK", VK_LIST(kPopupCheckStates)},
    {"POPUPCHECKBACKGROUND", VK_LIST(kPopupCheckBackgroundStates)},
    {"POPUPITEM", VK_LIST(kPopupItemStates)},
    {"POPUPSUBMENU", VK_LIST(kNormalDisabled)},
    {"LISTITEM", VK_LIST(kItemStates)},
    {"HEADERITEM", VK_LIST(kNormalHotPressed)},
    {"HEADERITEMLEFT", VK_LIST(kNormalHotPressed)},
    {"HEADERITEMRIGHT", VK_LIST(kNormalHotPressed)},
    {"HEADERSORTARROW", VK_LIST(kSortArrowStates)},
    {"TABITEM", VK_LIST(kTabItemStates)},
    {"TABITEMLEFTEDGE", VK_LIST(kTabItemStates)},
    {"TABITEMRIGHTEDGE", VK_LIST(kTabItemStates)},
    {"TOPTABITEM", VK_LIST(kTabItemStates)},
    {"TOPTABITEMLEFTEDGE", VK_LIST(kTabItemStates)},
    {"TOPTABITEMRIGHTEDGE", VK_LIST(kTabItemStates)},
    {"TRACKBAR", VK_LIST(kNormalOnly)},
    {"TRACK", VK_LIST(kNormalOnly)},
    {"TRACKVERT", VK_LIST(kNormalOnly)},
    {"TICS", VK_LIST(kNormalOnly)},
    {"TICSVERT", VK_LIST(kNormalOnly)},
    {"THUMB", VK_LIST(kThumbStates)},
    {"THUMBBOTTOM", VK_LIST(kThumbStates)},
    {"THUMBTOP", VK_LIST(kThumbStates)},
    {"THUMBVERT", VK_LIST(kThumbStates)},
    {"THUMBLEFT", VK_LIST(kThumbStates)},
    {"THUMBRIGHT", VK_LIST(kThumbStates)},
    {"CLOSE", VK_LIST(kNormalHotPressed)},
    {"STANDARD", VK_LIST(kNormalLink)},
    {"BALLOON", VK_LIST(kNormalLink)},
    {"TREEITEM", VK_LIST(kItemStates)},
    {"GLYPH", VK_LIST(kGlyphStates)},
    {"UP", VK_LIST(kNormalHotPressedDisabled)},
    {"DOWN", VK_LIST(kNormalHotPressedDisabled)},
    {"UPHORZ", VK_LIST(kNormalHotPressedDisabled)},
    {"DOWNHORZ", VK_LIST(kNormalHotPressedDisabled)},
    {"ARROWBTN", VK_LIST(kArrowBtnStates)},
    {"SCROLLBAR", VK_LIST(kScrollbarStates)},
    {"SIZEBOX", VK_LIST(kSizeBoxStates)},
    {"EDITTEXT", VK_LIST(kEditTextStates)},
    {"COMBOBOX", VK_LIST(kNormalHotPressedDisabled)},
    {"CLOCK", VK_LIST(kNormalOnly)},
    {"MOREPROGRAMSARROW", VK_LIST(kNormalHotPressed)},
    {"LOGOFFBUTTONS", VK_LIST(kNormalHotPressed)},
    {"HEADERCLOSE", VK_LIST(kNormalHotPressed)},
    {"IEBARMENU", VK_LIST(kNormalHotPressed)},
    {"NORMALGROUPCOLLAPSE", VK_LIST(kNormalHotPressed)},
    {"NORMALGROUPEXPAND", VK_LIST(kNormalHotPressed)},
    {"SPECIALGROUPCOLLAPSE", VK_LIST(kNormalHotPressed)},
    {"SPECIALGROUPEXPAND", VK_LIST(kNormalHotPressed)},
    {"HEADERPIN", VK_LIST(kHeaderPinStates)},
    {"MENUBAND", VK_LIST(kToolbarStates)},
};
constexpr int kStateSetCount = int(std::size(kStateSets));

// ---- Property table: number, kind, name, in number order. --------------------------

struct PropertyEntry {
  int id;
  SkinValueType kind;
  const char* name;
};

// The # operator turns the name column into a string without expanding it as a macro first, so
// each name is stored exactly as the row spells it.
constexpr PropertyEntry kProperties[] = {
#define VK_PROPERTY(number, kind, name) {number, SkinValueType::kind, #name},
#include "skin_properties.def"
};
constexpr int kPropertyCount = int(std::size(kProperties));

// The lookup by number is a binary search: a row out of order would go unnoticed by
// every other check, so the order is checked here, numbers unique with it.
constexpr bool PropertiesInNumberOrder() {
  // Comparing neighbours is enough for the whole table. With >= a repeated number fails as well as
  // a falling one.
  for (int i = 1; i < kPropertyCount; ++i)
    if (kProperties[i - 1].id >= kProperties[i].id) return false;
  return true;
}
static_assert(PropertiesInNumberOrder(), "skin_properties.def rows must be in strictly rising number order");

// The numbers every table gives stay below the limits the property key's bit fields set.
constexpr bool NumbersFitTheKey() {
  if (kClassCount >= kSkinClassLimit) return false;
  for (const ClassParts& c : kClassParts)
    if (c.parts.count >= kSkinPartLimit) return false;
  for (const StateSet& set : kStateSets)
    if (set.states.count >= kSkinStateLimit) return false;
  // Reading only the two ends covers every property because the assertion above has proved the
  // order: the first row has the smallest number and the last the largest. Zero is kept out since
  // LookupPropertyId returns it for "not found".
  return kProperties[kPropertyCount - 1].id < kSkinPropertyLimit && kProperties[0].id > 0;
}
static_assert(NumbersFitTheKey(), "a class, part, state or property number outgrows its field of the property key");

// ---- Enumerations: words numbered from 0. ------------------------------------------

constexpr const char* kBgTypeWords[] = {"IMAGEFILE", "BORDERFILL", "NONE"};
constexpr const char* kImageLayoutWords[] = {"VERTICAL", "HORIZONTAL"};
constexpr const char* kBorderTypeWords[] = {"RECT", "ROUNDRECT", "ELLIPSE"};
constexpr const char* kFillTypeWords[] = {"SOLID", "VERTGRADIENT", "HORZGRADIENT",
                                          "RADIALGRADIENT", "TILEIMAGE"};
constexpr const char* kSizingTypeWords[] = {"TRUESIZE", "STRETCH", "TILE"};
constexpr const char* kHorzAlignWords[] = {"LEFT", "CENTER", "RIGHT"};
constexpr const char* kVertAlignWords[] = {"TOP", "CENTER", "BOTTOM"};
constexpr const char* kOffsetTypeWords[] = {
    "TOPLEFT",        "TOPRIGHT",        "TOPMIDDLE",        "BOTTOMLEFT",
    "BOTTOMRIGHT",    "BOTTOMMIDDLE",    "MIDDLELEFT",       "MIDDLERIGHT",
    "LEFTOFCAPTION",  "RIGHTOFCAPTION",  "LEFTOFLASTBUTTON", "RIGHTOFLASTBUTTON",
    "ABOVELASTBUTTON", "BELOWLASTBUTTON"};
constexpr const char* kIconEffectWords[] = {"NONE", "GLOW", "SHADOW", "PULSE", "ALPHA"};
constexpr const char* kTextShadowTypeWords[] = {"NONE", "SINGLE", "CONTINUOUS"};
constexpr const char* kGlyphTypeWords[] = {"NONE", "IMAGEGLYPH", "FONTGLYPH"};
// Serves three properties at once, so a change to a word or to the order changes the values of all
// three.
constexpr const char* kNoneSizeDpiWords[] = {"NONE", "SIZE", "DPI"};

// Refers to its property by name, not by number, so an enumeration is found without going through
// the property table.
struct Enumeration {
  const char* property;
  NameList words;
};

// Several properties may point at one word list, as HALIGN and CONTENTALIGNMENT do, but each
// property needs a row of its own to be found.
constexpr Enumeration kEnumerations[] = {
    {"BGTYPE", VK_LIST(kBgTypeWords)},
    {"IMAGELAYOUT", VK_LIST(kImageLayoutWords)},
    {"BORDERTYPE", VK_LIST(kBorderTypeWords)},
    {"FILLTYPE", VK_LIST(kFillTypeWords)},
    {"SIZINGTYPE", VK_LIST(kSizingTypeWords)},
    {"HALIGN", VK_LIST(kHorzAlignWords)},
    {"CONTENTALIGNMENT", VK_LIST(kHorzAlignWords)},
    {"VALIGN", VK_LIST(kVertAlignWords)},
    {"OFFSETTYPE", VK_LIST(kOffsetTypeWords)},
    {"ICONEFFECT", VK_LIST(kIconEffectWords)},
    {"TEXTSHADOWTYPE", VK_LIST(kTextShadowTypeWords)},
    {"GLYPHTYPE", VK_LIST(kGlyphTypeWords)},
    {"IMAGESELECTTYPE", VK_LIST(kNoneSizeDpiWords)},
    {"TRUESIZESCALINGTYPE", VK_LIST(kNoneSizeDpiWords)},
    {"GLYPHFONTSIZINGTYPE", VK_LIST(kNoneSizeDpiWords)},
};
constexpr int kEnumerationCount = int(std::size(kEnumerations));

#undef VK_LIST

// ---- Index: case-folded hash to entry. ---------------------------------------------

constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// FNV-1a over the case-folded units; the seed separates the two-level tables' owners.
template <class Unit>
uint32_t FoldedHash(uint32_t seed, const Unit* s, size_t n) {
  // The seed goes in before the first unit. Every step can be undone modulo 2^32, since the
  // multiplier is odd, so one name under two seeds never gets the same full hash. CHEVRON under
  // REBAR and under MENU thus differ, though they may still start at the same slot.
  uint32_t h = (kFnvOffset ^ seed) * kFnvPrime;
  for (size_t i = 0; i < n; ++i) {
    h = (h ^ ToUpperAscii(char16_t(std::make_unsigned_t<Unit>(s[i])))) * kFnvPrime;
  }
  return h;
}

uint32_t FoldedHash(uint32_t seed, std::string_view s) {
  return FoldedHash(seed, s.data(), s.size());
}
uint32_t FoldedHash(uint32_t seed, std::u16string_view s) {
  return FoldedHash(seed, s.data(), s.size());
}

// Open addressing with linear probing, at most a quarter full. An entry is (hash, seed,
// name, payload); a probe compares the full hash first and the name only on equality.
class NameIndex {
 public:
  // A null name marks a free slot, so a stored entry must have a name. Only the pointer is kept,
  // which is why the names have to outlive the index; the tables' string literals do. The meaning
  // of payload is set by the function that builds the index.
  struct Entry {
    uint32_t hash = 0;
    uint32_t seed = 0;
    const char* name = nullptr;
    int payload = 0;
  };

  explicit NameIndex(const std::vector<Entry>& entries) {
    // The capacity is a power of two so that a mask can replace the remainder. The 15 enumerations
    // need at least 60 slots, so 16 doubles to 64; an empty list still gets 16.
    size_t cap = 16;
    while (cap < entries.size() * 4) cap *= 2;
    slots_.assign(cap, Entry{});
    mask_ = cap - 1;
    for (const Entry& e : entries) {
      // The low bits of the hash choose the first slot, and a taken one passes the entry on to the
      // next, wrapping at the end. The loop ends because at least three quarters of the slots stay
      // free.
      size_t i = e.hash & mask_;
      while (slots_[i].name) i = (i + 1) & mask_;
      // Equal names under one seed are not detected. Both are stored, the later one further along
      // the probe path, where Find does not get to it.
      slots_[i] = e;
    }
  }

  // Payload of the entry with this seed and name, or `missing`.
  int Find(uint32_t seed, std::u16string_view name, int missing) const {
    const uint32_t h = FoldedHash(seed, name);
    // Entries are never removed, so the first free slot on the path proves that the name is
    // absent. For the same reason the walk always ends.
    for (size_t i = h & mask_; slots_[i].name; i = (i + 1) & mask_) {
      const Entry& e = slots_[i];
      // An equal hash is no proof of an equal name, so the seed and the text decide. The
      // comparison ignores ASCII case just as the hash does; if the two folded differently, some
      // names would match but never be found.
      if (e.hash == h && e.seed == seed && EqualsIgnoreAsciiCase(name, e.name)) return e.payload;
    }
    // The caller picks a value that no payload can take: 0 where payloads are numbers from 1, -1
    // where they are positions from 0.
    return missing;
  }

 private:
  std::vector<Entry> slots_;
  size_t mask_ = 0;
};

// Hashes with the same seed and folding that Find uses later. The explicit string_view picks the
// overload for byte names.
void Add(std::vector<NameIndex::Entry>& out, uint32_t seed, const char* name, int payload) {
  out.push_back({FoldedHash(seed, std::string_view(name)), seed, name, payload});
}

const NameIndex& ClassIndex() {
  // A function-local static is built on the first call, and the language guarantees a single
  // initialisation even when threads arrive together. Afterwards the index is only read. The other
  // index functions work the same way.
  static const NameIndex index = [] {
    std::vector<NameIndex::Entry> e;
    // Class names have no owner, so the seed is 0. Payloads are class numbers, which leaves 0 free
    // to mean "unknown".
    for (int i = 0; i < kClassCount; ++i) Add(e, 0, kClasses[i], i + 1);
    return NameIndex(e);
  }();
  return index;
}

// Seeded with the class id.
const NameIndex& PartIndex() {
  static const NameIndex index = [] {
    std::vector<NameIndex::Entry> e;
    // The class number as seed keeps equal part names apart: CHEVRON is stored with payload 4 for
    // REBAR and 5 for MENU. Classes without parts add nothing.
    for (int c = 1; c <= kClassCount; ++c) {
      const NameList& parts = kPartsOfClass[c];
      for (int p = 0; p < parts.count; ++p) Add(e, uint32_t(c), parts.names[p], p + 1);
    }
    return NameIndex(e);
  }();
  return index;
}

// Payload is the set's position in kStateSets.
const NameIndex& StateSetIndex() {
  static const NameIndex index = [] {
    std::vector<NameIndex::Entry> e;
    // The payload is a position from 0, so a caller must pass -1, not 0, as the missing value; 0
    // is the CAPTION set.
    for (int s = 0; s < kStateSetCount; ++s) Add(e, 0, kStateSets[s].name, s);
    return NameIndex(e);
  }();
  return index;
}

// Payload is the position in kProperties.
const NameIndex& PropertyIndex() {
  static const NameIndex index = [] {
    std::vector<NameIndex::Entry> e;
    // Stores the position and not the property number, so that one lookup reaches both the number
    // and the kind.
    for (int i = 0; i < kPropertyCount; ++i) Add(e, 0, kProperties[i].name, i);
    return NameIndex(e);
  }();
  return index;
}

// Payload is the position in kEnumerations.
const NameIndex& EnumerationIndex() {
  static const NameIndex index = [] {
    std::vector<NameIndex::Entry> e;
    for (int i = 0; i < kEnumerationCount; ++i) Add(e, 0, kEnumerations[i].property, i);
    return NameIndex(e);
  }();
  return index;
}

// Lists are short (at most 16 states, 14 words): a scan in table order is enough.
int FindInList(const NameList& list, std::u16string_view name) {
  for (int i = 0; i < list.count; ++i) {
    if (EqualsIgnoreAsciiCase(name, list.names[i])) return i;
  }
  return -1;
}

// Returns the row with this number, or null when the table has none. Any int may be passed,
// negative ones included.
const PropertyEntry* PropertyById(int propertyId) {
  const PropertyEntry* end = kProperties + kPropertyCount;
  const PropertyEntry* it = std::lower_bound(
      kProperties, end, propertyId, [](const PropertyEntry& e, int id) { return e.id < id; });
  // The search stops at the first row whose number is not smaller. For a number in a gap that is
  // the next property, and past the last row it is the end, so both have to be ruled out.
  return (it != end && it->id == propertyId) ? it : nullptr;
}

}  // namespace

// Matches without regard to ASCII case and returns 0 for an unknown class.
int LookupClassId(std::u16string_view className) { return ClassIndex().Find(0, className, 0); }

// The class name is resolved first because its number seeds the part search: "Button" with
// "checkbox" gives part 3. The result is 0 both when the class is unknown and when it has no such
// part, so the caller cannot tell the two apart.
int LookupPartId(std::u16string_view className, std::u16string_view partName) {
  const int classId = LookupClassId(className);
  // A class without parts is answered here, without building or probing the part index.
  if (classId == 0 || kPartsOfClass[classId].count == 0) return 0;
  return PartIndex().Find(uint32_t(classId), partName, 0);
}

// The set name is a part's name or, for a section without a part, the class's name; the caller
// chooses which. An unknown set and an unknown state both give 0.
int LookupStateId(std::u16string_view setName, std::u16string_view stateName) {
  const int set = StateSetIndex().Find(0, setName, -1);
  if (set < 0) return 0;
  // A missing state gives -1 + 1 = 0. In PUSHBUTTON, "Hot" is at position 1 and becomes state 2.
  return FindInList(kStateSets[set].states, stateName) + 1;
}

// Returns 0 for an unknown name and then leaves *kind untouched, so the caller must check the
// result before reading it. A null `kind` is accepted when only the number is wanted.
int LookupPropertyId(std::u16string_view propertyName, SkinValueType* kind) {
  const int i = PropertyIndex().Find(0, propertyName, -1);
  if (i < 0) return 0;
  if (kind) *kind = kProperties[i].kind;
  return kProperties[i].id;
}

// Failure is -1 here and not 0, because 0 is the value of the first word. FILLTYPE with TILEIMAGE
// gives 4; an unknown property and an unknown word both give -1.
int LookupEnumValue(std::u16string_view propertyName, std::u16string_view word) {
  const int e = EnumerationIndex().Find(0, propertyName, -1);
  if (e < 0) return -1;
  return FindInList(kEnumerations[e].words, word);
}

// The view points at a string literal and stays valid for the whole run. Numbers out of range give
// an empty view, which callers counting upwards can use as the end.
std::string_view SkinClassName(int classId) {
  if (classId < 1 || classId > kClassCount) return {};
  return kClasses[classId - 1];
}

// The class is checked before it is used as an index. Part 0, meaning no part, also gives an empty
// name.
std::string_view SkinPartName(int classId, int partId) {
  if (classId < 1 || classId > kClassCount) return {};
  const NameList& parts = kPartsOfClass[classId];
  if (partId < 1 || partId > parts.count) return {};
  return parts.names[partId - 1];
}

// Goes back from numbers to the set's name and then to the state. Class BUTTON, part 1, state 3
// leads to the set PUSHBUTTON and gives PRESSED. The result is empty when any number is out of
// range or the part has no set.
std::string_view SkinStateName(int classId, int partId, int stateId) {
  const std::string_view setName =
      partId != 0 ? SkinPartName(classId, partId) : SkinClassName(classId);
  if (setName.empty()) return {};
  // The index takes UTF-16 names, so the table's ASCII name is widened first.
  const int set = StateSetIndex().Find(0, SkinFromAscii(setName), -1);
  if (set < 0) return {};
  const NameList& states = kStateSets[set].states;
  if (stateId < 1 || stateId > states.count) return {};
  return states.names[stateId - 1];
}

// Gaps in the numbering give an empty name, so an empty result does not mean that higher numbers
// are unused.
std::string_view SkinPropertyName(int propertyId) {
  const PropertyEntry* e = PropertyById(propertyId);
  return e ? std::string_view(e->name) : std::string_view();
}

// The reverse of LookupEnumValue, with the same numbering from 0. An empty view means either an
// unknown property or a value outside its list.
std::string_view SkinEnumWord(std::u16string_view propertyName, int value) {
  const int e = EnumerationIndex().Find(0, propertyName, -1);
  if (e < 0 || value < 0 || value >= kEnumerations[e].words.count) return {};
  return kEnumerations[e].words.names[value];
}

// The value None tells the caller that no property has this number.
SkinValueType SkinPropertyKind(int propertyId) {
  const PropertyEntry* e = PropertyById(propertyId);
  return e ? e->kind : SkinValueType::None;
}

std::string_view SkinValueTypeName(SkinValueType kind) {
  // The position in this array is the numeric value of the kind, so the order has to follow the
  // enumeration. Slot 0 only keeps the others in place.
  static constexpr const char* kNames[] = {"",     "String",  "Int",  "Bool",    "Color",
                                           "Rect", "Font",    "IntList", "Enum", "Position"};
  const int code = int(kind);
  return (code >= 1 && code <= 9) ? kNames[code] : "";
}

// Builds a readable section name in which a part or state of 0 is left out. Class BUTTON, part 1,
// state 2 gives "BUTTON.PUSHBUTTON(HOT)"; class MENU, part 0, state 2 gives "MENU(SELECTED)".
std::string SkinSectionName(int classId, int partId, int stateId) {
  // A number without a name is written in decimal, so even an unknown section yields text that
  // identifies it: state 9 of PUSHBUTTON gives "BUTTON.PUSHBUTTON(9)".
  auto nameOr = [](std::string_view name, int number) {
    return name.empty() ? std::to_string(number) : std::string(name);
  };
  std::string out = nameOr(SkinClassName(classId), classId);
  if (partId != 0) out += "." + nameOr(SkinPartName(classId, partId), partId);
  if (stateId != 0) out += "(" + nameOr(SkinStateName(classId, partId, stateId), stateId) + ")";
  return out;
}

SkinVocabularySizes GetSkinVocabularySizes() {
  SkinVocabularySizes sizes{};
  sizes.classes = kClassCount;
  // Slot 0 and the classes without parts add 0, so the whole array can be summed without
  // exceptions.
  for (const NameList& parts : kPartsOfClass) sizes.parts += size_t(parts.count);
  sizes.stateSets = kStateSetCount;
  // Counts states per set, not distinct lists: the three names in kActiveInactiveDisabled are
  // counted once each for CAPTION, MAXCAPTION and MINCAPTION, 9 in all.
  for (const StateSet& set : kStateSets) sizes.states += size_t(set.states.count);
  sizes.properties = kPropertyCount;
  sizes.enumerations = kEnumerationCount;
  return sizes;
}
