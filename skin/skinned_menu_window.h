// The window of a popup menu (class "#32768") whose items a skinned window draws: its
// border drawn from the skin's POPUPBORDERS over POPUPBACKGROUND. The system gives the
// popup a border outside its client area (Windows) or draws one inside it around the
// items (Wine); either band is drawn after the skin. Menus whose items are the system's
// keep the system's look.
#pragma once

#include "skinned_window.h"

class SkinnedMenuWindow : public SkinnedWindow {
 public:
  explicit SkinnedMenuWindow(CSkinManager& manager) : SkinnedWindow(manager) {}

 protected:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Whether this popup shows a menu the skin draws.
  bool Drawn();
  // Where the items lie in the client area: the band between it and the client's edge is
  // the popup's own. The whole client when the menu has no items.
  RECT ItemArea();
  // Draws the border band around `inner` into `dc`, whose origin is the top left of an
  // area of `size` (the window, or its client area).
  void PaintBand(HDC dc, SIZE size, const RECT& inner);
};
