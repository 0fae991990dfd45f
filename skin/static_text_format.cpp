/*
 * Builds the flags in steps: the type picks a base, then the modifier styles and the cue state
 * adjust it.
 */
#include "static_text_format.h"

UINT StaticTextFormat(DWORD style, LRESULT uiState) {
  UINT format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER; break;
    case SS_RIGHT: format = DT_EXPANDTABS | DT_WORDBREAK | DT_RIGHT; break;
    case SS_SIMPLE: format = DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format = DT_EXPANDTABS; break;
    default: format = DT_EXPANDTABS | DT_WORDBREAK; break;  // SS_LEFT and the rest
  }
  // DT_VCENTER works only with DT_SINGLELINE, so wrapping goes: SS_CENTER with SS_CENTERIMAGE ends
  // as DT_EXPANDTABS, DT_CENTER, DT_SINGLELINE and DT_VCENTER.
  if (style & SS_CENTERIMAGE) format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (uiState & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS; break;
    default: break;
  }
  return format;
}
