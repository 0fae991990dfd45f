/*
 * Binds a C++ object to an existing window through a window property and a replaced window
 * procedure. An arriving message finds its object by that property and goes through the message
 * map; what the map leaves unhandled reaches the procedure saved at subclassing. The message in
 * progress is kept in the object so that a handler can pass it on through Default.
 * UnsubclassWindow ends the binding, and both WM_NCDESTROY and the destructor call it. The
 * remaining functions change styles, centre windows and attach dialog controls.
 */
#include "afxwin.h"

#include <algorithm>

namespace {
// The window property that binds a subclassed window to its CWnd object.
const wchar_t kObjectProperty[] = L"Velkaris.CWnd";
}  // namespace

// Unbinds a window that outlives its object, so that the property does not keep a dangling pointer
// for StaticWindowProc to follow.
CWnd::~CWnd() {
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  return hwnd ? static_cast<CWnd*>(::GetPropW(hwnd, kObjectProperty)) : nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // An object binds at most one window and a window at most one object; a null handle is refused
  // too.
  if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr) return FALSE;
  // The handle and the property are set before the procedure is swapped, because StaticWindowProc
  // finds the object through the property. Messages sent during PreSubclassWindow still reach the
  // old procedure.
  m_hWnd = hwnd;
  ::SetPropW(hwnd, kObjectProperty, this);
  PreSubclassWindow();
  m_pfnSuper = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWindowProc)));
  return TRUE;
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (hwnd == nullptr) return nullptr;
  if (m_pfnSuper != nullptr) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  ::RemovePropW(hwnd, kObjectProperty);
  m_pfnSuper = nullptr;
  m_hWnd = nullptr;
  return hwnd;
}

LRESULT CALLBACK CWnd::StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hwnd);
  if (wnd == nullptr) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The window is going: hand it back to its own procedure and forget it.
    WNDPROC super = wnd->m_pfnSuper;
    // Unbinding clears m_pfnSuper, hence the copy taken first. PostNcDestroy runs last because an
    // override may delete the object, which is not touched afterwards.
    wnd->UnsubclassWindow();
    LRESULT result = super ? ::CallWindowProcW(super, hwnd, msg, wParam, lParam) : 0;
    wnd->PostNcDestroy();
    return result;
  }
  return wnd->WindowProc(msg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Default() needs the message being handled; keep the outer one for nested sends.
  const MSG outer = m_currentMsg;
  m_currentMsg = MSG{m_hWnd, msg, wParam, lParam, 0, {0, 0}};
  LRESULT result = 0;
  if (!OnWndMsg(msg, wParam, lParam, &result)) result = DefWindowProc(msg, wParam, lParam);
  m_currentMsg = outer;
  return result;
}

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (msg == WM_COMMAND) {
    // A command goes to this window's map first, then to the application's.
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (OnCmdMsg(id, code)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code);
  }
  const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), msg, 0, 0);
  if (entry == nullptr) return FALSE;
  *result = entry->pfn(this, wParam, lParam);
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcW(m_pfnSuper, m_hWnd, msg, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

// Reads the saved message, so the original parameters are passed on even if the handler changed
// its own copies.
LRESULT CWnd::Default() {
  return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

static BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
  const DWORD style = DWORD(::GetWindowLongPtrW(hwnd, index));
  // A bit in both masks ends up set, since add is applied last: style 6 with remove 2 and add 3
  // gives 7.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtrW(hwnd, index, LONG_PTR(changed));
  if (swpFlags != 0)
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) { return ModifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) { return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags); }

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) {
  return ::MessageBoxW(m_hWnd, text, caption, type);
}

void CWnd::CenterWindow() {
  // Over the owner when it is shown and not minimised, else over the work area of the
  // monitor the window is on.
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (owner != nullptr && (!::IsWindowVisible(owner) || ::IsIconic(owner))) owner = nullptr;
  RECT area;
  if (owner != nullptr) {
    ::GetWindowRect(owner, &area);
  } else {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &info);
    area = info.rcWork;
  }
  RECT self;
  ::GetWindowRect(m_hWnd, &self);
  const int w = self.right - self.left, h = self.bottom - self.top;
  int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;
  // Keep the window on the monitor when the owner is near its edge.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(::MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &info);
  x = std::max(LONG(x), info.rcWork.left);
  y = std::max(LONG(y), info.rcWork.top);
  // With a work area from 0 to 1920, x = 1700 and w = 400 would end at 2100, so x becomes 1520. A
  // window wider than the work area is aligned to its left edge instead.
  if (x + w > info.rcWork.right) x = std::max(info.rcWork.left, LONG(info.rcWork.right - w));
  if (y + h > info.rcWork.bottom) y = std::max(info.rcWork.top, LONG(info.rcWork.bottom - h));
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (control.m_hWnd != nullptr) return;
  // A missing control gives a null handle, which SubclassWindow refuses; the object stays
  // unattached and a later exchange tries again.
  control.SubclassWindow(::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id));
}
