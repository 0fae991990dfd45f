// A skinned dialog box (the main dialog, the About box, message boxes): its frame drawn
// from the skin's WINDOW parts when it has a caption, its background in the skin's
// colours, and the colours its controls ask for. Dragging, the caption buttons' commands,
// the system menu and the keyboard keep the system's behaviour: the frame only draws
// and tells the system what lies where.
#pragma once

#include "control_state.h"
#include "frame_layout.h"
#include "skinned_window.h"

class SkinnedDialog : public SkinnedWindow {
 public:
  using SkinnedWindow::SkinnedWindow;
  ~SkinnedDialog() override;


  // Whether the frame is the skin's (a skin in force and a caption).
  bool DrawsFrame() const;
  // The frame as it stands now.
  FrameLayout Layout() const;
  const CaptionButtonTracker& Tracker() const { return tracker_; }
  bool ButtonEnabled(CaptionButton b) const;

  // Draws the frame, the client background and the children into `dc` as WM_PRINT does
  // with PRF_NONCLIENT, PRF_ERASEBKGND, PRF_CLIENT and PRF_CHILDREN.
  void Print(HDC dc, LPARAM flags);

 protected:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnSkinChanged(bool before, bool now) override;

 private:
  void PaintFrameNow();
  void PaintFrameInto(HDC windowDc);
  void PaintBackground(HDC dc);
  LRESULT ControlColor(HDC dc, HWND control);
  HBRUSH BackgroundBrush();
  POINT ToWindow(POINT screen) const;
  HICON Icon() const;

  CaptionButtonTracker tracker_;
  bool active_ = true;
  bool trackingLeave_ = false;
  // The dialog's background as a brush for its controls, when it is an image.
  HBRUSH patternBrush_ = nullptr;
  SIZE patternSize_{};
  // The dialog's plain background colour as a brush, when it is not the button face's.
  HBRUSH solidBrush_ = nullptr;
  COLORREF solidColor_ = 0;
};
