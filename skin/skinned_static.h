// A skinned static control: text in the skin's text colour, or an icon, on the dialog's
// skinned background.
#pragma once

#include <string>

#include "paint_cache.h"
#include "skinned_window.h"
#include "window_painter.h"

class SkinnedStatic : public SkinnedWindow {
 public:
  using SkinnedWindow::SkinnedWindow;

  // Whether the skin draws a static of this style: left, centred and right texts, simple
  // texts and icons.
  static bool Draws(DWORD style);
  bool PaintInto(HDC dc) override;

 protected:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSkinChanged(bool before, bool now) override;

 private:
  // What the drawing shows, kept from the messages that change it.
  void Refresh();

  bool known_ = false;
  std::wstring text_;
  HFONT font_ = nullptr;
  HICON icon_ = nullptr;
  LRESULT uiState_ = 0;
  PaintCache<StaticPaint> cache_;
};
