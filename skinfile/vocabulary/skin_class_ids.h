// Named numbers of the skin's classes, made from the one class list: kClass_Name, as the
// vocabulary spells the class (kClass_Globals, kClass_WINDOW, kClass_BUTTON, ...).
#pragma once

enum SkinClassId : int {
  kClassNone = 0,
#define VK_CLASS(name) kClass_##name,
#include "skin_classes.def"
  kClassEnd  // one past the last class number
};
