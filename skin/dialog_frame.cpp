#include "dialog_frame.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "gdi_handles.h"
#include "paint_buffer.h"
#include "skin_manager.h"
#include "skinned_window.h"
#include "window_dpi.h"
#include "window_painter.h"

namespace {
// Messages of themed systems that draw the caption and frame outside WM_NCPAINT.
constexpr UINT kNcUahDrawCaption = 0x00AE;
constexpr UINT kNcUahDrawFrame = 0x00AF;

constexpr CaptionButton kCaptionButtons[] = {CaptionButton::kClose, CaptionButton::kMax, CaptionButton::kMin,
                                             CaptionButton::kHelp};

std::wstring WindowText(HWND hwnd) {
  std::wstring text(size_t(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(size_t(::GetWindowTextW(hwnd, &text[0], int(text.size()))));
  return text;
}

DWORD StyleOf(HWND hwnd) { return DWORD(::GetWindowLongPtrW(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return DWORD(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)); }
}  // namespace

DialogFrame::DialogFrame(const SkinnedWindow& window, CSkinManager& manager) : window_(window), manager_(manager) {}

HWND DialogFrame::Window() const { return window_.Hwnd(); }

bool DialogFrame::Drawn() const {
  return manager_.IsDrawing() && (StyleOf(Window()) & WS_CAPTION) == WS_CAPTION;
}

void DialogFrame::RefreshIcon() {
  const HWND hwnd = Window();
  auto icon = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL2, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
  icon_ = icon;
}

void DialogFrame::RefreshText() { text_ = WindowText(Window()); }

void DialogFrame::RefreshCloseEnabled() {
  const HWND hwnd = Window();
  if (::GetClassLongPtrW(hwnd, GCL_STYLE) & CS_NOCLOSE) {
    closeEnabled_ = false;
    return;
  }
  // A close command that the system menu lacks or greys out cannot be given.
  const UINT state = ::GetMenuState(::GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
  closeEnabled_ = state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

void DialogFrame::EnsureKnown() {
  if (known_) return;
  RefreshIcon();
  RefreshText();
  RefreshCloseEnabled();
  known_ = true;
}

int DialogFrame::Dpi() const { return WindowDpi(Window()); }

const FrameMetrics& DialogFrame::Metrics() const {
  const DWORD style = StyleOf(Window()), exStyle = ExStyleOf(Window());
  const int dpi = Dpi();
  if (!metricsValid_ || style != metricsStyle_ || exStyle != metricsExStyle_ || dpi != metricsDpi_ ||
      metricsGeneration_ != manager_.Generation()) {
    metrics_ = SkinFrameMetrics(manager_, style, exStyle, dpi);
    metricsStyle_ = style;
    metricsExStyle_ = exStyle;
    metricsDpi_ = dpi;
    metricsGeneration_ = manager_.Generation();
    metricsValid_ = true;
  }
  return metrics_;
}

FrameLayout DialogFrame::Layout() const {
  const DWORD style = StyleOf(Window());
  RECT window{};
  ::GetWindowRect(Window(), &window);
  FrameStyle frame = FrameStyleOf(style, ExStyleOf(Window()));
  frame.icon = icon_ != nullptr;
  // The system shows a disabled maximise button beside a minimise button (and the other
  // way round); a skin that has no image for it leaves it out rather than mix looks.
  if (!(style & WS_MAXIMIZEBOX) && !SkinDrawsCaptionButton(manager_, CaptionButton::kMax)) frame.maxBox = false;
  if (!(style & WS_MINIMIZEBOX) && !SkinDrawsCaptionButton(manager_, CaptionButton::kMin)) frame.minBox = false;
  return FrameLayout(window.right - window.left, window.bottom - window.top, frame, Metrics());
}

CaptionButton DialogFrame::ButtonAtScreen(POINT screen) const {
  RECT window{};
  ::GetWindowRect(Window(), &window);
  return Layout().ButtonAt(POINT{screen.x - window.left, screen.y - window.top});
}

bool DialogFrame::ButtonEnabled(CaptionButton b) const {
  const DWORD style = StyleOf(Window());
  switch (b) {
    case CaptionButton::kClose: return closeEnabled_;
    case CaptionButton::kMax: return (style & WS_MAXIMIZEBOX) != 0;
    case CaptionButton::kMin: return (style & WS_MINIMIZEBOX) != 0;
    case CaptionButton::kHelp: return true;
    case CaptionButton::kNone: break;
  }
  return false;
}

bool DialogFrame::Look::operator==(const Look& other) const {
  return width == other.width && height == other.height && dpi == other.dpi && style == other.style && exStyle == other.exStyle &&
         active == other.active && text == other.text && icon == other.icon &&
         std::equal(std::begin(buttonStates), std::end(buttonStates), std::begin(other.buttonStates));
}

void DialogFrame::PaintInto(HDC windowDc) {
  EnsureKnown();
  FramePaint f;
  f.layout = Layout();
  f.dpi = metricsDpi_;  // the DPI the layout's sizes were worked out for
  f.active = active_;
  f.text = text_;
  f.icon = icon_;
  f.tracker = &buttons_.Tracker();
  for (CaptionButton b : kCaptionButtons) f.enabled[int(b)] = ButtonEnabled(b);
  Look look{f.layout.Width(), f.layout.Height(), f.dpi, StyleOf(Window()), ExStyleOf(Window()), f.active, f.text, f.icon};
  for (CaptionButton b : kCaptionButtons) look.buttonStates[int(b)] = f.tracker->StateOf(b, f.enabled[int(b)]);

  // The bands around the client area, copied one by one: cheaper than clipping the
  // client out of the window's DC (saving, clipping and restoring it).
  const RECT& c = f.layout.Client();
  const int w = f.layout.Width(), h = f.layout.Height();
  auto copyBands = [&](const auto& pixels) {
    for (const RECT& band : {RECT{0, 0, w, c.top}, RECT{0, c.top, c.left, c.bottom},
                             RECT{c.right, c.top, w, c.bottom}, RECT{0, c.bottom, w, h}})
      pixels.CopyRectTo(windowDc, band);
  };
  cache_.Show(std::move(look), manager_.Generation(), manager_.Buffer(),
              [&](PaintBuffer& buffer, const Look&) { return PaintFrame(manager_, buffer, f); }, copyBands);
}

void DialogFrame::RepaintFrame() {
  if (!::IsWindowVisible(Window())) return;
  const WindowDc dc(Window(), true);
  if (dc.Get() != nullptr) PaintInto(dc.Get());
}

void DialogFrame::UpdateShape() {
  const HWND hwnd = Window();
  std::shared_ptr<const ShapeRuns> shape;
  // Maximised, the frame's sides lie past the screen's edges and cut corners would show
  // specks of desktop at the screen's corners; minimised, no frame shows.
  if (Drawn() && !::IsIconic(hwnd) && !::IsZoomed(hwnd)) {
    shape = manager_.Shapes().Get(manager_, Layout(), Dpi());
    if (shape->empty()) shape.reset();  // square corners: the window's rectangle
  }
  if (shape == shape_) return;
  // Set first: SetWindowRgn moves the window in place, which comes back here.
  shape_ = shape;
  ::SetWindowRgn(hwnd, shape ? RegionOfShape(*shape) : nullptr, ::IsWindowVisible(hwnd));
}

std::optional<LRESULT> DialogFrame::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window's size is already the new one; its own processing follows.
  if (msg == WM_WINDOWPOSCHANGED) UpdateShape();
  switch (msg) {
    case WM_NCCALCSIZE: {
      // Both forms start with the proposed window rectangle, which becomes the client's.
      RECT* r = reinterpret_cast<RECT*>(lParam);
      const FrameStyle style = FrameStyleOf(StyleOf(Window()), ExStyleOf(Window()));
      const FrameLayout layout(r->right - r->left, r->bottom - r->top, style, Metrics());
      const RECT& c = layout.Client();
      *r = RECT{r->left + c.left, r->top + c.top, r->left + c.right, r->top + c.bottom};
      return 0;
    }
    case WM_NCPAINT:
      RefreshCloseEnabled();
      RepaintFrame();
      return 0;
    case WM_NCACTIVATE:
      // The system would draw its own caption here; the skin draws instead.
      OnActivate(wParam != 0);
      return TRUE;
    case kNcUahDrawCaption:
    case kNcUahDrawFrame:
      return 0;
    case WM_NCHITTEST: {
      EnsureKnown();  // the icon decides whether the system menu's corner is there
      RECT window{};
      ::GetWindowRect(Window(), &window);
      const POINT p{short(LOWORD(lParam)) - window.left, short(HIWORD(lParam)) - window.top};
      // A corner cut from the window is not the window's, as its region tells the system.
      if (shape_ && !ShapeContains(*shape_, p)) return HTNOWHERE;
      return Layout().HitTest(p);
    }
    default:
      return buttons_.OnMessage(msg, wParam, lParam);
  }
}

void DialogFrame::OnActivate(bool active) {
  active_ = active;
  RefreshCloseEnabled();
  RepaintFrame();
}

void DialogFrame::AfterChange(UINT msg) {
  if (msg == WM_SETTEXT) RefreshText();
  else if (msg == WM_SETICON) RefreshIcon();
  else RefreshCloseEnabled();  // the system menu may have changed its close command
  if ((msg == WM_SETTEXT || msg == WM_SETICON) && Drawn()) RepaintFrame();
}

void DialogFrame::FitCreatedWindow() {
  const HWND hwnd = Window();
  RECT window{}, client{};
  ::GetWindowRect(hwnd, &window);
  ::GetClientRect(hwnd, &client);
  // Whoever made the window sized it for the system's frame at the window's DPI.
  const int dpi = Dpi();
  layoutDpi_ = dpi;
  const RECT system = SystemFrameAsSized(StyleOf(hwnd), ExStyleOf(hwnd), dpi);
  const int wanted = (window.bottom - window.top) - (system.bottom - system.top);
  if (client.bottom != wanted)
    ::SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left,
                   window.bottom - window.top + (wanted - client.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogFrame::OnSkinChanged(bool skinNow) {
  buttons_.Reset();
  active_ = ::GetActiveWindow() == Window();
  FitFrameToClient(skinNow);
  UpdateShape();  // gone with the skin or high contrast; the new skin's otherwise
}

bool DialogFrame::SizeAtDpi(int newDpi, SIZE* size) const {
  const HWND hwnd = Window();
  const DWORD style = StyleOf(hwnd), exStyle = ExStyleOf(hwnd);
  if (!Drawn() || newDpi <= 0 || size == nullptr || ::IsIconic(hwnd)) return false;
  // The size given is the window's pending one (a move or sizing may be under way),
  // under the skin's frame at the DPI it was laid out at.
  const int oldDpi = layoutDpi_ > 0 ? layoutDpi_ : Dpi();
  const FrameMetrics before = SkinFrameMetrics(manager_, style, exStyle, oldDpi);
  const FrameMetrics after = SkinFrameMetrics(manager_, style, exStyle, newDpi);
  const int clientWidth = std::max(0, int(size->cx) - 2 * before.sideX);
  const int clientHeight = std::max(0, int(size->cy) - 2 * before.sideY - before.captionHeight);
  size->cx = ::MulDiv(clientWidth, newDpi, oldDpi) + 2 * after.sideX;
  size->cy = ::MulDiv(clientHeight, newDpi, oldDpi) + 2 * after.sideY + after.captionHeight;
  return true;
}

void DialogFrame::OnDpiChanged(const RECT& suggested, SIZE clientBefore) {
  const HWND hwnd = Window();
  const int newDpi = Dpi();
  const int oldDpi = layoutDpi_ > 0 ? layoutDpi_ : newDpi;
  layoutDpi_ = newDpi;
  // The outlines were made at the old DPI; the move below makes the window's at the new one.
  manager_.Shapes().Clear();
  if (!Drawn()) return;
  const DWORD style = StyleOf(hwnd), exStyle = ExStyleOf(hwnd);
  if (::IsIconic(hwnd) || ::IsZoomed(hwnd)) {
    // The system places minimised and maximised windows itself.
    ::SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else {
    // The suggestion is made for the system's frame, and whatever client area it leaves
    // under the skin's would drift from move to move: the client area is the one the
    // window had, at the new DPI, as if it were made there.
    const FrameMetrics m = SkinFrameMetrics(manager_, style, exStyle, newDpi);
    const int width = ::MulDiv(clientBefore.cx, newDpi, oldDpi) + 2 * m.sideX;
    const int height = ::MulDiv(clientBefore.cy, newDpi, oldDpi) + 2 * m.sideY + m.captionHeight;
    ::SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void DialogFrame::FitFrameToClient(bool skinFrame) {
  const HWND hwnd = Window();
  const DWORD style = StyleOf(hwnd), exStyle = ExStyleOf(hwnd);
  if ((style & WS_CAPTION) != WS_CAPTION || ::IsIconic(hwnd)) return;
  // The caption's height may change: keep the client area's size, and the window's
  // centre where it is.
  RECT window{}, client{};
  ::GetWindowRect(hwnd, &window);
  ::GetClientRect(hwnd, &client);
  RECT frame{};
  if (skinFrame) {
    const FrameMetrics m = SkinFrameMetrics(manager_, style, exStyle, Dpi());
    frame = RECT{-m.sideX, -(m.sideY + m.captionHeight), m.sideX, m.sideY};
  } else {
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  const int width = client.right + frame.right - frame.left;
  const int height = client.bottom + frame.bottom - frame.top;
  const int oldHeight = window.bottom - window.top;
  ::SetWindowPos(hwnd, nullptr, window.left, window.top - (height - oldHeight) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
