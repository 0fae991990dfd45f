// vkskin preview on Linux: the preview program kept running under the project's Wine on
// a virtual display of its own, between previews and across vkskin runs; one program
// per DPI, each in a Wine prefix whose DPI (LogPixels) is that one.
//
// What a preview costs here, measured: starting Xvfb, then a Windows program under Wine
// (seconds even with the Wine server up: the loader, the program's libraries, Wine's
// desktop process for the new display), against well under a second for the drawing
// itself. So the first preview at a DPI starts a small shell that starts Xvfb and the
// program in its serving mode; later previews hand it a request file and wait for the
// reply. The program ends after kServeIdleSeconds without requests, and the shell then
// ends Xvfb. A program that does not answer in time is ended with its shell and display,
// and the next preview starts another.
//
// The folders are private to the user (private_folder.h): the requests name the files
// the program writes, so a folder another user could reach would let them choose.
#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "preview_columns.h"
#include "preview_program.h"
#include "private_folder.h"

namespace fs = std::filesystem;

namespace {

// The project's Wine: its script creates and reuses the prefix the README's commands
// set up.
fs::path WineScript() {
  if (const char* set = std::getenv("VELKARIS_WINE"); set && *set) return set;
  return VK_WINE_SCRIPT;
}

// The prefix the Wine script uses, which is the 96-DPI one; the 32-bit build's script
// names its own.
std::string BasePrefix(const fs::path& wine) {
  const bool wine32 = wine.filename() == "wine32.sh";
  const char* set = std::getenv(wine32 ? "VELKARIS_WINEPREFIX32" : "WINEPREFIX");
  if (set && *set) return set;
  return wine32 ? VK_WINE_PREFIX32 : VK_WINE_PREFIX;
}

// A path as the Windows program sees it: Wine's drive Z: is the root of the file system.
std::string WinePath(const fs::path& p) {
  std::string s = "Z:" + fs::absolute(p).lexically_normal().string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// The first start creates the Wine prefix, which takes a minute on a busy machine.
constexpr auto kStartTimeout = std::chrono::minutes(5);

// Starts Xvfb on a display it picks itself (-displayfd), then the program serving from
// the folder; ends Xvfb when the program ends, however the shell is ended. The program
// runs in a Wine desktop of its own on that display. In the prefix's default desktop it
// shared the active and foreground window with every other program of the prefix: one
// that took the focus while a picture was drawn left the dialog drawn inactive, and at
// times ended the program with an X error.
// At a DPI other than 96 the program runs in a prefix of that DPI: made once as a copy of
// the 96-DPI one (scripts/wine.sh's VK_WINEPREFIX_FROM, hard links, a second), its
// LogPixels set, as Windows sets it for a user who chose that DPI.
constexpr char kHostScript[] = R"(folder=$1 wine=$2 program=$3 serve=$4 dpi=$5 base=$6
if [ "$dpi" != 96 ]; then
  prefix=$base-dpi$dpi
  export WINEPREFIX=$prefix VELKARIS_WINEPREFIX32=$prefix VK_WINEPREFIX_FROM=$base
  if [ ! -f "$prefix/.velkaris-dpi" ]; then
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null &&
      "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null ||
      { echo "vkpreview: cannot set the DPI of the Wine prefix $prefix"; exit 1; }
    echo "$dpi" >"$prefix/.velkaris-dpi"
  fi
fi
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

// The kept programs' folders, one per user, program build, Wine and prefix, so that a
// rebuilt program or another prefix gets programs of its own.
std::string ProgramKey(const fs::path& program, const fs::path& wine) {
  std::error_code ec;
  const auto built = fs::last_write_time(program, ec).time_since_epoch().count();
  const size_t key = std::hash<std::string>()(fs::absolute(program).string() + "|" + std::to_string(built) + "|" +
                                              fs::absolute(wine).string() + "|" + BasePrefix(wine));
  std::ostringstream name;
  name << "kept-" << std::hex << key;
  return name.str();
}

pid_t ReadPid(const fs::path& file) {
  std::istringstream in(ReadPrivateFile(file));
  long pid = 0;
  return in >> pid ? pid_t(pid) : 0;
}

// Whether process `pid` is this user's and its command line holds `token` (a kept
// program's folder name): a number read from a file may by now be another process's.
bool RunsFor(pid_t pid, const std::string& token) {
  const std::string proc = "/proc/" + std::to_string(pid);
  struct stat st {};
  if (pid <= 0 || ::stat(proc.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
  std::string line = ReadPrivateFile(proc + "/cmdline");
  std::replace(line.begin(), line.end(), '\0', ' ');
  return line.find(token) != std::string::npos;
}

// Whether the shell runs. The vkskin that started it reaps it here (until then an ended
// shell would still show in /proc), and knows it runs even before its command line is
// the shell's; another vkskin's shell is known by its command line.
bool Alive(pid_t shell, const std::string& token) {
  if (shell <= 0) return false;
  int status = 0;
  const pid_t reaped = ::waitpid(shell, &status, WNOHANG);
  if (reaped == shell) return false;
  if (reaped == 0) return true;
  return RunsFor(shell, token);
}

// Ends a kept program that does not answer: its shell with everything the shell started
// (Xvfb, Wine's loader for the desktop), and whatever else of the user's names its
// folder: the program itself, which Wine may start outside the shell's process group.
void EndKeptProgram(const fs::path& folder) {
  const std::string token = folder.filename().string();
  const pid_t shell = ReadPid(folder / "shell.pid");
  if (RunsFor(shell, token)) ::kill(-shell, SIGKILL);
  if (DIR* proc = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(proc)) {
      const pid_t pid = pid_t(std::atol(entry->d_name));
      if (pid > 0 && pid != ::getpid() && RunsFor(pid, token)) ::kill(pid, SIGKILL);
    }
    ::closedir(proc);
  }
  if (shell > 0) ::waitpid(shell, nullptr, WNOHANG);
  for (const char* name : {"ready", "request", "shell.pid"}) ::unlink((folder / name).c_str());
}

using Clock = std::chrono::steady_clock;

}  // namespace

VkPreviewRunner::~VkPreviewRunner() {
  for (const KeptProgram& kept : kept_)
    if (kept.lock >= 0) ::close(kept.lock);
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
  root_ = PreviewRootFolder();
  key_ = ProgramKey(program_, wine_);
  return MakePrivateFolder(root_, error);
}

VkPreviewRunner::KeptProgram* VkPreviewRunner::Kept(int dpi, std::string& error) {
  for (KeptProgram& kept : kept_)
    if (kept.dpi == dpi) return &kept;
  KeptProgram kept;
  kept.dpi = dpi;
  kept.folder = root_ / (key_ + "-" + std::to_string(dpi));
  if (!MakePrivateFolder(kept.folder, error)) return nullptr;
  // One vkskin at a time talks to a program: requests and replies have one name each.
  kept.lock = OpenPrivateFile(kept.folder / "lock", O_RDWR | O_CREAT);
  if (kept.lock < 0) {
    error = "cannot use the folder " + kept.folder.string();
    return nullptr;
  }
  kept_.push_back(kept);
  return &kept_.back();
}

bool VkPreviewRunner::StartServing(const KeptProgram& kept, std::string& error) {
  const std::string token = kept.folder.filename().string();
  if (Alive(ReadPid(kept.folder / "shell.pid"), token) && fs::exists(kept.folder / "ready")) return true;
  EndKeptProgram(kept.folder);
  const std::string dpi = std::to_string(kept.dpi), base = BasePrefix(wine_);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A session of its own, detached from vkskin's terminal and output: it outlives
    // this vkskin, and whoever reads vkskin's output must not wait for it.
    ::setsid();
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::unlink((kept.folder / "host.log").c_str());
    const int log = OpenPrivateFile(kept.folder / "host.log", O_WRONLY | O_CREAT | O_EXCL);
    ::dup2(devNull, 0);
    ::dup2(log < 0 ? devNull : log, 1);
    ::dup2(log < 0 ? devNull : log, 2);
    ::execl("/bin/sh", "sh", "-c", kHostScript, "sh", kept.folder.c_str(), wine_.c_str(), program_.c_str(),
            WinePath(kept.folder).c_str(), dpi.c_str(), base.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0 || !WritePrivateFile(kept.folder / "shell.pid", std::to_string(pid) + "\n")) {
    error = "cannot start the preview program";
    return false;
  }
  return true;
}

bool VkPreviewRunner::WaitServing(const KeptProgram& kept, std::string& error) {
  const std::string token = kept.folder.filename().string();
  const auto end = Clock::now() + kStartTimeout;
  const pid_t shell = ReadPid(kept.folder / "shell.pid");
  while (!fs::exists(kept.folder / "ready")) {
    if (!Alive(shell, token) || Clock::now() > end) {
      if (fs::exists(kept.folder / "ready")) break;
      error = "the preview program at " + std::to_string(kept.dpi) + " DPI did not start under Wine (see " +
              (kept.folder / "host.log").string() + ")";
      EndKeptProgram(kept.folder);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  return true;
}

int VkPreviewRunner::Run(const VkPreviewRequest& request, std::string& out, std::string& err, std::string& error) {
  // The programs of the DPIs asked for, locked in one order so that two vkskins never
  // wait for each other.
  std::vector<KeptProgram*> programs;
  for (int dpi : std::set<int>(request.dpis.begin(), request.dpis.end())) {
    KeptProgram* kept = Kept(dpi, error);
    if (kept == nullptr) return -1;
    programs.push_back(kept);
  }
  for (KeptProgram* kept : programs) ::flock(kept->lock, LOCK_EX);
  struct Unlock {
    const std::vector<KeptProgram*>& programs;
    ~Unlock() {
      for (KeptProgram* kept : programs) ::flock(kept->lock, LOCK_UN);
    }
  } unlock{programs};

  // One DPI: the program writes the picture itself. Several: each writes its column in
  // its folder, and they are joined here.
  const bool joined = programs.size() > 1;
  const auto columnFile = [&](const KeptProgram& kept) { return kept.folder / "column.png"; };
  const std::string id = std::to_string(::getpid()) + "-" + std::to_string(++requests_);
  std::vector<std::string> replies(programs.size());
  std::vector<bool> answered(programs.size(), false);
  // A program that ended between its last look for requests and this one is started
  // again, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (size_t i = 0; i < programs.size(); ++i)
      if (!answered[i] && !StartServing(*programs[i], error)) return -1;
    for (size_t i = 0; i < programs.size(); ++i) {
      if (answered[i]) continue;
      const KeptProgram& kept = *programs[i];
      if (!WaitServing(kept, error)) return -1;
      ::unlink((kept.folder / "reply").c_str());
      ::unlink(columnFile(kept).c_str());
      const fs::path out = joined ? columnFile(kept) : request.out;
      if (!WritePrivateFile(kept.folder / "request.tmp", id + "\n" + WinePath(request.skinFile) + "\n" +
                                                             WinePath(out) + "\n" + request.title + "\n" +
                                                             std::to_string(kept.dpi) + "\n") ||
          ::rename((kept.folder / "request.tmp").c_str(), (kept.folder / "request").c_str()) != 0) {
        error = "cannot hand the preview program its request in " + kept.folder.string();
        return -1;
      }
    }
    const auto end = Clock::now() + VkPreviewTimeout();
    bool ended = false;
    for (;;) {
      bool waiting = false;
      for (size_t i = 0; i < programs.size(); ++i) {
        if (answered[i]) continue;
        const KeptProgram& kept = *programs[i];
        const std::string reply = ReadPrivateFile(kept.folder / "reply");
        if (reply.rfind(id + " ", 0) == 0) {
          ::unlink((kept.folder / "reply").c_str());
          replies[i] = reply;
          answered[i] = true;
        } else if (!Alive(ReadPid(kept.folder / "shell.pid"), kept.folder.filename().string())) {
          ended = true;  // started again in the next attempt
        } else {
          waiting = true;
        }
      }
      if (!waiting) break;
      if (Clock::now() > end) {
        // A hung program (a box that never closed, a stalled Wine) would hold every later
        // preview: it is ended, and the next preview starts another.
        for (size_t i = 0; i < programs.size(); ++i)
          if (!answered[i]) EndKeptProgram(programs[i]->folder);
        error = "the preview program did not answer within " + std::to_string(VkPreviewTimeout().count()) +
                " s and was ended; the next preview starts it again (its messages: " +
                (programs.front()->folder / "host.log").string() + ")";
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    if (!ended) break;
  }
  if (std::find(answered.begin(), answered.end(), false) != answered.end()) {
    error = "the preview program ended under Wine (see " + (programs.front()->folder / "host.log").string() + ")";
    return -1;
  }

  int status = 0;
  std::vector<PreviewColumnFile> columns;
  for (size_t i = 0; i < programs.size(); ++i) {
    std::istringstream lines(replies[i]);
    std::string line, places;
    std::getline(lines, line);
    const int replied = std::atoi(line.c_str() + id.size() + 1);
    while (std::getline(lines, line)) (line.rfind("vkpreview:", 0) == 0 ? err : places) += line + "\n";
    // A picture with a window missing is still a picture; anything worse ends here.
    if (replied != 0 && (replied != 1 || status == 0)) status = replied;
    columns.push_back({programs[i]->dpi, columnFile(*programs[i]), places});
  }
  if (!joined) {
    out = columns.front().places;
    return status;
  }
  if (status > 1) return status;
  // The columns in the order asked for.
  std::vector<PreviewColumnFile> ordered;
  for (int dpi : request.dpis)
    for (const PreviewColumnFile& c : columns)
      if (c.dpi == dpi) ordered.push_back(c);
  if (!JoinPreviewColumns(request.title, ordered, request.out, out, error)) return -1;
  return status;
}

#endif
