#include "afxwin.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CDialog::DoModal() {
  // Without a parent the main window owns the dialog, unless this is the main window.
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND ownerHwnd = (owner != nullptr && owner != this) ? owner->m_hWnd : nullptr;
  return ::DialogBoxParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), ownerHwnd,
                           &CDialog::StartDialogProc, reinterpret_cast<LPARAM>(this));
}

// The dialog procedure only starts things: at WM_INITDIALOG it subclasses the dialog so
// that every later message goes through the message map, and afterwards it leaves all
// messages to the dialog manager's default processing.
INT_PTR CALLBACK CDialog::StartDialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
  if (msg != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  if (!dialog->SubclassWindow(hwnd)) return TRUE;
  return dialog->HandleInitDialog();
}

BOOL CDialog::HandleInitDialog() {
  RECT before;
  GetWindowRect(&before);
  const BOOL result = OnInitDialog();
  // A dialog that initialisation neither showed nor moved, and whose template does not
  // centre it, is centred: on its owner, or on the screen when it has none.
  RECT after;
  GetWindowRect(&after);
  const bool moved = before.left != after.left || before.top != after.top;
  const DWORD style = DWORD(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
  if (!IsWindowVisible() && !moved && !(style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)))
    CenterWindow();
  return result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
