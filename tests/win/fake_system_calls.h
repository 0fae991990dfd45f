// A recording stand-in for the system: installed while it lives, it writes every call
// the shell makes, with its arguments, into one log, and answers as the test sets it up.
// While no test has one of its own, a quiet instance stands in for the whole program, so
// that no unit test registers the real hot key, adds a real icon or calls the real
// shutdown service.
#pragma once

#include <optional>
#include <set>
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
    size_t iconsDestroyed;  // how many icons had been destroyed when the call was made
  };
  // An icon asked for: the function, the size, LoadImageW's flags, and the icon answered
  // (null for none).
  struct IconLoad {
    std::string function;
    int cx;
    int cy;
    UINT flags;
    HICON icon;
  };

  RecordingSystemCalls();
  ~RecordingSystemCalls() override;

  // How the fake system answers.
  BOOL tokenOpens = TRUE;
  BOOL privilegeKnown = TRUE;
  bool ntdllLoads = true;
  bool serviceFound = true;
  int boxAnswer = IDNO;
  bool realBoxes = false;  // MessageBoxW shows the real box (and answers what it answers)
  ATOM atom = 0xC0DE;
  BOOL hotKeyRegisters = TRUE;
  BOOL iconAdds = TRUE;      // what NIM_ADD answers
  BOOL iconModifies = TRUE;  // what NIM_MODIFY answers
  std::set<int> keysDown;    // virtual keys GetAsyncKeyState reports held
  DWORD tickCount = 1000;    // what GetTickCount answers
  std::optional<DWORD> messageTime;  // what GetMessageTime answers; the tick count while unset
  bool timersStart = true;   // SetTimer starts a real timer; false: it fails
  // GetModuleFileNameW: the real one while unset; otherwise this path, cut to the buffer
  // as the system cuts it (the last unit becomes the terminator, the size is answered).
  std::optional<std::wstring> modulePath;
  // GetFileAttributesW: the real one while unset.
  std::optional<DWORD> fileAttributes;
  HWND mainWindow = nullptr;  // written as "main" in the log
  // LoadIconWithScaleDown is there (comctl32 6); false: the system lacks it. Icons are
  // the real ones, loaded by the real calls.
  bool scaleDownFound = true;

  std::vector<std::string> calls;
  std::vector<Box> boxes;
  std::vector<Notification> notifications;
  std::vector<std::wstring> attributeQueries;  // the paths GetFileAttributesW was asked about
  std::vector<IconLoad> iconLoads;
  std::vector<HICON> destroyedIcons;  // in the order DestroyIcon was called
  int keyStateQueries = 0;

  // Adds an event seen by the test itself (a message reaching a window, say) to the log,
  // so that its order against the calls can be checked.
  void Note(const std::string& event) { calls.push_back(event); }
  void Clear() {
    calls.clear();
    boxes.clear();
    notifications.clear();
    attributeQueries.clear();
    iconLoads.clear();
    destroyedIcons.clear();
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
  BOOL ChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action) override;
  ATOM GlobalAddAtomW(const wchar_t* name) override;
  ATOM GlobalDeleteAtom(ATOM atom) override;
  BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) override;
  BOOL UnregisterHotKey(HWND window, int id) override;
  SHORT GetAsyncKeyState(int virtualKey) override;
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs) override;
  BOOL KillTimer(HWND window, UINT_PTR id) override;
  DWORD GetTickCount() override;
  DWORD GetMessageTime() override;
  BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override;
  HRESULT LoadIconWithScaleDown(HINSTANCE instance, const wchar_t* name, int cx, int cy, HICON* icon) override;
  HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int cx, int cy, UINT flags) override;
  BOOL DestroyIcon(HICON icon) override;
  DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) override;
  DWORD GetFileAttributesW(const wchar_t* path) override;

  std::string Name(HWND window) const;
  static std::string Hex(unsigned long long value);
  static std::string Narrow(const wchar_t* text);

 private:
  static LONG NTAPI FakeNtShutdownSystem(ULONG action);
  static RecordingSystemCalls* s_current;  // the one the fake service writes to
  RecordingSystemCalls* m_previous;
  ScopedSystemCalls m_installed{*this};
};
