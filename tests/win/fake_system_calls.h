// A recording stand-in for the system: installed while it lives, it writes every call
// the shell makes, with its arguments, into one log, and answers as the test sets it up.
// While no test has one of its own, a quiet instance stands in for the whole program, so
// that no unit test registers the real hot key, adds a real icon or calls the real
// shutdown service.
#pragma once

#include <string>
#include <vector>

#include "system_calls.h"

class RecordingSystemCalls : public SystemCalls {
 public:
  // Values handed out, recognisable in the log.
  static inline const HANDLE kToken = reinterpret_cast<HANDLE>(0x7070);
  static inline const HMODULE kNtdll = reinterpret_cast<HMODULE>(0x7e570000);
  static constexpr DWORD kShutdownLuid = 19;  // SE_SHUTDOWN_PRIVILEGE's usual value

  struct Box {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
    bool ownerVisible;  // whether the owner was on screen when the box came up
  };
  struct Notification {
    DWORD message;
    NOTIFYICONDATAW data;
    bool windowVisible;  // the window's state when the call was made
    DWORD exStyle;
  };

  RecordingSystemCalls();
  ~RecordingSystemCalls() override;

  // How the fake system answers.
  BOOL tokenOpens = TRUE;
  BOOL privilegeKnown = TRUE;
  bool ntdllLoads = true;
  bool serviceFound = true;
  int boxAnswer = IDNO;
  ATOM atom = 0xC0DE;
  BOOL hotKeyRegisters = TRUE;
  HWND mainWindow = nullptr;  // written as "main" in the log

  std::vector<std::string> calls;
  std::vector<Box> boxes;
  std::vector<Notification> notifications;

  // Adds an event seen by the test itself (a message reaching a window, say) to the log,
  // so that its order against the calls can be checked.
  void Note(const std::string& event) { calls.push_back(event); }
  void Clear() {
    calls.clear();
    boxes.clear();
    notifications.clear();
  }

  BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) override;
  BOOL LookupPrivilegeValueW(const wchar_t* systemName, const wchar_t* name, LUID* luid) override;
  BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                             TOKEN_PRIVILEGES* previousState, DWORD* returnLength) override;
  BOOL CloseHandle(HANDLE handle) override;
  HMODULE LoadLibraryW(const wchar_t* name) override;
  FARPROC GetProcAddress(HMODULE module, const char* name) override;
  LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL LockWorkStation() override;
  int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override;
  BOOL SetForegroundWindow(HWND window) override;
  ATOM GlobalAddAtomW(const wchar_t* name) override;
  ATOM GlobalDeleteAtom(ATOM atom) override;
  BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) override;
  BOOL UnregisterHotKey(HWND window, int id) override;
  BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override;

  std::string Name(HWND window) const;
  static std::string Hex(unsigned long long value);
  static std::string Narrow(const wchar_t* text);

 private:
  static LONG NTAPI FakeNtShutdownSystem(ULONG action);
  static RecordingSystemCalls* s_current;  // the one the fake service writes to
  RecordingSystemCalls* m_previous;
  ScopedSystemCalls m_installed{*this};
};
