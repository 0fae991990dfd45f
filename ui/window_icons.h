// The program's icon at the sizes a window shows it at: the big icon (Alt+Tab, the
// taskbar) at SM_CXICON, the small one (the caption, the taskbar button) and the
// notification area's at SM_CXSMICON, each for the window's DPI. Each is the icon file's
// own image of that size where the file has one (16, 24, 32, 48 and 64 pixels and more),
// else a larger image scaled down, rather than one image stretched to every size.
#pragma once

#include <windows.h>

struct IconSizes {
  int bigIcon;
  int smallIcon;
  int trayIcon;
};

// The sizes at `dpi`: the system's metrics for that DPI where the system has them
// (GetSystemMetricsForDpi, Windows 10 1607), else its metrics scaled from the screen's.
IconSizes IconSizesForDpi(int dpi);

// Owns one set of the three icons and destroys them with itself: set on a window with
// WM_SETICON or handed to the notification area, an icon stays the program's to destroy.
// Loaded through the system-call seam.
class WindowIcons {
 public:
  WindowIcons() = default;
  // Icon resource `id` of `instance` at the sizes for `dpi`. An icon that cannot be had
  // is null.
  WindowIcons(HINSTANCE instance, UINT id, int dpi);
  ~WindowIcons();
  WindowIcons(WindowIcons&& other) noexcept;
  WindowIcons& operator=(WindowIcons&& other) noexcept;
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;

  HICON Big() const { return m_big; }
  HICON Small() const { return m_small; }
  HICON Tray() const { return m_tray; }

 private:
  void Destroy();

  HICON m_big = nullptr;
  HICON m_small = nullptr;
  HICON m_tray = nullptr;
};
