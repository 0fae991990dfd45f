// Our small class library in the shape of MFC: only what the application uses.
#pragma once

#include <windows.h>

#include <string>

#include "message_map.h"

// The standard help command, routed to the application object.
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

class CWnd;
class CWinApp;

// A command target owns a message map; windows and the application object are ones.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  // Runs the handler of WM_COMMAND (code, id) if this object's map has one.
  BOOL OnCmdMsg(UINT id, UINT code);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object bound to hwnd by SubclassWindow, or null.
  static CWnd* FromHandlePermanent(HWND hwnd);
  // Binds this object to an existing window and routes its messages through our map.
  BOOL SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow();

  // Thin wrappers of the platform calls the application makes.
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
  HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
  HICON SetIcon(HICON icon, BOOL big);
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessageW(m_hWnd, msg, wParam, lParam); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  int MessageBox(const wchar_t* text, const wchar_t* caption, UINT type);
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  void CenterWindow();

  // Fills the dialog's members from its controls (save) or the other way round.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // Called by the window procedure for every message of a subclassed window.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // Looks the message up in the map; TRUE with *result when a handler ran.
  virtual BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The window's processing as it was before we subclassed it.
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // DefWindowProc with the message being handled now.
  LRESULT Default();

  // Default handlers, for derived classes to call after their own work.
  void OnPaint() { Default(); }
  void OnClose() { Default(); }
  void OnDestroy() { Default(); }
  void OnEndSession(BOOL) { Default(); }
  void OnTimer(UINT_PTR) { Default(); }
  void OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }
  HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

 protected:
  virtual void PreSubclassWindow() {}
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void PostNcDestroy() {}
  static LRESULT CALLBACK StaticWindowProc(HWND, UINT, WPARAM, LPARAM);

  WNDPROC m_pfnSuper = nullptr;

 private:
  MSG m_currentMsg{};
};

class CStatic : public CWnd {};

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT idTemplate, CWnd* parent = nullptr) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

  // Creates the dialog from its template and runs it until it ends: its result, or -1
  // when it could not be created.
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  void EndDialog(int result) { ::EndDialog(m_hWnd, result); }

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  static INT_PTR CALLBACK StartDialogProc(HWND, UINT, WPARAM, LPARAM);
  BOOL HandleInitDialog();

  DECLARE_MESSAGE_MAP()
};

// Attaches `control` to the dialog's existing control `id` (once).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// Begins painting in the constructor and ends it in the destructor.
class CPaintDC {
 public:
  explicit CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }
  ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

  HDC m_hDC;
  PAINTSTRUCT m_ps{};

 private:
  HWND m_hWnd;
};

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const wchar_t* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  HICON LoadIcon(UINT id) const { return ::LoadIconW(m_hInstance, MAKEINTRESOURCEW(id)); }
  // Records the registry key under which profile settings would be kept; nothing is
  // read or written there.
  void SetRegistryKey(const wchar_t* key) { m_registryKey = key ? key : L""; }
  const std::wstring& RegistryKey() const { return m_registryKey; }

  // The standard help command: there is no help file, so it does nothing.
  void OnHelp() {}

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
  const wchar_t* m_pszAppName;

 private:
  std::wstring m_registryKey;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The string resource `id` of the program, empty when missing.
std::wstring AfxLoadString(UINT id);
// Enables hosting of ActiveX controls in dialogs. This library hosts no controls of that
// kind, and the application uses none, so there is nothing to set up.
inline void AfxEnableControlContainer(void* = nullptr) {}

// Runs the application object's InitInstance; the process's entry point calls it.
int AfxWinMain(HINSTANCE instance);
