#include "velkaris_dlg.h"

#include <utility>

#include "about_dlg.h"
#include "power_actions.h"
#include "skin_manager.h"
#include "skin_path.h"
#include "system_calls.h"
#include "window_dpi.h"

namespace {

// The name of the global atom that identifies the hot key.
constexpr wchar_t kHotKeyAtomName[] = L"Velkaris_HOTKEY";

// The warnings before the forced actions. The spaces at the ends of the first two lines
// widen the message box so that those lines are not wrapped.
constexpr wchar_t kForceShutdownWarning[] =
    L"本功能会在【瞬间】关闭计算机，不给任何程序提示的机会！                             \n"
    L"本软件作者对所造成的损失【不负任何责任】！                             \n"
    L"\n"
    L"你非常确定要强行关机吗？";
constexpr wchar_t kForceRestartWarning[] =
    L"本功能会在【瞬间】关闭计算机并重启，不给任何程序提示的机会！                             \n"
    L"本软件作者对所造成的损失【不负任何责任】！                             \n"
    L"\n"
    L"你非常确定要强行重启吗？";
constexpr wchar_t kWarningCaption[] = L"警告";

constexpr wchar_t kHotKeyRefused[] = L"注册 Ctrl+Alt+Shift+F10 热键失败\n将无法使用此热键来关闭显示器";
constexpr wchar_t kHotKeyRefusedCaption[] = L"注意";

constexpr wchar_t kTrayTip[] = L"Velkaris";

// What the shell broadcasts to top-level windows when it starts again (after Explorer
// ended or was restarted) or rebuilt the taskbar: the notification area may have lost
// every icon.
UINT TaskbarCreatedMessage() { return ::RegisterWindowMessageW(L"TaskbarCreated"); }

struct ModalBoxSearch {
  HWND owner;
  HWND found;
};

// A dialog box of this thread owned by the main dialog: while a prompt is open, the
// prompt (message boxes are windows of the system's dialog class).
BOOL CALLBACK FindModalBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ModalBoxSearch*>(param);
  wchar_t className[8] = {};
  ::GetClassNameW(window, className, 8);
  if (::GetWindow(window, GW_OWNER) != search->owner || lstrcmpW(className, L"#32770") != 0) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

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
  ON_WM_TIMER()
  ON_REGISTERED_MESSAGE(TaskbarCreatedMessage(), OnTaskbarCreated)
  ON_WM_ENDSESSION()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

CVelkarisDlg::CVelkarisDlg(CWnd* parent)
    : CDialog(IDD_MAIN_DIALOG, parent),
      m_nid{},
      m_atomHotKey(0),
      m_bTrayIconShown(false),
      m_bForcedPromptOpen(false) {
  m_bHotKeyRegistered = false;

  // Offer the skin beside the executable, before any window exists, so that it applies
  // to every window the program makes. A folder of that name is offered too; the skin
  // manager fails to load it and the program keeps the system's look. A path that fills
  // the buffer has been cut short (and may lack its terminator): it counts as no path.
  SystemCalls& sys = GetSystemCalls();
  wchar_t modulePath[MAX_PATH] = {};
  const DWORD length = sys.GetModuleFileNameW(AfxGetInstanceHandle(), modulePath, MAX_PATH);
  const std::wstring skinPath = SkinPathBesideModule(std::wstring(modulePath, length < MAX_PATH ? length : 0));
  if (sys.GetFileAttributesW(skinPath.c_str()) != INVALID_FILE_ATTRIBUTES)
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

  LoadIconsForDpi();

  // The shell's "TaskbarCreated" must reach the dialog also when the program runs as
  // administrator, above Explorer's integrity level: the icon depends on it.
  GetSystemCalls().ChangeWindowMessageFilterEx(m_hWnd, TaskbarCreatedMessage(), MSGFLT_ALLOW);

  RegisterGlobalHotKey();
  return TRUE;  // the focus goes to the first tab stop, IDC_MONITOR_OFF
}

void CVelkarisDlg::RegisterGlobalHotKey() {
  SystemCalls& sys = GetSystemCalls();
  m_atomHotKey = sys.GlobalAddAtomW(kHotKeyAtomName);
  if (m_atomHotKey != 0 && sys.RegisterHotKey(m_hWnd, m_atomHotKey, MOD_ALT | MOD_CONTROL | MOD_SHIFT, VK_F10)) {
    m_bHotKeyRegistered = true;
    return;
  }
  // Another program, or another copy of this one, holds the combination, or the atom
  // table is full. The window is not shown yet, so the box comes before it; the program
  // then runs without the key.
  sys.MessageBoxW(m_hWnd, kHotKeyRefused, kHotKeyRefusedCaption, MB_OK | MB_ICONWARNING);
}

void CVelkarisDlg::ReleaseGlobalHotKey() {
  // The atom goes only with a registered key: after a refused registration the
  // program's reference to it stays, as it is not ours alone to drop.
  if (!m_bHotKeyRegistered) return;
  GetSystemCalls().UnregisterHotKey(m_hWnd, m_atomHotKey);
  GetSystemCalls().GlobalDeleteAtom(m_atomHotKey);
  m_bHotKeyRegistered = false;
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
  dc.DrawIcon(x, y, m_icons.Big());
}

HCURSOR CVelkarisDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_icons.Big()); }

