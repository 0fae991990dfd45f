#include "preview_calls.h"

int PreviewSystemCalls::MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  ::MessageBoxW(owner, text, caption, type);
  // Whatever ended the box, the answer is No: the forced actions ask Yes.
  return IDNO;
}
