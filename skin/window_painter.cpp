/*
 * Composes frames, dialog backgrounds, push buttons and static controls in a paint buffer from the
 * skin's parts, falling back on system drawing or plain colours where the skin gives none.
 * PaintFrame, PaintPushButton and PaintStatic share one order: Begin sizes the buffer and its
 * failure ends the drawing, the surface is filled, and PaintBuffer::Sync comes before any GDI
 * drawing on the buffer's device context. SkinFrameMetrics supplies the scaled sizes for a frame.
 * Controls start from the piece of their parent's background that lies under them, located by
 * PlaceOf.
 */
#include "window_painter.h"

#include <algorithm>

#include "background.h"
#include "gdi_handles.h"
#include "paint_buffer.h"
#include "schema.h"
#include "schema_names.h"
#include "skin_manager.h"
#include "skin_parts.h"
#include "skinned_window.h"
#include "system_functions.h"
#include "window_dpi.h"

namespace {

SkinRect ToSkin(const RECT& r) { return SkinRect{r.left, r.top, r.right, r.bottom}; }

// A value that names no button, kNone included, gives 0.
int CaptionButtonPart(CaptionButton b) {
  const SkinPartIds& p = SkinParts();
  switch (b) {
    case CaptionButton::kClose: return p.closeButton;
    case CaptionButton::kMax: return p.maxButton;
    case CaptionButton::kMin: return p.minButton;
    case CaptionButton::kHelp: return p.helpButton;
    case CaptionButton::kNone: break;
  }
  return 0;
}

// The system's drawing of a caption button, for a skin that has no image for it.
void DrawSystemCaptionButton(HDC dc, RECT rect, CaptionButton b, int state) {
  const SkinPartIds& p = SkinParts();
  // The starting kind covers kClose, which therefore has no test below. States other than pushed
  // and disabled get the system's normal look.
  UINT kind = DFCS_CAPTIONCLOSE;
  if (b == CaptionButton::kMax) kind = DFCS_CAPTIONMAX;
  if (b == CaptionButton::kMin) kind = DFCS_CAPTIONMIN;
  if (b == CaptionButton::kHelp) kind = DFCS_CAPTIONHELP;
  if (state == p.buttonPushed) kind |= DFCS_PUSHED;
  if (state == p.buttonDisabled) kind |= DFCS_INACTIVE;
  ::DrawFrameControl(dc, &rect, DFC_CAPTION, kind);
}

// Covers the four bands around the client area and leaves the client's pixels alone.
void FillBands(SkinSurface& s, const FrameLayout& l, COLORREF caption, COLORREF border) {
  s.FillSolidRect(ToSkin(l.Caption()), caption);
  s.FillSolidRect(ToSkin(l.FrameLeft()), border);
  s.FillSolidRect(ToSkin(l.FrameRight()), border);
  s.FillSolidRect(ToSkin(l.FrameBottom()), border);
}

// The caption bar's height with the line below it, at `dpi`: the skin's height is given
// for 96 DPI; without one, the system's caption is taken at the window's DPI.
int SkinCaptionHeight(CSkinManager& manager, bool tool, int dpi) {
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  const int index = tool ? SM_CYSMCAPTION : SM_CYCAPTION;
  // Only the success of the lookup matters: it tells that the skin itself sets a height. The
  // height used comes from the metrics, scaled from 96 DPI, so that 30 becomes 45 at 144 DPI.
  int32_t given = 0;
  if (metrics != nullptr && manager.Schema() != nullptr &&
      manager.Schema()->GetIntProperty(kSkinClassSysMetrics, 0, 0,
                                       tool ? kProp_SMCAPTIONBARHEIGHT : kProp_CAPTIONBARHEIGHT, given) == kSkinOk)
    return ScaleToDpi(tool ? metrics->SmallCaptionHeight() : metrics->CaptionHeight(), dpi);
  // The skin's record answers one more than the system's height (its line below the bar).
  return SystemMetricForDpi(index, dpi) + (metrics != nullptr ? 1 : 0);
}

}  // namespace

