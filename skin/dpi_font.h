// A font described at the screen's DPI, made at the DPI a window is drawn at: the skin's
// fonts are worked out for the screen, and a window on a monitor of another DPI (or drawn
// under the drawing DPI override) needs them scaled. The last font made is kept.
#pragma once

#include <windows.h>

#include "gdi_handles.h"

class DpiFont {
 public:
  // The font of `description` (sizes at `screenDpi`) at `dpi`; null when it cannot be made.
  HFONT For(const LOGFONTW& description, int dpi, int screenDpi);
  void Reset() { font_.Reset(); }

 private:
  FontHandle font_;
  LOGFONTW made_{};  // what font_ was made from, at its DPI
};
