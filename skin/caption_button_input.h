// The pointer's work on a skinned caption's buttons: hot as it moves over them, held
// while the left button is down on one (the window captures the mouse), and a click
// when it is released over the held one, which gives the window the system command of
// that button as the system's own buttons do.
#pragma once

#include <windows.h>

#include <optional>

#include "control_state.h"
#include "frame_layout.h"

// What the buttons' input needs of the frame that shows them.
class CaptionButtonHost {
 public:
  virtual HWND Window() const = 0;
  // The caption button at a point of the screen, or kNone.
  virtual CaptionButton ButtonAtScreen(POINT screen) const = 0;
  virtual bool ButtonEnabled(CaptionButton b) const = 0;
  // The buttons' states changed: draw the frame again.
  virtual void RepaintFrame() = 0;

 protected:
  ~CaptionButtonHost() = default;
};

class CaptionButtonInput {
 public:
  explicit CaptionButtonInput(CaptionButtonHost& host) : host_(host) {}

  // Follows the mouse messages of a window whose caption the skin draws. A value: the
  // message was handled and that is its result; none: the window's own processing
  // follows.
  std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  const CaptionButtonTracker& Tracker() const { return tracker_; }
  // Forgets hot and held buttons (the skin changed).
  void Reset() { tracker_ = CaptionButtonTracker(); }

 private:
  CaptionButton ButtonAtClient(LPARAM lParam) const;

  CaptionButtonHost& host_;
  CaptionButtonTracker tracker_;
  bool trackingLeave_ = false;
};
