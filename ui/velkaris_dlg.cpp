#include "velkaris_dlg.h"

#include "skin_manager.h"
#include "skin_path.h"

BEGIN_MESSAGE_MAP(CVelkarisDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_BN_CLICKED(IDC_MONITOR_OFF, OnMonitorOff)
  ON_BN_CLICKED(IDC_MONITOR_OFF_LOCK, OnMonitorOffLock)
  ON_BN_CLICKED(IDC_FORCE_SHUTDOWN, OnForceShutdown)
  ON_BN_CLICKED(IDC_FORCE_RESTART, OnForceRestart)
  ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
  ON_MESSAGE(WM_HOTKEY, OnHotKey)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CVelkarisDlg::CVelkarisDlg(CWnd* parent) : CDialog(IDD_MAIN_DIALOG, parent), m_nid{}, m_atomHotKey(0) {
  m_bHotKeyRegistered = false;
  m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);

  // Offer the skin beside the executable, before any window exists, so that it applies
  // to every window the program makes. A folder of that name is offered too; the skin
  // manager fails to load it and the program keeps the system's look.
  wchar_t modulePath[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(AfxGetInstanceHandle(), modulePath, MAX_PATH);
  const std::wstring skinPath = SkinPathBesideModule(std::wstring(modulePath, length < MAX_PATH ? length : 0));
  if (::GetFileAttributesW(skinPath.c_str()) != INVALID_FILE_ATTRIBUTES)
    GetSkinManager()->LoadSkinFile(skinPath.c_str(), nullptr);
}

void CVelkarisDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CVelkarisDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  if (HMENU systemMenu = GetSystemMenu(FALSE)) {
    const std::wstring about = AfxLoadString(IDS_ABOUTBOX);
    if (!about.empty()) {
      ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
      ::AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, about.c_str());
    }
  }

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;  // the focus goes to the first tab stop, IDC_MONITOR_OFF
}

void CVelkarisDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int iconWidth = ::GetSystemMetrics(SM_CXICON);
  const int iconHeight = ::GetSystemMetrics(SM_CYICON);
  CRect client;
  GetClientRect(&client);
  const int x = (client.Width() - iconWidth + 1) / 2;
  const int y = (client.Height() - iconHeight + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CVelkarisDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CVelkarisDlg::OnSysCommand(UINT nID, LPARAM lParam) { CDialog::OnSysCommand(nID, lParam); }
void CVelkarisDlg::OnMonitorOff() {}
void CVelkarisDlg::OnMonitorOffLock() {}
void CVelkarisDlg::OnForceShutdown() {}
void CVelkarisDlg::OnForceRestart() {}
LRESULT CVelkarisDlg::OnTrayNotify(WPARAM, LPARAM) { return 1; }
LRESULT CVelkarisDlg::OnHotKey(WPARAM, LPARAM) { return 0; }
void CVelkarisDlg::OnClose() { CDialog::OnClose(); }
