// vkskin pack [--strict] [--machine i686|x86_64] SOURCE_DIR OUT.style
#include <filesystem>
#include <fstream>

#include "skin_checking.h"
#include "skin_pack.h"
#include "vkskin.h"

// Options and paths may come in any order. The steps run from collecting the folder through
// checking it to writing the module, and a failure in one ends the command with its own status.
int RunPack(const std::vector<std::string>& args, VkOutput& io) {
  PeMachine machine = PeMachine::kI386;
  bool strict = false;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--machine") {
      // Takes the next argument as the value and steps past it. When --machine comes last, the
      // value is empty and ends in the error below.
      const std::string value = i + 1 < args.size() ? args[++i] : "";
      if (value == "i686") {
        machine = PeMachine::kI386;
      } else if (value == "x86_64") {
        machine = PeMachine::kAmd64;
      } else {
        VkError(io, "pack", "--machine takes i686 or x86_64, not '" + value + "'");
        return kVkExitUsage;
      }
    } else if (args[i] == "--strict") {
      strict = true;
    } else {
      // Anything that is not a known option counts as a path, so a mistyped option shows up as a
      // wrong number of paths: "--foo DIR OUT" gives three.
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) {
    VkError(io, "pack", "expects SOURCE_DIR and OUT.style (vkskin pack --help)");
    return kVkExitUsage;
  }

  SkinPackResult result;
  const bool collected = CollectSkinFolder(std::filesystem::path(paths[0]), result);
  // Told before the result is looked at, so the notes appear even when collecting failed.
  for (const std::string& skipped : result.skipped) {
    io.err << "vkskin pack: note: " << skipped << " left out (not .ini, .png or .bmp)\n";
  }
  if (!collected) {
    VkError(io, "pack", result.error);
    return kVkExitFile;
  }

  // The skin is checked as it will be packed, before anything is written.
  VkCheckedSkin checked;
  std::string error;
  if (!VkCheckCollected(paths[0], result, machine, {}, checked, error)) {
    VkError(io, "pack", paths[0] + ": " + error);
    return kVkExitFile;
  }
  const SkinCheckResult& findings = checked.result;
  // The findings go to stderr with or without --strict, so a refusal below comes after the list
  // that explains it.
  if (findings.errors + findings.warnings + findings.notes > 0) VkPrintFindings(checked, io.err);
  // Without --strict the findings are told, not enforced: the engine loads such a skin.
  if (strict && !findings.Passes(true)) {
    VkError(io, "pack", "--strict: not packed (" + paths[0] + " has errors or warnings)");
    return kVkExitFindings;
  }

  const std::vector<uint8_t> image = WritePeSkinModule(result.resources, machine, error);
  std::ofstream file(std::filesystem::path(paths[1]), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  // Closed before the test because closing flushes the buffer, and a write that fails only then
  // still marks the stream as failed. A file that could not be opened is caught by the same test.
  file.close();
  if (image.empty() || !file) {
    VkError(io, "pack", paths[1] + ": cannot write the file");
    return kVkExitFile;
  }
  io.out << "packed " << result.resources.size() << " resources into " << paths[1] << "\n";
  return kVkExitOk;
}
