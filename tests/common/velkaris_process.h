// Starts Velkaris.exe as a separate process for end-to-end tests and finds its window.
#pragma once

#include <windows.h>

#include <string>

// The build's Velkaris.exe as a Windows path (Wine maps the Linux root to drive Z:).
inline std::wstring WindowsPath(const std::string& linuxPath) {
  std::wstring out = L"Z:";
  for (char c : linuxPath) out += (c == '/') ? L'\\' : wchar_t(static_cast<unsigned char>(c));
  return out;
}

#ifdef VK_EXE_PATH
inline std::wstring VelkarisExe() { return WindowsPath(VK_EXE_PATH); }
#endif
#ifdef VK_BINARY_DIR
inline std::wstring BuildDir() { return WindowsPath(VK_BINARY_DIR); }
#endif

struct WindowSearch {
  DWORD pid;
  const wchar_t* title;
  HWND found;
};

// EnumWindows callback (a stdcall function, which a lambda cannot be on i686).
inline BOOL CALLBACK MatchProcessWindow(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(hwnd, &owner);
  wchar_t text[64] = {};
  ::GetWindowTextW(hwnd, text, 64);
  if (owner != s->pid || wcscmp(text, s->title) != 0) return TRUE;
  s->found = hwnd;
  return FALSE;
}

// The first visible or hidden top-level window of process `pid` with this title.
inline HWND FindProcessWindow(DWORD pid, const wchar_t* title) {
  WindowSearch search{pid, title, nullptr};
  ::EnumWindows(&MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class VelkarisProcess {
 public:
  VelkarisProcess() = default;
  VelkarisProcess(const VelkarisProcess&) = delete;
  VelkarisProcess& operator=(const VelkarisProcess&) = delete;
  ~VelkarisProcess() { Kill(); }

  // Starts `exe` and waits for its window `title` to be shown; false on timeout.
  bool Start(const std::wstring& exe, const wchar_t* title = L"Velkaris", DWORD timeoutMs = 30000) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!::CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_))
      return false;
    return WaitForWindow(title, timeoutMs) != nullptr;
  }

  // Waits for a top-level window of the process with this title to be visible.
  HWND WaitForWindow(const wchar_t* title, DWORD timeoutMs = 30000) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
      HWND hwnd = FindProcessWindow(info_.dwProcessId, title);
      if (hwnd != nullptr && ::IsWindowVisible(hwnd)) {
        if (wcscmp(title, L"Velkaris") == 0) window_ = hwnd;
        return hwnd;
      }
      if (::WaitForSingleObject(info_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  HWND Window() const { return window_; }
  DWORD Pid() const { return info_.dwProcessId; }
  DWORD Tid() const { return info_.dwThreadId; }
  HANDLE Process() const { return info_.hProcess; }

  // Waits for the process to end; its exit code, or STILL_ACTIVE on timeout.
  DWORD WaitForExit(DWORD timeoutMs = 15000) {
    if (info_.hProcess == nullptr) return STILL_ACTIVE;
    if (::WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

  void Kill() {
    if (info_.hProcess == nullptr) return;
    if (::WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
      ::TerminateProcess(info_.hProcess, 1);
      ::WaitForSingleObject(info_.hProcess, 5000);
    }
    ::CloseHandle(info_.hProcess);
    ::CloseHandle(info_.hThread);
    info_ = PROCESS_INFORMATION{};
  }

 private:
  PROCESS_INFORMATION info_{};
  HWND window_ = nullptr;
};
