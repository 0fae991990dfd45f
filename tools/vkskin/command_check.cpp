// vkskin check [--json] [--strict] [--theme NAME] SOURCE_DIR|FILE.style
#include <filesystem>

#include "skin_checking.h"

// Options and the path may come in any order. Bad arguments end in the usage status before the
// path is looked at.
int RunCheck(const std::vector<std::string>& args, VkOutput& io) {
  bool json = false, strict = false;
  std::u16string theme;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--strict") {
      strict = true;
    } else if (args[i] == "--theme") {
      // An empty name is refused because an empty theme stands for the option not being given.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        VkError(io, "check", "--theme takes a NAME (--theme Blue selects Blue_ini)");
        return kVkExitUsage;
      }
      // Stepping past the name here keeps it from being taken for a path; the path type converts
      // it to UTF-16.
      theme = std::filesystem::path(args[++i]).u16string();
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      VkError(io, "check", "unknown option '" + args[i] + "' (vkskin check --help)");
      return kVkExitUsage;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 1) {
    VkError(io, "check", "expects one SOURCE_DIR or FILE.style (vkskin check --help)");
    return kVkExitUsage;
  }

  VkCheckedSkin checked;
  if (!VkCheckPath("check", paths[0], theme, checked, io)) return kVkExitFile;
  if (json)
    VkPrintFindingsJson(checked, io.out);
  else
    VkPrintFindings(checked, io.out);
  // Strictness changes only the exit status; the findings are printed the same either way.
  return checked.result.Passes(strict) ? kVkExitOk : kVkExitFindings;
}
