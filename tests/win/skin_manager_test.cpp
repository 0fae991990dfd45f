// The skin manager's load sequence on the real platform: a packed skin loads, a corrupt
// or missing one does not, and a failed load after a good one leaves no skin in force.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "schema.h"
#include "schema_names.h"
#include "skin_manager.h"
#include "skin_pack.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class SkinManagerLoad : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / "vk-skin-manager-test";
    fs::remove_all(dir);
    WriteFile(dir / "src" / "themes.ini", "[File.Normal]\nColorSchemes = Default\n");
    WriteFile(dir / "src" / "normal.ini", "[SysMetrics]\nBtnFace = 236 233 216\n\n[Button.PushButton(Pressed)]\nTextColor = 255 0 0\n");
    SkinPackResult result;
    ASSERT_TRUE(PackSkinFolder(dir / "src", dir / "good.style", PeMachine::kAmd64, result)) << result.error;
    WriteFile(dir / "corrupt.style", "MZ this is not a module at all");
  }
  void TearDown() override {
    manager.LoadSkinFile(nullptr, nullptr);  // release the module before removing files
    fs::remove_all(dir);
  }

  BOOL Load(const char* name) { return manager.LoadSkinFile((dir / name).wstring().c_str(), nullptr); }

  fs::path dir;
  CSkinManager manager;
};

TEST_F(SkinManagerLoad, APackedSkinComesIntoForce) {
  ASSERT_TRUE(Load("good.style"));
  EXPECT_TRUE(manager.IsSkinning());
  ASSERT_NE(nullptr, manager.Schema());
  CSkinManagerClass* button = manager.GetSkinClass(L"button");
  ASSERT_NE(nullptr, button);
  const int pushButton = LookupPartId(u"BUTTON", u"PUSHBUTTON");
  const int pressed = LookupStateId(u"PUSHBUTTON", u"PRESSED");
  SkinValueType kind = SkinValueType::None;
  const int textColor = LookupPropertyId(u"TEXTCOLOR", &kind);
  EXPECT_EQ(0x0000FFu, button->GetColor(pushButton, pressed, textColor, 0));
  EXPECT_EQ(nullptr, manager.GetSkinClass(L"NOSUCHCLASS"));
}

TEST_F(SkinManagerLoad, CorruptMissingAndFolderPathsLeaveTheSystemLook) {
  fs::create_directories(dir / "folder.style");
  for (const char* name : {"corrupt.style", "missing.style", "folder.style"}) {
    EXPECT_FALSE(Load(name)) << name;
    EXPECT_FALSE(manager.IsSkinning()) << name;
    EXPECT_EQ(nullptr, manager.Schema()) << name;
  }
}

TEST_F(SkinManagerLoad, AFailedLoadAfterAGoodOneDropsTheSkin) {
  ASSERT_TRUE(Load("good.style"));
  EXPECT_FALSE(Load("corrupt.style"));
  EXPECT_FALSE(manager.IsSkinning());
  EXPECT_EQ(nullptr, manager.GetSkinClass(L"BUTTON"));
  EXPECT_TRUE(Load("good.style"));  // and a good one brings it back, read from the start
  EXPECT_EQ(2u, manager.Schema()->PropertyCount());
}

}  // namespace
