/*
 * Paints a dialog's background and answers its controls' colour requests with a matching brush.
 * OnMessage sends erasing and printing to PaintInto, which composes in the manager's shared buffer
 * and copies the result out. Colour requests go through ControlColor to Brush, which picks an
 * image pattern or a plain colour. The brushes stay owned by this object and are reused until
 * size, DPI or colour differs.
 */
#include "dialog_background.h"

#include "paint_buffer.h"
#include "skin_manager.h"
#include "skinned_window.h"
#include "window_dpi.h"
#include "window_painter.h"

namespace {
SIZE ClientSize(HWND hwnd) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  return SIZE{client.right, client.bottom};
}
}  // namespace

void DialogBackground::PaintInto(HDC dc) {
  const SIZE client = ClientSize(window_.Hwnd());
  if (client.cx <= 0 || client.cy <= 0) return;
  PaintBuffer& buffer = manager_.Buffer();
  if (!buffer.Begin(client.cx, client.cy)) return;
  PaintDialogBackground(manager_, buffer.Surface(), POINT{0, 0}, client, WindowDpi(window_.Hwnd()));
  buffer.CopyTo(dc, 0, 0);
}

HBRUSH DialogBackground::PatternBrush(SIZE client) {
  const int dpi = WindowDpi(window_.Hwnd());
  if (patternBrush_ && patternSize_.cx == client.cx && patternSize_.cy == client.cy && patternDpi_ == dpi)
    return patternBrush_.Get();
  // Dropped before anything can fail: a null brush never matches the test above, so a failed
  // attempt is simply tried again on the next request.
  patternBrush_.Reset();
  PaintBuffer& buffer = manager_.Buffer();
  if (!buffer.Begin(client.cx, client.cy)) return nullptr;
  PaintDialogBackground(manager_, buffer.Surface(), POINT{0, 0}, client, dpi);
  // A pattern brush copies its bitmap: one compatible with the screen, filled from the
  // buffer, serves only for the making.
  BitmapHandle bitmap;
  {
    // The screen's DC sets the colour format; a bitmap compatible with a fresh memory DC would be
    // monochrome.
    const WindowDc screen(nullptr);
    bitmap.Reset(::CreateCompatibleBitmap(screen.Get(), client.cx, client.cy));
  }
  if (!bitmap) return nullptr;
  {
    // This scope ends the bitmap's selection before the brush is made from it.
    const MemoryDc dc;
    const SelectedObject selected(dc.Get(), bitmap.Get());
    buffer.CopyTo(dc.Get(), 0, 0);
  }
  patternBrush_.Reset(::CreatePatternBrush(bitmap.Get()));
  patternSize_ = client;
  patternDpi_ = dpi;
  return patternBrush_.Get();
}

HBRUSH DialogBackground::Brush() {
  const CSkinWindowsMetrics* metrics = manager_.Metrics();
  HBRUSH buttonFace = metrics != nullptr ? metrics->ButtonFaceBrush() : nullptr;
  if (SkinDrawsDialogPart(manager_)) {
    HBRUSH pattern = PatternBrush(ClientSize(window_.Hwnd()));
    // Without a pattern the controls fall back to the button-face brush, which is null when there
    // are no metrics.
    return pattern != nullptr ? pattern : buttonFace;
  }
  // A plain colour: the skin's button-face brush when it is that colour, else our own.
  const COLORREF color = DialogBackgroundColor(manager_);
  // A non-null buttonFace implies non-null metrics, so the call through metrics holds.
  if (buttonFace != nullptr && color == metrics->Color(COLOR_BTNFACE, color)) return buttonFace;
  if (!solidBrush_ || solidColor_ != color) {
    solidBrush_.Reset(::CreateSolidBrush(color));
    solidColor_ = color;
  }
  return solidBrush_.Get();
}

LRESULT DialogBackground::ControlColor(HDC dc, HWND control) {
  const HWND hwnd = window_.Hwnd();
  ::SetTextColor(dc, DialogTextColor(manager_, control == nullptr || ::IsWindowEnabled(control)));
  ::SetBkColor(dc, DialogBackgroundColor(manager_));
  ::SetBkMode(dc, TRANSPARENT);
  // An image background continues under the control: its brush starts at the dialog's
  // client origin, wherever the control lies.
  POINT origin{0, 0};
  // For a control at (30, 50) in the client area the brush origin becomes (-30, -50), so its top
  // left pixel shows the pattern's pixel (30, 50).
  if (control != nullptr && control != hwnd) ::MapWindowPoints(control, hwnd, &origin, 1);
  ::SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return reinterpret_cast<LRESULT>(Brush());
}

std::optional<LRESULT> DialogBackground::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      PaintInto(reinterpret_cast<HDC>(wParam));
      // A nonzero result tells the system that the background is already erased.
      return TRUE;
    case WM_PRINTCLIENT:
      PaintInto(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SIZE:
      patternBrush_.Reset();  // made for the old size
      return std::nullopt;
    default:
      return std::nullopt;
  }
}
