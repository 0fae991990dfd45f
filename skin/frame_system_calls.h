// The skin framework's seam for the system functions it looks up at run time: the
// compositor's (dwmapi) and the visual styles' (uxtheme), which a system may lack. The
// program uses the real look-up; a test installs a fake with ScopedFrameSystemCalls that
// hands out entries of its own and records what they are called with.
#pragma once

#include <windows.h>

class FrameSystemCalls {
 public:
  virtual ~FrameSystemCalls() = default;
  // A DLL of the system folder by file name, loaded if it is not yet; null where the
  // system has none. The module stays loaded for the process.
  virtual HMODULE LoadSystemLibrary(const wchar_t* name) = 0;
  // The entry found is called directly.
  virtual FARPROC GetProcAddress(HMODULE module, const char* name) = 0;
};

// The calls in force: the installed fake, or the real system.
FrameSystemCalls& GetFrameSystemCalls();

// Installs `calls` for the lifetime of this object and then puts back what was there.
class ScopedFrameSystemCalls {
 public:
  explicit ScopedFrameSystemCalls(FrameSystemCalls& calls);
  ~ScopedFrameSystemCalls();
  ScopedFrameSystemCalls(const ScopedFrameSystemCalls&) = delete;
  ScopedFrameSystemCalls& operator=(const ScopedFrameSystemCalls&) = delete;

 private:
  FrameSystemCalls* previous_;
};

// Leaves the frame of the top-level window `hwnd` to the skin (`skin` true) or gives it
// back to the system (false): the compositor's frame rendering
// (DwmSetWindowAttribute, DWMWA_NCRENDERING_POLICY) and the visual style of the frame
// (SetWindowTheme). Each is done where the system has the function (Windows Vista and
// later) and skipped where it does not. SetWindowTheme sends the window WM_THEMECHANGED.
void LeaveFrameToSkin(HWND hwnd, bool skin);
