#include "velkaris_app.h"

#include <commctrl.h>

#include "velkaris_dlg.h"

BEGIN_MESSAGE_MAP(CVelkarisApp, CWinApp)
  ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// The one application object.
CVelkarisApp theApp;

BOOL CVelkarisApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&controls);

  CWinApp::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey(L"应用程序向导生成的本地应用程序");

  CVelkarisDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();

  // The dialog has ended: answer FALSE so that no application message loop starts.
  return FALSE;
}
