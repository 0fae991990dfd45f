// A skinned push button: drawn from BUTTON PUSHBUTTON in the state the button is in
// (NORMAL, HOT while the pointer is over it, PRESSED while held, DISABLED, DEFAULTED for
// the default button), with its text, mnemonic underline and focus rectangle. Clicking,
// the keyboard and the dialog's default-button handling stay the system's.
#pragma once

#include <string>

#include "control_state.h"
#include "paint_cache.h"
#include "skinned_window.h"
#include "window_painter.h"

class SkinnedButton : public SkinnedWindow {
 public:
  using SkinnedWindow::SkinnedWindow;

  // Whether the skin draws a button of this style: push buttons and default push buttons.
  static bool Draws(DWORD style);

  // What the drawing depends on, as the button stands now.
  PushButtonFlags Flags() const;
  int State() const { return PushButtonState(Flags()); }
  bool Hot() const { return hot_; }

  // Draws the button into `dc` at its client origin.
  bool PaintInto(HDC dc) override;

 protected:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSkinChanged(bool before, bool now) override;

 private:
  // What the drawing shows, kept from the messages that change it (asking the button on
  // every drawing costs more than the drawing).
  void EnsureKnown();
  void RefreshText();
  void RefreshPushed();
  void RefreshUiState();

  bool hot_ = false;
  bool known_ = false;
  bool pushed_ = false;
  bool focused_ = false;
  LRESULT uiState_ = 0;
  HFONT font_ = nullptr;
  std::wstring text_;
  PaintCache<PushButtonPaint> cache_;
};
