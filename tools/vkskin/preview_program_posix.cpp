// vkskin preview on Linux: the preview program kept running under the project's Wine on
// a virtual display of its own, between previews and across vkskin runs.
//
// What a preview costs here, measured: starting Xvfb, then a Windows program under Wine
// (seconds even with the Wine server up: the loader, the program's libraries, Wine's
// desktop process for the new display), against well under a second for the drawing
// itself. So the first preview starts a small shell that starts Xvfb and the program in
// its serving mode; later previews hand it a request file and wait for the reply. The
// program ends after kServeIdleSeconds without requests, and the shell then ends Xvfb.
#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "preview_program.h"

namespace fs = std::filesystem;

namespace {

// The project's Wine: its script creates and reuses the prefix the README's commands
// set up.
fs::path WineScript() {
  if (const char* set = std::getenv("VELKARIS_WINE"); set && *set) return set;
  return VK_WINE_SCRIPT;
}

// A path as the Windows program sees it: Wine's drive Z: is the root of the file system.
std::string WinePath(const fs::path& p) {
  std::string s = "Z:" + fs::absolute(p).lexically_normal().string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first start creates the Wine prefix, which takes a minute on a busy machine.
constexpr auto kStartTimeout = std::chrono::minutes(5);
constexpr auto kPreviewTimeout = std::chrono::minutes(2);

// Starts Xvfb on a display it picks itself (-displayfd), then the program serving from
// the folder; ends Xvfb when the program ends, however the shell is ended. The program
// runs in a Wine desktop of its own on that display. In the prefix's default desktop it
// shared the active and foreground window with every other program of the prefix: one
// that took the focus while a picture was drawn left the dialog drawn inactive, and at
// times ended the program with an X error.
constexpr char kHostScript[] = R"(folder=$1 wine=$2 program=$3 serve=$4
rm -f "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
trap 'exit 1' HUP INT TERM
n=0
while [ ! -s "$folder/display" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
[ -s "$folder/display" ] || { echo "vkpreview: the virtual display (Xvfb) did not start"; exit 1; }
DISPLAY=:$(head -n 1 "$folder/display") "$wine" explorer "/desktop=vkpreview-$$,1280x1024" "$program" --serve "$serve"
)";

// The kept program's folder: one per user, program build, Wine and prefix, so that a
// rebuilt program or another prefix gets a program of its own.
fs::path HostFolder(const fs::path& program, const fs::path& wine) {
  std::error_code ec;
  const auto built = fs::last_write_time(program, ec).time_since_epoch().count();
  const char* prefix = std::getenv("WINEPREFIX");
  const size_t key = std::hash<std::string>()(fs::absolute(program).string() + "|" + std::to_string(built) + "|" +
                                              fs::absolute(wine).string() + "|" + (prefix ? prefix : ""));
  std::ostringstream name;
  name << "vkskin-preview-" << ::getuid() << "-" << std::hex << key;
  return fs::temp_directory_path() / name.str();
}

// Whether the shell runs. The vkskin that started it reaps it here: until then an ended
// shell would still answer kill().
bool Alive(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, WNOHANG) == pid) return false;
  return ::kill(pid, 0) == 0;
}

pid_t ReadPid(const fs::path& file) {
  std::ifstream in(file);
  long pid = 0;
  return in >> pid ? pid_t(pid) : 0;
}

