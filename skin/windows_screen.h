// The skin engine's questions about the screen, answered by the real display.
#pragma once

#include <windows.h>

#include "skin_types.h"

class WindowsScreen : public SkinScreen {
 public:
  int LogPixelsY() const override;
  uint8_t ScreenCharSet() const override;
};

// UTF-16 crosses between the engine and the platform by reinterpretation: wchar_t is
// 16 bits wide on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 here");
inline const char16_t* AsU16(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }
inline const wchar_t* AsWide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
