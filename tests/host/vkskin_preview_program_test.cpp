// vkskin preview's kept preview program, with a stand-in for Wine that plays the program:
// a program that hangs is ended and started again, and the folders the requests pass
// through are refused unless they are the user's own and private.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

// Plays Wine for the host shell's one command, "explorer /desktop=... PROGRAM --serve
// FOLDER": counts its starts in $STATE and says it serves; the first start then hangs,
// later ones answer one request and end.
constexpr char kStandInWine[] = R"(#!/bin/sh
[ "$1" = explorer ] || exit 0
folder=$(printf '%s' "$5" | sed 's/^Z://; s#\\#/#g')
n=$(($(cat "$STATE/starts" 2>/dev/null || echo 0) + 1))
echo $n >"$STATE/starts"
echo $$ >"$STATE/pid-$n"
: >"$folder/ready"
[ $n -gt 1 ] || exec sleep 600
while [ ! -f "$folder/request" ]; do sleep 0.02; done
id=$(head -n 1 "$folder/request")
rm -f "$folder/request"
printf '%s 0\n  MAIN DIALOG (ACTIVE) at 96 DPI: 16,40 10x10\n' "$id" >"$folder/reply.tmp"
mv "$folder/reply.tmp" "$folder/reply"
)";

class VkskinPreviewProgram : public testing::Test {
 protected:
  void SetUp() override {
#ifndef VK_VKSKIN_PATH
    GTEST_SKIP() << "vkskin is not part of this build";
#endif
    dir_ = fs::path(testing::TempDir()) / ("vk_preview_program_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "skin");
    fs::create_directories(dir_ / "state");
    std::ofstream(dir_ / "skin" / "themes.ini") << "[File.Normal]\n";
    std::ofstream(dir_ / "skin" / "normal.ini") << "[Globals]\nTextColor = 1 2 3\n";
    std::ofstream(dir_ / "wine.sh") << kStandInWine;
    fs::permissions(dir_ / "wine.sh", fs::perms::owner_all);
    std::ofstream(dir_ / "vkpreview.exe") << "MZ";
  }
  void TearDown() override {
    // A stand-in still hanging after a failed check.
    for (int n = 1; n <= 3; ++n)
      if (const std::string pid = Slurp(dir_ / "state" / ("pid-" + std::to_string(n))); !pid.empty())
        ::kill(std::stoi(pid), SIGKILL);
    fs::remove_all(dir_);
  }

  // vkskin preview of the small skin, with the stand-in and `env` ("NAME=value" words
  // for env(1); "-u NAME" unsets).
  ToolRun Preview(const std::string& env) const {
#ifdef VK_VKSKIN_PATH
    const std::string cmd = "env -u XDG_RUNTIME_DIR -u DISPLAY VELKARIS_WINE=" + (dir_ / "wine.sh").string() +
                            " VELKARIS_PREVIEW_EXE=" + (dir_ / "vkpreview.exe").string() +
                            " STATE=" + (dir_ / "state").string() + " " + env + " " VK_VKSKIN_PATH " preview " +
                            (dir_ / "skin").string() + " " + (dir_ / "p.png").string() + " >" +
                            (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "out"), Slurp(dir_ / "err")};
#else
    return {-1, "", ""};
#endif
  }

  // Whether the process is gone: ended and reaped, or ended and waiting to be.
  static bool Gone(const std::string& pid) {
    const std::string stat = Slurp("/proc/" + pid + "/stat");
    const size_t paren = stat.rfind(") ");
    return stat.empty() || (paren != std::string::npos && stat[paren + 2] == 'Z');
  }

  std::string Starts() const { return Slurp(dir_ / "state" / "starts"); }

  fs::path dir_;
};

