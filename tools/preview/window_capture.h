// Pictures of windows as the program draws them: each window prints itself (WM_PRINT,
// frame, background and children) into a bitmap of its own, so nothing depends on what
// the screen shows or on the window being on it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "preview_sheet.h"

// The window printed whole at its current size.
std::unique_ptr<SkinSurface> PrintWindowPixels(HWND window);

// Pictures the next dialog box that this thread opens modally (the About box, a message
// box) once it is shown, then ends it. Made before the call that opens the box; the box
// is looked for by a thread timer, which the box's own modal loop runs. A box that shows
// only after the wait is still ended, unpictured, so that the call that opened it returns.
class NextDialogShot {
 public:
  NextDialogShot(HWND owner, std::string label);
  // Also pictures the tooltip of the box's control `tipControl` (popup_capture.h), after
  // the box itself.
  NextDialogShot(HWND owner, std::string label, int tipControl, std::string tipLabel);
  ~NextDialogShot();
  NextDialogShot(const NextDialogShot&) = delete;
  NextDialogShot& operator=(const NextDialogShot&) = delete;

  // The picture, once the box has been pictured and ended.
  WindowShot Take() { return std::move(shot_); }
  WindowShot TakeTip() { return std::move(tip_); }
  bool Done() const { return done_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Look();

  HWND owner_;
  WindowShot shot_;
  int tipControl_ = 0;
  WindowShot tip_;
  UINT_PTR timer_ = 0;
  int attempts_ = 0;
  bool done_ = false;
};
