// The system-command handler and the notification-area icon, with the system faked:
// minimise to the icon, restore on a left press only, the icon's record, the close, and
// which commands open the About box or go on to the default processing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "about_box_watcher.h"
#include "dialog_harness.h"

namespace {

using Calls = std::vector<std::string>;

bool IsToolWindow(DWORD exStyle) { return (exStyle & WS_EX_TOOLWINDOW) && !(exStyle & WS_EX_APPWINDOW); }
bool IsAppWindow(DWORD exStyle) { return (exStyle & WS_EX_APPWINDOW) && !(exStyle & WS_EX_TOOLWINDOW); }

void ExpectIdentifiesTheIcon(const NOTIFYICONDATAW& nid, HWND main) {
  // The version-3 layout: 952 bytes in a 32-bit program, 968 in a 64-bit one.
  EXPECT_EQ(DWORD(sizeof(void*) == 8 ? 968 : 952), nid.cbSize);
  EXPECT_EQ(main, nid.hWnd);
  EXPECT_EQ(128u, nid.uID);
}

TEST(TrayIcon, MinimiseHidesAddsTheIconAndRestoresOnALeftPressOnly) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    ASSERT_TRUE(IsAppWindow(d.ExStyle()));
    sys.Clear();
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ((Calls{"Shell_NotifyIconW(NIM_ADD)", "default 0xF020"}), sys.calls);
    ASSERT_EQ(1u, sys.notifications.size());
    const RecordingSystemCalls::Notification& add = sys.notifications[0];
    EXPECT_TRUE(add.windowVisible) << "the icon is there before the dialog goes";
    EXPECT_TRUE(IsAppWindow(add.exStyle)) << "style changed after the icon is added";
    ExpectIdentifiesTheIcon(add.data, sys.mainWindow);
    EXPECT_EQ(UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP), add.data.uFlags);
    EXPECT_EQ(0x08D2u, add.data.uCallbackMessage);
    ASSERT_NE(nullptr, d.Icons().Tray());
    EXPECT_EQ(d.Icons().Tray(), add.data.hIcon) << "the notification area's own icon";
    EXPECT_STREQ(L"Velkaris", add.data.szTip);
    EXPECT_EQ(0u, add.data.dwState);
    EXPECT_EQ(0u, add.data.uVersion) << "no notification-icon version is selected";
    EXPECT_TRUE(IsToolWindow(d.ExStyle()));
    EXPECT_TRUE(d.IsIconic());

    // Minimised again while in the notification area: the icon is there already.
    sys.Clear();
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ((Calls{"default 0xF020"}), sys.calls);

    // Every other mouse message on the icon, whatever icon id comes with it, does nothing.
    for (LPARAM mouse : {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONUP, WM_MBUTTONDOWN, WM_CONTEXTMENU}) {
      sys.Clear();
      EXPECT_EQ(1, d.Send(WM_TRAY_NOTIFY, IDR_MAINFRAME, mouse)) << mouse;
      EXPECT_TRUE(sys.calls.empty()) << mouse;
      EXPECT_TRUE(IsToolWindow(d.ExStyle())) << mouse;
      EXPECT_TRUE(d.IsIconic()) << mouse;
    }

    sys.Clear();
    EXPECT_EQ(1, d.Send(WM_TRAY_NOTIFY, 999, WM_LBUTTONDOWN));
    EXPECT_EQ((Calls{"Shell_NotifyIconW(NIM_DELETE)", "SetForegroundWindow(main)"}), sys.calls);
    ASSERT_EQ(1u, sys.notifications.size());
    ExpectIdentifiesTheIcon(sys.notifications[0].data, sys.mainWindow);
    EXPECT_TRUE(IsToolWindow(sys.notifications[0].exStyle)) << "icon deleted before the style changes";
    EXPECT_TRUE(IsAppWindow(d.ExStyle()));
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_FALSE(d.IsIconic());

    // A double click restores on its first press; the rest of it does nothing more.
    sys.Clear();
    d.Send(WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(sys.calls.empty());
  });
}

TEST(TrayIcon, AFailedAddLeavesTheDialogMinimisedWithItsTaskbarButton) {
  RecordingSystemCalls sys;
  sys.iconAdds = FALSE;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ((Calls{"Shell_NotifyIconW(NIM_ADD)", "default 0xF020"}), sys.calls);
    EXPECT_TRUE(d.IsIconic());
    EXPECT_TRUE(d.IsWindowVisible()) << "not hidden behind an icon that is not there";
    EXPECT_TRUE(IsAppWindow(d.ExStyle())) << "the taskbar button stays";

    // Restored the ordinary way, it tries the icon again on the next minimise.
    d.ShowWindow(SW_RESTORE);
    sys.iconAdds = TRUE;
    sys.Clear();
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ((Calls{"Shell_NotifyIconW(NIM_ADD)", "default 0xF020"}), sys.calls);
    EXPECT_TRUE(IsToolWindow(d.ExStyle()));
  });
}

