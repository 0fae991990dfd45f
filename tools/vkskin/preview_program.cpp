#include "preview_program.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#endif

namespace {

// Where the program is looked for: VELKARIS_PREVIEW_EXE, else beside vkskin.exe on
// Windows, else in the 64-bit build of this source tree (the one Wine runs here).
std::filesystem::path PreviewProgram() {
  if (const char* set = std::getenv("VELKARIS_PREVIEW_EXE"); set && *set) return set;
#ifdef _WIN32
  wchar_t self[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(std::wstring(self, n < MAX_PATH ? n : 0)).parent_path() / "vkpreview.exe";
#else
  return VK_PREVIEW_EXE;
#endif
}

std::vector<std::string> ProgramArguments(const VkPreviewRequest& r, std::string (*path)(const std::filesystem::path&)) {
  std::string dpis;
  for (int dpi : r.dpis) dpis += (dpis.empty() ? "" : ",") + std::to_string(dpi);
  return {path(r.skinFile), path(r.out), r.title, dpis};
}

}  // namespace

bool VkPreviewRunner::Start(std::string& error) {
  if (!started_) started_ = StartOnce(error);
  return started_;
}

#ifdef _WIN32

VkPreviewRunner::~VkPreviewRunner() = default;

bool VkPreviewRunner::StartOnce(std::string& error) {
  program_ = PreviewProgram();
  if (std::filesystem::exists(program_)) return true;
  error = "the preview program " + program_.string() + " is missing";
  return false;
}

namespace {
std::string Native(const std::filesystem::path& p) { return std::filesystem::absolute(p).string(); }

// One argument quoted for the C runtime's command-line parser.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') { ++slashes; continue; }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}
}  // namespace

int VkPreviewRunner::Run(const VkPreviewRequest& request, std::string&, std::string&, std::string& error) {
  // The program writes to vkskin's own console.
  std::wstring line = Quoted(program_.wstring());
  for (const std::string& arg : ProgramArguments(request, Native))
    line += L" " + Quoted(std::filesystem::path(arg).wstring());
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program_.wstring().c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &process)) {
    error = "cannot start " + program_.string();
    return -1;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return int(status);
}

#else

namespace {

// The project's Wine: its script creates and reuses the prefix the README's commands
// set up.
std::filesystem::path WineScript() {
  if (const char* set = std::getenv("VELKARIS_WINE"); set && *set) return set;
  return VK_WINE_SCRIPT;
}

// A path as the Windows program sees it: Wine's drive Z: is the root of the file system.
std::string WinePath(const std::filesystem::path& p) {
  std::string s = "Z:" + std::filesystem::absolute(p).lexically_normal().string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first run creates the Wine prefix, which takes a while on a busy machine.
constexpr auto kProgramTimeout = std::chrono::minutes(5);

// Waits for `pid`, killing its process group after `timeout`: its exit status, or -1.
int WaitFor(pid_t pid, std::chrono::steady_clock::duration timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

VkPreviewRunner::~VkPreviewRunner() {
  if (xvfbPid_ > 0) {
    ::kill(xvfbPid_, SIGTERM);
    ::waitpid(xvfbPid_, nullptr, 0);
  }
}

bool VkPreviewRunner::StartOnce(std::string& error) {
  program_ = PreviewProgram();
  wine_ = WineScript();
  if (!std::filesystem::exists(program_)) {
    error = "the preview program " + program_.string() + " is missing (scripts/build.sh --program builds it)";
    return false;
  }
  if (!std::filesystem::exists(wine_)) {
    error = "the Wine script " + wine_.string() + " is missing";
    return false;
  }
  // Xvfb picks a free display itself and writes its number on the pipe (-displayfd):
  // no display of the user's is needed or touched.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    error = "cannot start the virtual display";
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, 0);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    const std::string fd = std::to_string(pipeFds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  xvfbPid_ = pid;
  std::string number;
  pollfd wait{pipeFds[0], POLLIN, 0};
  char c = 0;
  while (pid > 0 && ::poll(&wait, 1, 10000) == 1 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeFds[0]);
  if (number.empty()) {
    error = "the virtual display (Xvfb, Debian package xvfb) did not start";
    return false;
  }
  display_ = ":" + number;
  return true;
}

int VkPreviewRunner::Run(const VkPreviewRequest& request, std::string& out, std::string& err, std::string& error) {
  // The program's output goes to files rather than to vkskin's own: Wine's desktop
  // process inherits them and outlives the program, and its messages are not the
  // author's business.
  const std::filesystem::path outFile = std::filesystem::temp_directory_path() /
                                        ("vkskin-preview-" + std::to_string(::getpid()) + ".out");
  const std::filesystem::path errFile = outFile.string() + ".err";
  std::vector<std::string> args{wine_.string(), program_.string()};
  for (const std::string& arg : ProgramArguments(request, WinePath)) args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A group of its own, so that a program that hangs is ended with all it started.
    ::setpgid(0, 0);
    ::setenv("DISPLAY", display_.c_str(), 1);
    const int outFd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0) ::_exit(127);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) {
    error = "cannot start " + wine_.string();
    return -1;
  }
  const int status = WaitFor(pid, kProgramTimeout);
  out = ReadText(outFile);
  for (std::istringstream lines(ReadText(errFile)); std::getline(lines, error);)
    if (error.rfind("vkpreview:", 0) == 0) err += error + "\n";
  error.clear();
  std::error_code ec;
  std::filesystem::remove(outFile, ec);
  std::filesystem::remove(errFile, ec);
  if (status < 0) error = "the preview program did not finish under Wine";
  if (status == 127) error = "cannot run " + wine_.string();
  return status == 127 ? -1 : status;
}

#endif
