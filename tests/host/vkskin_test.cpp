// vkskin as a skin author runs it: the real program, its output, its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"

namespace fs = std::filesystem;

namespace {

// What one run left behind: the exit code with the whole of both output streams. A status of -1
// means the tool did not exit by itself, or is not part of the build.
struct ToolRun {
  int status;
  std::string out, err;
};

// Makes one shell word of any text by putting it in single quotes. A single quote inside has to
// close the word, add an escaped quote and open it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// SetUpTestSuite writes the source folder, Pack() turns it into Skin(), and Exec() runs the tool
// on either. A test that reads Skin() calls Pack() first, so it also passes when run alone or in
// another order.
class Vkskin : public testing::Test {
 protected:
  // One folder per process: test programs of other builds may run at the same time.
  static fs::path Dir() {
    return fs::path(testing::TempDir()) / ("vk_vkskin_" + std::to_string(getpid()));
  }

  // The sample skin, packed once by vkskin itself for all tests of the suite.
  static void SetUpTestSuite() {
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(Dir());
    const fs::path src = Dir() / "src";
    fs::create_directories(src / "blue");
    // Binary mode keeps the line ends as written; the PNG mark holds both \r\n and a lone \n, and
    // the byte and column counts expected below depend on the exact text.
    auto write = [&](const char* name, const std::string& text) {
      std::ofstream(src / name, std::ios::binary) << text;
    };
    write("themes.ini", "; the house skin\n[File.Normal]\n");
    write("normal.ini",
          "[Globals]\n"
          "TextColor = 1 2 3\n"
          "[Button.PushButton(Pressed)]\n"
          "TextColor = 255 0 0\n"
          "ImageFile = blue\\button.png\n"
          "[Button]\n"
          "Font = Tahoma, 8, bold\n"
          "BorderSize = 2\n");
    // Eight bytes of PNG mark and one more make the 9 bytes that the reports name. That is enough
    // to be listed as a PNG, but not to be decoded.
    write("blue/button.png", "\x89PNG\r\n\x1a\n-");
    // Has an extension that pack does not take, so that its note about files left out is tested
    // too.
    write("notes.txt", "not packed");
  }

  static void TearDownTestSuite() { fs::remove_all(Dir()); }

  // Runs the tool through the shell, with each argument quoted, and waits for it to end. Both
  // streams go to files in Dir() that the next call overwrites, so they are read back before
  // returning.
  static ToolRun Exec(const std::vector<std::string>& args) {
#ifndef VK_VKSKIN_PATH
    return {-1, "", "vkskin not built"};
#else
    std::string cmd = Quote(VK_VKSKIN_PATH);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const fs::path out = Dir() / "stdout", err = Dir() / "stderr";
    const int raw = std::system((cmd + " >" + Quote(out.string()) + " 2>" + Quote(err.string())).c_str());
    // system() gives a wait status, not an exit code. It is decoded here, and an end by a signal
    // becomes -1, which no expected status equals.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
#endif
  }

  void SetUp() override {
#ifndef VK_VKSKIN_PATH
    // A skip in SetUp keeps the test body from running, so the -1 from Exec is not taken for a
    // failure.
    GTEST_SKIP() << "vkskin is not part of this build";
#endif
  }

