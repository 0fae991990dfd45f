#include "window_dpi.h"

#include "gdi_handles.h"
#include "system_functions.h"

namespace {

// The override in force, 0 for none. The skin draws on the user-interface thread only.
int g_drawingDpi = 0;

// The per-monitor functions of Windows 10 1607 and later, null on older systems, which
// the program still runs on.
struct DpiFunctions {
  UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
  int(WINAPI* GetSystemMetricsForDpi)(int, UINT) = nullptr;
  BOOL(WINAPI* AdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
};

template <typename F>
void Resolve(F& f, HMODULE dll, const char* name) {
  f = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll, name)));
}

const DpiFunctions& Dpi() {
  static const DpiFunctions functions = [] {
    DpiFunctions f;
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    Resolve(f.GetDpiForWindow, user32, "GetDpiForWindow");
    Resolve(f.GetSystemMetricsForDpi, user32, "GetSystemMetricsForDpi");
    Resolve(f.AdjustWindowRectExForDpi, user32, "AdjustWindowRectExForDpi");
    return f;
  }();
  return functions;
}

}  // namespace

int ScreenDpi() {
  const WindowDc screen(nullptr);
  const int dpi = screen.Get() != nullptr ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : kBaseDpi;
}

int WindowDpi(HWND hwnd) {
  if (g_drawingDpi > 0) return g_drawingDpi;
  if (hwnd != nullptr && Dpi().GetDpiForWindow != nullptr)
    if (const UINT dpi = Dpi().GetDpiForWindow(hwnd); dpi > 0) return int(dpi);
  return ScreenDpi();
}

RECT SystemFrameForDpi(DWORD style, DWORD exStyle, int dpi) {
  // The system's frame at 96 DPI, scaled: the system's own answer for another DPI need
  // not follow the DPI at all (Wine keeps its borders as they are at every DPI).
  RECT r{};
  if (Dpi().AdjustWindowRectExForDpi != nullptr) {
    Dpi().AdjustWindowRectExForDpi(&r, style, FALSE, exStyle, kBaseDpi);
  } else {
    ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int screen = ScreenDpi();
    r = RECT{::MulDiv(r.left, kBaseDpi, screen), ::MulDiv(r.top, kBaseDpi, screen),
             ::MulDiv(r.right, kBaseDpi, screen), ::MulDiv(r.bottom, kBaseDpi, screen)};
  }
  return RECT{ScaleToDpi(r.left, dpi), ScaleToDpi(r.top, dpi), ScaleToDpi(r.right, dpi), ScaleToDpi(r.bottom, dpi)};
}

RECT SystemFrameAsSized(DWORD style, DWORD exStyle, int dpi) {
  if (g_drawingDpi > 0) return SystemFrameForDpi(style, exStyle, dpi);
  RECT r{};
  if (Dpi().AdjustWindowRectExForDpi != nullptr)
    Dpi().AdjustWindowRectExForDpi(&r, style, FALSE, exStyle, UINT(dpi));
  else
    ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
  return r;
}

int SystemMetricForDpi(int index, int dpi) {
  if (Dpi().GetSystemMetricsForDpi != nullptr) return ScaleToDpi(Dpi().GetSystemMetricsForDpi(index, kBaseDpi), dpi);
  return ::MulDiv(System().GetSystemMetrics(index), dpi, ScreenDpi());
}

ScopedDrawingDpi::ScopedDrawingDpi(int dpi) : previous_(g_drawingDpi) { g_drawingDpi = dpi; }
ScopedDrawingDpi::~ScopedDrawingDpi() { g_drawingDpi = previous_; }