TEST(TrayIcon, AFailedAddNeedsNoIconRemovedAtTheEnd) {
  RecordingSystemCalls sys;
  sys.iconAdds = FALSE;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    sys.Clear();
    d.Send(WM_CLOSE);
    DialogUnderTest::PumpMessages();
  });
  EXPECT_EQ((Calls{"WM_CLOSE", "UnregisterHotKey(main,0xC0DE)", "GlobalDeleteAtom(0xC0DE)"}), sys.calls);
}

// The shell broadcasts "TaskbarCreated" when it starts again, or rebuilt its taskbar.
struct ShellRestartCase {
  const char* name;
  bool inTray;       // the dialog is hidden in the notification area when it comes
  BOOL adds;         // what NIM_ADD answers then
  BOOL modifies;     // what NIM_MODIFY answers then
  Calls expected;
  bool staysHidden;  // still in the notification area afterwards
};

void PrintTo(const ShellRestartCase& c, std::ostream* os) { *os << c.name; }

const ShellRestartCase kShellRestartCases[] = {
    {"ShownDialogNeedsNoIcon", false, TRUE, TRUE, {}, false},
    {"ANewShellGetsTheIconAgain", true, TRUE, TRUE, {"Shell_NotifyIconW(NIM_ADD)"}, true},
    // The shell kept the icon: a second add is refused, a change to it accepted.
    {"AShellThatKeptTheIconKeepsIt", true, FALSE, TRUE, {"Shell_NotifyIconW(NIM_ADD)", "Shell_NotifyIconW(NIM_MODIFY)"},
     true},
    {"NoIconToBeHadShowsTheDialogMinimised", true, FALSE, FALSE,
     {"Shell_NotifyIconW(NIM_ADD)", "Shell_NotifyIconW(NIM_MODIFY)"}, false},
};

class ShellRestartTest : public testing::TestWithParam<ShellRestartCase> {};

TEST_P(ShellRestartTest, KeepsTheDialogWithinReach) {
  const ShellRestartCase& c = GetParam();
  const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
  ASSERT_NE(0u, taskbarCreated);
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    if (c.inTray) d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    sys.iconAdds = c.adds;
    sys.iconModifies = c.modifies;
    sys.Clear();
    d.Send(taskbarCreated);
    EXPECT_EQ(c.expected, sys.calls);
    for (const RecordingSystemCalls::Notification& n : sys.notifications) {
      // The whole record goes again, as on the first add.
      ExpectIdentifiesTheIcon(n.data, sys.mainWindow);
      EXPECT_EQ(UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP), n.data.uFlags);
      EXPECT_EQ(0x08D2u, n.data.uCallbackMessage);
      EXPECT_NE(nullptr, n.data.hIcon);
      EXPECT_STREQ(L"Velkaris", n.data.szTip);
    }
    if (c.staysHidden) {
      EXPECT_TRUE(IsToolWindow(d.ExStyle()));
      // And the icon still brings the dialog back.
      sys.Clear();
      d.Send(WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_LBUTTONDOWN);
      EXPECT_EQ((Calls{"Shell_NotifyIconW(NIM_DELETE)", "SetForegroundWindow(main)"}), sys.calls);
    } else if (c.inTray) {
      EXPECT_TRUE(IsAppWindow(d.ExStyle())) << "the taskbar button is back";
      EXPECT_TRUE(d.IsWindowVisible());
      EXPECT_TRUE(d.IsIconic());
    }
    // Closed now, the dialog removes no icon it does not have.
    sys.Clear();
    d.Send(WM_CLOSE);
    DialogUnderTest::PumpMessages();
    EXPECT_EQ(0u, sys.notifications.size()) << testing::PrintToString(sys.calls);
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellRestartTest, testing::ValuesIn(kShellRestartCases),
                         [](const testing::TestParamInfo<ShellRestartCase>& info) { return std::string(info.param.name); });