  static std::string Skin() { return (Dir() / "skin.style").string(); }
  static std::string Src() { return (Dir() / "src").string(); }
  static ToolRun Pack() { return Exec({"pack", Src(), Skin()}); }
};

TEST_F(Vkskin, PackThenInfoDescribesTheSkin) {
  const ToolRun pack = Pack();
  ASSERT_EQ(0, pack.status) << pack.err;
  // The three are themes.ini, normal.ini and the image. The bad image is reported on stderr, yet
  // without --strict the skin is still written and the status stays 0.
  EXPECT_EQ("packed 3 resources into " + Skin() + "\n", pack.out);
  // The files left out, then the check's findings: the sample's PNG is only its mark.
  EXPECT_EQ("vkskin pack: note: notes.txt left out (not .ini, .png or .bmp)\n" + Src() +
                "/normal.ini:5:13: error: image 'blue\\button.png' cannot be decoded: PNG data of 9 bytes "
                "is too short; the part is not drawn [bad-image]\n" +
                Src() + ": 1 error, 0 warnings, 0 notes (definition " + Src() + "/normal.ini)\n",
            pack.err);

  const ToolRun info = Exec({"info", Skin()});
  EXPECT_EQ(0, info.status) << info.err;
  EXPECT_EQ("file: " + Skin() + "\n"
            "resources: 3\n"
            "definition: Normal_ini\n"
            "lines read: 8\n"
            "records stored: 5\n"
            "sections: 3\n"
            "image resources: 1\n"
            "  PNG BLUE_BUTTON_PNG 9 bytes\n",
            info.out);
  EXPECT_EQ("", info.err);
}

TEST_F(Vkskin, DumpListsEveryRecordByKey) {
  ASSERT_EQ(0, Pack().status);
  const ToolRun dump = Exec({"dump", Skin()});
  EXPECT_EQ(0, dump.status) << dump.err;
  // Names and quoted texts come out in upper case, however the source spells them. The last three
  // lines start at the space after the key, so their key values are not tested.
  const std::string lines[] = {
      "0C11CEDB BUTTON.PUSHBUTTON(PRESSED) TEXTCOLOR = 255 0 0\n",
      "0C11CBB9 BUTTON.PUSHBUTTON(PRESSED) IMAGEFILE = \"BLUE\\BUTTON.PNG\"\n",
      " BUTTON BORDERSIZE = 2\n",
      " BUTTON FONT = \"TAHOMA\" -11 700 1\n",
      " TEXTCOLOR = 1 2 3\n",
  };
  for (const std::string& line : lines) EXPECT_NE(std::string::npos, dump.out.find(line)) << line;
  // Five lines in all, and five different ones found above: the dump holds nothing else.
  EXPECT_EQ(5, std::count(dump.out.begin(), dump.out.end(), '\n'));
  // Sorted by key: the class-level Globals record (smallest key) first, Pressed ones last.
  EXPECT_LT(dump.out.find("TEXTCOLOR = 1 2 3"), dump.out.find("BORDERSIZE"));
  // Within the same class, part and state the key still decides: 0C11CBB9 comes before 0C11CEDB,
  // although the source names TextColor first.
  EXPECT_LT(dump.out.find("IMAGEFILE"), dump.out.find("TEXTCOLOR = 255"));
}

// One lookup and its full result. Status 0 is a value found and 1 a value absent, both told on
// stdout; 2 is a word that vkskin does not know, told on stderr.
struct GetCase {
  const char* name;
  std::vector<std::string> words;  // CLASS PART STATE PROPERTY
  int status;
  std::string out, err;
};

// Numbers asks for the same record as Exact, by number instead of by name. In FallsBackToGlobals,
// [Button] sets no TextColor, so the 1 2 3 of [Globals] answers. In FallsBackToTheClass, nothing
// is set for the hot state, so the BorderSize of [Button] does.
const GetCase kGetCases[] = {
    {"Exact", {"button", "pushbutton", "pressed", "textcolor"}, 0, "255 0 0\n", ""},
    {"Numbers", {"BUTTON", "1", "3", "3803"}, 0, "255 0 0\n", ""},
    {"FallsBackToGlobals", {"button", "0", "-", "TextColor"}, 0, "1 2 3\n", ""},
    {"FallsBackToTheClass", {"button", "pushbutton", "hot", "bordersize"}, 0, "2\n", ""},
    {"Absent", {"window", "-", "-", "fillcolor"}, 1, "absent\n", ""},
    {"UnknownClass", {"nope", "0", "0", "textcolor"}, 2, "", "vkskin get: unknown class 'nope'\n"},
    {"UnknownPart", {"button", "slider", "0", "textcolor"}, 2, "",
     "vkskin get: unknown part 'slider' of class BUTTON\n"},
    {"UnknownProperty", {"button", "0", "0", "colour"}, 2, "", "vkskin get: unknown property 'colour'\n"},
};

// A suite of its own to gtest, so the inherited SetUpTestSuite and TearDownTestSuite run for it
// again: the sample folder is made anew before these cases and removed after them.
class VkskinGet : public Vkskin, public testing::WithParamInterface<GetCase> {};

TEST_P(VkskinGet, LooksUpWithFallBack) {
  ASSERT_EQ(0, Pack().status);
  std::vector<std::string> args = {"get", Skin()};
  args.insert(args.end(), GetParam().words.begin(), GetParam().words.end());
  const ToolRun get = Exec(args);
  EXPECT_EQ(GetParam().status, get.status);
  EXPECT_EQ(GetParam().out, get.out);
  EXPECT_EQ(GetParam().err, get.err);
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, VkskinGet, testing::ValuesIn(kGetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command line that must fail. Here err is only the start of the expected message, so a row can
// leave out a long or changeable ending.
struct ErrorCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the test folder
  int status;
  std::string err;                // "@" stands for the test folder
};

// Status 2 stands for a command line that is wrong in itself, 3 for a file or folder that is
// missing or cannot be used.
const ErrorCase kErrorCases[] = {
    {"NoCommand", {}, 2, "usage: vkskin COMMAND"},
    {"UnknownCommand", {"frob"}, 2, "vkskin: unknown command 'frob' (vkskin --help lists them)\n"},
    {"InfoWithoutFile", {"info"}, 2, "vkskin info: expects one FILE (vkskin info --help)\n"},
    {"MissingFile", {"info", "@/none.style"}, 3,
     "vkskin info: @/none.style: cannot read the file (missing, unreadable or over 256 MiB)\n"},
    {"NotAModule", {"dump", "@/src/normal.ini"}, 3,
     "vkskin dump: @/src/normal.ini: not a PE module (no MZ header)\n"},
    {"PackMissingFolder", {"pack", "@/nowhere", "@/x.style"}, 3, "vkskin pack: @/nowhere: not a folder\n"},
    {"PackBadMachine", {"pack", "--machine", "arm", "@/src", "@/x.style"}, 2,
     "vkskin pack: --machine takes i686 or x86_64, not 'arm'\n"},
    {"CheckWithoutPath", {"check", "--json"}, 2,
     "vkskin check: expects one SOURCE_DIR or FILE.style (vkskin check --help)\n"},
    {"CheckUnknownOption", {"check", "--fast", "@/src"}, 2,
     "vkskin check: unknown option '--fast' (vkskin check --help)\n"},
    {"CheckThemeWithoutName", {"check", "@/src", "--theme"}, 2, "vkskin check: --theme takes a NAME"},
    {"CheckMissingFile", {"check", "@/none.style"}, 3,
     "vkskin check: @/none.style: cannot read the file (missing, unreadable or over 256 MiB)\n"},
    {"CheckNotAModule", {"check", "@/src/normal.ini"}, 3,
     "vkskin check: @/src/normal.ini: not a PE module (no MZ header)\n"},
    // A folder of images alone: said before any program is started.
    {"PreviewFolderWithoutSkin", {"preview", "@/src/blue", "@/p.png"}, 3,
     "vkskin preview: @/src/blue: holds no skin (a skin folder holds themes.ini"},
    {"PreviewMissingSkin", {"preview", "@/none", "@/p.png"}, 3, "vkskin preview: @/none: no such file or folder\n"},
    {"PreviewWithoutOut", {"preview", "@/src"}, 2, "vkskin preview: expects SKIN"},
    {"PreviewBadDpi", {"preview", "--dpi", "96,x", "@/src", "@/p.png"}, 2, "vkskin preview: --dpi takes a list"},
};

class VkskinErrors : public Vkskin, public testing::WithParamInterface<ErrorCase> {};

TEST_P(VkskinErrors, OneLineOnStderrAndNonZeroStatus) {
  // Puts the real folder in for the mark, in arguments and message alike, since its name holds the
  // process id and cannot stand in the table: "@/src" becomes the path that Src() gives.
  auto expand = [](std::string s) {
    for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, Dir().string());
    return s;
  };
  std::vector<std::string> args;
  for (const std::string& a : GetParam().args) args.push_back(expand(a));
  const ToolRun run = Exec(args);
  EXPECT_EQ(GetParam().status, run.status);
  // Position 0 means that stderr begins with the message; text printed before it fails the test as
  // well.
  EXPECT_EQ(0u, run.err.find(expand(GetParam().err))) << run.err;
  EXPECT_EQ("", run.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, VkskinErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample's one fault is its PNG, which is only the PNG mark: an error on the line
// that names it, in the source file, and status 1.
TEST_F(Vkskin, CheckPointsAtTheSourceFiles) {
  // Works on the source folder directly, so no Pack() is needed. The findings are what check is
  // asked for and go to stdout, while pack prints the same lines on stderr.
  const ToolRun run = Exec({"check", Src()});
  EXPECT_EQ(1, run.status) << run.err;
  EXPECT_EQ(Src() + "/normal.ini:5:13: error: image 'blue\\button.png' cannot be decoded: PNG data of 9 bytes "
                    "is too short; the part is not drawn [bad-image]\n" +
                Src() + ": 1 error, 0 warnings, 0 notes (definition " + Src() + "/normal.ini)\n",
            run.out);
  EXPECT_EQ("", run.err);
}

TEST_F(Vkskin, CheckOfAPackedSkinPointsAtItsResources) {
  ASSERT_EQ(0, Pack().status);
  const ToolRun run = Exec({"check", Skin()});
  EXPECT_EQ(1, run.status) << run.err;
  EXPECT_EQ(0u, run.out.find("Normal_ini:5:13: error: image 'blue\\button.png'")) << run.out;
}

TEST_F(Vkskin, CheckJsonIsOneDocument) {
  const ToolRun run = Exec({"check", "--json", Src()});
  EXPECT_EQ(1, run.status) << run.err;
  // JSON escapes the backslash of the image name, so the output holds two of them and this literal
  // four. The whole of stdout is compared, so a stray line around the document would fail.
  EXPECT_EQ("{\"file\": \"" + Src() + "\", \"definition\": \"" + Src() + "/normal.ini\", \"findings\": [\n"
            "  {\"file\": \"" + Src() + "/normal.ini\", \"line\": 5, \"column\": 13, \"severity\": \"error\", "
            "\"code\": \"bad-image\", \"message\": \"image 'blue\\\\button.png' cannot be decoded: PNG data of 9 "
            "bytes is too short; the part is not drawn\", \"suggestion\": null}\n"
            "], \"errors\": 1, \"warnings\": 0, \"notes\": 0}\n",
            run.out);
}

TEST_F(Vkskin, StrictPackRefusesAndWritesNothing) {
  // A file name that no other test writes, so the check at the end cannot be misled by a skin
  // packed earlier.
  const std::string out = (Dir() / "strict.style").string();
  const ToolRun run = Exec({"pack", "--strict", Src(), out});
  // The same findings that plain pack reports with status 0 stop it here.
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.err.find("[bad-image]")) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("vkskin pack: --strict: not packed")) << run.err;
  EXPECT_FALSE(fs::exists(out));
}

// A skin that cannot load is refused before any Windows program runs: the reason, then
// the check's findings.
TEST_F(Vkskin, PreviewOfASkinThatDoesNotLoadGivesTheReasonAndTheFindings) {
  // A folder beside the sample, which the other tests go on using unchanged.
  const fs::path bad = Dir() / "no_definition";
  fs::create_directories(bad);
  // Names a definition that the folder does not hold. The normal.ini next to it is not taken in
  // its place.
  std::ofstream(bad / "themes.ini") << "[File.Missing]\n";
  std::ofstream(bad / "normal.ini") << "[Globals]\n";
  const ToolRun run = Exec({"preview", bad.string(), (Dir() / "p.png").string()});
  EXPECT_EQ(3, run.status);
  EXPECT_EQ(0u, run.err.find("vkskin preview: " + bad.string() + ": the skin does not load: ")) << run.err;
  // The text searched for runs over a line end: the finding's code closes one line and the summary
  // opens the next, so the two must follow each other directly.
  EXPECT_NE(std::string::npos, run.err.find("[no-definition]\n" + bad.string() + ": 1 error")) << run.err;
  EXPECT_FALSE(fs::exists(Dir() / "p.png"));
}

TEST_F(Vkskin, EveryCommandHasHelp) {
  for (const char* command : {"info", "dump", "get", "pack", "check", "preview"}) {
    // Help needs none of the command's other arguments, and goes to stdout with status 0, unlike
    // the usage errors above.
    const ToolRun help = Exec({command, "--help"});
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.find(std::string("usage: vkskin ") + command)) << help.out;
  }
  const ToolRun list = Exec({"--help"});
  EXPECT_EQ(0, list.status);
  for (const char* command : {"info FILE", "dump FILE", "get FILE", "pack ["}) {
    EXPECT_NE(std::string::npos, list.out.find(command));
  }
}

}  // namespace
