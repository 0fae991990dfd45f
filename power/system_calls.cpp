/*
 * Passes system calls straight to Windows unless another object has been put in their place. A
 * global pointer makes the choice: null means the real calls, otherwise the object it points to.
 * ScopedSystemCalls sets the pointer and restores the former value, so nested scopes have to end
 * in the reverse order of their start. The pointer has no lock, so it should change only while no
 * other thread is making calls.
 */
#include "system_calls.h"

namespace {

using LoadIconWithScaleDownFunction = HRESULT(WINAPI*)(HINSTANCE, const wchar_t*, int, int, HICON*);

// comctl32's LoadIconWithScaleDown, or null. The common controls are loaded already
// (the program imports them), in the version its manifest binds.
LoadIconWithScaleDownFunction FindLoadIconWithScaleDown() {
  HMODULE comctl32 = ::GetModuleHandleW(L"comctl32.dll");
  if (comctl32 == nullptr) comctl32 = ::LoadLibraryW(L"comctl32.dll");
  if (comctl32 == nullptr) return nullptr;
  // A missing export stays null through both casts. The step through void* avoids compiler
  // warnings about converting between unlike function types.
  return reinterpret_cast<LoadIconWithScaleDownFunction>(
      reinterpret_cast<void*>(::GetProcAddress(comctl32, "LoadIconWithScaleDown")));
}

// Each member forwards to the system call of the same name, unchanged.
class WindowsSystemCalls final : public SystemCalls {
 public:
  // The leading :: matters here and below: inside the class the bare name finds the member itself,
  // and the call would recurse without end.
  BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) override {
    return ::OpenProcessToken(process, access, token);
  }
  BOOL LookupPrivilegeValueW(const wchar_t* systemName, const wchar_t* name, LUID* luid) override {
    return ::LookupPrivilegeValueW(systemName, name, luid);
  }
  BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                             TOKEN_PRIVILEGES* previousState, DWORD* returnLength) override {
    return ::AdjustTokenPrivileges(token, disableAll, newState, bufferLength, previousState, returnLength);
  }
  BOOL CloseHandle(HANDLE handle) override { return ::CloseHandle(handle); }
  HMODULE LoadLibraryW(const wchar_t* name) override { return ::LoadLibraryW(name); }
  FARPROC GetProcAddress(HMODULE module, const char* name) override { return ::GetProcAddress(module, name); }
  LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    return ::SendMessageW(window, message, wParam, lParam);
  }
  BOOL LockWorkStation() override { return ::LockWorkStation(); }
  int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override {
    return ::MessageBoxW(owner, text, caption, type);
  }
  BOOL SetForegroundWindow(HWND window) override { return ::SetForegroundWindow(window); }
  BOOL ChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action) override {
    return ::ChangeWindowMessageFilterEx(window, message, action, nullptr);
  }
  ATOM GlobalAddAtomW(const wchar_t* name) override { return ::GlobalAddAtomW(name); }
  ATOM GlobalDeleteAtom(ATOM atom) override { return ::GlobalDeleteAtom(atom); }
  BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) override {
    return ::RegisterHotKey(window, id, modifiers, virtualKey);
  }
  BOOL UnregisterHotKey(HWND window, int id) override { return ::UnregisterHotKey(window, id); }
  SHORT GetAsyncKeyState(int virtualKey) override { return ::GetAsyncKeyState(virtualKey); }
  // With no callback, the timer reports to the window as WM_TIMER messages.
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs) override { return ::SetTimer(window, id, elapseMs, nullptr); }
  BOOL KillTimer(HWND window, UINT_PTR id) override { return ::KillTimer(window, id); }
  DWORD GetTickCount() override { return ::GetTickCount(); }
  // The system returns a signed LONG. As a DWORD it can be subtracted from GetTickCount() across
  // the wrap: 0x00000010 - 0xFFFFFFF0 gives 32 ms.
  DWORD GetMessageTime() override { return DWORD(::GetMessageTime()); }
  BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override { return ::Shell_NotifyIconW(message, data); }
  HRESULT LoadIconWithScaleDown(HINSTANCE instance, const wchar_t* name, int cx, int cy, HICON* icon) override {
    // Looked up on the first call only. A null result is kept too, so a failed look-up is not
    // tried again.
    static const LoadIconWithScaleDownFunction function = FindLoadIconWithScaleDown();
    if (function == nullptr) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    return function(instance, name, cx, cy, icon);
  }
  HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int cx, int cy, UINT flags) override {
    return ::LoadImageW(instance, name, type, cx, cy, flags);
  }
  BOOL DestroyIcon(HICON icon) override { return ::DestroyIcon(icon); }
  DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) override {
    return ::GetModuleFileNameW(module, buffer, size);
  }
  DWORD GetFileAttributesW(const wchar_t* path) override { return ::GetFileAttributesW(path); }
};

WindowsSystemCalls g_windows;
SystemCalls* g_installed = nullptr;  // a test's fake, while one is installed

}  // namespace

// Chosen afresh on each call; a reference kept by a caller does not follow a later install.
SystemCalls& GetSystemCalls() { return g_installed ? *g_installed : g_windows; }

// A fake that forwarded through GetSystemCalls() would reach itself again, hence this way past
// g_installed.
SystemCalls& RealSystemCalls() { return g_windows; }

// The object is not owned and has to outlive this scope. m_previous is read before the pointer
// changes: with A installed and then B, ending B brings back A, and ending A brings back null, the
// real calls.
ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : m_previous(g_installed) { g_installed = &calls; }

ScopedSystemCalls::~ScopedSystemCalls() { g_installed = m_previous; }
