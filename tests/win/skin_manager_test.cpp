// The skin manager's load sequence on the real platform: a packed skin loads, a corrupt
// or missing one does not, and a failed load after a good one leaves no skin in force.
#include <gtest/gtest.h>

#include <filesystem>

#include "schema.h"
#include "schema_names.h"
#include "skin_manager.h"
#include "skin_test_util.h"

namespace fs = std::filesystem;

namespace {

class SkinManagerLoad : public skintest::SkinFolderTest {
 protected:
  SkinManagerLoad() : SkinFolderTest("vk-skin-manager-test") {}
  void SetUp() override {
    SkinFolderTest::SetUp();
    ASSERT_TRUE(skintest::PackSkin(dir / "src", dir / "good.style",
                                   "[SysMetrics]\nBtnFace = 236 233 216\n\n[Button.PushButton(Pressed)]\nTextColor = 255 0 0\n"));
    skintest::WriteFile(dir / "corrupt.style", "MZ this is not a module at all");
  }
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
