// Which image of a control the skin draws: the state of a push button from what the
// button reports, and the caption buttons' states as the pointer moves and presses.
// Plain logic without windows, so that tests drive it step by step.
#pragma once

// What a push button's drawing depends on.
struct PushButtonFlags {
  bool enabled = true;
  bool pushed = false;     // the button reports itself pushed (BST_PUSHED)
  bool hot = false;        // the pointer is over it
  bool isDefault = false;  // BS_DEFPUSHBUTTON: Enter presses it
};

// The PUSHBUTTON state: DISABLED before PRESSED before HOT before DEFAULTED before NORMAL.
int PushButtonState(const PushButtonFlags& flags);

// The buttons of a caption, in the order they stand from the right edge.
enum class CaptionButton { kNone = 0, kClose, kMax, kMin, kHelp };
constexpr int kCaptionButtonCount = 5;  // kNone included, so a button indexes arrays

// Hot and pushed caption buttons. Hot follows the pointer while no button is held; a
// press on an enabled button holds it, and it shows PUSHED only while the pointer is over
// it; a release over the held button is a click.
class CaptionButtonTracker {
 public:
  // The pointer is over `hit` (kNone: over no button). True when a state changed.
  bool OnMove(CaptionButton hit);
  // The pointer left the window.
  bool OnLeave();
  // The left button went down over `hit`; true when a button is now held (the caller
  // captures the mouse).
  bool OnPress(CaptionButton hit, bool enabled);
  // The left button went up over `hit`: the clicked button, or kNone. Ends the hold.
  CaptionButton OnRelease(CaptionButton hit);
  // The hold ended without a click (capture lost). True when a state changed.
  bool OnCancel();

  bool Holding() const { return held_ != CaptionButton::kNone; }
  CaptionButton Held() const { return held_; }
  CaptionButton Hot() const { return hot_; }

  // The state of button `b` (NORMAL, HOT, PUSHED, DISABLED as the skin numbers them).
  int StateOf(CaptionButton b, bool enabled) const;

 private:
  CaptionButton hot_ = CaptionButton::kNone;
  CaptionButton held_ = CaptionButton::kNone;
  bool heldInside_ = false;
};
