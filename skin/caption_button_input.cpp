#include "caption_button_input.h"

namespace {
POINT PointOf(LPARAM lParam) { return POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}; }

bool IsCaptionButtonHit(WPARAM hit) {
  return hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTHELP;
}
}  // namespace

CaptionButton CaptionButtonInput::ButtonAtClient(LPARAM lParam) const {
  POINT p = PointOf(lParam);
  ::ClientToScreen(host_.Window(), &p);
  return host_.ButtonAtScreen(p);
}

std::optional<LRESULT> CaptionButtonInput::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND hwnd = host_.Window();
  switch (msg) {
    case WM_NCMOUSEMOVE:
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, hwnd, 0};
        trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
      }
    {
      const CaptionButton over = host_.ButtonAtScreen(PointOf(lParam));
      if (tracker_.OnMove(over)) host_.RepaintFrame();
      // Over one of the skin's buttons the system's processing would light its own
      // button (visual styles draw it outside WM_NCPAINT): the skin's alone.
      if (over != CaptionButton::kNone) return 0;
      return std::nullopt;
    }
    case WM_NCMOUSELEAVE:
      trackingLeave_ = false;
      if (tracker_.OnLeave()) {
        // The pointer left from one of the skin's buttons, which the system never saw.
        host_.RepaintFrame();
        return 0;
      }
      return std::nullopt;
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
      // The system would press, release or light its own button there.
      if (IsCaptionButtonHit(wParam)) return 0;
      return std::nullopt;
    case WM_MOUSEMOVE:
      if (tracker_.Holding()) {
        if (tracker_.OnMove(ButtonAtClient(lParam))) host_.RepaintFrame();
        return 0;
      }
      if (tracker_.OnLeave()) host_.RepaintFrame();  // the pointer came into the client area
      return std::nullopt;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      if (!IsCaptionButtonHit(wParam)) return std::nullopt;
      // The skin's buttons are held and released here; the system's own handling would
      // draw its buttons over them.
      const CaptionButton b = host_.ButtonAtScreen(PointOf(lParam));
      if (tracker_.OnPress(b, host_.ButtonEnabled(b))) {
        ::SetCapture(hwnd);
        host_.RepaintFrame();
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!tracker_.Holding()) return std::nullopt;
      POINT p = PointOf(lParam);
      ::ClientToScreen(hwnd, &p);
      const CaptionButton clicked = tracker_.OnRelease(host_.ButtonAtScreen(p));
      ::ReleaseCapture();
      host_.RepaintFrame();
      if (clicked != CaptionButton::kNone)
        ::SendMessageW(hwnd, WM_SYSCOMMAND, CaptionButtonCommand(clicked, ::IsZoomed(hwnd) != FALSE),
                       MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (tracker_.OnCancel()) host_.RepaintFrame();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}
