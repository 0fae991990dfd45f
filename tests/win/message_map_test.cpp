// Dispatch through message maps: chaining to the base class's map, WM_COMMAND filtering by
// notification code and control id, the typed handler forms, and the default processing
// of whatever no map handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxwin.h"
#include "resource.h"

namespace {

constexpr UINT WM_BASE_ONLY = WM_APP + 1;
constexpr UINT WM_BOTH = WM_APP + 2;
constexpr UINT WM_DEFAULTED = WM_APP + 3;

class BaseWnd : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  LRESULT OnBaseOnly(WPARAM, LPARAM) { calls.push_back("base-only"); return 11; }
  LRESULT OnBoth(WPARAM, LPARAM) { calls.push_back("base-both"); return 12; }
  void OnBaseClick() { calls.push_back("base-click-7"); }
  void OnRangeClick() { calls.push_back("base-click-5"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
  ON_MESSAGE(WM_BASE_ONLY, OnBaseOnly)
  ON_MESSAGE(WM_BOTH, OnBoth)
  ON_BN_CLICKED(7, OnBaseClick)
  ON_BN_CLICKED(5, OnRangeClick)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
 public:
  UINT sysId = 0;
  LPARAM sysParam = 0;

 protected:
  LRESULT OnBoth(WPARAM w, LPARAM l) { calls.push_back("derived-both"); return LRESULT(w + l); }
  void OnDerivedClick() { calls.push_back("derived-click-5"); }
  void OnDoubleClick() { calls.push_back("derived-dblclk-8"); }
  void OnSysCommand(UINT nID, LPARAM lParam) { sysId = nID; sysParam = lParam; }
  LRESULT OnDefaulted(WPARAM, LPARAM) {
    calls.push_back("defaulted");
    return Default();  // the window's own procedure with the same message
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
  ON_MESSAGE(WM_BOTH, OnBoth)
  ON_BN_CLICKED(5, OnDerivedClick)
  ON_CONTROL(BN_DOUBLECLICKED, 8, OnDoubleClick)
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(WM_DEFAULTED, OnDefaulted)
END_MESSAGE_MAP()

// A plain window whose own procedure records what reaches it.
std::vector<UINT> g_defaultSeen;
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg >= WM_APP || msg == WM_COMMAND || msg == WM_SYSCOMMAND) g_defaultSeen.push_back(msg);
  if (msg == WM_DEFAULTED) return 99;
  return ::DefWindowProcW(hwnd, msg, w, l);
}

class MessageMapTest : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VkMapTest";
    ::RegisterClassW(&wc);
    hwnd = ::CreateWindowW(L"VkMapTest", L"map", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    g_defaultSeen.clear();
  }
  void TearDown() override { ::DestroyWindow(hwnd); }

  LRESULT Command(UINT code, UINT id) { return ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, code), 0); }

  HWND hwnd = nullptr;
  DerivedWnd wnd;
};

TEST_F(MessageMapTest, DerivedEntriesComeBeforeTheBaseChain) {
  EXPECT_EQ(7, ::SendMessageW(hwnd, WM_BOTH, 3, 4));  // derived handler, typed result
  EXPECT_EQ(11, ::SendMessageW(hwnd, WM_BASE_ONLY, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"derived-both", "base-only"}), wnd.calls);
  EXPECT_TRUE(g_defaultSeen.empty());
}

TEST_F(MessageMapTest, CommandsMatchCodeAndId) {
  Command(BN_CLICKED, 5);        // both maps have it: the derived one wins
  Command(BN_CLICKED, 7);        // only the base has it
  Command(BN_DOUBLECLICKED, 8);  // the derived map's notification filter
  Command(BN_CLICKED, 8);        // wrong code: default processing
  Command(BN_DOUBLECLICKED, 5);  // wrong code for id 5
  Command(BN_CLICKED, 9);        // nobody's id
  EXPECT_EQ((std::vector<std::string>{"derived-click-5", "base-click-7", "derived-dblclk-8"}), wnd.calls);
  EXPECT_EQ((std::vector<UINT>{WM_COMMAND, WM_COMMAND, WM_COMMAND}), g_defaultSeen);
}

TEST_F(MessageMapTest, HandlersGetTheirArgumentsUnpacked) {
  ::SendMessageW(hwnd, WM_SYSCOMMAND, 0x0013, 0x1234);
  EXPECT_EQ(0x0013u, wnd.sysId);
  EXPECT_EQ(0x1234, wnd.sysParam);
  EXPECT_TRUE(g_defaultSeen.empty());  // handled: the default did not run
}

TEST_F(MessageMapTest, UnmatchedMessagesReachTheWindowsOwnProcedure) {
  ::SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kept"));
  wchar_t text[16] = {};
  ::SendMessageW(hwnd, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(L"kept", text);
  EXPECT_EQ(99, ::SendMessageW(hwnd, WM_DEFAULTED, 0, 0));  // Default() inside a handler
  EXPECT_EQ((std::vector<std::string>{"defaulted"}), wnd.calls);
  EXPECT_EQ((std::vector<UINT>{WM_DEFAULTED}), g_defaultSeen);
}

TEST_F(MessageMapTest, CommandsNoWindowHandlesGoToTheApplication) {
  // The application object's map binds ID_HELP; the window consumes it without default.
  Command(0, ID_HELP);
  EXPECT_TRUE(wnd.calls.empty());
  EXPECT_TRUE(g_defaultSeen.empty());
}

TEST_F(MessageMapTest, DestroyingTheWindowDetachesTheObject) {
  ::DestroyWindow(hwnd);
  EXPECT_EQ(nullptr, wnd.m_hWnd);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
}

// A dialog that ends itself once it is up, to check the modal run and the centring.
class SelfEndingDialog : public CDialog {
 public:
  explicit SelfEndingDialog(UINT command) : CDialog(IDD_MAIN_DIALOG), command_(command) {}
  RECT placed{};
  bool initialised = false;

 protected:
  BOOL OnInitDialog() override {
    initialised = true;
    ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(command_, BN_CLICKED), 0);
    return CDialog::OnInitDialog();
  }
  void OnOK() override { GetWindowRect(&placed); CDialog::OnOK(); }
  void OnCancel() override { GetWindowRect(&placed); CDialog::OnCancel(); }

 private:
  UINT command_;
};

TEST(Dialog, OkAndCancelEndTheModalRun) {
  SelfEndingDialog ok(IDOK), cancel(IDCANCEL);
  EXPECT_EQ(IDOK, ok.DoModal());
  EXPECT_EQ(IDCANCEL, cancel.DoModal());
  EXPECT_TRUE(ok.initialised);
  EXPECT_EQ(nullptr, ok.m_hWnd);  // the window is gone with the modal run
}

TEST(Dialog, AnOwnerlessDialogIsCentredOnTheWorkArea) {
  SelfEndingDialog dialog(IDCANCEL);
  dialog.DoModal();
  RECT work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT& r = dialog.placed;
  EXPECT_LE(std::abs((r.left + r.right) - (work.left + work.right)), 2);
  EXPECT_LE(std::abs((r.top + r.bottom) - (work.top + work.bottom)), 2);
}

TEST(Dialog, AMissingTemplateFails) {
  CDialog missing(4242);
  EXPECT_EQ(-1, missing.DoModal());
}

}  // namespace
