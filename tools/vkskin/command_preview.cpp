// vkskin preview [--dpi LIST] [--watch] SKIN OUT.png
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <stdlib.h>
#endif

#include "preview_program.h"
#include "skin_checking.h"
#include "skin_pack.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMinDpi = 48, kMaxDpi = 480;

struct PreviewOptions {
  std::string skin, out;
  std::vector<int> dpis{96};
  bool watch = false;
};

bool ParseDpis(const std::string& text, std::vector<int>& dpis) {
  dpis.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item.empty() || item.size() > 3 || !std::all_of(item.begin(), item.end(), ::isdigit)) return false;
    const int dpi = std::stoi(item);
    if (dpi < kMinDpi || dpi > kMaxDpi) return false;
    dpis.push_back(dpi);
  }
  return !dpis.empty();
}

// A folder is a skin when it holds themes.ini; without one there is nothing to pack.
bool FolderHoldsSkin(const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "themes.ini" && e.is_regular_file(ec)) return true;
  }
  return false;
}

// The skin's name for the picture's title.
std::string SkinTitle(const std::string& skin) {
  const fs::path p = fs::path(skin).lexically_normal();
  const std::string name = (p.has_filename() ? p : p.parent_path()).stem().string();
  return "VELKARIS - SKIN " + name;
}

// A folder of the run's own for the packed skin, removed with it: made under a new name
// that no one else can have made beforehand (mkdtemp; on Windows a name that must not
// exist yet, in the user's own temporary folder).
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      const fs::path name = fs::temp_directory_path() / ("vkskin-preview-" + std::to_string(random()));
      std::error_code ec;
      if (fs::create_directory(name, ec)) path = name;
    }
#else
    std::string name = (fs::temp_directory_path() / "vkskin-preview-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) path = name;
#endif
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// One preview: check, pack when a folder, run the program. vkskin's exit status.
int PreviewOnce(const PreviewOptions& options, VkPreviewRunner& runner, VkOutput& io) {
  std::error_code ec;
  const bool folder = fs::is_directory(options.skin, ec);
  if (folder && !FolderHoldsSkin(options.skin)) {
    VkError(io, "preview", options.skin + ": holds no skin (a skin folder holds themes.ini, the definition it "
                                          "selects and the images; see vkskin pack --help)");
    return kVkExitFile;
  }
  VkCheckedSkin checked;
  if (!VkCheckPath("preview", options.skin, {}, checked, io)) return kVkExitFile;
  const size_t findings = checked.result.findings.size();
  const auto notLoaded = [&](const std::string& why) {
    VkError(io, "preview", options.skin + ": the skin does not load: " + why);
    VkPrintFindings(checked, io.err);
    return kVkExitFile;
  };

  ScratchFolder scratch;
  fs::path skinFile = options.skin;
  if (folder) {
    if (scratch.path.empty()) {
      VkError(io, "preview", "cannot make a folder of its own in " + fs::temp_directory_path().string());
      return kVkExitFile;
    }
    // The program that draws is built for the platform's own processor kind.
    const PeMachine machine = sizeof(void*) == 4 ? PeMachine::kI386 : PeMachine::kAmd64;
    SkinPackResult packed;
    skinFile = scratch.path / "vk.style";
    if (!PackSkinFolder(options.skin, skinFile, machine, packed)) return notLoaded(packed.error);
  }

  std::string error;
  if (!runner.Start(error)) {
    VkError(io, "preview", error);
    return kVkExitFile;
  }
  std::string out, err;
  const int status = runner.Run({skinFile, options.out, SkinTitle(options.skin), options.dpis}, out, err, error);
  io.err << err;
  if (status == kPreviewSkinNotLoaded && error.empty()) return notLoaded("the program's skin manager refused it");
  if (status != 0) {
    VkError(io, "preview", error.empty() ? "the preview program failed (status " + std::to_string(status) + ")"
                                         : error);
    return kVkExitFile;
  }
  io.out << "wrote " << options.out << "\n" << out;
  if (findings > 0)
    io.out << options.skin << ": " << findings << " check finding" << (findings == 1 ? "" : "s")
           << " (vkskin check " << options.skin << " lists them)\n";
  return kVkExitOk;
}

// What the skin's files look like now: path -> (size, time of last change).
using Snapshot = std::map<std::string, std::pair<uintmax_t, fs::file_time_type>>;
Snapshot TakeSnapshot(const std::string& skin) {
  Snapshot s;
  std::error_code ec;
  const auto add = [&](const fs::path& p) {
    std::error_code e;
    s[p.string()] = {fs::file_size(p, e), fs::last_write_time(p, e)};
  };
  if (!fs::is_directory(skin, ec)) {
    add(skin);
    return s;
  }
  for (auto it = fs::recursive_directory_iterator(skin, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) add(it->path());
  return s;
}

}  // namespace

int RunPreview(const std::vector<std::string>& args, VkOutput& io) {
  PreviewOptions options;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--watch") {
      options.watch = true;
    } else if (args[i] == "--dpi") {
      if (i + 1 >= args.size() || !ParseDpis(args[i + 1], options.dpis)) {
        VkError(io, "preview", "--dpi takes a list of DPIs from 48 to 480 (--dpi 96,144,192)");
        return kVkExitUsage;
      }
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      VkError(io, "preview", "unknown option '" + args[i] + "' (vkskin preview --help)");
      return kVkExitUsage;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) {
    VkError(io, "preview", "expects SKIN (a source folder or a packed file) and OUT.png (vkskin preview --help)");
    return kVkExitUsage;
  }
  options.skin = paths[0];
  options.out = paths[1];
  std::error_code ec;
  if (!fs::exists(options.skin, ec)) {
    VkError(io, "preview", options.skin + ": no such file or folder");
    return kVkExitFile;
  }

  VkPreviewRunner runner;
  int status = PreviewOnce(options, runner, io);
  if (!options.watch) return status;
  // Rewrites the picture whenever the skin's files change, until the author stops it.
  io.out << "watching " << options.skin << " (Ctrl+C ends)\n";
  io.out.flush();
  Snapshot seen = TakeSnapshot(options.skin);
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Snapshot now = TakeSnapshot(options.skin);
    if (now == seen) continue;
    // An editor may write a file in steps: wait until the files hold still.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    seen = TakeSnapshot(options.skin);
    status = PreviewOnce(options, runner, io);
    io.out.flush();
    io.err.flush();
  }
}