// Waits until `done` or the shell is gone or the time is up; whether `done`.
bool WaitUntil(const std::function<bool()>& done, pid_t shell, std::chrono::steady_clock::duration timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (!Alive(shell) || std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

}  // namespace

VkPreviewRunner::~VkPreviewRunner() {
  if (lock_ >= 0) ::close(lock_);
}

bool VkPreviewRunner::StartOnce(std::string& error) {
  program_ = VkPreviewProgram();
  wine_ = WineScript();
  if (!fs::exists(program_)) {
    error = "the preview program " + program_.string() + " is missing (scripts/build.sh --program builds it)";
    return false;
  }
  if (!fs::exists(wine_)) {
    error = "the Wine script " + wine_.string() + " is missing";
    return false;
  }
  folder_ = HostFolder(program_, wine_);
  std::error_code ec;
  fs::create_directories(folder_, ec);
  ::chmod(folder_.c_str(), 0700);
  // One vkskin at a time talks to the program: requests and replies have one name each.
  lock_ = ::open((folder_ / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_ < 0) {
    error = "cannot use the folder " + folder_.string();
    return false;
  }
  return true;
}

bool VkPreviewRunner::EnsureServing(std::string& error) {
  const fs::path ready = folder_ / "ready", pidFile = folder_ / "shell.pid";
  pid_t shell = ReadPid(pidFile);
  std::error_code ec;
  if (Alive(shell) && fs::exists(ready, ec)) return true;

  fs::remove(ready, ec);
  fs::remove(folder_ / "request", ec);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A session of its own, detached from vkskin's terminal and output: it outlives
    // this vkskin, and whoever reads vkskin's output must not wait for it.
    ::setsid();
    const int devNull = ::open("/dev/null", O_RDONLY);
    const int log = ::open((folder_ / "host.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(devNull, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::execl("/bin/sh", "sh", "-c", kHostScript, "sh", folder_.c_str(), wine_.c_str(), program_.c_str(),
            WinePath(folder_).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) {
    error = "cannot start the preview program";
    return false;
  }
  std::ofstream(pidFile, std::ios::trunc) << pid << "\n";
  if (WaitUntil([&] { return fs::exists(ready); }, pid, kStartTimeout)) return true;
  error = "the preview program did not start under Wine (see " + (folder_ / "host.log").string() + ")";
  ::kill(-pid, SIGTERM);
  return false;
}

int VkPreviewRunner::Run(const VkPreviewRequest& request, std::string& out, std::string& err, std::string& error) {
  ::flock(lock_, LOCK_EX);
  struct Unlock {
    int fd;
    ~Unlock() { ::flock(fd, LOCK_UN); }
  } unlock{lock_};
  const std::string id = std::to_string(::getpid()) + "-" + std::to_string(++requests_);
  const fs::path requestFile = folder_ / "request", replyFile = folder_ / "reply";
  // A program that ended between its last look for requests and this one is started
  // again, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!EnsureServing(error)) return -1;
    std::error_code ec;
    fs::remove(replyFile, ec);
    {
      std::ofstream(folder_ / "request.tmp", std::ios::binary | std::ios::trunc)
          << id << "\n" << WinePath(request.skinFile) << "\n" << WinePath(request.out) << "\n" << request.title
          << "\n" << VkPreviewDpiList(request.dpis) << "\n";
    }
    fs::rename(folder_ / "request.tmp", requestFile, ec);
    std::string reply;
    const auto answered = [&] {
      if (!fs::exists(replyFile)) return false;
      reply = ReadText(replyFile);
      if (reply.rfind(id + " ", 0) == 0) return true;
      std::error_code e;
      fs::remove(replyFile, e);  // the answer to a request of a vkskin that is gone
      return false;
    };
    if (!WaitUntil(answered, ReadPid(folder_ / "shell.pid"), kPreviewTimeout)) {
      if (Alive(ReadPid(folder_ / "shell.pid"))) {
        error = "the preview program did not answer under Wine (see " + (folder_ / "host.log").string() + ")";
        return -1;
      }
      continue;
    }
    fs::remove(replyFile, ec);
    std::istringstream lines(reply);
    std::string line;
    std::getline(lines, line);
    const int status = std::atoi(line.c_str() + id.size() + 1);
    while (std::getline(lines, line)) (line.rfind("vkpreview:", 0) == 0 ? err : out) += line + "\n";
    return status;
  }
  error = "the preview program ended under Wine (see " + (folder_ / "host.log").string() + ")";
  return -1;
}

#endif
