#include "skinned_dialog.h"

#include <string>

#include "paint_buffer.h"
#include "skin_manager.h"
#include "skinned_button.h"
#include "skinned_static.h"
#include "system_functions.h"
#include "window_painter.h"

namespace {
// Messages of themed systems that draw the caption and frame outside WM_NCPAINT.
constexpr UINT kNcUahDrawCaption = 0x00AE;
constexpr UINT kNcUahDrawFrame = 0x00AF;

std::wstring WindowText(HWND hwnd) {
  std::wstring text(size_t(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(size_t(::GetWindowTextW(hwnd, &text[0], int(text.size()))));
  return text;
}
}  // namespace

SkinnedDialog::~SkinnedDialog() {
  if (patternBrush_ != nullptr) System().DeleteObject(patternBrush_);
  if (solidBrush_ != nullptr) System().DeleteObject(solidBrush_);
}

bool SkinnedDialog::DrawsFrame() const {
  return Skinned() && (::GetWindowLongPtrW(Hwnd(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

void SkinnedDialog::RefreshIcon() {
  auto icon = reinterpret_cast<HICON>(::SendMessageW(Hwnd(), WM_GETICON, ICON_SMALL2, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(::SendMessageW(Hwnd(), WM_GETICON, ICON_SMALL, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(::SendMessageW(Hwnd(), WM_GETICON, ICON_BIG, 0));
  icon_ = icon;
}

void SkinnedDialog::EnsureKnown() {
  if (known_) return;
  RefreshIcon();
  RefreshText();
  RefreshCloseEnabled();
  known_ = true;
}

void SkinnedDialog::RefreshText() { text_ = WindowText(Hwnd()); }

void SkinnedDialog::RefreshCloseEnabled() {
  closeEnabled_ = true;
  if (::GetClassLongPtrW(Hwnd(), GCL_STYLE) & CS_NOCLOSE) {
    closeEnabled_ = false;
    return;
  }
  // A close command that the system menu lacks or greys out cannot be given.
  const UINT state = ::GetMenuState(::GetSystemMenu(Hwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND);
  closeEnabled_ = state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

const FrameMetrics& SkinnedDialog::Metrics() const {
  const DWORD style = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_STYLE));
  const DWORD exStyle = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE));
  if (!metricsValid_ || style != metricsStyle_ || exStyle != metricsExStyle_ ||
      metricsGeneration_ != Manager().Generation()) {
    metrics_ = SkinFrameMetrics(Manager(), style, exStyle);
    metricsStyle_ = style;
    metricsExStyle_ = exStyle;
    metricsGeneration_ = Manager().Generation();
    metricsValid_ = true;
  }
  return metrics_;
}

FrameLayout SkinnedDialog::Layout() const {
  const DWORD style = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_STYLE));
  const DWORD exStyle = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE));
  RECT window{};
  ::GetWindowRect(Hwnd(), &window);
  FrameStyle frame = FrameStyleOf(style, exStyle);
  frame.icon = icon_ != nullptr;
  // The system shows a disabled maximise button beside a minimise button (and the other
  // way round); a skin that has no image for it leaves it out rather than mix looks.
  if (!(style & WS_MAXIMIZEBOX) && !SkinDrawsCaptionButton(Manager(), CaptionButton::kMax)) frame.maxBox = false;
  if (!(style & WS_MINIMIZEBOX) && !SkinDrawsCaptionButton(Manager(), CaptionButton::kMin)) frame.minBox = false;
  return FrameLayout(window.right - window.left, window.bottom - window.top, frame, Metrics());
}

bool SkinnedDialog::ButtonEnabled(CaptionButton b) const {
  const DWORD style = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_STYLE));
  switch (b) {
    case CaptionButton::kClose: return closeEnabled_;
    case CaptionButton::kMax: return (style & WS_MAXIMIZEBOX) != 0;
    case CaptionButton::kMin: return (style & WS_MINIMIZEBOX) != 0;
    case CaptionButton::kHelp: return true;
    case CaptionButton::kNone: break;
  }
  return false;
}

POINT SkinnedDialog::ToWindow(POINT screen) const {
  RECT window{};
  ::GetWindowRect(Hwnd(), &window);
  return POINT{screen.x - window.left, screen.y - window.top};
}

void SkinnedDialog::PaintFrameInto(HDC windowDc) {
  EnsureKnown();
  FramePaint f;
  f.layout = Layout();
  f.active = active_;
  f.text = text_;
  f.icon = icon_;
  f.tracker = &tracker_;
  for (CaptionButton b : {CaptionButton::kClose, CaptionButton::kMax, CaptionButton::kMin, CaptionButton::kHelp})
    f.enabled[int(b)] = ButtonEnabled(b);
  PaintBuffer& buffer = Manager().Buffer();
  PaintFrame(Manager(), buffer, f);
  // The bands around the client area, copied one by one: cheaper than clipping the
  // client out of the window's DC (saving, clipping and restoring it).
  const RECT& c = f.layout.Client();
  const int w = buffer.Width(), h = buffer.Height();
  for (const RECT& band : {RECT{0, 0, w, c.top}, RECT{0, c.top, c.left, c.bottom}, RECT{c.right, c.top, w, c.bottom},
                           RECT{0, c.bottom, w, h}})
    buffer.CopyRectTo(windowDc, band);
}

void SkinnedDialog::PaintFrameNow() {
  if (!::IsWindowVisible(Hwnd())) return;
  HDC dc = ::GetWindowDC(Hwnd());
  if (dc == nullptr) return;
  PaintFrameInto(dc);
  ::ReleaseDC(Hwnd(), dc);
}

void SkinnedDialog::PaintBackground(HDC dc) {
  RECT client{};
  ::GetClientRect(Hwnd(), &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  PaintBuffer& buffer = Manager().Buffer();
  if (!buffer.Begin(client.right, client.bottom)) return;
  PaintDialogBackground(Manager(), buffer.Surface(), POINT{0, 0}, SIZE{client.right, client.bottom});
  buffer.CopyTo(dc, 0, 0);
}

HBRUSH SkinnedDialog::BackgroundBrush() {
  const CSkinWindowsMetrics* metrics = Manager().Metrics();
  if (!SkinDrawsDialogPart(Manager())) {
    // A plain colour: the skin's button-face brush when it is that colour, else our own.
    const COLORREF color = DialogBackgroundColor(Manager());
    if (metrics != nullptr && metrics->ButtonFaceBrush() != nullptr && color == metrics->Color(COLOR_BTNFACE, color))
      return metrics->ButtonFaceBrush();
    if (solidBrush_ == nullptr || solidColor_ != color) {
      if (solidBrush_ != nullptr) System().DeleteObject(solidBrush_);
      solidBrush_ = ::CreateSolidBrush(color);
      solidColor_ = color;
    }
    return solidBrush_;
  }
  RECT client{};
  ::GetClientRect(Hwnd(), &client);
  if (patternBrush_ != nullptr && patternSize_.cx == client.right && patternSize_.cy == client.bottom)
    return patternBrush_;
  if (patternBrush_ != nullptr) System().DeleteObject(patternBrush_);
  patternBrush_ = nullptr;
  PaintBuffer& buffer = Manager().Buffer();
  if (!buffer.Begin(client.right, client.bottom)) return metrics ? metrics->ButtonFaceBrush() : nullptr;
  PaintDialogBackground(Manager(), buffer.Surface(), POINT{0, 0}, SIZE{client.right, client.bottom});
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  buffer.CopyTo(dc, 0, 0);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  patternBrush_ = ::CreatePatternBrush(bitmap);
  System().DeleteObject(bitmap);
  patternSize_ = SIZE{client.right, client.bottom};
  return patternBrush_;
}

LRESULT SkinnedDialog::ControlColor(HDC dc, HWND control) {
  ::SetTextColor(dc, DialogTextColor(Manager(), control == nullptr || ::IsWindowEnabled(control)));
  ::SetBkColor(dc, DialogBackgroundColor(Manager()));
  ::SetBkMode(dc, TRANSPARENT);
  // An image background continues under the control: its brush starts at the dialog's
  // client origin, wherever the control lies.
  POINT origin{0, 0};
  if (control != nullptr && control != Hwnd()) ::MapWindowPoints(control, Hwnd(), &origin, 1);
  ::SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return reinterpret_cast<LRESULT>(BackgroundBrush());
}

void SkinnedDialog::Print(HDC dc, LPARAM flags) {
  POINT clientOrigin{0, 0};
  if ((flags & PRF_NONCLIENT) && DrawsFrame()) {
    const FrameLayout layout = Layout();
    PaintFrameInto(dc);
    clientOrigin = POINT{layout.Client().left, layout.Client().top};
  }
  POINT oldOrigin;
  ::OffsetViewportOrgEx(dc, clientOrigin.x, clientOrigin.y, &oldOrigin);
  if (flags & (PRF_ERASEBKGND | PRF_CLIENT)) PaintBackground(dc);
  if (flags & PRF_CHILDREN) {
    for (HWND child = ::GetWindow(Hwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(child)) continue;
      RECT r{};
      ::GetWindowRect(child, &r);
      ::MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&r), 2);
      POINT before;
      ::OffsetViewportOrgEx(dc, r.left, r.top, &before);
      // Skinned controls draw straight away; a message costs more than their drawing.
      SkinnedWindow* skinned = SkinnedWindow::FromHandle(child);
      if (auto* button = dynamic_cast<SkinnedButton*>(skinned)) button->PaintInto(dc);
      else if (auto* text = dynamic_cast<SkinnedStatic*>(skinned)) text->PaintInto(dc);
      else ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
      ::SetViewportOrgEx(dc, before.x, before.y, nullptr);
    }
  }
  ::SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
}

LRESULT SkinnedDialog::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Skinned()) return Default(msg, wParam, lParam);
  const bool frame = DrawsFrame();
  switch (msg) {
    case WM_CREATE: {
      // The window was sized for the system's caption (dialog templates and callers of
      // CreateWindowEx measure with the system's frame): grow it by the difference so
      // that the client area keeps the size it was made for.
      const LRESULT result = Default(msg, wParam, lParam);
      if (frame && result != -1) {
        RECT window{}, client{};
        ::GetWindowRect(Hwnd(), &window);
        ::GetClientRect(Hwnd(), &client);
        RECT system{};
        ::AdjustWindowRectEx(&system, DWORD(::GetWindowLongPtrW(Hwnd(), GWL_STYLE)), FALSE,
                             DWORD(::GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE)));
        const int wanted = (window.bottom - window.top) - (system.bottom - system.top);
        if (client.bottom != wanted)
          ::SetWindowPos(Hwnd(), nullptr, 0, 0, window.right - window.left,
                         window.bottom - window.top + (wanted - client.bottom),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return result;
    }
    case WM_NCCALCSIZE:
      if (frame) {
        // Both forms start with the proposed window rectangle, which becomes the client's.
        RECT* r = reinterpret_cast<RECT*>(lParam);
        const FrameStyle style = FrameStyleOf(DWORD(::GetWindowLongPtrW(Hwnd(), GWL_STYLE)),
                                              DWORD(::GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE)));
        const FrameLayout layout(r->right - r->left, r->bottom - r->top, style, Metrics());
        const RECT& c = layout.Client();
        *r = RECT{r->left + c.left, r->top + c.top, r->left + c.right, r->top + c.bottom};
        return 0;
      }
      break;
    case WM_NCPAINT:
      if (frame) {
        RefreshCloseEnabled();
        PaintFrameNow();
        return 0;
      }
      break;
    case WM_NCACTIVATE:
      if (frame) {
        // The system would draw its own caption here; the skin draws instead.
        active_ = wParam != 0;
        RefreshCloseEnabled();
        PaintFrameNow();
        return TRUE;
      }
      break;
    case kNcUahDrawCaption:
    case kNcUahDrawFrame:
      if (frame) return 0;
      break;
    case WM_NCHITTEST:
      EnsureKnown();
      if (frame) return Layout().HitTest(ToWindow(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}));
      break;
    case WM_NCMOUSEMOVE:
      if (frame) {
        if (!trackingLeave_) {
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, Hwnd(), 0};
          trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
        }
        if (tracker_.OnMove(Layout().ButtonAt(ToWindow(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}))))
          PaintFrameNow();
      }
      break;
    case WM_NCMOUSELEAVE:
      trackingLeave_ = false;
      if (frame && tracker_.OnLeave()) PaintFrameNow();
      break;
    case WM_MOUSEMOVE:
      if (frame && tracker_.Holding()) {
        POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        ::ClientToScreen(Hwnd(), &p);
        if (tracker_.OnMove(Layout().ButtonAt(ToWindow(p)))) PaintFrameNow();
        return 0;
      }
      if (frame && tracker_.OnLeave()) PaintFrameNow();  // the pointer came into the client area
      break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (frame && (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON || wParam == HTHELP)) {
        // The skin's buttons are held and released here; the command they give goes to
        // the window as the system's buttons give it.
        const CaptionButton b = Layout().ButtonAt(ToWindow(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}));
        if (tracker_.OnPress(b, ButtonEnabled(b))) {
          ::SetCapture(Hwnd());
          PaintFrameNow();
        }
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (frame && tracker_.Holding()) {
        POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
        ::ClientToScreen(Hwnd(), &p);
        const CaptionButton clicked = tracker_.OnRelease(Layout().ButtonAt(ToWindow(p)));
        ::ReleaseCapture();
        PaintFrameNow();
        if (clicked != CaptionButton::kNone)
          ::SendMessageW(Hwnd(), WM_SYSCOMMAND, CaptionButtonCommand(clicked, ::IsZoomed(Hwnd()) != FALSE),
                         MAKELPARAM(p.x, p.y));
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (tracker_.OnCancel()) PaintFrameNow();
      break;
    case WM_SETTEXT:
    case WM_SETICON: {
      const LRESULT result = Default(msg, wParam, lParam);
      if (msg == WM_SETTEXT) RefreshText();
      else RefreshIcon();
      if (frame) PaintFrameNow();
      return result;
    }
    case WM_INITMENUPOPUP:
    case WM_SYSCOMMAND: {
      // The system menu may have changed its close command. The window may be gone
      // afterwards (SC_CLOSE), and this object with it.
      const HWND hwnd = Hwnd();
      const LRESULT result = Default(msg, wParam, lParam);
      if (::IsWindow(hwnd) && SkinnedWindow::FromHandle(hwnd) == this) RefreshCloseEnabled();
      return result;
    }
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wParam));
      return TRUE;
    case WM_PRINTCLIENT:
      PaintBackground(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PRINT:
      Print(reinterpret_cast<HDC>(wParam), lParam);
      return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SIZE:
      if (patternBrush_ != nullptr) {
        System().DeleteObject(patternBrush_);
        patternBrush_ = nullptr;
      }
      break;
    default:
      break;
  }
  return Default(msg, wParam, lParam);
}

void SkinnedDialog::OnSkinChanged(bool, bool now) {
  if (patternBrush_ != nullptr) System().DeleteObject(patternBrush_);
  patternBrush_ = nullptr;
  tracker_ = CaptionButtonTracker();
  active_ = ::GetActiveWindow() == Hwnd();
  const DWORD style = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_STYLE));
  const DWORD exStyle = DWORD(::GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE));
  if ((style & WS_CAPTION) == WS_CAPTION && !::IsIconic(Hwnd())) {
    // The caption's height may change: keep the client area's size, and the window's
    // centre where it is.
    RECT window{}, client{};
    ::GetWindowRect(Hwnd(), &window);
    ::GetClientRect(Hwnd(), &client);
    RECT frame{};
    if (now) {
      const FrameMetrics m = SkinFrameMetrics(Manager(), style, exStyle);
      frame = RECT{-m.sideX, -(m.sideY + m.captionHeight), m.sideX, m.sideY};
    } else {
      ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    const int width = client.right + frame.right - frame.left;
    const int height = client.bottom + frame.bottom - frame.top;
    const int oldHeight = window.bottom - window.top;
    ::SetWindowPos(Hwnd(), nullptr, window.left, window.top - (height - oldHeight) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
