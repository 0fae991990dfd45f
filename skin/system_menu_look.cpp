/*
 * Takes over the drawing of a system menu while it is open. AfterInitMenuPopup copies the items
 * into items_, then marks them owner-drawn with the address of their copy as item data. OnMessage
 * recognises those addresses through ItemOf and sends measuring, drawing and mnemonic search to
 * the copies; the closing messages lead to Restore, which writes the originals back. A
 * process-wide list under a lock lets Draws answer for a menu without the object that took it.
 */
#include "system_menu_look.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "menu_painter.h"
#include "paint_buffer.h"
#include "skin_manager.h"
#include "skinned_window.h"
#include "window_dpi.h"
#include "windows_metrics.h"

namespace {

// The menus whose items skinned windows draw, while open.
struct DrawnMenus {
  std::mutex lock;
  std::vector<HMENU> menus;
};
DrawnMenus& Drawn() {
  static DrawnMenus* drawn = new DrawnMenus;  // never destroyed: menus may close during exit
  return *drawn;
}
// Erasing first keeps a menu listed at most once, and makes unmarking an unlisted one harmless.
void SetDrawn(HMENU menu, bool drawn) {
  DrawnMenus& d = Drawn();
  std::lock_guard<std::mutex> hold(d.lock);
  d.menus.erase(std::remove(d.menus.begin(), d.menus.end(), menu), d.menus.end());
  if (drawn) d.menus.push_back(menu);
}

// Asks twice: without a buffer the call gives the length, then it fills a buffer with one more
// place for the terminator. "Close" gives 5, a buffer of 6, and is cut back to 5. No text or a
// failed call gives an empty string.
std::wstring ItemText(HMENU menu, UINT position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  if (!::GetMenuItemInfoW(menu, position, TRUE, &info) || info.cch == 0) return {};
  std::wstring text(size_t(info.cch) + 1, L'\0');
  info.dwTypeData = &text[0];
  info.cch += 1;
  if (!::GetMenuItemInfoW(menu, position, TRUE, &info)) return {};
  text.resize(info.cch);
  return text;
}

// The letter that follows the single '&' of `text`, or 0.
wchar_t Mnemonic(const std::wstring& text) {
  // A trailing '&' has no letter after it and is not looked at. In "A&&B &Close" the pair at 1 and
  // 2 is skipped and the '&' at 5 gives 'C'.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] != L'&') return text[i + 1];
    ++i;  // "&&" is an ampersand
  }
  return 0;
}

wchar_t Upper(wchar_t c) {
  // CharUpperW takes a pointer with a zero high word as a single character and returns it the same
  // way.
  return wchar_t(reinterpret_cast<ULONG_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(ULONG_PTR(c)))));
}

}  // namespace

bool SystemMenuLook::Draws(HMENU menu) {
  DrawnMenus& d = Drawn();
  std::lock_guard<std::mutex> hold(d.lock);
  return menu != nullptr && std::find(d.menus.begin(), d.menus.end(), menu) != d.menus.end();
}

