/*
 * Turns the names of the skin's popup and tooltip parts into numeric ids, and tells whether a skin
 * class really supplies a part, so that painters can choose between skin and fallback.
 */
#include "popup_parts.h"

#include "background.h"
#include "schema.h"
#include "schema_names.h"

const PopupPartIds& PopupParts() {
  // The lookups run on the first call only; later calls return the same table, whichever skin is
  // loaded.
  static const PopupPartIds ids = [] {
    PopupPartIds p{};
    p.background = LookupPartId(u"MENU", u"POPUPBACKGROUND");
    p.borders = LookupPartId(u"MENU", u"POPUPBORDERS");
    p.item = LookupPartId(u"MENU", u"POPUPITEM");
    p.separator = LookupPartId(u"MENU", u"POPUPSEPARATOR");
    p.gutter = LookupPartId(u"MENU", u"POPUPGUTTER");
    p.check = LookupPartId(u"MENU", u"POPUPCHECK");
    p.checkBackground = LookupPartId(u"MENU", u"POPUPCHECKBACKGROUND");
    p.submenu = LookupPartId(u"MENU", u"POPUPSUBMENU");
    p.itemNormal = LookupStateId(u"POPUPITEM", u"NORMAL");
    p.itemHot = LookupStateId(u"POPUPITEM", u"HOT");
    p.itemDisabled = LookupStateId(u"POPUPITEM", u"DISABLED");
    p.itemDisabledHot = LookupStateId(u"POPUPITEM", u"DISABLEDHOT");
    p.checkNormal = LookupStateId(u"POPUPCHECK", u"CHECKMARKNORMAL");
    p.checkDisabled = LookupStateId(u"POPUPCHECK", u"CHECKMARKDISABLED");
    p.submenuNormal = LookupStateId(u"POPUPSUBMENU", u"NORMAL");
    p.submenuDisabled = LookupStateId(u"POPUPSUBMENU", u"DISABLED");
    p.tooltip = LookupPartId(u"TOOLTIP", u"STANDARD");
    p.tooltipNormal = LookupStateId(u"STANDARD", u"NORMAL");
    p.tooltipLink = LookupStateId(u"STANDARD", u"LINK");
    return p;
  }();
  return ids;
}

bool SkinGivesPart(CSkinManagerClass& cls, int part, int state) {
  // A part without a background type is taken as an image part, so it counts only if it names an
  // image file. A border fill needs no image and counts at once.
  const int32_t type = cls.GetEnum(part, state, skinprop::kBgType, kBgTypeImageFile);
  if (type == kBgTypeBorderFill) return true;
  return type == kBgTypeImageFile && !cls.GetString(part, state, skinprop::kImageFile).empty();
}
