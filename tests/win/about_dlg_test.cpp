// The About box as the system menu opens it: its caption, owner and focus, and its link
// set up as the program wants it (home page, blue without underline, red on hover).
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "about_box_watcher.h"
#include "about_dlg.h"
#include "dialog_harness.h"

namespace {

// The watcher is built before the dialog runs because the About command is sent, not posted, and
// does not return until the box closes. Only the watcher's timer tick, arriving inside the box's
// loop, can inspect and close it.
TEST(AboutBox, OpensOverTheDisabledMainDialogWithItsLinkSetUp) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  bool inspected = false;
  AboutBoxWatcher watcher([&](HWND about) {
    inspected = true;
    EXPECT_EQ(sys.mainWindow, ::GetWindow(about, GW_OWNER));
    EXPECT_FALSE(::IsWindowEnabled(sys.mainWindow)) << "the main dialog waits while the box is open";
    EXPECT_EQ(::GetDlgItem(about, IDOK), ::GetFocus());

    HWND linkWnd = ::GetDlgItem(about, IDC_HOMEPAGE_LINK);
    // FromHandlePermanent finds only objects already attached to the window and makes no temporary
    // wrapper, so null here means the control was never subclassed.
    auto* link = dynamic_cast<CHyperLink*>(CWnd::FromHandlePermanent(linkWnd));
    // A failure here leaves only the lambda; the watcher still closes the box.
    ASSERT_NE(nullptr, link) << "DDX_Control attached the link control";
    wchar_t text[64] = {};
    ::GetWindowTextW(linkWnd, text, 64);
    EXPECT_STREQ(L"velkaris.dev", text);
    EXPECT_EQ(std::wstring(kHomepageAddress), link->GetLinkTarget());
    EXPECT_EQ(L"https://velkaris.dev/", link->GetLinkTarget());
    EXPECT_FALSE(link->GetLinkUnderline());
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HGDIOBJ>(::SendMessageW(linkWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    EXPECT_FALSE(lf.lfUnderline);
    EXPECT_EQ(RGB(0, 0, 255), link->GetLinkColor());
    EXPECT_EQ(RGB(0, 0, 255), link->GetVisitedColor());
    EXPECT_EQ(RGB(255, 0, 0), link->GetHoverColor());
    EXPECT_TRUE(::GetWindowLongPtrW(linkWnd, GWL_STYLE) & SS_NOTIFY);
    EXPECT_FALSE(::GetWindowLongPtrW(linkWnd, GWL_STYLE) & WS_TABSTOP);
  });
  bool enabledAfter = false;
  std::vector<std::string> calls;
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    d.Send(WM_SYSCOMMAND, IDM_ABOUTBOX);
    // Read inside the body, while the dialog's window still exists.
    enabledAfter = ::IsWindowEnabled(d.m_hWnd) != FALSE;
    d.Send(WM_SYSCOMMAND, IDM_ABOUTBOX);  // a new box each time
    calls = sys.calls;
  });
  EXPECT_TRUE(inspected);
  EXPECT_EQ(2, watcher.opened);
  EXPECT_TRUE(enabledAfter);
  // The harness logs each system command that reaches default processing, so an empty log shows
  // that the dialog handled both commands itself.
  EXPECT_TRUE(calls.empty()) << "the About command goes no further";
}

}  // namespace
