/*
 * Lends a tooltip the skin's font and margins and paints its whole window, border included, in one
 * pass. FollowLook runs at creation and at each skin change, saving the tooltip's own font and
 * margins when the skin takes over and restoring them when it stops. PaintWindow composes the
 * picture in the manager's shared buffer, in window coordinates; PaintInto shifts the origin for
 * callers that hold client coordinates. Both painting and FollowLook use the TOOLTIP class
 * unchecked, so SkinDrawsTooltips must have held first.
 */
#include "skinned_tooltip.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "background.h"
#include "gdi_handles.h"
#include "paint_buffer.h"
#include "popup_parts.h"
#include "schema.h"
#include "skin_manager.h"
#include "window_dpi.h"
#include "windows_metrics.h"

namespace {

CSkinManagerClass* TooltipClass(CSkinManager& manager) { return manager.GetSkinClass(L"TOOLTIP"); }

// The skin's status font (tooltips are written in it), else the system's.
bool StatusFont(CSkinManager& manager, LOGFONTW& font) {
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  SkinNonClientMetrics ncm{};
  if (metrics == nullptr || !WindowsSystemInfo().NonClientMetrics(ncm)) return false;
  // The system's values go in first and the skin then answers over them, so the structure is
  // complete whatever the skin leaves out.
  metrics->AnswerNonClientMetrics(ncm);
  static_assert(sizeof font == sizeof ncm.lfStatusFont, "the skin's font is a LOGFONTW");
  std::memcpy(&font, &ncm.lfStatusFont, sizeof font);
  return true;
}

// The part's content margins at `dpi` (three pixels, then one, where the skin gives none).
RECT Margins(CSkinManagerClass& cls, int dpi) {
  const SkinRect m =
      cls.GetRect(PopupParts().tooltip, PopupParts().tooltipNormal, skinprop::kContentMargins, 3, 1, 3, 1);
  return RECT{ScaleToDpi(m.left, dpi), ScaleToDpi(m.top, dpi), ScaleToDpi(m.right, dpi), ScaleToDpi(m.bottom, dpi)};
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[1024] = {};
  // The count passed includes the terminator, so a text longer than 1023 characters is cut there.
  const int length = int(::SendMessageW(hwnd, WM_GETTEXT, WPARAM(std::size(text)), reinterpret_cast<LPARAM>(text)));
  return std::wstring(text, size_t(std::max(0, length)));
}

}  // namespace

bool SkinnedTooltip::SkinDrawsTooltips(CSkinManager& manager) {
  CSkinManagerClass* cls = manager.IsDrawing() ? TooltipClass(manager) : nullptr;
  return cls != nullptr && SkinGivesPart(*cls, PopupParts().tooltip, PopupParts().tooltipNormal);
}

void SkinnedTooltip::FollowLook() {
  const HWND hwnd = Hwnd();
  const bool skin = SkinDrawsTooltips(Manager());
  if (!skin && !lookApplied_) return;
  // Saved just on the change from system to skin look: on a change from one skin to another the
  // tooltip already holds our font, which would be saved as its own.
  if (skin && !lookApplied_) {
    ownFont_ = reinterpret_cast<HFONT>(Default(WM_GETFONT, 0, 0));
    Default(TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&ownMargins_));
  }
  if (skin) {
    const int dpi = WindowDpi(hwnd);
    LOGFONTW lf;
    // Sent through Default, since a WM_SETFONT sent to the window would reach Proc and be recorded
    // as the tooltip's own font.
    if (StatusFont(Manager(), lf))
      if (HFONT font = font_.For(lf, dpi, ScreenDpi())) Default(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT margins = Margins(*TooltipClass(Manager()), dpi);
    Default(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
  } else {
    Default(WM_SETFONT, reinterpret_cast<WPARAM>(ownFont_), FALSE);
    Default(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&ownMargins_));
    // Released after the tooltip has its own font back, so that it is not left holding a deleted
    // one.
    font_.Reset();
  }
  lookApplied_ = skin;
}

