// The forced shutdown through the system-call seam: every call, its arguments and their
// order, for each action and for each step the system may refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_system_calls.h"
#include "power_actions.h"

namespace {

using Calls = std::vector<std::string>;

// These strings must match the recorder's spelling to the letter. The access 0x28 is
// TOKEN_ADJUST_PRIVILEGES (0x20) with TOKEN_QUERY (0x08).
const char kOpenToken[] = "OpenProcessToken(self,0x28)";
const char kLookup[] = "LookupPrivilegeValueW(null,SeShutdownPrivilege)";
// The attribute 2 is SE_PRIVILEGE_ENABLED; the privilege is switched on, and the previous state is
// not asked for.
const char kAdjust[] = "AdjustTokenPrivileges(token,0,{count=1,luid=19:0,attr=2},0,null,null)";
// Expected wherever the token was opened, even if the privilege's name was not found.
const char kClose[] = "CloseHandle(token)";
const char kLoad[] = "LoadLibraryW(ntdll.dll)";
const char kLookUpService[] = "GetProcAddress(ntdll,NtShutdownSystem)";

struct ShutdownCase {
  const char* name;
  int action;
  // This and the next three are the answers the recorder gives in place of the system.
  BOOL tokenOpens;
  BOOL privilegeKnown;
  bool ntdllLoads;
  bool serviceFound;
  // The complete log, in order.
  Calls expected;
};

// Each refusal drops only the calls that depend on it: without a token, the look-up, adjustment
// and close vanish, yet ntdll is still loaded and the service called.
const ShutdownCase kShutdownCases[] = {
    {"PowerOffWithoutRestart", 0, TRUE, TRUE, true, true,
     {kOpenToken, kLookup, kAdjust, kClose, kLoad, kLookUpService, "NtShutdownSystem(0)"}},
    {"Restart", 1, TRUE, TRUE, true, true,
     {kOpenToken, kLookup, kAdjust, kClose, kLoad, kLookUpService, "NtShutdownSystem(1)"}},
    // ShutdownPowerOff (2) and anything else get as far as the look-up, and no further.
    {"ActionTwoCallsNoService", 2, TRUE, TRUE, true, true, {kOpenToken, kLookup, kAdjust, kClose, kLoad, kLookUpService}},
    {"NegativeActionCallsNoService", -1, TRUE, TRUE, true, true,
     {kOpenToken, kLookup, kAdjust, kClose, kLoad, kLookUpService}},
    // Refusals on the way are not reported; the service is still called.
    {"TokenRefused", 0, FALSE, TRUE, true, true, {kOpenToken, kLoad, kLookUpService, "NtShutdownSystem(0)"}},
    {"PrivilegeUnknown", 1, TRUE, FALSE, true, true,
     {kOpenToken, kLookup, kClose, kLoad, kLookUpService, "NtShutdownSystem(1)"}},
    {"NoNtdll", 0, TRUE, TRUE, false, true, {kOpenToken, kLookup, kAdjust, kClose, kLoad}},
    {"NoServiceEntry", 0, TRUE, TRUE, true, false, {kOpenToken, kLookup, kAdjust, kClose, kLoad, kLookUpService}},
};

// Lets a failing case be reported by its name instead of its raw bytes.
void PrintTo(const ShutdownCase& c, std::ostream* os) { *os << c.name; }

class ForceShutdownTest : public testing::TestWithParam<ShutdownCase> {};

TEST_P(ForceShutdownTest, CallsInOrder) {
  const ShutdownCase& c = GetParam();
  // ForceShutdown is not handed the recorder, so it must exist, with its answers set, before the
  // call.
  RecordingSystemCalls sys;
  sys.tokenOpens = c.tokenOpens;
  sys.privilegeKnown = c.privilegeKnown;
  sys.ntdllLoads = c.ntdllLoads;
  sys.serviceFound = c.serviceFound;
  ForceShutdown(c.action);
  // Compares whole lists, so a missing, extra or swapped call fails.
  EXPECT_EQ(c.expected, sys.calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceShutdownTest, testing::ValuesIn(kShutdownCases),
                         [](const testing::TestParamInfo<ShutdownCase>& info) { return std::string(info.param.name); });

// A window that notes in the log when the display-off command reaches it.
LRESULT CALLBACK NotingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSCOMMAND) {
    // The test stores its recorder in the window's user data after creating the window and before
    // sending any command.
    auto* sys = reinterpret_cast<RecordingSystemCalls*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    sys->Note("processed " + RecordingSystemCalls::Hex(wParam));
    // Answered here and kept from DefWindowProcW, so the display of the machine running the test
    // stays on.
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Sender and window write to the same log, so the place of "processed" shows whether the command
// was handled before the next call was made.
TEST(DisplayOff, SendsTheMonitorPowerCommandAndLocksOnlyAfterItWasProcessed) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = NotingProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VkDisplayOffTest";
  ::RegisterClassW(&wc);
  HWND window = ::CreateWindowW(wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, window);
  RecordingSystemCalls sys;
  // Lets the log write this window's handle as "main", which keeps the expected text the same from
  // run to run.
  sys.mainWindow = window;
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&sys));

  TurnDisplayOff(window);
  EXPECT_EQ((Calls{"SendMessageW(main,0x112,0xF170,2)", "processed 0xF170"}), sys.calls);

  // Empties the log, so the next comparison sees the second call alone.
  sys.Clear();
  TurnDisplayOffAndLock(window);
  // Were the command posted instead of sent, "processed" could not stand before LockWorkStation().
  EXPECT_EQ((Calls{"SendMessageW(main,0x112,0xF170,2)", "processed 0xF170", "LockWorkStation()"}), sys.calls);
  ::DestroyWindow(window);
}

}  // namespace
