/*
 * Paints the control from a private copy of its text, font, icon and cue state. Proc lets the
 * control process a message that alters its look, then marks the copy stale and asks for a
 * repaint; the next PaintInto reads it again through Refresh. Style, enabled state, place and DPI
 * are read afresh at every paint.
 */
#include "skinned_static.h"

#include <string>
#include <utility>

#include "paint_buffer.h"
#include "skin_manager.h"
#include "static_text_format.h"
#include "window_dpi.h"
#include "window_painter.h"

bool SkinnedStatic::Draws(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
    case SS_ICON:
      return true;
    default:
      return false;
  }
}

void SkinnedStatic::Refresh() {
  // The extra character holds the terminator: a text of 5 gets a buffer of 6, then shrinks to the
  // count really copied.
  std::wstring text(size_t(::GetWindowTextLengthW(Hwnd())) + 1, L'\0');
  text.resize(size_t(::GetWindowTextW(Hwnd(), &text[0], int(text.size()))));
  text_ = std::move(text);
  font_ = reinterpret_cast<HFONT>(::SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
  icon_ = reinterpret_cast<HICON>(::SendMessageW(Hwnd(), STM_GETICON, 0, 0));
  uiState_ = ::SendMessageW(Hwnd(), WM_QUERYUISTATE, 0, 0);
  known_ = true;
}

void SkinnedStatic::OnSkinChanged(bool before, bool now) {
  // With no skin in force Proc passes messages on without marking the copy, so it may be out of
  // date when a skin returns.
  known_ = false;
  SkinnedWindow::OnSkinChanged(before, now);
}

bool SkinnedStatic::PaintInto(HDC dc) {
  if (!known_) Refresh();
  RECT client{};
  ::GetClientRect(Hwnd(), &client);
  const DWORD style = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_STYLE));
  StaticPaint p;
  p.size = SIZE{client.right, client.bottom};
  p.enabled = ::IsWindowEnabled(Hwnd()) != FALSE;
  p.place = PlaceOf(Hwnd());
  p.dpi = WindowDpi(Hwnd());
  const DWORD type = style & SS_TYPEMASK;
  if (type == SS_ICON) {
    p.icon = icon_;
    p.centerIcon = (style & SS_CENTERIMAGE) != 0;
  } else {
    p.text = text_;
    p.font = font_;
    p.format = StaticTextFormat(style, uiState_);
  }
  cache_.CopyTo(dc, std::move(p), Manager().Generation(), Manager().Buffer(),
                [this](PaintBuffer& buffer, const StaticPaint& look) { return PaintStatic(Manager(), buffer, look); });
  return true;
}

LRESULT SkinnedStatic::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Skinned()) return Default(msg, wParam, lParam);
  if (const auto handled = PaintMessage(msg, wParam, lParam)) return *handled;
  switch (msg) {
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE:
    case STM_SETICON:
    case STM_SETIMAGE:
    case WM_UPDATEUISTATE:
    case WM_CHANGEUISTATE: {
      // The control stores the new value first, its own direct drawing suppressed; marking the
      // copy stale earlier could let a paint in between read the old value.
      const LRESULT result = DefaultWithoutDrawing(msg, wParam, lParam);
      known_ = false;
      Invalidate();
      return result;
    }
    default:
      break;
  }
  return Default(msg, wParam, lParam);
}
