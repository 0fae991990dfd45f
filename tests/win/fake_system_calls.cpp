/*
 * Stands in for the system calls of the program under test, logging most of them as text in call
 * order and answering from fields that a test sets beforehand. Some calls are only faked, such as
 * those for privileges, locking and hot keys, while messages, timers and icons also go to the real
 * system so that their effects can be seen. Queries, message boxes, tray notifications and icon
 * work keep records of their own, some beside the log and some instead of it. The newest live fake
 * is the current one, and a static callback reaches it through a shared pointer.
 */
#include "fake_system_calls.h"

#include <cstdio>

// Starts as null before any constructor runs, so the file's own global instance finds no
// predecessor and becomes the bottom of the chain.
RecordingSystemCalls* RecordingSystemCalls::s_current = nullptr;

namespace {
// Stands in for the system in every test that does not install a fake of its own.
RecordingSystemCalls g_quietSystem;
}  // namespace

// Fakes nest like a stack: each remembers the one it replaces and the destructor puts that one
// back, so they must be destroyed in reverse order of construction.
RecordingSystemCalls::RecordingSystemCalls() : m_previous(s_current) { s_current = this; }

RecordingSystemCalls::~RecordingSystemCalls() { s_current = m_previous; }

// Writes no leading zeros, so 255 gives 0xFF. The longest result, 16 digits with prefix and
// terminator, takes 19 of the 24 characters.
std::string RecordingSystemCalls::Hex(unsigned long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", value);
  return text;
}

std::string RecordingSystemCalls::Narrow(const wchar_t* text) {
  if (text == nullptr) return "null";
  std::string narrow;
  for (; *text; ++text) narrow += *text < 0x80 ? char(*text) : '?';
  return narrow;
}

// Handles differ from run to run; the fixed word for the main window lets a test compare whole log
// entries. Null is tested first, so an unset mainWindow never matches it.
std::string RecordingSystemCalls::Name(HWND window) const {
  if (window == nullptr) return "null";
  if (window == mainWindow) return "main";
  return Hex(reinterpret_cast<uintptr_t>(window));
}

BOOL RecordingSystemCalls::OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  calls.push_back("OpenProcessToken(" + std::string(process == ::GetCurrentProcess() ? "self" : "other") + "," +
                  Hex(access) + ")");
  // On a played failure the caller's variable stays untouched.
  if (tokenOpens) *token = kToken;
  return tokenOpens;
}

BOOL RecordingSystemCalls::LookupPrivilegeValueW(const wchar_t* systemName, const wchar_t* name, LUID* luid) {
  calls.push_back("LookupPrivilegeValueW(" + Narrow(systemName) + "," + Narrow(name) + ")");
  // The same number shows up in the AdjustTokenPrivileges entry, so a test can follow it from
  // lookup to use.
  if (privilegeKnown) *luid = LUID{kShutdownLuid, 0};
  return privilegeKnown;
}

BOOL RecordingSystemCalls::AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState,
                                                 DWORD bufferLength, TOKEN_PRIVILEGES* previousState,
                                                 DWORD* returnLength) {
  std::string entry = "AdjustTokenPrivileges(" + std::string(token == kToken ? "token" : "other") + "," +
                      std::to_string(disableAll) + ",";
  // Only the first privilege is written out, whatever the count. One entry with attribute 2 reads
  // {count=1,luid=N:0,attr=2}, N being the low part. The output arguments are noted as present or
  // null but not filled.
  if (newState != nullptr) {
    entry += "{count=" + std::to_string(newState->PrivilegeCount) + ",luid=" +
             std::to_string(newState->Privileges[0].Luid.LowPart) + ":" +
             std::to_string(newState->Privileges[0].Luid.HighPart) + ",attr=" +
             std::to_string(newState->Privileges[0].Attributes) + "}";
  } else {
    entry += "null";
  }
  entry += "," + std::to_string(bufferLength) + "," + (previousState ? "state" : "null") + "," +
           (returnLength ? "length" : "null") + ")";
  calls.push_back(entry);
  return TRUE;
}

BOOL RecordingSystemCalls::CloseHandle(HANDLE handle) {
  calls.push_back("CloseHandle(" + std::string(handle == kToken ? "token" : "other") + ")");
  return TRUE;
}

