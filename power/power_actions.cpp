#include "power_actions.h"

#include "system_calls.h"

namespace {

// NTSTATUS NTAPI NtShutdownSystem(SHUTDOWN_ACTION): the callee removes its argument
// (stdcall), which matters on 32-bit x86.
typedef LONG(NTAPI* NtShutdownSystemFn)(ULONG action);

// The service's address, looked up afresh on every call; ntdll stays loaded for good.
NtShutdownSystemFn g_pfnNtShutdownSystem = nullptr;

// lParam of SC_MONITORPOWER: 2 switches the display off (1 would be low power).
constexpr LPARAM kMonitorPowerOff = 2;

void EnableShutdownPrivilege(SystemCalls& sys) {
  HANDLE token = nullptr;
  if (!sys.OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
  // Without the privilege's identifier there is nothing to enable, but the token is
  // still closed. AdjustTokenPrivileges may succeed without granting the privilege;
  // that is not examined either: the service then refuses on its own.
  TOKEN_PRIVILEGES privileges{};
  if (sys.LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    sys.AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
  }
  sys.CloseHandle(token);
}

}  // namespace

void TurnDisplayOff(HWND window) {
  GetSystemCalls().SendMessageW(window, WM_SYSCOMMAND, SC_MONITORPOWER, kMonitorPowerOff);
}

void TurnDisplayOffAndLock(HWND window) {
  // The message is sent to a window of this thread, so the display is off before the
  // lock starts.
  TurnDisplayOff(window);
  GetSystemCalls().LockWorkStation();
}

void ForceShutdown(int action) {
  SystemCalls& sys = GetSystemCalls();
  EnableShutdownPrivilege(sys);

  g_pfnNtShutdownSystem = nullptr;
  if (HMODULE ntdll = sys.LoadLibraryW(L"ntdll.dll"))
    g_pfnNtShutdownSystem = reinterpret_cast<NtShutdownSystemFn>(
        reinterpret_cast<void (*)()>(sys.GetProcAddress(ntdll, "NtShutdownSystem")));
  if (g_pfnNtShutdownSystem == nullptr) return;

  // Only the two actions the buttons ask for; ShutdownPowerOff (2) and anything else
  // reach no service.
  if (action == kShutdownNoReboot || action == kShutdownReboot) g_pfnNtShutdownSystem(ULONG(action));
}
