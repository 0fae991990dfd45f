/*
 * Measures and paints popup menu items and the popup's edge from the skin's MENU class, falling
 * back to plain colours, system metrics or DrawFrameControl for what the skin lacks.
 * MeasurePopupItem and PaintPopupItem share the gutter, the text padding and the arrow column, so
 * a change to the spacing in one needs the same change in the other. Painting fills a PaintBuffer
 * from its origin: background first, then the item and its marks, text last, with Sync between
 * surface and GDI drawing. The caller copies the buffer to the screen.
 */
#include "menu_painter.h"

#include <algorithm>

#include "background.h"
#include "gdi_handles.h"
#include "paint_buffer.h"
#include "popup_parts.h"
#include "schema.h"
#include "skin_manager.h"
#include "system_functions.h"
#include "window_dpi.h"

namespace {

// Sizes at 96 DPI, as the system's flat menus space their items.
constexpr int kTextPadX = 6;         // between the gutter and the text, and after it
constexpr int kTextPadY = 4;         // above and below the text
constexpr int kShortcutGap = 24;     // between the text and its shortcut
constexpr int kArrowWidth = 16;      // the submenu arrow's column
constexpr int kGutterPad = 3;        // around the check mark in the gutter
constexpr int kSeparatorHeight = 7;  // without a separator image

SkinRect ToSkin(const RECT& r) { return SkinRect{r.left, r.top, r.right, r.bottom}; }

CSkinManagerClass* MenuClass(CSkinManager& manager) { return manager.GetSkinClass(L"MENU"); }

COLORREF MenuColor(CSkinManager& manager, int index) {
  // System() reaches the real GetSysColor; a direct call could come back with the skin's answer
  // while the imports are redirected.
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  const COLORREF system = System().GetSysColor(index);
  return metrics ? metrics->Color(index, system) : system;
}

// The true size of a part's image at `dpi`, or none.
bool PartSize(CSkinManagerClass* menu, int part, int state, int dpi, SIZE& size) {
  SkinSize s;
  // An empty image counts as no image, so callers use their own fallback size; `size` is written
  // only on success.
  if (menu == nullptr || !GetThemePartSize(*menu, part, state, nullptr, kThemeSizeTrue, s, dpi) || s.cx <= 0 ||
      s.cy <= 0)
    return false;
  size = SIZE{s.cx, s.cy};
  return true;
}

// The normal state's size serves disabled items too, so the gutter is equally wide for checked,
// unchecked and disabled items.
SIZE CheckSize(CSkinManagerClass* menu, int dpi) {
  SIZE size;
  if (PartSize(menu, PopupParts().check, PopupParts().checkNormal, dpi, size)) return size;
  return SIZE{SystemMetricForDpi(SM_CXMENUCHECK, dpi), SystemMetricForDpi(SM_CYMENUCHECK, dpi)};
}

// A check mark 13 pixels wide at 96 DPI gives a gutter of 13 + 2 * 3 = 19.
int GutterWidth(CSkinManagerClass* menu, int dpi) { return CheckSize(menu, dpi).cx + 2 * ScaleToDpi(kGutterPad, dpi); }

// The item's text before the tab, and its shortcut after it.
void SplitShortcut(const std::wstring& text, std::wstring& label, std::wstring& shortcut) {
  const size_t tab = text.find(L'\t');
  // "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the count is npos, which takes the
  // whole text. Only the first tab splits.
  label = text.substr(0, tab);
  shortcut = tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

SIZE TextSize(HDC dc, const std::wstring& text) {
  RECT r{0, 0, 0, 0};
  // An empty label still takes the height of a line in the selected font, so a blank item does not
  // collapse.
  if (text.empty()) {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    return SIZE{0, tm.tmHeight};
  }
  ::DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

bool SkinDrawsPopupMenus(CSkinManager& manager) {
  CSkinManagerClass* menu = manager.IsDrawing() ? MenuClass(manager) : nullptr;
  if (menu == nullptr) return false;
  const PopupPartIds& p = PopupParts();
  return SkinGivesPart(*menu, p.background) || SkinGivesPart(*menu, p.item);
}

COLORREF PopupMenuColor(CSkinManager& manager) { return MenuColor(manager, COLOR_MENU); }

SIZE MeasurePopupItem(CSkinManager& manager, const PopupItemMeasure& item) {
  CSkinManagerClass* menu = MenuClass(manager);
  const PopupPartIds& p = PopupParts();
  const int dpi = item.dpi;
  if (item.separator) {
    // Width 0 leaves the popup's width to the other items.
    SIZE size{0, ScaleToDpi(kSeparatorHeight, dpi)};
    if (SIZE image; PartSize(menu, p.separator, 0, dpi, image)) size.cy = image.cy;
    return size;
  }
  std::wstring label, shortcut;
  SplitShortcut(item.text, label, shortcut);
  const WindowDc screen(nullptr);
  // The font must be selected before TextSize, which measures with whatever the DC holds; a null
  // font means the stock GUI font, as in painting.
  const SelectedObject font(screen.Get(), item.font ? item.font : ::GetStockObject(DEFAULT_GUI_FONT));
  const SIZE text = TextSize(screen.Get(), label);
  int width = GutterWidth(menu, dpi) + ScaleToDpi(kTextPadX, dpi) + text.cx + ScaleToDpi(kTextPadX, dpi);
  if (!shortcut.empty()) width += ScaleToDpi(kShortcutGap, dpi) + TextSize(screen.Get(), shortcut).cx;
  // The arrow column is reserved whether or not the item has a submenu, because painting ends the
  // text at w - arrow for every item.
  width += ScaleToDpi(kArrowWidth, dpi);
  // The taller of text and check mark decides: at 96 DPI, text of 15 gives 15 + 8 = 23, a mark of
  // 13 gives 13 + 6 = 19, so the item is 23 high.
  int height = std::max<int>(text.cy + 2 * ScaleToDpi(kTextPadY, dpi),
                             CheckSize(menu, dpi).cy + 2 * ScaleToDpi(kGutterPad, dpi));
  if (SIZE image; PartSize(menu, p.item, p.itemNormal, dpi, image)) height = std::max<int>(height, image.cy);
  return SIZE{std::max(1, width), height};
}

bool PaintPopupItem(CSkinManager& manager, PaintBuffer& buffer, const PopupItemPaint& item) {
  const int w = item.rect.right - item.rect.left, h = item.rect.bottom - item.rect.top;
  if (!buffer.Begin(w, h)) return false;
  SkinSurface& s = buffer.Surface();
  CSkinManagerClass* menu = MenuClass(manager);
  const PopupPartIds& p = PopupParts();
  const int dpi = item.dpi;
  const RECT whole{0, 0, w, h};

  // The popup's background as it lies under this item.
  s.FillSolidRect(ToSkin(whole), PopupMenuColor(manager));
  // The background is laid out over the whole popup, moved so that this item's corner falls on the
  // buffer's origin. For an item at top 40 in a popup 200 high it spans -40 to 160, so
  // neighbouring items join without a seam.
  if (menu != nullptr && SkinGivesPart(*menu, p.background))
    DrawThemeBackground(s, *menu, p.background, 0,
                        SkinRect{-item.rect.left, -item.rect.top, item.popupSize.cx - item.rect.left,
                                 item.popupSize.cy - item.rect.top},
                        dpi);
  const int gutter = GutterWidth(menu, dpi);
  const RECT gutterRect{0, 0, gutter, h};
  if (menu != nullptr && SkinGivesPart(*menu, p.gutter))
    DrawThemeBackground(s, *menu, p.gutter, 0, ToSkin(gutterRect), dpi);

  if (item.separator) {
    const RECT line{gutter, 0, w, h};
    if (menu != nullptr && SkinGivesPart(*menu, p.separator)) {
      DrawThemeBackground(s, *menu, p.separator, 0, ToSkin(line), dpi);
    } else {
      // Rounding must not make the line vanish, hence at least one pixel. With h = 7 at 96 DPI it
      // fills row 3.
      const int y = h / 2, thick = std::max(1, ScaleToDpi(1, dpi));
      s.FillSolidRect(SkinRect{gutter, y, w, y + thick}, MenuColor(manager, COLOR_BTNSHADOW));
    }
    return true;
  }

  const int state =
      item.disabled ? (item.hot ? p.itemDisabledHot : p.itemDisabled) : (item.hot ? p.itemHot : p.itemNormal);
  // The exact state is asked for, so a skin may give an image for some states only. Without one, a
  // hot item gets the highlight colour and the others let the popup's background show.
  const bool itemImage = menu != nullptr && SkinGivesPart(*menu, p.item, state);
  if (itemImage) {
    DrawThemeBackground(s, *menu, p.item, state, ToSkin(whole), dpi);
  } else if (item.hot) {
    s.FillSolidRect(ToSkin(whole), MenuColor(manager, COLOR_MENUHILIGHT));
  }
  if (item.checked) {
    const SIZE check = CheckSize(menu, dpi);
    // Centred in the gutter: a 13 by 13 mark in a gutter of 19 and a height of 23 spans 3 to 16
    // across and 5 to 18 down.
    const RECT box{(gutter - check.cx) / 2, (h - check.cy) / 2, (gutter - check.cx) / 2 + check.cx,
                   (h - check.cy) / 2 + check.cy};
    const int checkState = item.disabled ? p.checkDisabled : p.checkNormal;
    // The system's mark stands in both when the skin has no such part and when drawing it fails.
    if (menu == nullptr || !SkinGivesPart(*menu, p.check, checkState) ||
        !DrawThemeBackground(s, *menu, p.check, checkState, ToSkin(box), dpi)) {
      // DrawFrameControl is GDI and the surface writes the same pixels, so the two must not
      // overlap in time.
      PaintBuffer::Sync();
      RECT mark = box;
      ::DrawFrameControl(buffer.Dc(), &mark, DFC_MENU, DFCS_MENUCHECK);
    }
  }
  const int arrow = ScaleToDpi(kArrowWidth, dpi);
  // The system's arrow is only noted here and drawn after the Sync below, together with the text.
  bool systemArrow = false;
  if (item.submenu) {
    const RECT box{w - arrow, 0, w, h};
    const int arrowState = item.disabled ? p.submenuDisabled : p.submenuNormal;
    systemArrow = menu == nullptr || !SkinGivesPart(*menu, p.submenu, arrowState) ||
                  !DrawThemeBackground(s, *menu, p.submenu, arrowState, ToSkin(box), dpi);
  }

  PaintBuffer::Sync();
  HDC dc = buffer.Dc();
  if (systemArrow) {
    RECT box{w - arrow, 0, w, h};
    ::DrawFrameControl(dc, &box, DFC_MENU, DFCS_MENUARROW);
  }
  // Disabled wins over hot: a greyed item stays grey under the pointer.
  const COLORREF color = item.disabled ? MenuColor(manager, COLOR_GRAYTEXT)
                                       : MenuColor(manager, item.hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  std::wstring label, shortcut;
  SplitShortcut(item.text, label, shortcut);
  const SelectedObject font(dc, item.font ? item.font : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, color);
  const UINT format = DT_SINGLELINE | DT_VCENTER | (item.hidePrefix ? DT_HIDEPREFIX : 0);
  // Label and shortcut share this rectangle, one at its left and one at its right; the gap added
  // in MeasurePopupItem keeps them apart.
  RECT text{gutter + ScaleToDpi(kTextPadX, dpi), 0, w - arrow, h};
  ::DrawTextW(dc, label.c_str(), int(label.size()), &text, format | DT_LEFT);
  if (!shortcut.empty()) ::DrawTextW(dc, shortcut.c_str(), int(shortcut.size()), &text, format | DT_RIGHT);
  return true;
}

bool PaintPopupBorders(CSkinManager& manager, PaintBuffer& buffer, SIZE size, int dpi) {
  if (!buffer.Begin(size.cx, size.cy)) return false;
  SkinSurface& s = buffer.Surface();
  CSkinManagerClass* menu = MenuClass(manager);
  const PopupPartIds& p = PopupParts();
  const SkinRect whole{0, 0, size.cx, size.cy};
  s.FillSolidRect(whole, PopupMenuColor(manager));
  if (menu != nullptr && SkinGivesPart(*menu, p.background)) DrawThemeBackground(s, *menu, p.background, 0, whole, dpi);
  if (menu != nullptr && SkinGivesPart(*menu, p.borders)) {
    DrawThemeBackground(s, *menu, p.borders, 0, whole, dpi);
  } else {
    // A one-pixel frame in the shadow colour, as flat menus have.
    const COLORREF edge = MenuColor(manager, COLOR_BTNSHADOW);
    // The four strips overlap at the corners, which is harmless as they have one colour.
    const int t = std::max(1, ScaleToDpi(1, dpi));
    s.FillSolidRect(SkinRect{0, 0, size.cx, t}, edge);
    s.FillSolidRect(SkinRect{0, size.cy - t, size.cx, size.cy}, edge);
    s.FillSolidRect(SkinRect{0, 0, t, size.cy}, edge);
    s.FillSolidRect(SkinRect{size.cx - t, 0, size.cx, size.cy}, edge);
  }
  return true;
}
