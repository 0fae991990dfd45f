// Runs copies of Velkaris.exe on a Wine virtual desktop of their own, with Wine's log of
// each run kept in a file, and drives them from this test program, which joins that
// desktop. On the virtual desktop Wine draws frames and captions itself and hides and
// shows windows at once (on bare Xvfb, without a window manager, every hide waits
// seconds for a manager that never answers).
//
// Wine runs Unix programs too when asked through CreateProcessW, so the shell, xdotool
// and import are started from here, and they act on the same X display.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "velkaris_process.h"

// Wine's log channels a run keeps: the shutdown service's notice, the default processing
// of system commands, the notification-area calls and the creation and deletion of GDI
// objects (with the process's running count), each line prefixed with the process id.
constexpr char kWineLogChannels[] = "-all,+pid,fixme+ntdll,trace+win,trace+systray,trace+gdi";

// Polls `done` every `pollMs` until it holds or `timeoutMs` have passed by the clock; true
// when it held. The bounds given are generous: they are there for what never happens, not
// to time what is slow to (under qemu-i386 on a busy machine a poll itself takes a while,
// so counting the sleeps would end the wait long after its bound).
template <typename Done>
bool WaitUntil(Done done, DWORD timeoutMs, DWORD pollMs = 50) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (::GetTickCount64() >= end) return false;
    ::Sleep(pollMs);
  }
}

inline std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// One argument of a command line, quoted so that it arrives unchanged.
inline std::wstring QuotedArgument(const std::string& arg) {
  std::wstring quoted = L" \"";
  for (char c : arg) {
    if (c == '"') quoted += L'\\';
    quoted += wchar_t(static_cast<unsigned char>(c));
  }
  return quoted + L"\"";
}

// Runs a Unix program with these arguments and waits for it to end; true when it ended
// with status 0. Wine hands out no process handle for a Unix program, so a shell around
// it writes the status into a file when the program is done.
inline bool RunUnix(const std::string& program, const std::vector<std::string>& args, DWORD timeoutMs = 30000) {
  static int serial = 0;
  const std::string status = std::string(VK_BINARY_DIR) + "/e2e-status-" + std::to_string(::GetCurrentProcessId()) +
                             "-" + std::to_string(++serial);
  const std::wstring statusPath = WindowsPath(status);
  ::DeleteFileW(statusPath.c_str());
  // sh -c 'SCRIPT' status program args...: the program and its arguments are "$@".
  std::wstring commandLine = L"/bin/sh" + QuotedArgument("-c") +
                             QuotedArgument("s=$0; \"$@\"; echo $? > \"$s.tmp\"; mv \"$s.tmp\" \"$s\"") +
                             QuotedArgument(status) + QuotedArgument(program);
  for (const std::string& arg : args) commandLine += QuotedArgument(arg);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(L"Z:\\bin\\sh", &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  int code = -1;
  const bool ended = WaitUntil(
      [&] {
        std::ifstream in(statusPath.c_str());
        return bool(in >> code);
      },
      timeoutMs, 20);
  if (ended) ::DeleteFileW(statusPath.c_str());
  return ended && code == 0;
}

// Presses a key combination on the X display, as a user would (xdotool's key names).
inline bool PressKeys(const std::string& keys) { return RunUnix("/usr/bin/xdotool", {"key", keys}); }

inline std::string ScreenshotDir() { return std::string(VK_BINARY_DIR) + "/screenshots"; }

// Saves the whole X screen as screenshots/<name>.png in the build folder.
inline bool SaveScreenshot(const std::string& name) {
  RunUnix("/bin/mkdir", {"-p", ScreenshotDir()});
  return RunUnix("/usr/bin/import", {"-window", "root", ScreenshotDir() + "/" + name + ".png"});
}

inline std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

inline DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  return pid;
}

