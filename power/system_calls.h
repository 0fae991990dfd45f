// The seam between the program and the system: every system call that the shell's
// actions make (power, token, hot key and the state of its keys, timers, the clock,
// notification area, the program's icons, messages to the main window, workstation
// lock, the warning prompts, the program's own path and the skin file beside it) goes
// through the one object that
// GetSystemCalls() returns. The program uses the real calls; a test installs a recording
// fake with ScopedSystemCalls and checks calls, arguments and order without touching
// the machine.
#pragma once

#include <windows.h>

#include <shellapi.h>

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  // Process token and privileges (advapi32, kernel32).
  virtual BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) = 0;
  virtual BOOL LookupPrivilegeValueW(const wchar_t* systemName, const wchar_t* name, LUID* luid) = 0;
  virtual BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                                     TOKEN_PRIVILEGES* previousState, DWORD* returnLength) = 0;
  virtual BOOL CloseHandle(HANDLE handle) = 0;

  // Run-time look-up of library entries. The entry found is called directly, so a fake
  // hands out an entry of its own.
  virtual HMODULE LoadLibraryW(const wchar_t* name) = 0;
  virtual FARPROC GetProcAddress(HMODULE module, const char* name) = 0;

  // Windows and the desktop (user32).
  virtual LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL LockWorkStation() = 0;
  virtual int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) = 0;
  virtual BOOL SetForegroundWindow(HWND window) = 0;
  // Lets `message` reach `window` from programs of a lower integrity level (Explorer's
  // broadcasts to a program run as administrator).
  virtual BOOL ChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action) = 0;

  // The global hot key and its atom (user32, kernel32).
  virtual ATOM GlobalAddAtomW(const wchar_t* name) = 0;
  virtual ATOM GlobalDeleteAtom(ATOM atom) = 0;
  virtual BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) = 0;
  virtual BOOL UnregisterHotKey(HWND window, int id) = 0;
  // Whether a key is down now, wherever the keyboard focus is (the high bit).
  virtual SHORT GetAsyncKeyState(int virtualKey) = 0;

  // Window timers and the clock (user32, kernel32).
  virtual UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs) = 0;
  virtual BOOL KillTimer(HWND window, UINT_PTR id) = 0;
  virtual DWORD GetTickCount() = 0;
  // When the message being handled was sent: for input, when the key was pressed.
  virtual DWORD GetMessageTime() = 0;

  // The notification area (shell32).
  virtual BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) = 0;

  // Icons of the program's resources at a size of the caller's (comctl32, user32).
  // LoadIconWithScaleDown takes the resource's image of that size, else scales a larger
  // one down; it is comctl32 6's (Windows Vista and later, with the common controls 6
  // bound by the manifest), looked up at run time, and answers
  // HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND) where the loaded comctl32 lacks it.
  // LoadImageW takes the image nearest in size and stretches it. Both icons are the
  // caller's to destroy.
  virtual HRESULT LoadIconWithScaleDown(HINSTANCE instance, const wchar_t* name, int cx, int cy, HICON* icon) = 0;
  virtual HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int cx, int cy, UINT flags) = 0;
  virtual BOOL DestroyIcon(HICON icon) = 0;

  // The program's own path and the files beside it (kernel32).
  virtual DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) = 0;
  virtual DWORD GetFileAttributesW(const wchar_t* path) = 0;
};

// The calls in force: the installed fake, or the real system.
SystemCalls& GetSystemCalls();
// The real system's calls, whatever is installed: for a stand-in that passes some of
// them on unchanged.
SystemCalls& RealSystemCalls();

// Installs `calls` for the lifetime of this object and then puts back what was there.
class ScopedSystemCalls {
 public:
  explicit ScopedSystemCalls(SystemCalls& calls);
  ~ScopedSystemCalls();
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

 private:
  SystemCalls* m_previous;
};
