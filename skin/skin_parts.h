// The parts and states of the skin that the window drawing uses, resolved once from the
// vocabulary so that the drawing code names them instead of numbering them.
#pragma once

#include "skin_property_ids.h"

struct SkinPartIds {
  // WINDOW
  int caption, frameLeft, frameRight, frameBottom, dialog;
  int closeButton, maxButton, minButton, helpButton;
  int captionActive, captionInactive;
  // Caption buttons: NORMAL, HOT, PUSHED, DISABLED.
  int buttonNormal, buttonHot, buttonPushed, buttonDisabled;
  // BUTTON PUSHBUTTON: NORMAL, HOT, PRESSED, DISABLED, DEFAULTED.
  int pushButton;
  int pushNormal, pushHot, pushPressed, pushDisabled, pushDefaulted;
};

const SkinPartIds& SkinParts();

// Property numbers read by the window drawing besides those of the background drawing.
namespace skinwinprop {
constexpr int kTextColor = kProp_TEXTCOLOR;
constexpr int kContentMargins = kProp_CONTENTMARGINS;
constexpr int kCaptionMargins = kProp_CAPTIONMARGINS;
}  // namespace skinwinprop