void SkinnedTooltip::PaintWindow(HDC dc) {
  const HWND hwnd = Hwnd();
  // The client rectangle is taken to screen coordinates, then made relative to the window: a
  // window at (100, 200) whose client starts at (101, 201) gives a client left and top of 1.
  RECT window{}, client{};
  ::GetWindowRect(hwnd, &window);
  ::GetClientRect(hwnd, &client);
  ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ::OffsetRect(&client, -window.left, -window.top);
  const int w = window.right - window.left, h = window.bottom - window.top;
  PaintBuffer& buffer = Manager().Buffer();
  if (!buffer.Begin(w, h)) return;
  CSkinManager& manager = Manager();
  CSkinManagerClass& cls = *TooltipClass(manager);
  const PopupPartIds& p = PopupParts();
  const int dpi = WindowDpi(hwnd);
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  const COLORREF back =
      metrics ? metrics->Color(COLOR_INFOBK, ::GetSysColor(COLOR_INFOBK)) : ::GetSysColor(COLOR_INFOBK);
  buffer.Surface().FillSolidRect(SkinRect{0, 0, w, h}, back);
  DrawThemeBackground(buffer.Surface(), cls, p.tooltip, p.tooltipNormal, SkinRect{0, 0, w, h}, dpi);
  PaintBuffer::Sync();
  HDC target = buffer.Dc();
  const COLORREF fallback =
      metrics ? metrics->Color(COLOR_INFOTEXT, ::GetSysColor(COLOR_INFOTEXT)) : ::GetSysColor(COLOR_INFOTEXT);
  const RECT m = Margins(cls, dpi);
  // Inset from the client, not the window, to match the margins FollowLook gave the control for
  // sizing: a client from (1, 1) to (101, 21) with margins 3, 1, 3, 1 leaves (4, 2) to (98, 20).
  RECT text{client.left + m.left, client.top + m.top, client.right - m.right, client.bottom - m.bottom};
  const std::wstring s = WindowText(hwnd);
  const SelectedObject font(target, reinterpret_cast<HGDIOBJ>(Default(WM_GETFONT, 0, 0)));
  ::SetBkMode(target, TRANSPARENT);
  ::SetTextColor(target, cls.GetColor(p.tooltip, p.tooltipNormal, kProp_TEXTCOLOR, fallback));
  ::DrawTextW(target, s.c_str(), int(s.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  buffer.CopyTo(dc);
}

bool SkinnedTooltip::PaintInto(HDC dc) {
  if (!SkinDrawsTooltips(Manager())) return false;
  // Client coordinates: the window's top left lies above and left of the origin.
  RECT window{};
  POINT origin{0, 0};
  ::GetWindowRect(Hwnd(), &window);
  ::ClientToScreen(Hwnd(), &origin);
  // With the window at (100, 200) and its client at (101, 201) the origin moves by (-1, -1), so
  // the border falls outside the client area. The caller's origin is put back afterwards.
  POINT before;
  ::OffsetViewportOrgEx(dc, window.left - origin.x, window.top - origin.y, &before);
  PaintWindow(dc);
  ::SetViewportOrgEx(dc, before.x, before.y, nullptr);
  return true;
}

LRESULT SkinnedTooltip::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    // The control must have processed its creation before it can take a font and margins; -1 means
    // that creation failed.
    const LRESULT result = Default(msg, wParam, lParam);
    if (result != -1) FollowLook();
    return result;
  }
  if (!SkinDrawsTooltips(Manager())) return Default(msg, wParam, lParam);
  switch (msg) {
    case WM_NCPAINT: {
      HDC dc = ::GetWindowDC(Hwnd());
      PaintWindow(dc);
      ::ReleaseDC(Hwnd(), dc);
      return 0;
    }
    case WM_PRINT:
      // With PRF_NONCLIENT the origin is the window's corner and one pass covers border and
      // client; otherwise it is the client's, which PaintInto allows for.
      if (lParam & PRF_NONCLIENT) {
        PaintWindow(reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PaintInto(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETFONT:
      // Ours while the skin draws; the one asked for comes back when it stops.
      ownFont_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    default:
      if (const auto painted = PaintMessage(msg, wParam, lParam)) return *painted;
      return Default(msg, wParam, lParam);
  }
}

void SkinnedTooltip::OnSkinChanged(bool, bool) {
  // The font and margins change before the repaint is asked for; RDW_FRAME brings a WM_NCPAINT, so
  // the border follows too.
  FollowLook();
  ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