FrameMetrics SkinFrameMetrics(CSkinManager& manager, DWORD style, DWORD exStyle, int dpi) {
  FrameMetrics m;
  // The frame's thickness stays the system's, so that the window keeps the system's
  // behaviour at its edges; the caption is the skin's.
  const RECT r = SystemFrameForDpi(style, exStyle, dpi);  // the caption adds to the top only
  // Right and bottom are the positive sides of the rectangle; left and top are negative, and the
  // top would count the caption too.
  m.sideX = r.right;
  m.sideY = r.bottom;
  const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
  m.captionHeight = SkinCaptionHeight(manager, tool, dpi);
  // The bar is the caption without the line below it. At least 1, so that the sizes limited by it
  // stay positive.
  const int bar = std::max(1, m.captionHeight - 1);

  // Caption buttons at the size of their image, shrunk to fit the bar when larger.
  m.buttonHeight = std::max(1, bar - ScaleToDpi(4, dpi));
  // These sizes stand when the skin has no usable close button image: at 96 DPI a caption of 26
  // gives a bar of 25 and buttons 21 high and 23 wide.
  m.buttonWidth = m.buttonHeight + ScaleToDpi(2, dpi);
  // The close button's normal image decides the one size that all caption buttons share.
  SkinSize size;
  if (CSkinManagerClass* win = manager.WindowClass();
      win != nullptr && GetThemePartSize(*win, SkinParts().closeButton, SkinParts().buttonNormal, nullptr,
                                         kThemeSizeTrue, size, dpi) &&
      size.cx > 0 && size.cy > 0) {
    if (size.cy <= bar) {
      m.buttonWidth = size.cx;
      m.buttonHeight = size.cy;
    } else {
      // An image taller than the bar takes the default height and keeps its proportions: 40 by 32
      // at a height of 21 becomes 26 wide.
      m.buttonWidth = std::max(1, ::MulDiv(size.cx, m.buttonHeight, size.cy));
    }
  }
  m.iconSize = std::min(SystemMetricForDpi(SM_CXSMICON, dpi), bar);
  // Until here the margins and the corner reach hold their 96 DPI defaults, so each may be scaled
  // only once.
  m.buttonMargin = ScaleToDpi(m.buttonMargin, dpi);
  m.textMargin = ScaleToDpi(m.textMargin, dpi);
  m.cornerReach = ScaleToDpi(m.cornerReach, dpi);
  return m;
}

