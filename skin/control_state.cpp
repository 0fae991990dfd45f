/*
 * Turns what a control reports into the skin's state numbers. For caption buttons, OnMove,
 * OnPress, OnRelease and the others update the hot and held fields, and StateOf reads them back.
 * From a press until OnRelease or OnCancel the hold outranks hot.
 */
#include "control_state.h"

#include "skin_parts.h"

int PushButtonState(const PushButtonFlags& flags) {
  const SkinPartIds& p = SkinParts();
  if (!flags.enabled) return p.pushDisabled;
  if (flags.pushed) return p.pushPressed;
  if (flags.hot) return p.pushHot;
  if (flags.isDefault) return p.pushDefaulted;
  return p.pushNormal;
}

bool CaptionButtonTracker::OnMove(CaptionButton hit) {
  // During a hold only crossings of the held button's edge count: with kClose held, moving to kMax
  // returns true, and on to kMin false.
  if (Holding()) {
    const bool inside = hit == held_;
    const bool changed = inside != heldInside_;
    heldInside_ = inside;
    return changed;
  }
  const bool changed = hit != hot_;
  hot_ = hit;
  return changed;
}

bool CaptionButtonTracker::OnLeave() {
  if (Holding()) return OnMove(CaptionButton::kNone);
  const bool changed = hot_ != CaptionButton::kNone;
  hot_ = CaptionButton::kNone;
  return changed;
}

bool CaptionButtonTracker::OnPress(CaptionButton hit, bool enabled) {
  if (hit == CaptionButton::kNone || !enabled) return false;
  held_ = hit;
  heldInside_ = true;
  hot_ = hit;
  return true;
}

CaptionButton CaptionButtonTracker::OnRelease(CaptionButton hit) {
  // Worked out before the hold is cleared below, since Holding() reads held_.
  const CaptionButton clicked = (Holding() && hit == held_) ? held_ : CaptionButton::kNone;
  held_ = CaptionButton::kNone;
  heldInside_ = false;
  hot_ = hit;
  return clicked;
}

bool CaptionButtonTracker::OnCancel() {
  if (!Holding()) return false;
  held_ = CaptionButton::kNone;
  heldInside_ = false;
  hot_ = CaptionButton::kNone;
  return true;
}

int CaptionButtonTracker::StateOf(CaptionButton b, bool enabled) const {
  const SkinPartIds& p = SkinParts();
  if (!enabled) return p.buttonDisabled;
  // During a hold the other buttons stay normal, whatever hot_ says.
  if (Holding()) return (b == held_ && heldInside_) ? p.buttonPushed : p.buttonNormal;
  return b == hot_ ? p.buttonHot : p.buttonNormal;
}