// Every way the dialog can end while it is hidden in the notification area.
struct EndingCase {
  const char* name;
  void (*end)(DialogUnderTest&);
  Calls expected;  // the calls of the ending itself, before the window is destroyed
  bool ends;       // the dialog has ended
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

const EndingCase kEndingCases[] = {
    {"WmCloseFromAnotherProgram", [](DialogUnderTest& d) { d.Send(WM_CLOSE); },
     {"WM_CLOSE", "Shell_NotifyIconW(NIM_DELETE)", "UnregisterHotKey(main,0xC0DE)", "GlobalDeleteAtom(0xC0DE)"}, true},
    // The icon goes as the window is destroyed, when the modal loop has ended.
    {"CancelCommand", [](DialogUnderTest& d) { d.Send(WM_COMMAND, IDCANCEL); }, {}, true},
    // After WM_ENDSESSION the process is ended without its windows being destroyed.
    {"SessionEnds",
     [](DialogUnderTest& d) {
       d.Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
       d.Send(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
     },
     {"Shell_NotifyIconW(NIM_DELETE)"}, false},
    {"SessionEndCancelled",
     [](DialogUnderTest& d) {
       d.Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
       d.Send(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
     },
     {}, false},
};

class TrayEndingTest : public testing::TestWithParam<EndingCase> {};

TEST_P(TrayEndingTest, LeavesNoIconBehind) {
  const EndingCase& c = GetParam();
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  Calls ending;
  dlg.Run([&](DialogUnderTest& d) {
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_TRUE(IsToolWindow(d.ExStyle()));
    sys.Clear();
    c.end(d);
    DialogUnderTest::PumpMessages();
    ending = sys.calls;
    EXPECT_EQ(c.ends, d.Cancelled());
  });
  EXPECT_EQ(c.expected, ending);
  // Whichever way it ended, or was ended by the harness afterwards, the icon went once.
  EXPECT_EQ(1, std::count(sys.calls.begin(), sys.calls.end(), "Shell_NotifyIconW(NIM_DELETE)"))
      << testing::PrintToString(sys.calls);
  for (const RecordingSystemCalls::Notification& n : sys.notifications) ExpectIdentifiesTheIcon(n.data, sys.mainWindow);
}

INSTANTIATE_TEST_SUITE_P(Paths, TrayEndingTest, testing::ValuesIn(kEndingCases),
                         [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST(TrayIcon, CloseDeletesTheIconBeforeWmClose) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  const INT_PTR result = dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    d.Send(WM_SYSCOMMAND, SC_CLOSE);
    DialogUnderTest::PumpMessages();
  });
  EXPECT_EQ((Calls{"Shell_NotifyIconW(NIM_DELETE)", "default 0xF060", "WM_CLOSE", "UnregisterHotKey(main,0xC0DE)",
                   "GlobalDeleteAtom(0xC0DE)"}),
            sys.calls);
  ASSERT_EQ(1u, sys.notifications.size());
  ExpectIdentifiesTheIcon(sys.notifications[0].data, sys.mainWindow);
  EXPECT_EQ(IDCANCEL, result);
}

TEST(SysCommand, EveryCommandOfTheAboutEntryOpensTheAboutBoxAndNothingElse) {
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  AboutBoxWatcher watcher;
  dlg.Run([&](DialogUnderTest& d) {
    // The system keeps the low four bits of a menu command, so all of these are the entry.
    for (UINT low = 0; low < 16; ++low) {
      sys.Clear();
      const int before = watcher.opened;
      d.Send(WM_SYSCOMMAND, IDM_ABOUTBOX + low);
      EXPECT_EQ(before + 1, watcher.opened) << low;
      EXPECT_TRUE(sys.calls.empty()) << low << ": " << testing::PrintToString(sys.calls);
    }
  });
}

struct RouteCase {
  const char* name;
  UINT command;
  LPARAM lParam;
  Calls expected;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

const RouteCase kRouteCases[] = {
    {"MonitorPower", SC_MONITORPOWER, 2, {"default 0xF170"}},
    {"NextToAbout", IDM_ABOUTBOX + 0x10, 0, {"default 0x20"}},
    // SC_MINIMIZE counts only when it comes whole.
    {"MinimiseWithLowBits", SC_MINIMIZE + 2, 0, {"default 0xF022"}},
};

class SysCommandRouteTest : public testing::TestWithParam<RouteCase> {};

TEST_P(SysCommandRouteTest, GoesUnchangedToTheDefaultProcessing) {
  const RouteCase& c = GetParam();
  RecordingSystemCalls sys;
  DialogUnderTest dlg(sys);
  AboutBoxWatcher watcher;
  Calls calls;
  dlg.Run([&](DialogUnderTest& d) {
    sys.Clear();
    d.Send(WM_SYSCOMMAND, c.command, c.lParam);
    calls = sys.calls;
  });
  EXPECT_EQ(0, watcher.opened);
  EXPECT_EQ(c.expected, calls);
}

INSTANTIATE_TEST_SUITE_P(Commands, SysCommandRouteTest, testing::ValuesIn(kRouteCases),
                         [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

}  // namespace
