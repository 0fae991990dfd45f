/*
 * Looks up the numbers of the skin's parts and states by name, once, on the first call of
 * SkinParts, and hands every caller the same read-only record.
 */
#include "skin_parts.h"

#include "schema_names.h"

const SkinPartIds& SkinParts() {
  // Initialising a function-local static runs the lambda a single time, even if threads race to
  // the first call.
  static const SkinPartIds ids = [] {
    SkinPartIds p{};
    p.caption = LookupPartId(u"WINDOW", u"CAPTION");
    p.frameLeft = LookupPartId(u"WINDOW", u"FRAMELEFT");
    p.frameRight = LookupPartId(u"WINDOW", u"FRAMERIGHT");
    p.frameBottom = LookupPartId(u"WINDOW", u"FRAMEBOTTOM");
    p.dialog = LookupPartId(u"WINDOW", u"DIALOG");
    p.closeButton = LookupPartId(u"WINDOW", u"CLOSEBUTTON");
    p.maxButton = LookupPartId(u"WINDOW", u"MAXBUTTON");
    p.minButton = LookupPartId(u"WINDOW", u"MINBUTTON");
    p.helpButton = LookupPartId(u"WINDOW", u"HELPBUTTON");
    p.captionActive = LookupStateId(u"CAPTION", u"ACTIVE");
    p.captionInactive = LookupStateId(u"CAPTION", u"INACTIVE");
    // The one set of caption button states is looked up under CLOSEBUTTON; no separate numbers are
    // kept for the other caption buttons.
    p.buttonNormal = LookupStateId(u"CLOSEBUTTON", u"NORMAL");
    p.buttonHot = LookupStateId(u"CLOSEBUTTON", u"HOT");
    p.buttonPushed = LookupStateId(u"CLOSEBUTTON", u"PUSHED");
    p.buttonDisabled = LookupStateId(u"CLOSEBUTTON", u"DISABLED");
    p.pushButton = LookupPartId(u"BUTTON", u"PUSHBUTTON");
    p.pushNormal = LookupStateId(u"PUSHBUTTON", u"NORMAL");
    p.pushHot = LookupStateId(u"PUSHBUTTON", u"HOT");
    p.pushPressed = LookupStateId(u"PUSHBUTTON", u"PRESSED");
    p.pushDisabled = LookupStateId(u"PUSHBUTTON", u"DISABLED");
    p.pushDefaulted = LookupStateId(u"PUSHBUTTON", u"DEFAULTED");
    return p;
  }();
  return ids;
}
