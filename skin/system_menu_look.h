// The system menu of a skinned dialog drawn after the skin's MENU popup parts. While the
// menu is open, its items are owner-drawn: the dialog measures and draws them (the
// skin's font, colours and images at the window's DPI) and finds their mnemonics, which
// the system cannot see in an owner-drawn item. Each item's text, type and data are kept
// here and given back when the menu closes, so that outside an open menu (and whenever
// the skin is off or does not draw menus) the menu is the system's own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "dpi_font.h"
#include "gdi_handles.h"

class CSkinManager;
class SkinnedWindow;

class SystemMenuLook {
 public:
  SystemMenuLook(const SkinnedWindow& owner, CSkinManager& manager) : owner_(owner), manager_(manager) {}
  ~SystemMenuLook() { Restore(); }
  SystemMenuLook(const SystemMenuLook&) = delete;
  SystemMenuLook& operator=(const SystemMenuLook&) = delete;

  // A message of the owner about menus, before its own processing: the result when it
  // was ours (an item we draw measured or drawn, a mnemonic of ours found), else none.
  std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // After the owner's own processing of WM_INITMENUPOPUP: the system menu's items become
  // ours to draw when the skin draws menus.
  void AfterInitMenuPopup(HMENU menu, bool systemMenu);
  // Gives the menu its items back as they were.
  void Restore();

  // Whether `menu` is an open menu whose items a skinned window draws (its popup window
  // then draws its border and background after the skin too).
  static bool Draws(HMENU menu);

 private:
  struct Item {
    std::wstring text;
    UINT type = 0;
    ULONG_PTR data = 0;
    bool submenu = false;
    bool ours = false;  // drawn here: not another's owner-drawn or bitmap item
  };
  const Item* ItemOf(ULONG_PTR data) const;
  HFONT Font(int dpi);
  LRESULT MeasureItem(MEASUREITEMSTRUCT& measure);
  LRESULT DrawItem(const DRAWITEMSTRUCT& draw);
  std::optional<LRESULT> MenuChar(wchar_t key, HMENU menu);

  const SkinnedWindow& owner_;  // the window whose menu it is
  CSkinManager& manager_;
  HMENU menu_ = nullptr;  // the menu whose items are ours, while open
  std::vector<Item> items_;
  MENUINFO infoBefore_{};
  BrushHandle background_;
  DpiFont font_;
};
