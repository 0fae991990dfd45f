// CHyperLink: a static text control that works as a link. It draws its text in the link
// colour (the visited colour once opened, the hover colour while the pointer is over the
// text), shows the hand cursor and a tooltip with the address, and opens the address
// with the shell when the text is clicked. In high contrast its colours are the user's:
// the hot-track colour for the link, visited or not, and the selection colours while
// the pointer is over it.
#pragma once

#include "afxwin.h"

#include <string>

#include "gdi_handles.h"

class CHyperLink : public CStatic {
 public:
  static constexpr COLORREF kDefaultLinkColor = RGB(0, 0, 255);
  static constexpr COLORREF kDefaultVisitedColor = RGB(128, 0, 128);
  static constexpr COLORREF kDefaultHoverColor = RGB(255, 0, 0);
  // How often the pointer is tested while it hovers over the text, in milliseconds.
  static constexpr UINT kHoverInterval = 10;

  CHyperLink() = default;
  ~CHyperLink() override;

  // The address opened on a click; the tooltip shows it. Before attachment an empty
  // address is replaced by the control's text.
  void SetLinkTarget(const wchar_t* address);
  const std::wstring& GetLinkTarget() const { return m_address; }
  // Draws the text with or without underline (underlined by default).
  void SetLinkUnderline(bool underline);
  bool GetLinkUnderline() const { return m_bUnderline; }
  void SetLinkColors(COLORREF link, COLORREF visited, COLORREF hover);
  COLORREF GetLinkColor() const { return m_crLink; }
  COLORREF GetVisitedColor() const { return m_crVisited; }
  COLORREF GetHoverColor() const { return m_crHover; }
  bool IsVisited() const { return m_bVisited; }
  bool IsHovering() const { return m_bHover; }
  HWND GetToolTip() const { return m_hToolTip; }

  // Opens the address as a click on the text does: visited on success, otherwise a beep
  // and a warning box with the shell's error.
  void FollowLink();
  // Where the text lies in the client area; only there the pointer and clicks count.
  RECT GetTextExtent() const;

 protected:
  // Attachment (DDX_Control): takes the text as the address when none is set, adds the
  // tooltip, makes the static report mouse input (SS_NOTIFY) and sets its own font.
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // What the control asks of the system, one member per call (ShellExecuteW,
  // MessageBeep, MessageBoxW, GetCursorPos) so that tests can replace them.
  virtual HINSTANCE SystemShellExecute(HWND window, const wchar_t* operation, const wchar_t* file,
                                       const wchar_t* parameters, const wchar_t* directory, int showCommand);
  virtual BOOL SystemMessageBeep(UINT type);
  virtual int SystemMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
  virtual BOOL SystemGetCursorPos(POINT* point);

  void OnPaint();
  LRESULT OnPrintClient(WPARAM hdc, LPARAM);
  LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }  // the text's background is filled when drawn
  void OnMouseMove(UINT flags, POINT point);
  void OnLButtonDown(UINT flags, POINT point);
  void OnLButtonUp(UINT flags, POINT point);
  LRESULT OnCaptureChanged(WPARAM, LPARAM);
  void OnTimer(UINT_PTR id);
  BOOL OnSetCursor(HWND window, UINT hitTest, UINT message);

 private:
  // The text's colour now, and the colour behind the text (none: the parent's background).
  COLORREF CurrentColor() const;
  bool HoverBackground(COLORREF& color) const;
  UINT TextFormat() const;
  std::wstring Text() const;
  void Draw(HDC dc);
  void RebuildFont();
  void AddToolTip();
  bool PointerOverText();
  void EndHover();

  std::wstring m_address;
  COLORREF m_crLink = kDefaultLinkColor;
  COLORREF m_crVisited = kDefaultVisitedColor;
  COLORREF m_crHover = kDefaultHoverColor;
  bool m_bUnderline = true;
  bool m_bVisited = false;
  bool m_bHover = false;
  bool m_bPressed = false;  // the left button went down on the text and the mouse is ours
  HCURSOR m_hLinkCursor = ::LoadCursorW(nullptr, IDC_HAND);  // shared, never destroyed

  HWND m_hToolTip = nullptr;
  FontHandle m_hFont;               // ours: the control's font with the underline setting
  HFONT m_hOriginalFont = nullptr;  // the control's font before attachment, given back after
  LOGFONTW m_logFont{};             // the original font's description

  DECLARE_MESSAGE_MAP()
};
