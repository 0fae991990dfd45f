// Running the Windows preview program (vkpreview.exe) for vkskin preview: natively on
// Windows; elsewhere under the project's Wine (scripts/wine.sh and its prefix) on a
// virtual X display of its own, started once and ended with the runner, so that
// `--watch` pays for it once.
#pragma once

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
  std::filesystem::path wine_;
  std::string display_;
  int xvfbPid_ = -1;
#endif
};
