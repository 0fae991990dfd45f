// The drawing of popup menus after the skin's MENU popup parts: the sizes of items, one
// item at a time (as the menu asks its owner to draw it), and the border around the
// items. Colours are the skin's menu colours (MENU, MENUTEXT, MENUHILIGHT,
// HIGHLIGHTTEXT, GRAYTEXT), the font its menu font, every size scaled to the DPI.
#pragma once

#include <windows.h>

#include <string>

class CSkinManager;
class PaintBuffer;

// Whether the skin in force draws popup menus: its MENU class gives the popup's
// background or its items. Without, menus keep the system's look.
bool SkinDrawsPopupMenus(CSkinManager& manager);

// What an item's size depends on.
struct PopupItemMeasure {
  std::wstring text;  // the item's text: mnemonics marked with '&', a tab before the shortcut
  bool separator = false;
  bool submenu = false;
  HFONT font = nullptr;
  int dpi = 96;
};
SIZE MeasurePopupItem(CSkinManager& manager, const PopupItemMeasure& item);

struct PopupItemPaint {
  std::wstring text;
  bool separator = false;
  bool submenu = false;
  bool hot = false;
  bool disabled = false;
  bool checked = false;
  bool hidePrefix = false;  // keyboard cues off: mnemonics not underlined
  HFONT font = nullptr;
  int dpi = 96;
  RECT rect{};       // the item in the popup's client area
  SIZE popupSize{};  // the popup's client area, over which its background lies
};
// Draws the item into the buffer, sized to the item; false when the buffer cannot be made.
bool PaintPopupItem(CSkinManager& manager, PaintBuffer& buffer, const PopupItemPaint& item);

// Draws the popup's edge into the buffer, sized `size` (the whole popup window, or its
// client area where the system draws its border inside it): the popup's background with
// POPUPBORDERS over it, or a one-pixel frame in the skin's shadow colour where the skin
// gives none. The caller copies only the band around the items.
bool PaintPopupBorders(CSkinManager& manager, PaintBuffer& buffer, SIZE size, int dpi);

// The skin's menu background colour.
COLORREF PopupMenuColor(CSkinManager& manager);