void CVelkarisDlg::LoadIconsForDpi() {
  // The icons in use are destroyed only once nothing shows them any more.
  const WindowIcons replaced =
      std::exchange(m_icons, WindowIcons(AfxGetInstanceHandle(), IDR_MAINFRAME, WindowDpi(m_hWnd)));
  SetIcon(m_icons.Big(), TRUE);
  SetIcon(m_icons.Small(), FALSE);
  if (m_bTrayIconShown) {
    FillTrayRecord();
    GetSystemCalls().Shell_NotifyIconW(NIM_MODIFY, &m_nid);
  }
}

// The window moved to a monitor of another DPI, or its monitor's scale changed: the
// default processing scales and places the dialog, then the icons follow.
LRESULT CVelkarisDlg::OnDpiChanged(WPARAM, LPARAM) {
  const LRESULT result = Default();
  LoadIconsForDpi();
  return result;
}

void CVelkarisDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system keeps the low four bits of a system-menu command for itself.
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  if (nID == SC_MINIMIZE) {
    // The icon comes first: only once the shell has it may the dialog disappear from the
    // desktop. Without it the dialog is minimised the ordinary way, keeping its taskbar
    // button, and so stays within reach.
    if (!m_bTrayIconShown) {
      FillTrayRecord();
      if (GetSystemCalls().Shell_NotifyIconW(NIM_ADD, &m_nid)) {
        m_bTrayIconShown = true;
        ShowWindow(SW_HIDE);
        // A tool window has no taskbar button: while hidden, only the icon stands for it.
        ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
      }
    }
  } else if (nID == SC_CLOSE) {
    // There may be no icon; the attempt costs nothing.
    IdentifyTrayIcon();
    GetSystemCalls().Shell_NotifyIconW(NIM_DELETE, &m_nid);
    m_bTrayIconShown = false;
  }
  CDialog::OnSysCommand(nID, lParam);
}

void CVelkarisDlg::IdentifyTrayIcon() {
  m_nid.cbSize = NOTIFYICONDATAW_V3_SIZE;
  m_nid.hWnd = m_hWnd;
  m_nid.uID = IDR_MAINFRAME;
}

void CVelkarisDlg::FillTrayRecord() {
  IdentifyTrayIcon();
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_nid.uCallbackMessage = WM_TRAY_NOTIFY;
  m_nid.hIcon = m_icons.Tray();
  ::lstrcpynW(m_nid.szTip, kTrayTip, int(sizeof m_nid.szTip / sizeof m_nid.szTip[0]));
}

void CVelkarisDlg::RemoveTrayIcon() {
  if (!m_bTrayIconShown) return;
  IdentifyTrayIcon();
  GetSystemCalls().Shell_NotifyIconW(NIM_DELETE, &m_nid);
  m_bTrayIconShown = false;
}

void CVelkarisDlg::MinimiseWithTaskbarButton() {
  // The taskbar reads the style when a window is shown, so the change goes between a
  // hide and a show.
  ShowWindow(SW_HIDE);
  ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
  ShowWindow(SW_SHOWMINNOACTIVE);
}

LRESULT CVelkarisDlg::OnTaskbarCreated(WPARAM, LPARAM) {
  if (!m_bTrayIconShown) return 0;
  // A new shell knows no icon of ours. One that only rebuilt its taskbar may still have
  // it and refuse a second add, but then takes a change to it.
  FillTrayRecord();
  SystemCalls& sys = GetSystemCalls();
  if (sys.Shell_NotifyIconW(NIM_ADD, &m_nid) || sys.Shell_NotifyIconW(NIM_MODIFY, &m_nid)) return 0;
  // No icon can be had: the dialog must not stay hidden behind none.
  m_bTrayIconShown = false;
  MinimiseWithTaskbarButton();
  return 0;
}

