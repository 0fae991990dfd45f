// vkskin pack [--machine i686|x86_64] SOURCE_DIR OUT.style
#include <filesystem>

#include "skin_pack.h"
#include "vkskin.h"

int RunPack(const std::vector<std::string>& args, VkOutput& io) {
  PeMachine machine = PeMachine::kI386;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--machine") {
      const std::string value = i + 1 < args.size() ? args[++i] : "";
      if (value == "i686") {
        machine = PeMachine::kI386;
      } else if (value == "x86_64") {
        machine = PeMachine::kAmd64;
      } else {
        VkError(io, "pack", "--machine takes i686 or x86_64, not '" + value + "'");
        return kVkExitUsage;
      }
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) {
    VkError(io, "pack", "expects SOURCE_DIR and OUT.style (vkskin pack --help)");
    return kVkExitUsage;
  }

  SkinPackResult result;
  const bool packed = PackSkinFolder(std::filesystem::path(paths[0]), std::filesystem::path(paths[1]),
                                     machine, result);
  for (const std::string& skipped : result.skipped) {
    io.err << "vkskin pack: note: " << skipped << " left out (not .ini, .png or .bmp)\n";
  }
  if (!packed) {
    VkError(io, "pack", result.error);
    return kVkExitFile;
  }
  io.out << "packed " << result.resources.size() << " resources into " << paths[1] << "\n";
  return kVkExitOk;
}
