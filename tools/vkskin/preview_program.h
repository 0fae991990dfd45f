// Running the Windows preview program (vkpreview.exe) for vkskin preview: natively on
// Windows, once per preview; elsewhere under the project's Wine (scripts/wine.sh and
// its prefix) on a virtual X display of its own. There, starting a Windows program
// costs seconds, so the program is kept running with its display between previews
// (tools/preview/preview_serve.h) and ends by itself after a while without any
// (preview_program_posix.cpp). Under Wine each DPI has a kept program of its own, in a
// Wine prefix whose DPI is that one, so that each column is what a user at that DPI
// sees; vkskin joins their columns.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

struct VkPreviewRequest {
  std::filesystem::path skinFile;  // a packed skin
  std::filesystem::path out;       // the PNG to write
  std::string title;
  std::vector<int> dpis;
};

// The preview program's exit status for a skin its skin manager did not load.
constexpr int kPreviewSkinNotLoaded = 3;

// The program: VELKARIS_PREVIEW_EXE, else beside vkskin.exe on Windows, else in the
// 64-bit build of this source tree (the one Wine runs here).
std::filesystem::path VkPreviewProgram();
// "96,144,192"
std::string VkPreviewDpiList(const std::vector<int>& dpis);
// How long one preview may take before the program is taken for hung and ended:
// VELKARIS_PREVIEW_TIMEOUT seconds when set, else two minutes.
std::chrono::seconds VkPreviewTimeout();

class VkPreviewRunner {
 public:
  VkPreviewRunner() = default;
  ~VkPreviewRunner();
  VkPreviewRunner(const VkPreviewRunner&) = delete;
  VkPreviewRunner& operator=(const VkPreviewRunner&) = delete;

  // Finds the program (and Wine) and starts the display, the first time only. False
  // with `error`.
  bool Start(std::string& error);
  // Runs the program once: its exit status, or -1 with `error` when it could not run.
  // What the program printed goes to `out`, its own messages (lines that start with
  // "vkpreview:") to `err`; Wine's messages are left out.
  int Run(const VkPreviewRequest& request, std::string& out, std::string& err, std::string& error);

 private:
  bool StartOnce(std::string& error);

  std::filesystem::path program_;
  bool started_ = false;
#ifndef _WIN32
  // The kept program of one DPI and the folder it shares with vkskin.
  struct KeptProgram {
    int dpi = 96;
    std::filesystem::path folder;
    int lock = -1;  // held while a request of this vkskin is out
  };
  KeptProgram* Kept(int dpi, std::string& error);
  // Starts the program with its display unless it runs; false with `error`.
  bool StartServing(const KeptProgram& kept, std::string& error);
  bool WaitServing(const KeptProgram& kept, std::string& error);
  std::filesystem::path wine_;
  std::filesystem::path root_;  // private to the user, holds one folder per kept program
  std::string key_;             // the program build, Wine and prefix the programs are of
  std::deque<KeptProgram> kept_;  // a deque: Kept's answers stay valid as it grows
  int requests_ = 0;
#endif
};