class WineDesktop {
 public:
  // `name` names the desktop, the log files and the screenshots of one test.
  explicit WineDesktop(std::string name) : m_name(std::move(name)) {}
  ~WineDesktop() { Stop(); }
  WineDesktop(const WineDesktop&) = delete;
  WineDesktop& operator=(const WineDesktop&) = delete;

  // Starts one more copy of Velkaris.exe, or of `program`, on the desktop (creating it the
  // first time) and joins this thread to the desktop. Answers the Unix path of the copy's
  // log.
  std::string StartCopy(const std::string& program = VK_EXE_PATH) {
    const std::string log = std::string(VK_BINARY_DIR) + "/e2e-logs/" + m_name + "-" + std::to_string(m_logs.size()) + ".log";
    RunUnix("/bin/mkdir", {"-p", std::string(VK_BINARY_DIR) + "/e2e-logs"});
    ::DeleteFileW(WindowsPath(log).c_str());
    if (!Launch(program, log)) return std::string();
    m_logs.push_back(log);
    Join();
    return log;
  }

  // Starts a copy and waits for its main window; null, with the reason, when none shows.
  // Now and then Wine fails to start a process at all on a busy machine: the new process
  // dies while Wine sets it up, before any of the program's code runs, and Wine's start
  // program, tried in its place, reports "ShellExecuteEx failed: Internal error". When no
  // process of the program is there, the copy is started once more, into the same log.
  HWND StartMainWindow() {
    const std::string log = StartCopy();
    if (log.empty()) return nullptr;
    // The first program on a new desktop of a fresh prefix waits for Wine to start the
    // desktop's shell and build its font cache, which takes half a minute and more on a
    // busy machine; the bound only ends a copy that never shows.
    HWND main = WaitForWindow(L"Velkaris", m_pids, 120000);
    if (main == nullptr && !ProgramRunning(VK_EXE_PATH)) {
      std::fprintf(stderr, "Wine did not start the program; its log so far:\n%s\nstarting it again\n",
                   LogTail(log).c_str());
      if (Launch(VK_EXE_PATH, log)) main = WaitForWindow(L"Velkaris", m_pids, 120000);
    }
    if (main == nullptr) {
      const std::string tail = LogTail(log);
      const bool refused = Find(L"注意", {}, true) != nullptr;
      // Without the X display Wine draws every window into memory, the desktop's too.
      const bool noDisplay = CountInLog(m_logs.size() - 1, 0, "create_offscreen_window_surface") > 0;
      std::fprintf(stderr, "no main window: %s; the end of the run's log:\n%s\n",
                   refused     ? "the hot-key refusal box is up (another program holds Ctrl+Alt+Shift+F10)"
                   : noDisplay ? "Wine's desktop could not reach the X display"
                               : "the program did not start or shows no window",
                   tail.c_str());
    }
    return main;
  }

