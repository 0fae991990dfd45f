// The system calls of the preview: the program's dialogs run as they do for a user, but
// nothing reaches the machine. The hot key is not taken, no icon goes into the
// notification area, no power action can run, and the warning prompt is shown (so that
// it can be pictured, with its icon but without the warning's sound) and always
// answered No.
#pragma once

#include "system_calls.h"

class PreviewSystemCalls final : public SystemCalls {
 public:
  BOOL OpenProcessToken(HANDLE, DWORD, HANDLE*) override { return FALSE; }
  BOOL LookupPrivilegeValueW(const wchar_t*, const wchar_t*, LUID*) override { return FALSE; }
  BOOL AdjustTokenPrivileges(HANDLE, BOOL, TOKEN_PRIVILEGES*, DWORD, TOKEN_PRIVILEGES*, DWORD*) override {
    return FALSE;
  }
  BOOL CloseHandle(HANDLE) override { return TRUE; }
  // No library entry is handed out: the forced shutdown's entry can never be reached.
  HMODULE LoadLibraryW(const wchar_t*) override { return nullptr; }
  FARPROC GetProcAddress(HMODULE, const char*) override { return nullptr; }

  // Only the monitor-power command goes through here; the display stays on.
  LRESULT SendMessageW(HWND, UINT, WPARAM, LPARAM) override { return 0; }
  BOOL LockWorkStation() override { return FALSE; }
  int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override;
  BOOL SetForegroundWindow(HWND) override { return TRUE; }
  BOOL ChangeWindowMessageFilterEx(HWND, UINT, DWORD) override { return TRUE; }

  // The dialog believes it holds the hot key, so it shows no refusal; nothing is taken
  // from a Velkaris that runs beside the preview.
  ATOM GlobalAddAtomW(const wchar_t*) override { return kHotKeyAtom; }
  ATOM GlobalDeleteAtom(ATOM) override { return 0; }
  BOOL RegisterHotKey(HWND, int, UINT, UINT) override { return TRUE; }
  BOOL UnregisterHotKey(HWND, int) override { return TRUE; }
  SHORT GetAsyncKeyState(int) override { return 0; }

  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs) override {
    return ::SetTimer(window, id, elapseMs, nullptr);
  }
  BOOL KillTimer(HWND window, UINT_PTR id) override { return ::KillTimer(window, id); }
  DWORD GetTickCount() override { return ::GetTickCount(); }
  DWORD GetMessageTime() override { return DWORD(::GetMessageTime()); }

  BOOL Shell_NotifyIconW(DWORD, NOTIFYICONDATAW*) override { return TRUE; }

  // The windows' icons are the program's own, as it loads them.
  HRESULT LoadIconWithScaleDown(HINSTANCE instance, const wchar_t* name, int cx, int cy, HICON* icon) override {
    return RealSystemCalls().LoadIconWithScaleDown(instance, name, cx, cy, icon);
  }
  HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int cx, int cy, UINT flags) override {
    return RealSystemCalls().LoadImageW(instance, name, type, cx, cy, flags);
  }
  BOOL DestroyIcon(HICON icon) override { return RealSystemCalls().DestroyIcon(icon); }

  DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) override {
    return ::GetModuleFileNameW(module, buffer, size);
  }
  // The preview loads the skin it was given; a vk.style beside the preview program is
  // not the author's skin and must not replace it.
  DWORD GetFileAttributesW(const wchar_t*) override { return INVALID_FILE_ATTRIBUTES; }

 private:
  static constexpr ATOM kHotKeyAtom = 0xC0DE;
};
