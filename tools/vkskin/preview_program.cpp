/*
 * Finds the Windows preview program and, on Windows, runs it once per preview. The lookup, the DPI
 * list, the timeout and Start are common to all platforms, while the Windows forms of StartOnce
 * and Run are compiled only there. Start must succeed before Run, because StartOnce fills in the
 * program_ path that Run launches.
 */
#include "preview_program.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

// VELKARIS_PREVIEW_EXE wins over the place the program is built or installed in.
std::filesystem::path VkPreviewProgram() {
  // A variable that is set but empty counts as not set.
  if (const char* set = std::getenv("VELKARIS_PREVIEW_EXE"); set && *set) return set;
#ifdef _WIN32
  wchar_t self[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  // A return of 0 means failure and MAX_PATH a cut-off path. Both give an empty folder, which
  // leaves the bare name "vkpreview.exe".
  return std::filesystem::path(std::wstring(self, n < MAX_PATH ? n : 0)).parent_path() / "vkpreview.exe";
#else
  return VK_PREVIEW_EXE;
#endif
}

std::string VkPreviewDpiList(const std::vector<int>& dpis) {
  std::string list;
  for (int dpi : dpis) list += (list.empty() ? "" : ",") + std::to_string(dpi);
  return list;
}

std::chrono::seconds VkPreviewTimeout() {
  if (const char* set = std::getenv("VELKARIS_PREVIEW_TIMEOUT"); set && *set) {
    // Text without a leading number gives 0 and falls through to the default, as does a negative
    // value; "90s" gives 90.
    const long seconds = std::strtol(set, nullptr, 10);
    if (seconds > 0) return std::chrono::seconds(seconds);
  }
  return std::chrono::minutes(2);
}

bool VkPreviewRunner::Start(std::string& error) {
  // Only success is remembered: after a failure the next call tries again, so a program that has
  // appeared in the meantime is found.
  if (!started_) started_ = StartOnce(error);
  return started_;
}

#ifdef _WIN32

VkPreviewRunner::~VkPreviewRunner() = default;

bool VkPreviewRunner::StartOnce(std::string& error) {
  program_ = VkPreviewProgram();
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
  for (const std::string& arg : {Native(request.skinFile), Native(request.out), request.title,
                                 VkPreviewDpiList(request.dpis)})
    line += L" " + Quoted(std::filesystem::path(arg).wstring());
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  if (!::CreateProcessW(program_.wstring().c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &process)) {
    error = "cannot start " + program_.string();
    return -1;
  }
  const DWORD waitMs = DWORD(std::chrono::milliseconds(VkPreviewTimeout()).count());
  if (::WaitForSingleObject(process.hProcess, waitMs) == WAIT_TIMEOUT) {
    // A hung program (a box that never closed) is ended, or its windows would stay.
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    error = "the preview program did not answer within " + std::to_string(VkPreviewTimeout().count()) +
            " s and was ended";
    return -1;
  }
  // Stays at 1, a failure, if the exit code cannot be fetched.
  DWORD status = 1;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return int(status);
}

#endif
