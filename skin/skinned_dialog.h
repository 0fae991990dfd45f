// A skinned dialog box (the main dialog, the About box, message boxes): its frame drawn
// from the skin's WINDOW parts when it has a caption, its background in the skin's
// colours, and the colours its controls ask for. Dragging, the caption buttons' commands,
// the system menu and the keyboard keep the system's behaviour: the frame only draws
// and tells the system what lies where.
#pragma once

#include <string>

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
  // What the frame shows, kept from the messages that change it: asking the window for
  // each of these on every drawing costs more than the drawing itself.
  void EnsureKnown();
  void RefreshIcon();
  void RefreshText();
  void RefreshCloseEnabled();
  const FrameMetrics& Metrics() const;

  CaptionButtonTracker tracker_;
  bool active_ = true;
  bool known_ = false;  // icon, text and close state read once
  HICON icon_ = nullptr;
  std::wstring text_;
  bool closeEnabled_ = true;
  // The frame's sizes for the style and skin they were computed for.
  mutable FrameMetrics metrics_;
  mutable DWORD metricsStyle_ = 0, metricsExStyle_ = 0;
  mutable uint32_t metricsGeneration_ = 0;
  mutable bool metricsValid_ = false;
  bool trackingLeave_ = false;
  // The dialog's background as a brush for its controls, when it is an image.
  HBRUSH patternBrush_ = nullptr;
  SIZE patternSize_{};
  // The dialog's plain background colour as a brush, when it is not the button face's.
  HBRUSH solidBrush_ = nullptr;
  COLORREF solidColor_ = 0;
};