  // The first visible top-level window with this title of a process not in `except`,
  // once its process waits for input. A dialog's modal loop shows its dialog
  // (SW_SHOWNORMAL) the first time it finds no message waiting; a command sent before
  // that moment, a minimise say, would be undone by it.
  HWND WaitForWindow(const wchar_t* title, const std::set<DWORD>& except = {}, DWORD timeoutMs = 60000) {
    HWND found = nullptr;
    if (!WaitUntil([&] { return (found = Find(title, except, true)) != nullptr; }, timeoutMs)) return nullptr;
    Track(ProcessOf(found));
    if (HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, ProcessOf(found))) {
      ::WaitForInputIdle(process, 5000);
      ::CloseHandle(process);
    }
    return found;
  }
  // Any top-level window, shown or not, with this title of process `pid`.
  HWND WindowOf(DWORD pid, const wchar_t* title) {
    EnumState state{title, {}, false, nullptr, pid};
    ::EnumWindows(&EnumProc, reinterpret_cast<LPARAM>(&state));
    return state.found;
  }
  // Waits until the window `title` of process `pid` has gone or is hidden.
  bool WaitUntilGone(DWORD pid, const wchar_t* title, DWORD timeoutMs = 30000) {
    return WaitUntil(
        [&] {
          HWND window = WindowOf(pid, title);
          return window == nullptr || !::IsWindowVisible(window);
        },
        timeoutMs, 20);
  }

  // The lines of copy `index`'s log written by process `pid`, or by any process of the
  // run (the desktop's explorer among them) when `pid` is 0.
  std::vector<std::string> LogLines(size_t index, DWORD pid) const {
    std::vector<std::string> lines;
    if (index >= m_logs.size()) return lines;
    std::ifstream in(WindowsPath(m_logs[index]).c_str(), std::ios::binary);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04lx:", static_cast<unsigned long>(pid));
    std::string line;
    while (std::getline(in, line))
      if (pid == 0 || line.compare(0, 5, prefix) == 0) lines.push_back(line);
    return lines;
  }
  size_t CountInLog(size_t index, DWORD pid, const std::string& needle) const {
    size_t count = 0;
    for (const std::string& line : LogLines(index, pid))
      if (line.find(needle) != std::string::npos) ++count;
    return count;
  }
  // Waits until `needle` appears at least `count` times in the log; when it does not, says
  // so with the log's lines that hold `context`, the calls and answers around it.
  bool WaitForLog(size_t index, DWORD pid, const std::string& needle, size_t count = 1, DWORD timeoutMs = 120000,
                  const std::string& context = "") const {
    if (WaitUntil([&] { return CountInLog(index, pid, needle) >= count; }, timeoutMs)) return true;
    std::fprintf(stderr, "not in the log %zu time(s): %s\n", count, needle.c_str());
    if (!context.empty())
      for (const std::string& line : LogLines(index, 0))
        if (line.find(context) != std::string::npos) std::fprintf(stderr, "  %s\n", line.c_str());
    return false;
  }

  // Gives the virtual desktop's X window the keyboard focus, so that key presses from
  // xdotool reach Wine, and waits until X has it there (not `windowfocus --sync`: Wine may
  // hand the focus on to a window within, and that waits for the very window it was
  // given). Tried again for up to a minute when xdotool fails: its search walks every
  // window of the display, and one that other tests' programs destroy during the walk ends
  // it with an X error; and a busy machine may be slow to map the desktop's window. Every
  // window of the desktop's name is tried, not only the first xdotool lists. When none
  // takes the focus, what X shows is printed: the windows of that name and the focus.
  bool FocusDesktop() {
    return RunUnix(
        "/bin/sh",
        {"-c",
         "end=$(($(date +%s) + 60)); while [ \"$(date +%s)\" -lt \"$end\" ]; do "
         "for w in $(xdotool search --name \"^$0 - \" 2>/dev/null); do "
         "xdotool windowfocus \"$w\" 2>/dev/null || continue; "
         "for i in $(seq 1 40); do "
         "[ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$w\" ] && exit 0; sleep 0.05; done; "
         "done; sleep 0.2; done; "
         "echo \"the desktop $0 did not take the focus; windows of its name (mapped or not):\" >&2; "
         "for w in $(xdotool search --name \"^$0 - \" 2>/dev/null); do "
         "echo \"  $w $(xdotool getwindowname $w 2>&1)\" >&2; done; "
         "echo \"  mapped: $(xdotool search --onlyvisible --name \"^$0 - \" 2>&1 | tr '\\n' ' ')\" >&2; "
         "f=$(xdotool getwindowfocus -f 2>&1); "
         "echo \"  focus: $f ($(xdotool getwindowname \"$f\" 2>&1)), top-level: $(xdotool getwindowfocus 2>&1)\" >&2; "
         "exit 1",
         m_name},
        90000);
  }

  void Stop() {
    // Every copy gets its close command; whatever does not end is ended.
    for (DWORD pid : m_pids) {
      HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
      if (process == nullptr) continue;
      if (HWND main = WindowOf(pid, L"Velkaris")) ::PostMessageW(main, WM_CLOSE, 0, 0);
      if (::WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) ::TerminateProcess(process, 1);
      ::WaitForSingleObject(process, 5000);
      ::CloseHandle(process);
    }
    m_pids.clear();
    for (HANDLE launcher : m_launchers) {
      ::WaitForSingleObject(launcher, 10000);
      ::CloseHandle(launcher);
    }
    m_launchers.clear();
    if (m_original != nullptr) ::SetThreadDesktop(m_original);
    if (m_desktop != nullptr) ::CloseDesktop(m_desktop);
    m_desktop = m_original = nullptr;
  }

  void Track(DWORD pid) { m_pids.insert(pid); }
  const std::string& Name() const { return m_name; }

 private:
  struct EnumState {
    const wchar_t* title;
    std::set<DWORD> except;
    bool visibleOnly;
    HWND found;
    DWORD only;  // 0: any process
  };
  static BOOL CALLBACK EnumProc(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<EnumState*>(param);
    const DWORD pid = ProcessOf(window);
    if (s->only != 0 && pid != s->only) return TRUE;
    if (s->except.count(pid) || (s->visibleOnly && !::IsWindowVisible(window)) || TextOf(window) != s->title) return TRUE;
    s->found = window;
    return FALSE;
  }
  HWND Find(const wchar_t* title, const std::set<DWORD>& except, bool visibleOnly) {
    EnumState state{title, except, visibleOnly, nullptr, 0};
    ::EnumWindows(&EnumProc, reinterpret_cast<LPARAM>(&state));
    return state.found;
  }
  // Runs `program` on the desktop through Wine's explorer, which makes the desktop when it
  // is new, with Wine's log of the run appended to `log`: every writer appends, so a copy
  // started again into the same log adds its lines after the desktop's.
  bool Launch(const std::string& program, const std::string& log) {
    // sh -c SCRIPT exe log desktop channels: the arguments arrive as $0 to $3.
    std::wstring commandLine =
        L"/bin/sh" + QuotedArgument("-c") +
        QuotedArgument("WINEDEBUG=\"$3\" exec /usr/lib/wine/wine64 explorer \"/desktop=$2,800x600\" \"$0\" 2>>\"$1\"") +
        QuotedArgument(program) + QuotedArgument(log) + QuotedArgument(m_name) + QuotedArgument(kWineLogChannels);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return false;
    m_launchers.push_back(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return true;
  }
  // Whether a process runs `program` (by its file name) that is not a copy already known.
  bool ProgramRunning(const std::string& program) const {
    const std::wstring name = Widen(program.substr(program.find_last_of('/') + 1));
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return true;  // unknown: no second start
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !running; more = ::Process32NextW(snapshot, &entry))
      running = m_pids.count(entry.th32ProcessID) == 0 && ::lstrcmpiW(entry.szExeFile, name.c_str()) == 0;
    ::CloseHandle(snapshot);
    return running;
  }
  // The last few thousand bytes of a run's log, which say why a start failed.
  static std::string LogTail(const std::string& log) {
    std::ifstream in(WindowsPath(log).c_str(), std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size <= 0) return std::string();
    const std::streamoff keep = size < 4096 ? size : 4096;
    in.seekg(size - keep);
    std::string tail(static_cast<size_t>(keep), '\0');
    in.read(&tail[0], keep);
    return tail;
  }
  void Join() {
    if (m_desktop != nullptr) return;
    for (int i = 0; i < 300 && m_desktop == nullptr; ++i) {
      m_desktop = ::OpenDesktopW(Widen(m_name).c_str(), 0, FALSE, GENERIC_ALL);
      if (m_desktop == nullptr) ::Sleep(100);
    }
    if (m_desktop == nullptr) return;
    m_original = ::GetThreadDesktop(::GetCurrentThreadId());
    ::SetThreadDesktop(m_desktop);
  }

  std::string m_name;
  std::vector<std::string> m_logs;
  std::vector<HANDLE> m_launchers;
  std::set<DWORD> m_pids;
  HDESK m_desktop = nullptr;
  HDESK m_original = nullptr;
};
