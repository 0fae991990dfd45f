#include "about_dlg.h"


CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HOMEPAGE_LINK, m_linkHomepage);
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();  // attaches the link, which takes its text as the address for now
  m_linkHomepage.SetLinkTarget(kHomepageAddress);
  m_linkHomepage.SetLinkUnderline(false);
  // Visited keeps the link colour: the link looks the same after it has been opened.
  m_linkHomepage.SetLinkColors(RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 0, 0));
  return TRUE;  // the focus goes to the first tab stop, the OK button
}