// Every way the dialog can end takes the icon with it, so that no icon stays behind for
// a window that is gone: the close command does so before WM_CLOSE, WM_CLOSE from
// elsewhere (another program, a task manager) in OnClose, the end of the session (after
// which the process is ended without its windows being destroyed) in OnEndSession, and
// anything else (a cancel command sent to the hidden dialog) in OnDestroy.
void CVelkarisDlg::OnEndSession(BOOL ending) {
  if (ending) RemoveTrayIcon();
  Default();
}

void CVelkarisDlg::OnDestroy() {
  RemoveTrayIcon();
  ReleaseGlobalHotKey();  // ended by Escape or another cancel command, without WM_CLOSE
  m_hotKeyRelease.Cancel(m_hWnd);
  Default();
  // Nothing draws the window's icons after this; the system leaves them to the program.
  m_icons = WindowIcons();
}

// The icon reports mouse input in the classic form: the icon's id in wParam, the mouse
// message in lParam.
LRESULT CVelkarisDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  if (lParam == WM_LBUTTONDOWN) {
    IdentifyTrayIcon();
    GetSystemCalls().Shell_NotifyIconW(NIM_DELETE, &m_nid);
    m_bTrayIconShown = false;
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
    ShowWindow(SW_SHOWNORMAL);  // also restores it from the minimised state
    GetSystemCalls().SetForegroundWindow(m_hWnd);
  }
  return 1;
}

void CVelkarisDlg::OnMonitorOff() {
  CWnd* mainWnd = AfxGetMainWnd();
  TurnDisplayOff(mainWnd ? mainWnd->GetSafeHwnd() : nullptr);
}

void CVelkarisDlg::OnMonitorOffLock() {
  CWnd* mainWnd = AfxGetMainWnd();
  TurnDisplayOffAndLock(mainWnd ? mainWnd->GetSafeHwnd() : nullptr);
}

void CVelkarisDlg::OnForceShutdown() { ConfirmAndForceShutdown(kForceShutdownWarning, kShutdownNoReboot); }

void CVelkarisDlg::OnForceRestart() { ConfirmAndForceShutdown(kForceRestartWarning, kShutdownReboot); }

void CVelkarisDlg::ConfirmAndForceShutdown(const wchar_t* warning, int action) {
  // Only an explicit Yes goes on; a box that could not be shown answers 0. No is the
  // default button, so that Enter or Space, the keys that wake a display, never answer
  // Yes.
  m_bForcedPromptOpen = true;
  const int answer =
      GetSystemCalls().MessageBoxW(m_hWnd, warning, kWarningCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
  m_bForcedPromptOpen = false;
  if (answer == IDYES) ForceShutdown(action);
}

void CVelkarisDlg::AnswerForcedPromptNo() {
  if (!m_bForcedPromptOpen) return;
  ModalBoxSearch search{m_hWnd, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindModalBox, reinterpret_cast<LPARAM>(&search));
  // The box ends as its No button would end it, and its MessageBoxW answers IDNO.
  if (search.found != nullptr) ::SendMessageW(search.found, WM_COMMAND, IDNO, 0);
}

void CVelkarisDlg::TurnDisplayOffByHotKey() {
  // The hot key works in the nested loop of a forced-action prompt too. A display turned
  // off there is not locked, and the key that wakes it would reach the prompt: the
  // prompt goes first, answered No.
  AnswerForcedPromptNo();
  OnMonitorOff();
}

LRESULT CVelkarisDlg::OnHotKey(WPARAM wParam, LPARAM) {
  if (wParam != WPARAM(m_atomHotKey)) return 0;
  // The display goes off once the keys are up; their release would wake it again.
  if (m_hotKeyRelease.Press(m_hWnd, GetSystemCalls().GetMessageTime())) TurnDisplayOffByHotKey();
  return 1;
}

// The poll timer runs in every loop of this thread: the dialog's own, and the nested
// loops of the prompts, the About box and the system menu.
void CVelkarisDlg::OnTimer(UINT_PTR id) {
  if (id != HotKeyReleaseWait::kTimerId) {
    Default();
    return;
  }
  if (m_hotKeyRelease.Poll(m_hWnd)) TurnDisplayOffByHotKey();
}

void CVelkarisDlg::OnClose() {
  RemoveTrayIcon();
  ReleaseGlobalHotKey();
  CDialog::OnClose();
}
