// The main dialog: four buttons for the display and power actions, the hot key, the
// notification-area icon and the About entry of the system menu.
#pragma once

#include "afxwin.h"

#include <shellapi.h>

#include "hot_key_release.h"
#include "resource.h"
#include "window_icons.h"

// The notification-icon record is used in its version-3 layout, which ends with the
// balloon fields and the GUID and leaves out the balloon-icon handle: 952 bytes in a
// 32-bit program, 968 in a 64-bit one, where the handles widen and are aligned.
static_assert(NOTIFYICONDATAW_V3_SIZE == (sizeof(void*) == 8 ? 968 : 952), "version-3 notification record");

class CVelkarisDlg : public CDialog {
 public:
  explicit CVelkarisDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // The handlers of the message map, in its order.
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnMonitorOff();
  void OnMonitorOffLock();
  void OnForceShutdown();
  void OnForceRestart();
  LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
  void OnClose();
  void OnTimer(UINT_PTR id);
  LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
  void OnEndSession(BOOL ending);
  void OnDestroy();
  LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

  // The last step of initialisation: registers Ctrl+Alt+Shift+F10 under the global atom,
  // or tells the user once that it cannot be had.
  void RegisterGlobalHotKey();
  // Unregisters the hot key and drops the program's reference to its atom, once.
  void ReleaseGlobalHotKey();
  // Asks with the warning prompt and, on Yes only, shuts down or restarts at once.
  void ConfirmAndForceShutdown(const wchar_t* warning, int action);
  // Closes the open forced-action prompt, if there is one, with the answer No.
  void AnswerForcedPromptNo();
  // The hot key's display-off, which also answers an open forced-action prompt No.
  void TurnDisplayOffByHotKey();
  // The fields that name the notification icon: record size, window and icon id.
  void IdentifyTrayIcon();
  // The whole record of the icon: its name, callback message, picture and tip.
  void FillTrayRecord();
  // Takes the icon out of the notification area if it is there.
  void RemoveTrayIcon();
  // Shows the dialog minimised with its taskbar button, for when no icon stands for it.
  void MinimiseWithTaskbarButton();
  // Gives the window, and the notification area while the icon is there, the icons of
  // the window's DPI, and destroys the ones they replace.
  void LoadIconsForDpi();

  // The window's big and small icons and the notification area's, of its DPI.
  WindowIcons m_icons;
  NOTIFYICONDATAW m_nid;
  bool m_bHotKeyRegistered;
  ATOM m_atomHotKey;
  // The icon is in the notification area and the dialog hidden: the icon is the only way
  // back to it, so it must be there while this is true.
  bool m_bTrayIconShown;
  HotKeyReleaseWait m_hotKeyRelease;
  // The forced shutdown's or restart's warning prompt is open (its MessageBoxW has not
  // returned).
  bool m_bForcedPromptOpen;

  DECLARE_MESSAGE_MAP()
};
