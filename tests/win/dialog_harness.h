// Runs the real main dialog modally, with the system faked, and runs a test's body
// inside its modal loop once the window is on screen. Messages that reach the dialog's
// default processing are written into the fake's log, so that a test sees them in order
// with the system calls.
#pragma once

#include <functional>
#include <string>

#include "fake_system_calls.h"
#include "velkaris_dlg.h"

class DialogUnderTest : public CVelkarisDlg {
 public:
  explicit DialogUnderTest(RecordingSystemCalls& sys) : m_sys(sys) {}

  // Shows the dialog as the application's main window, runs `body` in its modal loop
  // and ends the dialog, unless the body has ended it already. Answers DoModal's result.
  INT_PTR Run(std::function<void(DialogUnderTest&)> body) {
    m_body = std::move(body);
    CWnd* previousMain = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = this;
    const INT_PTR result = DoModal();
    AfxGetApp()->m_pMainWnd = previousMain;
    return result;
  }

  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessageW(m_hWnd, msg, wParam, lParam); }
  BOOL Post(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::PostMessageW(m_hWnd, msg, wParam, lParam); }
  void Click(int buttonId) {
    Send(WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(buttonId)));
  }
  // Handles what has been posted so far, as the modal loop would after the body.
  static void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  DWORD ExStyle() const { return DWORD(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }

  bool HotKeyRegistered() const { return m_bHotKeyRegistered; }
  ATOM HotKeyAtom() const { return m_atomHotKey; }
  const NOTIFYICONDATAW& TrayRecord() const { return m_nid; }
  const WindowIcons& Icons() const { return m_icons; }
  // After the body, the dialog's own modal loop goes on (handling what the body posted,
  // keys among them) until the dialog ends, or `ms` have passed and the harness ends it.
  void KeepRunning(UINT ms) { m_keepRunningMs = ms; }

  // Whether the dialog's own cancel command has ended it.
  bool Cancelled() const { return m_cancelled; }
  static constexpr INT_PTR kEndedByHarness = 4242;

  // How a system command is written in the log when it reaches the default processing.
  static std::string DefaultSysCommand(WPARAM command) { return "default " + RecordingSystemCalls::Hex(command); }

 protected:
  BOOL OnInitDialog() override {
    m_sys.mainWindow = m_hWnd;
    const BOOL result = CVelkarisDlg::OnInitDialog();
    ::PostMessageW(m_hWnd, kRunBody, 0, 0);
    return result;
  }

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kRunBody) {
      if (m_body) m_body(*this);
      if (m_keepRunningMs != 0 && !m_cancelled) ::SetTimer(m_hWnd, kEndTimer, m_keepRunningMs, nullptr);
      else if (!m_cancelled) EndDialog(kEndedByHarness);
      return 0;
    }
    if (msg == WM_TIMER && wParam == kEndTimer) {
      ::KillTimer(m_hWnd, kEndTimer);
      if (!m_cancelled) EndDialog(kEndedByHarness);
      return 0;
    }
    if (msg == WM_CLOSE) m_sys.Note("WM_CLOSE");
    return CVelkarisDlg::WindowProc(msg, wParam, lParam);
  }

  void OnCancel() override {
    m_cancelled = true;
    CVelkarisDlg::OnCancel();
  }

  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SYSCOMMAND) {
      m_sys.Note(DefaultSysCommand(wParam));
      // The display stays on: the command got as far as it would go.
      if ((wParam & 0xFFF0) == SC_MONITORPOWER) return 0;
    }
    return CVelkarisDlg::DefWindowProc(msg, wParam, lParam);
  }

 private:
  static constexpr UINT kRunBody = WM_APP + 77;
  static constexpr UINT_PTR kEndTimer = 0x7E57;
  RecordingSystemCalls& m_sys;
  std::function<void(DialogUnderTest&)> m_body;
  bool m_cancelled = false;
  UINT m_keepRunningMs = 0;
};
