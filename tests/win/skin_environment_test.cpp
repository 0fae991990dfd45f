// The skin manager refuses a skin, without reading the file, on a screen of 256 colours
// or fewer and where the process's modules cannot be listed (neither PSAPI nor the
// ToolHelp snapshot). The screen and the libraries are answered by a stand-in; the skin
// is a real packed one, which loads wherever the environment allows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skin_environment.h"
#include "skin_manager.h"
#include "skin_pack.h"
#include "skin_test_util.h"

namespace fs = std::filesystem;

namespace {

class FakeSkinEnvironment : public SkinEnvironment {
 public:
  int bitsPerPixel = 32;
  bool psapi = true;
  bool toolHelp = true;
  std::vector<std::string> asked;

  int ScreenBitsPerPixel() override {
    asked.push_back("bits");
    return bitsPerPixel;
  }
  bool LibraryLoads(const wchar_t* name) override {
    asked.push_back(std::string("library ") + (std::wstring(name) == L"PSAPI.DLL" ? "PSAPI.DLL" : "other"));
    return psapi && std::wstring(name) == L"PSAPI.DLL";
  }
  bool KernelExports(const char* name) override {
    asked.push_back(std::string("kernel32 ") + name);
    return toolHelp && std::string(name) == "CreateToolhelp32Snapshot";
  }

 private:
  ScopedSkinEnvironment m_installed{*this};
};

struct EnvironmentCase {
  const char* name;
  int bitsPerPixel;
  bool psapi, toolHelp;
  bool loads;
  std::vector<std::string> asked;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kAskedForPsapi = {"bits", "library PSAPI.DLL"};
const std::vector<std::string> kAskedForBoth = {"bits", "library PSAPI.DLL", "kernel32 CreateToolhelp32Snapshot"};

const EnvironmentCase kEnvironmentCases[] = {
    {"Monochrome", 1, true, true, false, {"bits"}},
    {"SixteenColours", 4, true, true, false, {"bits"}},
    {"TwoHundredFiftySixColours", 8, true, true, false, {"bits"}},
    {"HighColour", 16, true, true, true, kAskedForPsapi},
    {"TrueColour", 24, true, true, true, kAskedForPsapi},
    {"TrueColourWithAlpha", 32, true, true, true, kAskedForPsapi},
    // A depth the screen does not tell is no palette.
    {"UnknownDepth", 0, true, true, true, kAskedForPsapi},
    {"ToolHelpWithoutPsapi", 32, false, true, true, kAskedForBoth},
    {"NeitherPsapiNorToolHelp", 32, false, false, false, kAskedForBoth},
};

class SkinEnvironmentTest : public testing::TestWithParam<EnvironmentCase> {
 protected:
  static void SetUpTestSuite() {
    dir = skintest::TestFolder("vk-skin-environment-test");
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src" / "themes.ini") << "[File.Normal]\nColorSchemes = Default\n";
    std::ofstream(dir / "src" / "normal.ini") << "[SysMetrics]\nBtnFace = 236 233 216\n";
    SkinPackResult result;
    const PeMachine machine = sizeof(void*) == 8 ? PeMachine::kAmd64 : PeMachine::kI386;
    packed = PackSkinFolder(dir / "src", dir / "good.style", machine, result);
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  static inline fs::path dir;
  static inline bool packed = false;
};

TEST_P(SkinEnvironmentTest, LoadsOnlyWhereSkinsCanBeShown) {
  const EnvironmentCase& c = GetParam();
  ASSERT_TRUE(packed);
  FakeSkinEnvironment environment;
  environment.bitsPerPixel = c.bitsPerPixel;
  environment.psapi = c.psapi;
  environment.toolHelp = c.toolHelp;
  CSkinManager manager;
  EXPECT_EQ(c.loads ? TRUE : FALSE, manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  EXPECT_EQ(c.loads, manager.IsSkinning());
  EXPECT_EQ(c.asked, environment.asked);
  manager.LoadSkinFile(nullptr, nullptr);  // let the file go
}

INSTANTIATE_TEST_SUITE_P(Screens, SkinEnvironmentTest, testing::ValuesIn(kEnvironmentCases),
                         [](const testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

// A refusal also drops a skin in force before it.
TEST_F(SkinEnvironmentTest, ARefusalDropsTheSkinInForce) {
  ASSERT_TRUE(packed);
  FakeSkinEnvironment environment;
  CSkinManager manager;
  ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  environment.bitsPerPixel = 8;
  EXPECT_FALSE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  EXPECT_FALSE(manager.IsSkinning());
  EXPECT_EQ(nullptr, manager.Schema());
}

}  // namespace
