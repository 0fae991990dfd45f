#include "window_icons.h"

#include <utility>

#include "system_calls.h"
#include "window_dpi.h"

namespace {

// The resource's image of `size` pixels square: comctl32 6's choice, which scales a larger
// image down when the file has none of that size, else the image nearest in size,
// stretched, as the systems without it (or without the common controls 6) load it.
HICON LoadIconOfSize(HINSTANCE instance, UINT id, int size) {
  SystemCalls& sys = GetSystemCalls();
  HICON icon = nullptr;
  if (SUCCEEDED(sys.LoadIconWithScaleDown(instance, MAKEINTRESOURCEW(id), size, size, &icon)) && icon != nullptr)
    return icon;
  return static_cast<HICON>(sys.LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

IconSizes IconSizesForDpi(int dpi) {
  const int smallIcon = SystemMetricForDpi(SM_CXSMICON, dpi);
  return IconSizes{SystemMetricForDpi(SM_CXICON, dpi), smallIcon, smallIcon};
}

WindowIcons::WindowIcons(HINSTANCE instance, UINT id, int dpi) {
  const IconSizes sizes = IconSizesForDpi(dpi);
  m_big = LoadIconOfSize(instance, id, sizes.bigIcon);
  m_small = LoadIconOfSize(instance, id, sizes.smallIcon);
  m_tray = LoadIconOfSize(instance, id, sizes.trayIcon);
}

WindowIcons::~WindowIcons() { Destroy(); }

WindowIcons::WindowIcons(WindowIcons&& other) noexcept
    : m_big(std::exchange(other.m_big, nullptr)),
      m_small(std::exchange(other.m_small, nullptr)),
      m_tray(std::exchange(other.m_tray, nullptr)) {}

WindowIcons& WindowIcons::operator=(WindowIcons&& other) noexcept {
  if (this != &other) {
    Destroy();
    m_big = std::exchange(other.m_big, nullptr);
    m_small = std::exchange(other.m_small, nullptr);
    m_tray = std::exchange(other.m_tray, nullptr);
  }
  return *this;
}

void WindowIcons::Destroy() {
  SystemCalls& sys = GetSystemCalls();
  for (HICON* icon : {&m_big, &m_small, &m_tray}) {
    if (*icon != nullptr) sys.DestroyIcon(*icon);
    *icon = nullptr;
  }
}
