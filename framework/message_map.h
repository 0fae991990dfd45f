// Message maps: static tables that bind a window message (and, for WM_COMMAND, a
// notification code and a control id) to a typed member handler. Each class's table
// chains to its base class's; what no table handles goes to the default processing.
#pragma once

#include <windows.h>

class CCmdTarget;

// Each entry holds a small function that unpacks wParam and lParam for its handler's
// form and calls it on the object; a handler of the wrong form does not compile.
typedef LRESULT (*AFX_THUNK)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message
  UINT nCode;     // WM_COMMAND: notification code
  UINT nID;       // WM_COMMAND: first control id
  UINT nLastID;   // WM_COMMAND: last control id
  AFX_THUNK pfn;  // null ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace afx_thunk {
template <class T, auto F>
LRESULT V_V(CCmdTarget* t, WPARAM, LPARAM) { (static_cast<T*>(t)->*F)(); return 0; }
template <class T, auto F>
LRESULT V_U_L(CCmdTarget* t, WPARAM w, LPARAM l) { (static_cast<T*>(t)->*F)(UINT(w), l); return 0; }
template <class T, auto F>
LRESULT H_V(CCmdTarget* t, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>((static_cast<T*>(t)->*F)()); }
template <class T, auto F>
LRESULT L_W_L(CCmdTarget* t, WPARAM w, LPARAM l) { return (static_cast<T*>(t)->*F)(w, l); }
// Mouse messages: key flags in wParam, signed client coordinates in lParam.
template <class T, auto F>
LRESULT V_U_P(CCmdTarget* t, WPARAM w, LPARAM l) {
  (static_cast<T*>(t)->*F)(UINT(w), POINT{short(LOWORD(l)), short(HIWORD(l))});
  return 0;
}
// WM_ENDSESSION: whether the session is ending.
template <class T, auto F>
LRESULT V_B(CCmdTarget* t, WPARAM w, LPARAM) { (static_cast<T*>(t)->*F)(BOOL(w != 0)); return 0; }
template <class T, auto F>
LRESULT V_T(CCmdTarget* t, WPARAM w, LPARAM) { (static_cast<T*>(t)->*F)(UINT_PTR(w)); return 0; }
// WM_SETCURSOR: the window under the pointer, the hit-test code and the mouse message.
template <class T, auto F>
LRESULT B_H_U_U(CCmdTarget* t, WPARAM w, LPARAM l) {
  return (static_cast<T*>(t)->*F)(reinterpret_cast<HWND>(w), UINT(LOWORD(l)), UINT(HIWORD(l)));
}
}  // namespace afx_thunk

// A message registered by name (RegisterWindowMessageW) as a map entry's message. A
// failed registration answers 0, which would make the entry catch WM_NULL; it then takes
// a value above 0xFFFF, which the system reserves and never sends.
inline UINT AfxRegisteredMessage(UINT registered) { return registered != 0 ? registered : 0xFFFFFFFFu; }

// The first entry of the chain starting at `map` that handles the message.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }        \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                       \
    typedef theClass ThisClass;                                                           \
    typedef baseClass TheBaseClass;                                                       \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                                 \
  { 0, 0, 0, 0, nullptr }                                                     \
  };                                                                                      \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};          \
  return &map;                                                                            \
  }

#define AFX_V_V(fn) &afx_thunk::V_V<ThisClass, &ThisClass::fn>

// void OnPaint()
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AFX_V_V(OnPaint)},
// void OnClose()
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AFX_V_V(OnClose)},
// void OnDestroy()
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AFX_V_V(OnDestroy)},
// void OnEndSession(BOOL ending)
#define ON_WM_ENDSESSION() {WM_ENDSESSION, 0, 0, 0, &afx_thunk::V_B<ThisClass, &ThisClass::OnEndSession>},
// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, &afx_thunk::V_U_L<ThisClass, &ThisClass::OnSysCommand>},
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() {WM_QUERYDRAGICON, 0, 0, 0, &afx_thunk::H_V<ThisClass, &ThisClass::OnQueryDragIcon>},
// void OnMouseMove(UINT flags, POINT point)
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, &afx_thunk::V_U_P<ThisClass, &ThisClass::OnMouseMove>},
// void OnLButtonDown(UINT flags, POINT point)
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, 0, &afx_thunk::V_U_P<ThisClass, &ThisClass::OnLButtonDown>},
// void OnLButtonUp(UINT flags, POINT point)
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, &afx_thunk::V_U_P<ThisClass, &ThisClass::OnLButtonUp>},
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, &afx_thunk::V_T<ThisClass, &ThisClass::OnTimer>},
// BOOL OnSetCursor(HWND window, UINT hitTest, UINT message)
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, &afx_thunk::B_H_U_U<ThisClass, &ThisClass::OnSetCursor>},
// LRESULT fn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(message, fn) {UINT(message), 0, 0, 0, &afx_thunk::L_W_L<ThisClass, &ThisClass::fn>},
// LRESULT fn(WPARAM wParam, LPARAM lParam) for a registered message. The table is built
// on first use, so `message` may be a call that registers it.
#define ON_REGISTERED_MESSAGE(message, fn) \
  {AfxRegisteredMessage(message), 0, 0, 0, &afx_thunk::L_W_L<ThisClass, &ThisClass::fn>},
// void fn(): WM_COMMAND from a menu, an accelerator or a button with this id
#define ON_COMMAND(id, fn) {WM_COMMAND, 0, UINT(id), UINT(id), AFX_V_V(fn)},
// void fn(): a control's WM_COMMAND notification
#define ON_CONTROL(code, id, fn) {WM_COMMAND, UINT(code), UINT(id), UINT(id), AFX_V_V(fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