HMODULE RecordingSystemCalls::LoadLibraryW(const wchar_t* name) {
  calls.push_back("LoadLibraryW(" + Narrow(name) + ")");
  return ntdllLoads ? kNtdll : nullptr;
}

FARPROC RecordingSystemCalls::GetProcAddress(HMODULE module, const char* name) {
  calls.push_back("GetProcAddress(" + std::string(module == kNtdll ? "ntdll" : "other") + "," + name + ")");
  // Only the module handed out by LoadLibraryW together with this exact name yields a function;
  // serviceFound set to false plays a system without it.
  if (!serviceFound || module != kNtdll || std::string(name) != "NtShutdownSystem") return nullptr;
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&FakeNtShutdownSystem));
}

// Called through a plain function pointer, so it has no object and logs to whichever fake is
// current at that moment.
LONG NTAPI RecordingSystemCalls::FakeNtShutdownSystem(ULONG action) {
  if (s_current != nullptr) s_current->calls.push_back("NtShutdownSystem(" + std::to_string(action) + ")");
  return LONG(0xC0000061);  // STATUS_PRIVILEGE_NOT_HELD: the caller carries on regardless
}

LRESULT RecordingSystemCalls::SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before delivery, so whatever the window's handler logs comes after it. A monitor power
  // command to the main window gives SendMessageW(main,0x112,0xF170,2), then the harness's
  // "default 0xF170" if it gets that far.
  calls.push_back("SendMessageW(" + Name(window) + "," + Hex(message) + "," + Hex(wParam) + "," +
                  std::to_string(lParam) + ")");
  // The message really reaches the window, so that its handling can be seen in order.
  return ::SendMessageW(window, message, wParam, lParam);
}

BOOL RecordingSystemCalls::LockWorkStation() {
  calls.push_back("LockWorkStation()");
  return TRUE;
}

int RecordingSystemCalls::MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  calls.push_back("MessageBoxW(" + Name(owner) + "," + Hex(type) + ")");
  // Visibility is taken now, before a real box can run its loop and change it. Null texts are kept
  // as empty strings.
  boxes.push_back(Box{owner, text ? text : L"", caption ? caption : L"", type, owner && ::IsWindowVisible(owner)});
  return realBoxes ? ::MessageBoxW(owner, text, caption, type) : boxAnswer;
}

BOOL RecordingSystemCalls::SetForegroundWindow(HWND window) {
  calls.push_back("SetForegroundWindow(" + Name(window) + ")");
  return TRUE;
}

BOOL RecordingSystemCalls::ChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action) {
  // The number of a registered message is not fixed, so this one is logged by name.
  const std::string name = message == ::RegisterWindowMessageW(L"TaskbarCreated") ? "TaskbarCreated" : Hex(message);
  calls.push_back("ChangeWindowMessageFilterEx(" + Name(window) + "," + name + "," + std::to_string(action) + ")");
  return TRUE;
}

ATOM RecordingSystemCalls::GlobalAddAtomW(const wchar_t* name) {
  calls.push_back("GlobalAddAtomW(" + Narrow(name) + ")");
  // An atom of 0 plays a failed call.
  return atom;
}

ATOM RecordingSystemCalls::GlobalDeleteAtom(ATOM value) {
  calls.push_back("GlobalDeleteAtom(" + Hex(value) + ")");
  return 0;
}

BOOL RecordingSystemCalls::RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
  // Without the cast to unsigned, a negative id would be widened to 64 bits: -1 would read as
  // sixteen F digits instead of eight.
  calls.push_back("RegisterHotKey(" + Name(window) + "," + Hex(unsigned(id)) + "," + std::to_string(modifiers) + "," +
                  Hex(virtualKey) + ")");
  return hotKeyRegisters;
}

BOOL RecordingSystemCalls::UnregisterHotKey(HWND window, int id) {
  calls.push_back("UnregisterHotKey(" + Name(window) + "," + Hex(unsigned(id)) + ")");
  return TRUE;
}

SHORT RecordingSystemCalls::GetAsyncKeyState(int virtualKey) {
  ++keyStateQueries;
  // The top bit means the key is down now. Queries are counted rather than logged, so polling does
  // not flood the call log.
  return keysDown.count(virtualKey) ? SHORT(0x8000) : SHORT(0);
}

