/*
 * Answers both questions from a screen device context that is opened anew for each call.
 */
#include "windows_screen.h"

#include "gdi_handles.h"

int WindowsScreen::LogPixelsY() const {
  const WindowDc screen(nullptr, true);
  return ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

uint8_t WindowsScreen::ScreenCharSet() const {
  const WindowDc screen(nullptr, true);
  return uint8_t(::GetTextCharsetInfo(screen.Get(), nullptr, 0) & 0xFF);
}
