#include "hyper_link.h"

#include <commctrl.h>
#include <shellapi.h>

#include "skin_environment.h"
#include "static_text_format.h"

namespace {

constexpr UINT_PTR kHoverTimer = 1;

// What ShellExecuteW's small error codes mean, for the warning box.
struct ShellError {
  INT_PTR code;
  const wchar_t* meaning;
};
constexpr ShellError kShellErrors[] = {
    {0, L"系统内存或资源不足"},
    {SE_ERR_FNF, L"找不到指定的文件"},
    {SE_ERR_PNF, L"找不到指定的路径"},
    {SE_ERR_ACCESSDENIED, L"拒绝访问"},
    {SE_ERR_OOM, L"内存不足"},
    {ERROR_BAD_FORMAT, L"程序文件格式无效"},
    {SE_ERR_SHARE, L"发生共享冲突"},
    {SE_ERR_ASSOCINCOMPLETE, L"文件关联不完整或无效"},
    {SE_ERR_DDETIMEOUT, L"DDE 事务超时"},
    {SE_ERR_DDEFAIL, L"DDE 事务失败"},
    {SE_ERR_DDEBUSY, L"DDE 事务正忙"},
    {SE_ERR_NOASSOC, L"没有与此地址关联的程序"},
    {SE_ERR_DLLNOTFOUND, L"找不到所需的动态链接库"},
};

const wchar_t* ShellErrorMeaning(INT_PTR code) {
  for (const ShellError& e : kShellErrors)
    if (e.code == code) return e.meaning;
  return L"未知错误";
}

}  // namespace

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CHyperLink::~CHyperLink() {
  if (m_hToolTip != nullptr && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
  // A control that outlives this object gets its own font back before ours goes.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    ::KillTimer(m_hWnd, kHoverTimer);
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hOriginalFont), FALSE);
  }
}

void CHyperLink::PreSubclassWindow() {
  if (m_address.empty()) m_address = Text();
  ModifyStyle(0, SS_NOTIFY);  // without it the static lets the mouse through to its parent

  m_hOriginalFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ source = m_hOriginalFont ? static_cast<HGDIOBJ>(m_hOriginalFont) : ::GetStockObject(SYSTEM_FONT);
  if (::GetObjectW(source, sizeof m_logFont, &m_logFont) != sizeof m_logFont)
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof m_logFont, &m_logFont);
  RebuildFont();
  AddToolTip();
}

void CHyperLink::AddToolTip() {
  m_hToolTip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ::GetParent(m_hWnd), nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  if (m_hToolTip == nullptr) return;
  // The whole control is the tool; its mouse messages are relayed in WindowProc, which
  // keeps the tooltip out of our subclassing.
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = ::GetParent(m_hWnd);
  tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  tool.lpszText = const_cast<wchar_t*>(m_address.c_str());
  ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CHyperLink::SetLinkTarget(const wchar_t* address) {
  m_address = address ? address : L"";
  if (m_hToolTip == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = ::GetParent(m_hWnd);
  tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  tool.lpszText = const_cast<wchar_t*>(m_address.c_str());
  ::SendMessageW(m_hToolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CHyperLink::SetLinkUnderline(bool underline) {
  m_bUnderline = underline;
  if (m_hWnd == nullptr) return;
  RebuildFont();
  Invalidate();
}

void CHyperLink::SetLinkColors(COLORREF link, COLORREF visited, COLORREF hover) {
  m_crLink = link;
  m_crVisited = visited;
  m_crHover = hover;
  if (m_hWnd != nullptr) Invalidate();
}

void CHyperLink::RebuildFont() {
  LOGFONTW description = m_logFont;
  description.lfUnderline = m_bUnderline ? TRUE : FALSE;
  HFONT font = ::CreateFontIndirectW(&description);
  if (font == nullptr) return;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  m_hFont.Reset(font);
}

std::wstring CHyperLink::Text() const {
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::wstring text(size_t(length) + 1, L'\0');
  text.resize(size_t(::GetWindowTextW(m_hWnd, &text[0], length + 1)));
  return text;
}

UINT CHyperLink::TextFormat() const {
  // The layout a static text control of this style gives its text.
  return StaticTextFormat(DWORD(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)));
}

RECT CHyperLink::GetTextExtent() const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  RECT extent = client;
  const std::wstring text = Text();
  const UINT format = TextFormat();
  {
    const WindowDc dc(m_hWnd);
    const SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    ::DrawTextW(dc.Get(), text.c_str(), int(text.size()), &extent, format | DT_CALCRECT);
  }
  // DT_CALCRECT measures from the left edge; move the box where the text is drawn.
  const LONG width = extent.right - extent.left;
  if (format & DT_CENTER) extent.left = client.left + (client.right - client.left - width) / 2;
  else if (format & DT_RIGHT) extent.left = client.right - width;
  extent.right = extent.left + width;
  RECT visible{};
  ::IntersectRect(&visible, &extent, &client);
  return visible;
}

COLORREF CHyperLink::CurrentColor() const {
  // The fixed colours may vanish on a high-contrast background; the user's hot-track
  // colour is meant for links there. Hovering then shows in the selection colours.
  if (GetSkinEnvironment().HighContrast())
    return ::GetSysColor(m_bHover ? COLOR_HIGHLIGHTTEXT : COLOR_HOTLIGHT);
  return m_bHover ? m_crHover : (m_bVisited ? m_crVisited : m_crLink);
}

bool CHyperLink::HoverBackground(COLORREF& color) const {
  if (!m_bHover || !GetSkinEnvironment().HighContrast()) return false;
  color = ::GetSysColor(COLOR_HIGHLIGHT);
  return true;
}

void CHyperLink::Draw(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  // The parent chooses the background, as for any static control; the text goes over
  // it transparently.
  HBRUSH background = nullptr;
  if (HWND parent = ::GetParent(m_hWnd))
    background = reinterpret_cast<HBRUSH>(
        ::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
  ::FillRect(dc, &client, background ? background : ::GetSysColorBrush(COLOR_BTNFACE));
  if (COLORREF hover; HoverBackground(hover)) {
    const RECT extent = GetTextExtent();
    const COLORREF before = ::SetBkColor(dc, hover);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &extent, nullptr, 0, nullptr);
    ::SetBkColor(dc, before);
  }

  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(dc, CurrentColor());
  const SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
  const std::wstring text = Text();
  ::DrawTextW(dc, text.c_str(), int(text.size()), &client, TextFormat());
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}

void CHyperLink::OnPaint() {
  CPaintDC dc(this);
  Draw(dc.GetSafeHdc());
}

LRESULT CHyperLink::OnPrintClient(WPARAM hdc, LPARAM) {
  Draw(reinterpret_cast<HDC>(hdc));
  return 0;
}

LRESULT CHyperLink::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The tooltip learns where the pointer is from the control's own mouse messages.
  if (m_hToolTip != nullptr && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)) {
    MSG relayed{m_hWnd, msg, wParam, lParam, DWORD(::GetMessageTime()), {}};
    ::SendMessageW(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  return CStatic::WindowProc(msg, wParam, lParam);
}

void CHyperLink::OnMouseMove(UINT, POINT point) {
  const RECT extent = GetTextExtent();
  const bool over = ::PtInRect(&extent, point) != FALSE;
  if (over && !m_bHover) {
    // From now on the pointer is tested on a timer, which also notices when it leaves
    // the control without another mouse message reaching it.
    m_bHover = true;
    ::SetTimer(m_hWnd, kHoverTimer, kHoverInterval, nullptr);
    Invalidate();
  } else if (!over && m_bHover) {
    EndHover();
  }
  Default();
}

void CHyperLink::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    Default();
    return;
  }
  if (!PointerOverText()) EndHover();
}