void SystemMenuLook::AfterInitMenuPopup(HMENU menu, bool systemMenu) {
  if (!systemMenu || menu == nullptr || !::IsMenu(menu)) return;
  if (menu_ == menu) return;  // already ours
  // One menu is held at a time: an earlier one gets its items back before items_, into which its
  // item data points, is refilled.
  Restore();
  if (!SkinDrawsPopupMenus(manager_)) return;
  const int count = ::GetMenuItemCount(menu);
  if (count <= 0) return;
  // Must not be resized until Restore: the menu will hold the addresses of these elements, and a
  // reallocation would leave them dangling.
  items_.assign(size_t(count), Item{});
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU;
    // An item that cannot be read keeps `ours` false, so neither the marking below nor Restore
    // touches it.
    if (!::GetMenuItemInfoW(menu, UINT(i), TRUE, &info)) continue;
    Item& item = items_[size_t(i)];
    item.type = info.fType;
    item.data = info.dwItemData;
    item.submenu = info.hSubMenu != nullptr;
    item.ours = !(info.fType & (MFT_BITMAP | MFT_OWNERDRAW));
    item.text = item.ours && !(info.fType & MFT_SEPARATOR) ? ItemText(menu, UINT(i)) : std::wstring();
  }
  // Set only once the originals are copied, since from here on Restore writes items_ back to this
  // menu.
  menu_ = menu;
  for (int i = 0; i < count; ++i) {
    const Item& item = items_[size_t(i)];
    if (!item.ours) continue;  // another's drawing or a picture: left as it is
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    // The other type bits stay, so a separator is still a separator.
    info.fType = item.type | MFT_OWNERDRAW;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(&item);
    ::SetMenuItemInfoW(menu, UINT(i), TRUE, &info);
  }
  // What the items leave of the popup (its margins) in the skin's menu colour.
  infoBefore_ = MENUINFO{};
  infoBefore_.cbSize = sizeof infoBefore_;
  infoBefore_.fMask = MIM_BACKGROUND;
  ::GetMenuInfo(menu, &infoBefore_);
  // The menu uses this brush without a copy, so it lives in a member until Restore has put the
  // earlier background back.
  background_.Reset(::CreateSolidBrush(PopupMenuColor(manager_)));
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_BACKGROUND;
  info.hbrBack = background_.Get();
  ::SetMenuInfo(menu, &info);
  SetDrawn(menu, true);
}

void SystemMenuLook::Restore() {
  if (menu_ == nullptr) return;
  const HMENU menu = menu_;
  // Cleared first, so that a further call, from another closing message or the destructor, returns
  // at once.
  menu_ = nullptr;
  SetDrawn(menu, false);
  // A menu destroyed meanwhile is not written to; only the copies and the brush are dropped.
  if (::IsMenu(menu)) {
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (!item.ours) continue;
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_DATA;
      info.fType = item.type;
      info.dwItemData = item.data;
      if (!(item.type & MFT_SEPARATOR)) {
        info.fMask |= MIIM_STRING;
        info.dwTypeData = const_cast<wchar_t*>(item.text.c_str());
      }
      ::SetMenuItemInfoW(menu, UINT(i), TRUE, &info);
    }
    ::SetMenuInfo(menu, &infoBefore_);
  }
  // The copies may go only now: until the loop above has run, the menu's item data points at them.
  items_.clear();
  background_.Reset();
}

// Compares addresses and never dereferences `data`, which for another menu's item can be any
// value.
const SystemMenuLook::Item* SystemMenuLook::ItemOf(ULONG_PTR data) const {
  if (menu_ == nullptr) return nullptr;
  for (const Item& item : items_)
    if (reinterpret_cast<ULONG_PTR>(&item) == data && item.ours) return &item;
  return nullptr;
}

HFONT SystemMenuLook::Font(int dpi) {
  const CSkinWindowsMetrics* metrics = manager_.Metrics();
  if (metrics == nullptr || !metrics->MenuFont()) return nullptr;
  LOGFONTW lf;
  static_assert(sizeof lf == sizeof *metrics->MenuFont(), "the skin's font is a LOGFONTW");
  std::memcpy(&lf, &*metrics->MenuFont(), sizeof lf);
  return font_.For(lf, dpi, ScreenDpi());
}

std::optional<LRESULT> SystemMenuLook::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure == nullptr || measure->CtlType != ODT_MENU || ItemOf(measure->itemData) == nullptr) break;
      return MeasureItem(*measure);
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // For a menu, hwndItem carries the menu's handle. WM_MEASUREITEM has no such field, so there
      // the item data alone decides.
      if (draw == nullptr || draw->CtlType != ODT_MENU || reinterpret_cast<HMENU>(draw->hwndItem) != menu_ ||
          ItemOf(draw->itemData) == nullptr)
        break;
      return DrawItem(*draw);
    }
    case WM_MENUCHAR:
      // Without the null test a zero lParam would match while no menu is taken over.
      if (reinterpret_cast<HMENU>(lParam) != menu_ || menu_ == nullptr) break;
      return MenuChar(wchar_t(LOWORD(wParam)), menu_);
    case WM_UNINITMENUPOPUP:
      // Still answers none, so the owner's own processing of the message goes on.
      if (reinterpret_cast<HMENU>(wParam) == menu_) Restore();
      break;
    case WM_EXITMENULOOP:
      Restore();
      break;
    default:
      break;
  }
  return std::nullopt;
}

