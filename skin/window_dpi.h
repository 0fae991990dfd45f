// The dots per inch a skinned window is drawn at, with an override for drawing at a
// chosen DPI. Every size a skin gives is meant for 96 DPI; drawing that scales with the
// DPI asks here, so that the override reaches it.
#pragma once

#include <windows.h>

// The DPI skins are drawn for.
constexpr int kBaseDpi = 96;

// The DPI `hwnd` is drawn at: the drawing DPI override when one is in force (below),
// else the screen's.
int WindowDpi(HWND hwnd);
// The screen's LOGPIXELSY.
int ScreenDpi();

// A size given at 96 DPI, at `dpi` (rounded to the nearest pixel, as MulDiv rounds).
inline int ScaleToDpi(int value, int dpi) { return ::MulDiv(value, dpi, kBaseDpi); }

// The drawing DPI override: while an object of this class lives, skinned windows are
// drawn as if they were at `dpi`; objects nest, the inner one in force. For previews
// that draw the program's windows at several DPIs in one process without changing the
// system's settings; windows made while it is in force take its DPI.
class ScopedDrawingDpi {
 public:
  explicit ScopedDrawingDpi(int dpi);
  ~ScopedDrawingDpi();
  ScopedDrawingDpi(const ScopedDrawingDpi&) = delete;
  ScopedDrawingDpi& operator=(const ScopedDrawingDpi&) = delete;

 private:
  int previous_;
};
