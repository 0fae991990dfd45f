/*
 * Turns window style bits into a set of frame parts, lays them out once in the constructor and
 * answers hit tests from the stored rectangles. FrameStyleOf leaves icon false, so it has to be
 * set before the layout is built. HitTest tries the client area first, then ButtonAt, the icon,
 * the sizing edges and the caption.
 */
#include "frame_layout.h"

#include <algorithm>

FrameStyle FrameStyleOf(DWORD style, DWORD exStyle) {
  FrameStyle f;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; testing for either would give a merely
  // bordered window a caption.
  f.caption = (style & WS_CAPTION) == WS_CAPTION;
  f.sysMenu = f.caption && (style & WS_SYSMENU);
  f.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
  // As the system does: a window with either box shows both, the missing one disabled.
  const bool boxes = f.sysMenu && !f.toolWindow && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  f.minBox = boxes;
  f.maxBox = boxes;
  f.help = f.sysMenu && !boxes && (exStyle & WS_EX_CONTEXTHELP);
  f.sizable = (style & WS_THICKFRAME) != 0;
  return f;
}

FrameLayout::FrameLayout(int width, int height, const FrameStyle& style, const FrameMetrics& m) : style_(style), cornerReach_(m.cornerReach) {
  window_ = {0, 0, width, height};
  const int top = m.sideY + (style.caption ? m.captionHeight : 0);
  // Clamped so that a tiny window gets an empty client area, not an inverted one: width 5 with
  // sideX 4 gives left 4 and right 4.
  client_ = {m.sideX, top, std::max(m.sideX, width - m.sideX), std::max(top, height - m.sideY)};
  caption_ = {0, 0, width, top};
  left_ = {0, top, m.sideX, client_.bottom};
  right_ = {client_.right, top, width, client_.bottom};
  bottom_ = {0, client_.bottom, width, height};
  // has_ and hasIcon_ stay false here, so HitTest reports no button or icon.
  if (!style.caption) return;

  // The bar proper: inside the frame, above the line that ends the caption.
  const RECT bar{m.sideX, m.sideY, width - m.sideX, top - 1};
  const int barHeight = bar.bottom - bar.top;
  const int buttonTop = bar.top + (barHeight - m.buttonHeight) / 2;
  // Buttons are placed from right to left. With bar.right 196, margin 2 and width 20, close spans
  // 174 to 194, maximise 152 to 172 and minimise 132 to 152, leaving right at 130.
  int right = bar.right - m.buttonMargin;
  auto place = [&](CaptionButton b, int gapAfter) {
    has_[int(b)] = true;
    buttons_[int(b)] = {right - m.buttonWidth, buttonTop, right, buttonTop + m.buttonHeight};
    right -= m.buttonWidth + gapAfter;
  };
  if (style.sysMenu) place(CaptionButton::kClose, m.buttonMargin);
  if (style.maxBox) place(CaptionButton::kMax, 0);
  if (style.minBox) place(CaptionButton::kMin, m.buttonMargin);
  if (style.help) place(CaptionButton::kHelp, m.buttonMargin);

  int textLeft = bar.left + m.textMargin;
  if (style.icon && style.sysMenu && !style.toolWindow) {
    hasIcon_ = true;
    const int iconTop = bar.top + (barHeight - m.iconSize) / 2;
    icon_ = {bar.left + m.buttonMargin, iconTop, bar.left + m.buttonMargin + m.iconSize, iconTop + m.iconSize};
    textLeft = icon_.right + m.textMargin;
  }
  // Adding buttonMargin undoes the gap already taken from right, so the text ends textMargin short
  // of the last button, or of the bar's edge when there is none.
  text_ = {textLeft, bar.top, std::max(textLeft, right - m.textMargin + m.buttonMargin), bar.bottom};
}

CaptionButton FrameLayout::ButtonAt(POINT p) const {
  for (CaptionButton b : {CaptionButton::kClose, CaptionButton::kMax, CaptionButton::kMin, CaptionButton::kHelp})
    if (has_[int(b)] && ::PtInRect(&buttons_[int(b)], p)) return b;
  return CaptionButton::kNone;
}

LRESULT FrameLayout::HitTest(POINT p) const {
  if (!::PtInRect(&window_, p)) return HTNOWHERE;
  if (::PtInRect(&client_, p)) return HTCLIENT;
  const CaptionButton b = ButtonAt(p);
  if (b != CaptionButton::kNone) return CaptionButtonHitCode(b);
  if (hasIcon_ && ::PtInRect(&icon_, p)) return HTSYSMENU;
  // Equals the metrics' sideY unless the window is too short for its caption and bottom side.
  const int sideY = bottom_.bottom - bottom_.top;
  const bool onLeft = p.x < left_.right, onRight = p.x >= right_.left;
  const bool onTop = p.y < sideY, onBottom = p.y >= bottom_.top;
  if (style_.sizable && (onLeft || onRight || onTop || onBottom)) {
    // Corners reach a little along the sides, as the system's do.
    const int corner = sideY + cornerReach_;
    // With sideY 4 and cornerReach 16, corner is 20: on the top edge x = 10 gives HTTOPLEFT and x
    // = 30 HTTOP.
    const bool nearLeft = p.x < corner, nearRight = p.x >= Width() - corner;
    const bool nearTop = p.y < corner, nearBottom = p.y >= Height() - corner;
    if (onTop) return nearLeft ? HTTOPLEFT : (nearRight ? HTTOPRIGHT : HTTOP);
    if (onBottom) return nearLeft ? HTBOTTOMLEFT : (nearRight ? HTBOTTOMRIGHT : HTBOTTOM);
    if (onLeft) return nearTop ? HTTOPLEFT : (nearBottom ? HTBOTTOMLEFT : HTLEFT);
    return nearTop ? HTTOPRIGHT : (nearBottom ? HTBOTTOMRIGHT : HTRIGHT);
  }
  // The edges of a window that is not sizable fall through to HTBORDER.
  if (style_.caption && !onLeft && !onRight && !onTop && p.y < client_.top) return HTCAPTION;
  return HTBORDER;
}

LRESULT CaptionButtonHitCode(CaptionButton b) {
  switch (b) {
    case CaptionButton::kClose: return HTCLOSE;
    case CaptionButton::kMax: return HTMAXBUTTON;
    case CaptionButton::kMin: return HTMINBUTTON;
    case CaptionButton::kHelp: return HTHELP;
    case CaptionButton::kNone: break;
  }
  return HTNOWHERE;
}

UINT CaptionButtonCommand(CaptionButton b, bool zoomed) {
  switch (b) {
    case CaptionButton::kClose: return SC_CLOSE;
    case CaptionButton::kMax: return zoomed ? SC_RESTORE : SC_MAXIMIZE;
    case CaptionButton::kMin: return SC_MINIMIZE;
    case CaptionButton::kHelp: return SC_CONTEXTHELP;
    case CaptionButton::kNone: break;
  }
  return 0;
}
