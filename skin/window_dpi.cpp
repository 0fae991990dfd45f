#include "window_dpi.h"

#include "gdi_handles.h"

namespace {
// The override in force, 0 for none. Skinned windows are drawn on the user-interface
// thread only.
int g_drawingDpi = 0;
}  // namespace

int ScreenDpi() {
  const WindowDc screen(nullptr, true);
  const int dpi = screen.Get() != nullptr ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : kBaseDpi;
}

int WindowDpi(HWND) { return g_drawingDpi > 0 ? g_drawingDpi : ScreenDpi(); }

ScopedDrawingDpi::ScopedDrawingDpi(int dpi) : previous_(g_drawingDpi) { g_drawingDpi = dpi; }
ScopedDrawingDpi::~ScopedDrawingDpi() { g_drawingDpi = previous_; }