// Works in layers: colours, frame parts, buttons, then icon and title on top. A button the skin
// fails to draw is only noted in the first loop and drawn after Sync, because the system's drawing
// needs the device context.
bool PaintFrame(CSkinManager& manager, PaintBuffer& buffer, const FramePaint& f) {
  const FrameLayout& l = f.layout;
  if (!buffer.Begin(l.Width(), l.Height())) return false;
  SkinSurface& s = buffer.Surface();
  const SkinPartIds& p = SkinParts();
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  CSkinManagerClass* win = manager.WindowClass();
  const int state = f.active ? p.captionActive : p.captionInactive;

  // The skin's frame colours first, under parts whose images leave something out.
  const COLORREF captionColor =
      metrics ? metrics->Color(f.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, 0) : 0;
  const COLORREF borderColor =
      metrics ? metrics->Color(f.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER, 0) : 0;
  FillBands(s, l, captionColor, borderColor);
  if (win != nullptr) {
    DrawThemeBackground(s, *win, p.caption, state, ToSkin(l.Caption()), f.dpi);
    DrawThemeBackground(s, *win, p.frameLeft, state, ToSkin(l.FrameLeft()), f.dpi);
    DrawThemeBackground(s, *win, p.frameRight, state, ToSkin(l.FrameRight()), f.dpi);
    DrawThemeBackground(s, *win, p.frameBottom, state, ToSkin(l.FrameBottom()), f.dpi);
  }
  // Stands in when the caller has no tracker, so that the buttons get the states of one that has
  // seen no mouse.
  static const CaptionButtonTracker kIdle;
  const CaptionButtonTracker& tracker = f.tracker ? *f.tracker : kIdle;
  // Indexed by the button's enum value, as f.enabled is.
  bool systemButtons[kCaptionButtonCount] = {};
  for (CaptionButton b : {CaptionButton::kClose, CaptionButton::kMax, CaptionButton::kMin, CaptionButton::kHelp}) {
    if (!l.Has(b)) continue;
    const int buttonState = tracker.StateOf(b, f.enabled[int(b)]);
    if (win == nullptr || !DrawThemeBackground(s, *win, CaptionButtonPart(b), buttonState, ToSkin(l.Button(b)), f.dpi))
      systemButtons[int(b)] = true;
  }

  // Divides the drawing on the surface from the GDI drawing on the same pixels; the two must not
  // be mixed across this point.
  PaintBuffer::Sync();
  HDC dc = buffer.Dc();
  for (CaptionButton b : {CaptionButton::kClose, CaptionButton::kMax, CaptionButton::kMin, CaptionButton::kHelp})
    if (systemButtons[int(b)]) DrawSystemCaptionButton(dc, l.Button(b), b, tracker.StateOf(b, f.enabled[int(b)]));
  if (l.HasIcon() && f.icon != nullptr) {
    const RECT& i = l.Icon();
    ::DrawIconEx(dc, i.left, i.top, f.icon, i.right - i.left, i.bottom - i.top, 0, nullptr, DI_NORMAL);
  }
  if (!f.text.empty()) {
    const COLORREF fallback =
        metrics ? metrics->Color(f.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT, 0) : 0;
    // The caption part's own text colour for this state comes first, then the skin's caption text
    // colour, and black when there are no metrics either.
    const COLORREF color = win ? win->GetColor(p.caption, state, skinwinprop::kTextColor, fallback) : fallback;
    HFONT font = metrics ? metrics->CaptionFontForDpi(f.dpi, ScreenDpi()) : nullptr;
    const SelectedObject selectedFont(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, color);
    RECT text = l.Text();
    ::DrawTextW(dc, f.text.c_str(), int(f.text.size()), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  return true;
}

// Judged by the first image file in the part's record for state 0, without drawing anything.
bool SkinDrawsCaptionButton(CSkinManager& manager, CaptionButton b) {
  CSkinManagerClass* win = manager.WindowClass();
  return win != nullptr && !PartRecord(*win, CaptionButtonPart(b), 0).imageFiles[0].empty();
}

namespace {
// A border-and-fill dialog part without a visible border is a plain colour: its fill.
bool DialogPartIsPlainFill(CSkinManagerClass& win, COLORREF& fill) {
  const SkinPartRecord& dialog = PartRecord(win, SkinParts().dialog, 0);
  if (dialog.bgType != kBgTypeBorderFill) return false;
  // A border counts as visible only with both a width above zero and a colour.
  const bool border = dialog.borderSize > 0 && dialog.borderColor != kNoColor;
  // Written even when the answer turns out false, and left unset for other background types, so
  // callers may use it only after true.
  fill = dialog.fillColor;
  return !border && fill != kNoColor;
}
}  // namespace

// A plain fill answers false because DialogBackgroundColor already returns its colour, and
// PaintDialogBackground fills with that.
bool SkinDrawsDialogPart(CSkinManager& manager) {
  CSkinManagerClass* win = manager.WindowClass();
  if (win == nullptr) return false;
  const SkinPartRecord& dialog = PartRecord(*win, SkinParts().dialog, 0);
  // Needed for the call only; its value is not used here.
  COLORREF fill;
  if (dialog.bgType == kBgTypeBorderFill) return !DialogPartIsPlainFill(*win, fill);
  return dialog.bgType == kBgTypeImageFile && !dialog.imageFiles[0].empty();
}

// Tries the dialog part's plain fill, then the skin's button face colour, then the system's.
COLORREF DialogBackgroundColor(CSkinManager& manager) {
  COLORREF fill;
  if (CSkinManagerClass* win = manager.WindowClass(); win != nullptr && DialogPartIsPlainFill(*win, fill)) return fill;
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  return metrics ? metrics->Color(COLOR_BTNFACE, System().GetSysColor(COLOR_BTNFACE))
                 : System().GetSysColor(COLOR_BTNFACE);
}

COLORREF DialogTextColor(CSkinManager& manager, bool enabled) {
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  const int index = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  const COLORREF fallback = metrics ? metrics->Color(index, 0) : System().GetSysColor(index);
  CSkinManagerClass* win = manager.WindowClass();
  // The dialog part's text colour is for enabled texts only; disabled ones keep the grey text
  // colour, so that they still look disabled.
  if (win == nullptr || !enabled) return fallback;
  return win->GetColor(SkinParts().dialog, 0, skinwinprop::kTextColor, fallback);
}

void PaintDialogBackground(CSkinManager& manager, SkinSurface& surface, POINT origin, SIZE client, int dpi) {
  // Spans the whole client area even where that reaches beyond the surface, so that an image is
  // laid out as for the full dialog and not squeezed into a child's buffer.
  const SkinRect rect{origin.x, origin.y, origin.x + client.cx, origin.y + client.cy};
  surface.FillSolidRect(rect, DialogBackgroundColor(manager));
  // WindowClass cannot be null in the call below, as SkinDrawsDialogPart answers false without
  // one.
  if (SkinDrawsDialogPart(manager))
    DrawThemeBackground(surface, *manager.WindowClass(), SkinParts().dialog, 0, rect, dpi);
}

// The offset starts as (0, 0), the child's own client origin, and is mapped into the parent's
// client area. Without a parent it becomes a screen position and the parent's size stays zero.
ChildPlace PlaceOf(HWND child) {
  ChildPlace place;
  place.parent = ::GetParent(child);
  ::MapWindowPoints(child, place.parent, &place.offset, 1);
  RECT client{};
  if (place.parent != nullptr) ::GetClientRect(place.parent, &client);
  place.parentSize = SIZE{client.right, client.bottom};
  return place;
}

void PaintParentBackground(CSkinManager& manager, PaintBuffer& buffer, const ChildPlace& place, int dpi) {
  if (const SkinnedWindow* skinned = SkinnedWindow::FromHandle(place.parent);
      skinned != nullptr && skinned->ShowsSkinBackground()) {
    // The offset is negated to place the parent's origin relative to the child: for a child at
    // (20, 30) it lies at (-20, -30) of the buffer, so the background runs on unbroken beneath the
    // control.
    PaintDialogBackground(manager, buffer.Surface(), POINT{-place.offset.x, -place.offset.y}, place.parentSize, dpi);
    return;
  }
  buffer.Surface().FillSolidRect(SkinRect{0, 0, buffer.Width(), buffer.Height()}, DialogBackgroundColor(manager));
}

namespace {
bool SameSize(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }
// The parent's size counts because its background is laid out over its whole client area: resizing
// the parent can change what lies under a child that has not moved.
bool SamePlace(const ChildPlace& a, const ChildPlace& b) {
  return a.parent == b.parent && a.offset.x == b.offset.x && a.offset.y == b.offset.y &&
         SameSize(a.parentSize, b.parentSize);
}
}  // namespace

// Compares every field of the struct; one added there must be added here too, or differing
// drawings would pass as equal. Fonts are compared by handle, not by what they describe.
bool operator==(const PushButtonPaint& a, const PushButtonPaint& b) {
  return SameSize(a.size, b.size) && a.dpi == b.dpi && a.state == b.state && a.text == b.text && a.font == b.font &&
         a.focused == b.focused && a.hidePrefix == b.hidePrefix && a.multiline == b.multiline &&
         SamePlace(a.place, b.place);
}

// Covers all fields, with the icon and the font compared by handle.
bool operator==(const StaticPaint& a, const StaticPaint& b) {
  return SameSize(a.size, b.size) && a.dpi == b.dpi && a.text == b.text && a.font == b.font && a.format == b.format &&
         a.icon == b.icon && a.centerIcon == b.centerIcon && a.enabled == b.enabled &&
         SamePlace(a.place, b.place);
}

bool PaintPushButton(CSkinManager& manager, PaintBuffer& buffer, const PushButtonPaint& b) {
  if (!buffer.Begin(b.size.cx, b.size.cy)) return false;
  const SkinPartIds& p = SkinParts();
  PaintParentBackground(manager, buffer, b.place, b.dpi);
  RECT rect{0, 0, b.size.cx, b.size.cy};
  CSkinManagerClass* button = manager.ButtonClass();
  // False without a button class or when the part cannot be drawn; the system's push button then
  // takes its place after Sync.
  const bool drawn = button != nullptr && DrawThemeBackground(buffer.Surface(), *button, p.pushButton, b.state, ToSkin(rect), b.dpi);
  PaintBuffer::Sync();
  HDC dc = buffer.Dc();
  if (!drawn) {
    UINT kind = DFCS_BUTTONPUSH;
    if (b.state == p.pushPressed) kind |= DFCS_PUSHED;
    if (b.state == p.pushDisabled) kind |= DFCS_INACTIVE;
    ::DrawFrameControl(dc, &rect, DFC_BUTTON, kind);
  }

  // Text inside the content margins (three pixels when the skin gives none).
  SkinRect m{3, 3, 3, 3};
  if (button != nullptr) {
    const SkinRect given = button->GetRect(p.pushButton, b.state, skinwinprop::kContentMargins, -1, -1, -1, -1);
    // The default of -1 on each side marks margins the skin does not give, so a left of 0 or more
    // means that its four values replace the threes.
    if (given.left >= 0) m = given;
  }
  // The skin's margins and the default are both 96 DPI sizes: 3 becomes 6 at 192 DPI.
  m = SkinRect{ScaleToDpi(m.left, b.dpi), ScaleToDpi(m.top, b.dpi), ScaleToDpi(m.right, b.dpi),
               ScaleToDpi(m.bottom, b.dpi)};
  RECT content{m.left, m.top, b.size.cx - m.right, b.size.cy - m.bottom};
  const CSkinWindowsMetrics* metrics = manager.Metrics();
  const bool disabled = b.state == p.pushDisabled;
  const COLORREF fallback = metrics ? metrics->Color(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT, 0) : 0;
  const COLORREF color = button ? button->GetColor(p.pushButton, b.state, skinwinprop::kTextColor, fallback) : fallback;
  const SelectedObject selectedFont(dc, b.font ? b.font : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, color);
  UINT format = DT_CENTER | (b.hidePrefix ? DT_HIDEPREFIX : 0);
  RECT text = content;
  // DT_VCENTER works for single lines only, so wrapped text is measured first and placed by hand.
  if (b.multiline) {
    // Word-wrapped text, centred vertically as a block.
    RECT measure = content;
    ::DrawTextW(dc, b.text.c_str(), int(b.text.size()), &measure, format | DT_WORDBREAK | DT_CALCRECT);
    const int h = measure.bottom - measure.top;
    // Text 16 high in a content of 30 starts 7 lower. Text taller than the content would give a
    // negative shift, which the 0 stops, so its first line stays in view.
    text.top = content.top + std::max(0L, LONG((content.bottom - content.top - h) / 2));
    format |= DT_WORDBREAK;
  } else {
    format |= DT_SINGLELINE | DT_VCENTER;
  }
  ::DrawTextW(dc, b.text.c_str(), int(b.text.size()), &text, format);
  if (b.focused) {
    // The colours set for the text are replaced with black on white, since the dotted pattern of
    // DrawFocusRect depends on them.
    RECT focus = content;
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::DrawFocusRect(dc, &focus);
  }
  return true;
}

bool PaintStatic(CSkinManager& manager, PaintBuffer& buffer, const StaticPaint& c) {
  if (!buffer.Begin(c.size.cx, c.size.cy)) return false;
  PaintParentBackground(manager, buffer, c.place, c.dpi);
  PaintBuffer::Sync();
  HDC dc = buffer.Dc();
  // An icon excludes text: this branch returns before the text is drawn.
  if (c.icon != nullptr) {
    int x = 0, y = 0, w = 0, h = 0;
    ICONINFO info{};
    if (::GetIconInfo(c.icon, &info)) {
      // The icon's bitmaps are copies made for the caller.
      const BitmapHandle color(info.hbmColor), mask(info.hbmMask);
      BITMAP bm{};
      ::GetObjectW(color ? color.Get() : mask.Get(), sizeof bm, &bm);
      w = bm.bmWidth;
      // A monochrome icon has no colour bitmap, and its mask holds two images one above the other:
      // a mask of 32 by 64 means an icon of 32 by 32.
      h = color ? bm.bmHeight : bm.bmHeight / 2;
    }
    if (c.centerIcon) {
      // An icon larger than the control gets a negative start and loses as much on either side: 32
      // in 20 starts at -6.
      x = (c.size.cx - w) / 2;
      y = (c.size.cy - h) / 2;
    }
    ::DrawIconEx(dc, x, y, c.icon, w, h, 0, nullptr, DI_NORMAL);
    return true;
  }
  const SelectedObject selectedFont(dc, c.font ? c.font : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, DialogTextColor(manager, c.enabled));
  // The text gets the whole control without margins; alignment and wrapping come from the caller's
  // format flags.
  RECT rect{0, 0, c.size.cx, c.size.cy};
  ::DrawTextW(dc, c.text.c_str(), int(c.text.size()), &rect, c.format);
  return true;
}
