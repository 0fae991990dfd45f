// Where the parts of a skinned window frame lie: caption bar, frame sides, caption
// buttons, icon and caption text, in window coordinates (0, 0 at the window's top left),
// and what the pointer is over at a point.
#pragma once

#include <windows.h>

#include "control_state.h"

// What of a frame a window's styles ask for.
struct FrameStyle {
  bool caption = false;  // WS_CAPTION
  bool sysMenu = false;  // WS_SYSMENU: close button and system menu
  bool minBox = false;
  bool maxBox = false;
  bool help = false;        // WS_EX_CONTEXTHELP, shown only without minimise and maximise
  bool toolWindow = false;  // WS_EX_TOOLWINDOW: no icon, no minimise or maximise
  bool sizable = false;     // WS_THICKFRAME
  bool icon = false;        // the window has an icon to show (and a system menu)
};
FrameStyle FrameStyleOf(DWORD style, DWORD exStyle);

// The sizes a frame is laid out with.
struct FrameMetrics {
  int sideX = 0;          // width of the left and right frame sides
  int sideY = 0;          // height of the bottom side, and of the top edge above the caption
  int captionHeight = 0;  // caption bar with the line below it (the skin's SM_CYCAPTION)
  int buttonWidth = 0, buttonHeight = 0;
  int iconSize = 16;
  // Space between the caption bar's edge, its buttons and its text, and how far a
  // sizable frame's corners reach along its sides.
  int buttonMargin = 2;
  int textMargin = 4;
  int cornerReach = 16;
};

class FrameLayout {
 public:
  FrameLayout() = default;
  FrameLayout(int width, int height, const FrameStyle& style, const FrameMetrics& metrics);

  int Width() const { return window_.right; }
  int Height() const { return window_.bottom; }
  // Thickness of the non-client area at the top (frame and caption) and the other sides.
  int TopThickness() const { return client_.top; }
  const RECT& Window() const { return window_; }
  const RECT& Client() const { return client_; }
  // The caption image's rectangle: the window's full width, from the top edge down to the
  // client area (the top frame edge is part of it).
  const RECT& Caption() const { return caption_; }
  const RECT& FrameLeft() const { return left_; }
  const RECT& FrameRight() const { return right_; }
  const RECT& FrameBottom() const { return bottom_; }
  const RECT& Text() const { return text_; }
  const RECT& Icon() const { return icon_; }
  bool HasIcon() const { return hasIcon_; }

  bool Has(CaptionButton b) const { return has_[int(b)]; }
  const RECT& Button(CaptionButton b) const { return buttons_[int(b)]; }
  // The caption button at a window point, or kNone.
  CaptionButton ButtonAt(POINT p) const;
  // The hit-test code (HTCAPTION, HTCLOSE, HTCLIENT, ...) of a window point.
  LRESULT HitTest(POINT p) const;

 private:
  FrameStyle style_;
  int cornerReach_ = 16;
  RECT window_{}, client_{}, caption_{}, left_{}, right_{}, bottom_{}, text_{}, icon_{};
  bool hasIcon_ = false;
  bool has_[kCaptionButtonCount] = {};
  RECT buttons_[kCaptionButtonCount] = {};
};

// The hit-test code that stands for a caption button, and the system command it gives.
LRESULT CaptionButtonHitCode(CaptionButton b);
UINT CaptionButtonCommand(CaptionButton b, bool zoomed);