UINT_PTR RecordingSystemCalls::SetTimer(HWND window, UINT_PTR id, UINT elapseMs) {
  calls.push_back("SetTimer(" + Name(window) + "," + Hex(id) + "," + std::to_string(elapseMs) + ")");
  // A real timer, so that the loops of the thread, nested ones too, deliver its ticks.
  return timersStart ? ::SetTimer(window, id, elapseMs, nullptr) : 0;
}

BOOL RecordingSystemCalls::KillTimer(HWND window, UINT_PTR id) {
  calls.push_back("KillTimer(" + Name(window) + "," + Hex(id) + ")");
  // Also passed on, since SetTimer may have started a real timer that would go on ticking.
  return ::KillTimer(window, id);
}

// Time stands still until a test changes tickCount; a message carries the same time unless
// messageTime is set.
DWORD RecordingSystemCalls::GetTickCount() { return tickCount; }
DWORD RecordingSystemCalls::GetMessageTime() { return messageTime.value_or(tickCount); }

DWORD RecordingSystemCalls::GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size) {
  if (!modulePath) return ::GetModuleFileNameW(module, buffer, size);
  // Must come before the copy: with a size of 0, size - 1 would wrap round to a huge count.
  if (size == 0) return 0;
  const DWORD length = DWORD(modulePath->size());
  // Keeps one place for the terminator. A path of 10 characters fits a buffer of 11 and returns
  // 10; with a buffer of 10, 9 are copied and 10 is returned along with the error, as on
  // truncation by the real call.
  const DWORD copied = length < size ? length : size - 1;
  modulePath->copy(buffer, copied);
  buffer[copied] = L'\0';
  if (length < size) return length;
  ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

DWORD RecordingSystemCalls::GetFileAttributesW(const wchar_t* path) {
  attributeQueries.push_back(path ? path : L"(null)");
  // Without a value set by the test, the real file system answers.
  return fileAttributes ? *fileAttributes : ::GetFileAttributesW(path);
}

BOOL RecordingSystemCalls::Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
  const char* name = message == NIM_ADD      ? "NIM_ADD"
                     : message == NIM_DELETE ? "NIM_DELETE"
                     : message == NIM_MODIFY ? "NIM_MODIFY"
                                             : "NIM_other";
  calls.push_back(std::string("Shell_NotifyIconW(") + name + ")");
  HWND window = data ? data->hWnd : nullptr;
  // Copies the record and the window's state as they are at this call, since both may change
  // later. The count of icons destroyed so far shows whether an icon was released before or after
  // the notification.
  notifications.push_back(Notification{message, data ? *data : NOTIFYICONDATAW{}, window && ::IsWindowVisible(window),
                                       window ? DWORD(::GetWindowLongPtrW(window, GWL_EXSTYLE)) : 0,
                                       destroyedIcons.size()});
  if (message == NIM_ADD) return iconAdds;
  if (message == NIM_MODIFY) return iconModifies;
  return TRUE;
}

HRESULT RecordingSystemCalls::LoadIconWithScaleDown(HINSTANCE instance, const wchar_t* name, int cx, int cy,
                                                    HICON* icon) {
  // Plays a system that lacks the function; this attempt leaves no entry in iconLoads.
  if (!scaleDownFound) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  const HRESULT result = RealSystemCalls().LoadIconWithScaleDown(instance, name, cx, cy, icon);
  // The icon is read only after success, because a failed load need not have set it.
  iconLoads.push_back(IconLoad{"LoadIconWithScaleDown", cx, cy, 0, SUCCEEDED(result) ? *icon : nullptr});
  return result;
}

HANDLE RecordingSystemCalls::LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int cx, int cy,
                                        UINT flags) {
  HANDLE image = RealSystemCalls().LoadImageW(instance, name, type, cx, cy, flags);
  iconLoads.push_back(IconLoad{type == IMAGE_ICON ? "LoadImageW(IMAGE_ICON)" : "LoadImageW(other)", cx, cy,
                               flags, static_cast<HICON>(image)});
  return image;
}

BOOL RecordingSystemCalls::DestroyIcon(HICON icon) {
  // Recorded as well as really destroyed; the length of this list is what the tray notifications
  // store.
  destroyedIcons.push_back(icon);
  return RealSystemCalls().DestroyIcon(icon);
}
