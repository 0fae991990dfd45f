#include "preview_dialog.h"

#include "popup_capture.h"
#include "unseen_windows.h"

namespace {
// Posted at the end of initialisation: the pictures are taken once the dialog is up.
constexpr UINT kPictureMessage = WM_APP + 21;
}  // namespace

std::vector<WindowShot> PreviewMainDialog::Run() {
  CWnd* previousMain = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = this;
  {
    ScopedUnseenWindows unseen;
    DoModal();
  }
  AfxGetApp()->m_pMainWnd = previousMain;
  return std::move(shots_);
}

BOOL PreviewMainDialog::OnInitDialog() {
  const BOOL result = CVelkarisDlg::OnInitDialog();
  ::PostMessageW(m_hWnd, kPictureMessage, 0, 0);
  return result;
}

LRESULT PreviewMainDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kPictureMessage) return CVelkarisDlg::WindowProc(msg, wParam, lParam);
  PictureAll();
  EndDialog(IDCANCEL);
  return 0;
}

void PreviewMainDialog::PictureAll() {
  const HWND focused = GetDlgItem(IDC_MONITOR_OFF);
  const HWND hot = GetDlgItem(IDC_MONITOR_OFF_LOCK);
  const HWND pressed = GetDlgItem(IDC_FORCE_SHUTDOWN);
  // Focus rectangles and mnemonics show as they do once the keyboard has been used.
  SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  ::SetFocus(focused);
  // The pointer over a button makes it hot as it moves there; a button held down by the
  // mouse or the space bar reports itself pushed.
  ::SendMessageW(hot, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
  ::SendMessageW(pressed, BM_SETSTATE, TRUE, 0);
  PictureSelf("MAIN DIALOG (ACTIVE)", true);
  PictureSelf("MAIN DIALOG (INACTIVE)", false);
  ::SendMessageW(pressed, BM_SETSTATE, FALSE, 0);
  ::SendMessageW(hot, WM_MOUSELEAVE, 0, 0);
  SendMessage(WM_NCACTIVATE, TRUE, 0);

  shots_.push_back(PictureSystemMenu(m_hWnd, "SYSTEM MENU"));

  {
    NextDialogShot next(m_hWnd, "ABOUT BOX", IDC_HOMEPAGE_LINK, "ABOUT LINK TOOLTIP");
    SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    shots_.push_back(next.Take());
    shots_.push_back(next.TakeTip());
  }
  PictureBox("WARNING PROMPT", WM_COMMAND, MAKEWPARAM(IDC_FORCE_SHUTDOWN, BN_CLICKED),
             reinterpret_cast<LPARAM>(pressed));
}

void PreviewMainDialog::PictureSelf(const char* label, bool active) {
  SendMessage(WM_NCACTIVATE, active ? TRUE : FALSE, 0);
  shots_.push_back({label, PrintWindowPixels(m_hWnd)});
}

void PreviewMainDialog::PictureBox(const char* label, UINT msg, WPARAM wParam, LPARAM lParam) {
  NextDialogShot next(m_hWnd, label);
  // Opens the box the way the user does; its modal loop runs until the shot ends it.
  SendMessage(msg, wParam, lParam);
  shots_.push_back(next.Take());
}
