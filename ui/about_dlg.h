// The About box: icon, name and version, a notice line and the link to the home page.
#pragma once

#include "afxwin.h"

#include "hyper_link.h"
#include "resource.h"

// The program's home page, opened by the About box's link. The link's text in the
// dialog template is the short form of this address.
constexpr wchar_t kHomepageAddress[] = L"https://velkaris.dev/";

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CHyperLink m_linkHomepage;

};
