/*
 * Draws push buttons after the skin while leaving their behaviour to the system. Proc lets the
 * button process a message, then records what changed in the members and invalidates. PaintInto
 * gathers those members and a few live queries into a PushButtonPaint and hands it to the cache
 * with the painting function. Without a skin, messages pass straight through.
 */
#include "skinned_button.h"

#include <string>
#include <utility>

#include "paint_buffer.h"
#include "skin_manager.h"
#include "window_dpi.h"
#include "window_painter.h"

bool SkinnedButton::Draws(DWORD style) {
  // The type is a number in the low four bits, not a flag: 0x2001 (BS_MULTILINE with
  // BS_DEFPUSHBUTTON) gives 1 and is drawn, a check box gives 2 and is not.
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void SkinnedButton::EnsureKnown() {
  if (known_) return;
  RefreshText();
  RefreshPushed();
  RefreshUiState();
  font_ = reinterpret_cast<HFONT>(::SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
  focused_ = ::GetFocus() == Hwnd();
  known_ = true;
}

void SkinnedButton::RefreshText() {
  // One more than the length leaves room for the terminator, and the resize below trims to what
  // was copied: for OK, 3 characters are allotted and 2 come back.
  std::wstring text(size_t(::GetWindowTextLengthW(Hwnd())) + 1, L'\0');
  text.resize(size_t(::GetWindowTextW(Hwnd(), &text[0], int(text.size()))));
  text_ = std::move(text);
}

void SkinnedButton::RefreshPushed() { pushed_ = (::SendMessageW(Hwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

void SkinnedButton::RefreshUiState() { uiState_ = ::SendMessageW(Hwnd(), WM_QUERYUISTATE, 0, 0); }

PushButtonFlags SkinnedButton::Flags() const {
  PushButtonFlags f;
  f.enabled = ::IsWindowEnabled(Hwnd()) != FALSE;
  // Until EnsureKnown has run, the kept value may be stale, so the button is asked.
  f.pushed = known_ ? pushed_ : (::SendMessageW(Hwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  f.hot = hot_;
  f.isDefault = (::GetWindowLongPtrW(Hwnd(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  return f;
}

bool SkinnedButton::PaintInto(HDC dc) {
  RECT client{};
  ::GetClientRect(Hwnd(), &client);
  PushButtonPaint p;
  EnsureKnown();
  p.size = SIZE{client.right, client.bottom};
  p.state = State();
  p.text = text_;
  p.font = font_;
  p.focused = focused_ && !(uiState_ & UISF_HIDEFOCUS);
  p.hidePrefix = (uiState_ & UISF_HIDEACCEL) != 0;
  p.multiline = (::GetWindowLongPtrW(Hwnd(), GWL_STYLE) & BS_MULTILINE) != 0;
  p.place = PlaceOf(Hwnd());
  p.dpi = WindowDpi(Hwnd());
  // The generation goes with the look because a new skin can change the picture while the button's
  // own values stay the same.
  cache_.CopyTo(dc, std::move(p), Manager().Generation(), Manager().Buffer(),
                [this](PaintBuffer& buffer, const PushButtonPaint& look) { return PaintPushButton(Manager(), buffer, look); });
  return true;
}

void SkinnedButton::OnSkinChanged(bool before, bool now) {
  known_ = false;  // changes made while no skin was in force went unrecorded
  SkinnedWindow::OnSkinChanged(before, now);
}

LRESULT SkinnedButton::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Skinned()) return Default(msg, wParam, lParam);
  if (const auto handled = PaintMessage(msg, wParam, lParam)) return *handled;
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        // Tracking ends once WM_MOUSELEAVE is sent, so it is requested at each entry; without it
        // hot_ would stay set after the pointer leaves.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Hwnd(), 0};
        ::TrackMouseEvent(&track);
        Invalidate();
      }
      return DefaultWithoutDrawing(msg, wParam, lParam);
    case WM_MOUSELEAVE:
      hot_ = false;
      Invalidate();
      return DefaultWithoutDrawing(msg, wParam, lParam);
    // The button's own processing of these draws the system's button straight onto the
    // screen; it runs unseen and the skin's drawing follows.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case WM_CHANGEUISTATE:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_SETCHECK: {
      // The handle is copied first because processing may destroy the button and this object,
      // after which Hwnd() must not be called.
      const HWND hwnd = Hwnd();
      const LRESULT result = DefaultWithoutDrawing(msg, wParam, lParam);
      if (SkinnedWindow::FromHandle(hwnd) != this) return result;  // destroyed inside
      if (msg == WM_SETFOCUS) focused_ = true;
      if (msg == WM_KILLFOCUS) focused_ = false;
      if (msg == WM_SETTEXT) RefreshText();
      if (msg == WM_SETFONT) font_ = reinterpret_cast<HFONT>(wParam);
      if (msg == WM_UPDATEUISTATE || msg == WM_CHANGEUISTATE) RefreshUiState();
      // Several of these can press or release the button, so the state is read back from it rather
      // than worked out from the message.
      RefreshPushed();
      Invalidate();
      return result;
    }
    // These tell the parent of a click, and the parent may open a box in its handler:
    // the button must stay visible throughout, and is redrawn before the parent hears.
    case WM_LBUTTONUP:
    case WM_KEYUP: {
      const HWND hwnd = Hwnd();
      const LRESULT result = Default(msg, wParam, lParam);
      if (SkinnedWindow::FromHandle(hwnd) != this) return result;
      RefreshPushed();
      Invalidate();
      return result;
    }
    default:
      break;
  }
  return Default(msg, wParam, lParam);
}
