#include "windows_screen.h"

int WindowsScreen::LogPixelsY() const {
  HDC screen = ::GetWindowDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}

uint8_t WindowsScreen::ScreenCharSet() const {
  HDC screen = ::GetWindowDC(nullptr);
  const int charSet = ::GetTextCharsetInfo(screen, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  return uint8_t(charSet & 0xFF);
}
