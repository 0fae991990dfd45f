// The parts and states of the skin's MENU and TOOLTIP classes that the drawing of popup
// menus and tooltips uses, resolved once from the vocabulary.
#pragma once

class CSkinManagerClass;

struct PopupPartIds {
  // MENU
  int background, borders, item, separator, gutter, check, checkBackground, submenu;
  // POPUPITEM: NORMAL, HOT, DISABLED, DISABLEDHOT.
  int itemNormal, itemHot, itemDisabled, itemDisabledHot;
  // POPUPCHECK: CHECKMARKNORMAL, CHECKMARKDISABLED; POPUPSUBMENU: NORMAL, DISABLED.
  int checkNormal, checkDisabled, submenuNormal, submenuDisabled;
  // TOOLTIP STANDARD: NORMAL, LINK.
  int tooltip, tooltipNormal, tooltipLink;
};

const PopupPartIds& PopupParts();

// Whether the class gives `part` a background of its own: an image named, or a border
// and fill.
bool SkinGivesPart(CSkinManagerClass& cls, int part, int state = 0);