void CHyperLink::EndHover() {
  ::KillTimer(m_hWnd, kHoverTimer);
  m_bHover = false;
  Invalidate();
}

bool CHyperLink::PointerOverText() {
  POINT point{};
  if (!SystemGetCursorPos(&point)) return false;
  ::ScreenToClient(m_hWnd, &point);
  const RECT extent = GetTextExtent();
  return ::PtInRect(&extent, point) != FALSE;
}

BOOL CHyperLink::OnSetCursor(HWND, UINT hitTest, UINT) {
  if (hitTest == HTCLIENT && PointerOverText()) {
    ::SetCursor(m_hLinkCursor);
    return TRUE;
  }
  return BOOL(Default());
}

// A click is a press and a release both on the text. The press captures the mouse, so
// that the release comes here wherever it happens: a release outside ends the press
// without a click, and a later release over the text cannot complete a press that began
// elsewhere.
void CHyperLink::OnLButtonDown(UINT, POINT point) {
  const RECT extent = GetTextExtent();
  m_bPressed = ::PtInRect(&extent, point) != FALSE;
  if (m_bPressed) ::SetCapture(m_hWnd);
  Default();
}

void CHyperLink::OnLButtonUp(UINT, POINT point) {
  const RECT extent = GetTextExtent();
  const bool click = m_bPressed && ::GetCapture() == m_hWnd && ::PtInRect(&extent, point);
  m_bPressed = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Default();
  if (click) FollowLink();
}

// Another window took the mouse (a menu, a box, a window switch) in mid-press: the press
// is over.
LRESULT CHyperLink::OnCaptureChanged(WPARAM, LPARAM) {
  m_bPressed = false;
  return Default();
}

void CHyperLink::FollowLink() {
  const HINSTANCE result = SystemShellExecute(nullptr, L"open", m_address.c_str(), nullptr, nullptr, SW_SHOW);
  // ShellExecuteW answers an integer in a handle: above 32 is success.
  const INT_PTR code = reinterpret_cast<INT_PTR>(result);
  if (code > 32) {
    m_bVisited = true;
    Invalidate();
    return;
  }
  SystemMessageBeep(MB_ICONWARNING);
  const std::wstring text = L"无法打开链接：\n" + m_address + L"\n\n" + ShellErrorMeaning(code) + L"（错误代码 " +
                            std::to_wstring(code) + L"）";
  SystemMessageBox(::GetAncestor(m_hWnd, GA_ROOT), text.c_str(), L"警告", MB_OK | MB_ICONWARNING);
}

HINSTANCE CHyperLink::SystemShellExecute(HWND window, const wchar_t* operation, const wchar_t* file,
                                         const wchar_t* parameters, const wchar_t* directory, int showCommand) {
  return ::ShellExecuteW(window, operation, file, parameters, directory, showCommand);
}

BOOL CHyperLink::SystemMessageBeep(UINT type) { return ::MessageBeep(type); }

int CHyperLink::SystemMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  return ::MessageBoxW(owner, text, caption, type);
}

BOOL CHyperLink::SystemGetCursorPos(POINT* point) { return ::GetCursorPos(point); }
