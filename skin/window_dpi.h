// The dots per inch a window is drawn at, and the sizes the skin draws with scaled to it.
// Every size a skin gives (caption height, margins, images without a DPI variant) is
// meant for 96 DPI; the skinned frame scales them by the window's DPI / 96, so that at
// 96 DPI every pixel is exactly what it was before the program knew about DPI.
#pragma once

#include <windows.h>

// The DPI skins are drawn for.
constexpr int kBaseDpi = 96;

// The DPI `hwnd` is drawn at. The drawing DPI override when one is in force (below);
// else the system's answer for that window where the system has one (GetDpiForWindow,
// looked up at run time: Windows 10 1607 and later); else the screen's LOGPIXELSY.
int WindowDpi(HWND hwnd);
// The screen's LOGPIXELSY: the DPI the system's own sizes and fonts are given in, for a
// program that is not per-monitor aware or a system that has one DPI only.
int ScreenDpi();

// A size given at 96 DPI, at `dpi` (rounded to the nearest pixel, as MulDiv rounds).
inline int ScaleToDpi(int value, int dpi) { return ::MulDiv(value, dpi, kBaseDpi); }

// The system's size of a window of these styles around its client area (as
// AdjustWindowRectEx gives it: negative left and top), at `dpi`.
RECT SystemFrameForDpi(DWORD style, DWORD exStyle, int dpi);
// The system's frame as the system sizes a window made at `dpi` (the dialog manager
// sizes a per-monitor aware dialog with AdjustWindowRectExForDpi at the window's DPI):
// AdjustWindowRectExForDpi's own answer where the system has it, AdjustWindowRectEx
// where not (one DPI for every window there). While the drawing DPI override is in
// force, SystemFrameForDpi: windows are then sized as at that DPI by whoever makes them.
RECT SystemFrameAsSized(DWORD style, DWORD exStyle, int dpi);
// A system metric (SM_CXSMICON, ...) at `dpi`.
int SystemMetricForDpi(int index, int dpi);

// The drawing DPI override: while an object of this class lives, every skinned window
// is laid out and drawn as if it were at `dpi`, whatever its monitor; objects nest, the
// inner one in force. It is for tests and previews that draw the program's windows at
// several DPIs in one process (96, 144 and 192, say) without changing the system's
// settings. Windows made or drawn while it is in force take its DPI; when it changes,
// send the windows WM_DPICHANGED (or recreate them) so that they lay themselves out again.
class ScopedDrawingDpi {
 public:
  explicit ScopedDrawingDpi(int dpi);
  ~ScopedDrawingDpi();
  ScopedDrawingDpi(const ScopedDrawingDpi&) = delete;
  ScopedDrawingDpi& operator=(const ScopedDrawingDpi&) = delete;

 private:
  int previous_;
};