TEST_F(VkskinPreviewProgram, AHungProgramIsEndedAndTheNextPreviewStartsAnother) {
  const std::string env = "XDG_RUNTIME_DIR=" + dir_.string() + " VELKARIS_PREVIEW_TIMEOUT=3";
  const ToolRun hung = Preview(env);
  EXPECT_EQ(3, hung.status);
  EXPECT_NE(std::string::npos, hung.err.find("vkskin preview: the preview program did not answer within 3 s and "
                                             "was ended; the next preview starts it again"))
      << hung.err;
  const std::string first = Slurp(dir_ / "state" / "pid-1");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(Gone(first.substr(0, first.find('\n')))) << "the hung program still runs";

  const ToolRun next = Preview(env);
  EXPECT_EQ(0, next.status) << next.err;
  EXPECT_EQ("2\n", Starts());
  EXPECT_EQ("wrote " + (dir_ / "p.png").string() + "\n  MAIN DIALOG (ACTIVE) at 96 DPI: 16,40 10x10\n", next.out);

  // The folders it made are its user's alone.
  std::vector<fs::path> folders{dir_ / "vkskin-preview"};
  for (const fs::directory_entry& e : fs::directory_iterator(folders.front()))
    if (e.is_directory()) folders.push_back(e.path());
  EXPECT_EQ(2u, folders.size());
  for (const fs::path& folder : folders) {
    struct stat st {};
    ASSERT_EQ(0, ::lstat(folder.c_str(), &st)) << folder;
    EXPECT_EQ(0700u, st.st_mode & 0777) << folder;
  }
}

struct ForeignFolderCase {
  const char* name;
  bool runtimeFolder;  // XDG_RUNTIME_DIR set, else the temporary folder (TMPDIR) is used
  enum { kLink, kOpenMode, kOtherOwner } made;
  const char* refusal;
};

const ForeignFolderCase kForeignFolders[] = {
    {"LinkInRuntimeFolder", true, ForeignFolderCase::kLink, "is a symbolic link"},
    {"LinkInTemporaryFolder", false, ForeignFolderCase::kLink, "is a symbolic link"},
    {"FolderOthersMayEnter", false, ForeignFolderCase::kOpenMode, "may be entered by other users"},
    {"FolderOfAnotherUser", false, ForeignFolderCase::kOtherOwner, "belongs to another user"},
};

class VkskinPreviewForeignFolder : public VkskinPreviewProgram,
                                   public testing::WithParamInterface<ForeignFolderCase> {};

// Another user made the folder before the victim's first preview: a link to a folder of
// the victim's (where the program would then write as told), or a folder of theirs.
TEST_P(VkskinPreviewForeignFolder, IsRefusedAndNothingRuns) {
  const ForeignFolderCase& c = GetParam();
  const fs::path shared = dir_ / "shared", target = dir_ / "victims";
  fs::create_directories(shared);
  fs::create_directories(target);
  const fs::path folder =
      shared / (c.runtimeFolder ? std::string("vkskin-preview") : "vkskin-preview-" + std::to_string(::getuid()));
  if (c.made == ForeignFolderCase::kLink) {
    fs::create_directory_symlink(target, folder);
  } else {
    fs::create_directory(folder);
    ::chmod(folder.c_str(), c.made == ForeignFolderCase::kOpenMode ? 0777 : 0700);
    if (c.made == ForeignFolderCase::kOtherOwner && (::geteuid() != 0 || ::chown(folder.c_str(), 65534, 65534) != 0))
      GTEST_SKIP() << "giving a folder to another user takes root";
  }
  const ToolRun run = Preview((c.runtimeFolder ? "XDG_RUNTIME_DIR=" : "TMPDIR=") + shared.string());
  EXPECT_EQ(3, run.status);
  EXPECT_NE(std::string::npos, run.err.find("vkskin preview: the folder " + folder.string() + " " + c.refusal))
      << run.err;
  EXPECT_EQ("", Starts()) << "the program ran";
  EXPECT_TRUE(fs::is_empty(target)) << "written through the link";
}

INSTANTIATE_TEST_SUITE_P(Cases, VkskinPreviewForeignFolder, testing::ValuesIn(kForeignFolders),
                         [](const testing::TestParamInfo<ForeignFolderCase>& info) { return info.param.name; });

}  // namespace