LRESULT SystemMenuLook::MeasureItem(MEASUREITEMSTRUCT& measure) {
  // ItemOf cannot be null here, as OnMessage has just checked it. The text, flags and font are
  // chosen as in DrawItem, so that the room measured fits what is drawn.
  const Item& item = *ItemOf(measure.itemData);
  const int dpi = WindowDpi(owner_.Hwnd());
  PopupItemMeasure m;
  m.text = item.text;
  m.separator = (item.type & MFT_SEPARATOR) != 0;
  m.submenu = item.submenu;
  m.font = Font(dpi);
  m.dpi = dpi;
  const SIZE size = MeasurePopupItem(manager_, m);
  measure.itemWidth = UINT(size.cx);
  measure.itemHeight = UINT(size.cy);
  return TRUE;
}

LRESULT SystemMenuLook::DrawItem(const DRAWITEMSTRUCT& draw) {
  const Item& item = *ItemOf(draw.itemData);
  const int dpi = WindowDpi(owner_.Hwnd());
  PopupItemPaint p;
  p.text = item.text;
  p.separator = (item.type & MFT_SEPARATOR) != 0;
  p.submenu = item.submenu;
  p.hot = (draw.itemState & ODS_SELECTED) != 0;
  p.disabled = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  p.checked = (draw.itemState & ODS_CHECKED) != 0;
  p.hidePrefix = (draw.itemState & ODS_NOACCEL) != 0;
  p.font = Font(dpi);
  p.dpi = dpi;
  p.rect = draw.rcItem;
  // The item's own right and bottom serve as the popup's size when no window belongs to the device
  // context.
  RECT client{0, 0, draw.rcItem.right, draw.rcItem.bottom};
  if (HWND popup = ::WindowFromDC(draw.hDC)) ::GetClientRect(popup, &client);
  p.popupSize = SIZE{client.right, client.bottom};
  PaintBuffer& buffer = manager_.Buffer();
  if (PaintPopupItem(manager_, buffer, p)) buffer.CopyTo(draw.hDC, draw.rcItem.left, draw.rcItem.top);
  return TRUE;
}

// Answers in the form WM_MENUCHAR expects, the item's position in the low word and the action in
// the high word. Case is ignored, and no match leaves the key to the owner.
std::optional<LRESULT> SystemMenuLook::MenuChar(wchar_t key, HMENU menu) {
  const wchar_t wanted = Upper(key);
  std::vector<size_t> matches;
  // One past the last item means that none is selected.
  size_t hot = items_.size();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const UINT state = ::GetMenuState(menu, UINT(i), MF_BYPOSITION);
    // GetMenuState answers -1, with all bits set, on failure, which would otherwise pass for a
    // highlighted item.
    if (state != UINT(-1) && (state & MF_HILITE)) hot = i;
    if (!item.ours || (item.type & MFT_SEPARATOR)) continue;
    const wchar_t mnemonic = Mnemonic(item.text);
    if (mnemonic != 0 && Upper(mnemonic) == wanted) matches.push_back(i);
  }
  if (matches.empty()) return std::nullopt;
  if (matches.size() > 1) {
    // Several items share the letter: as with the system's own items, each press selects
    // the next of them after the selected item, and Enter runs it.
    for (size_t i : matches)
      if (hot == items_.size() || i > hot) return MAKELRESULT(WORD(i), MNC_SELECT);
    // Reached when no match lies after the selected item, so the search wraps round: with matches
    // 2 and 5, a selection on 2 gives 5 and one on 5 gives 2.
    return MAKELRESULT(WORD(matches.front()), MNC_SELECT);
  }
  // A disabled item is only selected, as the system does with its own: nothing runs.
  const size_t i = matches.front();
  const UINT state = ::GetMenuState(menu, UINT(i), MF_BYPOSITION);
  const bool disabled = state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED));
  return MAKELRESULT(WORD(i), disabled ? MNC_SELECT : MNC_EXECUTE);
}
