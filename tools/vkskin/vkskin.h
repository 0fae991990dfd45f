// vkskin: the skin author's tool. Each command is one function in a file of its own and
// one row of the command table in main.cpp.
//
// Exit status: 0 done, 1 "absent" (get) or findings that fail the check (check, pack
// --strict), 2 bad command line, 3 a file could not be read, opened as a skin or written.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CSkinManagerResourceFile;
class CSkinManagerSchema;
class SkinScreen;

constexpr int kVkExitOk = 0;
constexpr int kVkExitAbsent = 1;
constexpr int kVkExitFindings = 1;
constexpr int kVkExitUsage = 2;
constexpr int kVkExitFile = 3;

// Where a command writes: results to out, one-line errors and notes to err.
struct VkOutput {
  std::ostream& out;
  std::ostream& err;
};

struct VkCommand {
  const char* name;
  const char* usage;    // "info FILE"
  const char* summary;  // one line for the command list
  const char* help;     // what --help prints after the usage line
  // Arguments after the command's name, --help already handled.
  int (*run)(const std::vector<std::string>& args, VkOutput& io);
};

int RunInfo(const std::vector<std::string>& args, VkOutput& io);
int RunDump(const std::vector<std::string>& args, VkOutput& io);
int RunGet(const std::vector<std::string>& args, VkOutput& io);
int RunPack(const std::vector<std::string>& args, VkOutput& io);
int RunCheck(const std::vector<std::string>& args, VkOutput& io);
int RunRender(const std::vector<std::string>& args, VkOutput& io);
int RunPreview(const std::vector<std::string>& args, VkOutput& io);

// Runs vkskin with the words after the program's name.
int VkskinMain(const std::vector<std::string>& args, VkOutput& io);

// A skin file opened and its definition read, as info, dump and get need it.
struct VkLoadedSkin {
  std::shared_ptr<CSkinManagerResourceFile> file;
  std::shared_ptr<CSkinManagerSchema> schema;
};

// Opens `path` and reads its definition; on failure writes "vkskin CMD: PATH: why" to
// err and returns false.
bool VkLoadSkin(const std::string& command, const std::string& path, const SkinScreen& screen,
                VkLoadedSkin& skin, VkOutput& io);

// "vkskin CMD: " then the message, on err.
void VkError(VkOutput& io, const std::string& command, const std::string& message);
