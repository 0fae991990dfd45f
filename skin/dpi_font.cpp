/*
 * Scales a description's height and width to the target DPI, then remakes the kept font only if
 * the result differs bytewise from made_.
 */
#include "dpi_font.h"

#include <cstring>

HFONT DpiFont::For(const LOGFONTW& description, int dpi, int screenDpi) {
  LOGFONTW lf = description;
  if (dpi != screenDpi && screenDpi > 0) {
    lf.lfHeight = ::MulDiv(lf.lfHeight, dpi, screenDpi);
    lf.lfWidth = ::MulDiv(lf.lfWidth, dpi, screenDpi);
  }
  if (font_ && std::memcmp(&lf, &made_, sizeof lf) == 0) return font_.Get();
  font_.Reset(::CreateFontIndirectW(&lf));
  made_ = lf;
  return font_.Get();
}
