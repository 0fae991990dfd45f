// The application object: its InitInstance runs the whole program.
#pragma once

#include "afxwin.h"

class CVelkarisApp : public CWinApp {
 public:
  CVelkarisApp() = default;
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};
