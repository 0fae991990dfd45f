#include "preview_calls.h"

namespace {

// The system's icons of the message box's icon types. The box is shown with the same
// icon as the box's own user icon: the icon types also sound the system's warning, which
// a preview must not.
struct BoxIcon {
  UINT type;
  const wchar_t* icon;
};
const BoxIcon kBoxIcons[] = {
    {MB_ICONWARNING, IDI_WARNING},
    {MB_ICONERROR, IDI_ERROR},
    {MB_ICONINFORMATION, IDI_INFORMATION},
    {MB_ICONQUESTION, IDI_QUESTION},
};

}  // namespace

int PreviewSystemCalls::MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  MSGBOXPARAMSW box{};
  box.cbSize = sizeof box;
  box.hwndOwner = owner;
  box.lpszText = text;
  box.lpszCaption = caption;
  box.dwStyle = type;
  for (const BoxIcon& b : kBoxIcons)
    if ((type & MB_ICONMASK) == b.type) {
      box.dwStyle = (type & ~UINT(MB_ICONMASK)) | MB_USERICON;
      box.lpszIcon = b.icon;  // hInstance null: the system's own icon
    }
  ::MessageBoxIndirectW(&box);
  // Whatever ended the box, the answer is No: the forced actions ask Yes.
  return IDNO;
}
