// Message-map entries for messages registered by name, and the handler forms of the end
// of the session and of the window's destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxwin.h"

namespace {

// Sends real messages to a subclassed static window and checks which entries of its class's
// message map answer them. The name below is registered once for the map and again in the test;
// Windows gives the same number for the same name, so the two meet. The handlers note their calls
// in vectors on the object, which the tests compare once the synchronous sends have returned.
const wchar_t kMessageName[] = L"Velkaris.Test.Registered";

class RegisteredWnd : public CWnd {
 public:
  std::vector<std::string> calls;
  std::vector<BOOL> endings;

 protected:
  LRESULT OnRegistered(WPARAM w, LPARAM) {
    calls.push_back("registered");
    return LRESULT(5 + w);
  }
  LRESULT OnNeverRegistered(WPARAM, LPARAM) {
    calls.push_back("never registered");
    return 1;
  }
  void OnEndSession(BOOL ending) { endings.push_back(ending); }
  void OnDestroy() {
    calls.push_back("destroy");
    Default();
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RegisteredWnd, CWnd)
  ON_REGISTERED_MESSAGE(::RegisterWindowMessageW(kMessageName), OnRegistered)
  ON_REGISTERED_MESSAGE(0, OnNeverRegistered)  // what a failed registration answers
  ON_WM_ENDSESSION()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

class RegisteredMessageTest : public testing::Test {
 protected:
  void SetUp() override {
    hwnd = ::CreateWindowW(L"STATIC", L"map", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                           nullptr);
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
  }
  void TearDown() override {
    // The destroy test ends the window itself, so the handle may already be dead here.
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  }

  HWND hwnd = nullptr;
  RegisteredWnd wnd;
};

TEST_F(RegisteredMessageTest, TheRegisteredMessageReachesItsHandler) {
  const UINT message = ::RegisterWindowMessageW(kMessageName);
  ASSERT_NE(0u, message);
  // The handler answers 5 + wParam, so 8 shows that the 3 arrived and that the result came back.
  EXPECT_EQ(8, ::SendMessageW(hwnd, message, 3, 0));
  EXPECT_EQ((std::vector<std::string>{"registered"}), wnd.calls);
}

TEST_F(RegisteredMessageTest, AFailedRegistrationCatchesNoMessage) {
  EXPECT_EQ(0, ::SendMessageW(hwnd, WM_NULL, 0, 0));
  EXPECT_TRUE(wnd.calls.empty()) << "WM_NULL went to the entry of a failed registration";
  // Zero is also WM_NULL's number, so an entry kept at zero would catch that message; it becomes
  // 0xFFFFFFFF instead, while a real number such as 0xC123 passes unchanged.
  EXPECT_EQ(0xFFFFFFFFu, AfxRegisteredMessage(0));
  EXPECT_EQ(0xC123u, AfxRegisteredMessage(0xC123));
}

TEST_F(RegisteredMessageTest, EndSessionAndDestroyHaveTheirForms) {
  ::SendMessageW(hwnd, WM_ENDSESSION, 2, ENDSESSION_LOGOFF);  // any non-zero wParam is "ending"
  ::SendMessageW(hwnd, WM_ENDSESSION, 0, 0);
  EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), wnd.endings);
  ::DestroyWindow(hwnd);
  EXPECT_EQ((std::vector<std::string>{"destroy"}), wnd.calls);
  EXPECT_EQ(nullptr, wnd.m_hWnd);
}

}  // namespace
