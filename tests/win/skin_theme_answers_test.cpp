// The skin's yes/no system properties and its fonts as the program is told them: what
// the program asks for is what the skinned windows are drawn with.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <uxtheme.h>

#include "skin_manager.h"
#include "skin_test_util.h"
#include "system_functions.h"
#include "windows_metrics.h"

namespace {

constexpr int kFlatMenus = 1001;  // FLATMENUS, a Bool of the SysMetrics class

class SkinThemeAnswers : public skintest::SkinFolderTest {
 protected:
  SkinThemeAnswers() : SkinFolderTest("vk-skin-theme-answers-test") {}
  void SetUp() override {
    SkinFolderTest::SetUp();
    ASSERT_TRUE(skintest::PackSkin(dir / "flat", dir / "flat.style", "[SysMetrics]\nFlatMenus = TRUE\n"));
    ASSERT_TRUE(skintest::PackSkin(dir / "plain", dir / "plain.style", "[SysMetrics]\nBtnFace = 1 2 3\n"));
    ASSERT_TRUE(skintest::PackSkin(dir / "missing", dir / "missing.style",
                                   "[SysMetrics]\nCaptionFont = Vk No Such Face, 11, Bold\n"
                                   "MenuFont = Vk No Such Face Either, 9\n"));
  }
};

TEST_F(SkinThemeAnswers, ThemeSysBoolComesFromTheSkin) {
  ASSERT_TRUE(Load("flat.style"));
  EXPECT_TRUE(::GetThemeSysBool(nullptr, kFlatMenus));
  ASSERT_TRUE(Load("plain.style"));
  EXPECT_FALSE(::GetThemeSysBool(nullptr, kFlatMenus));  // not given: FALSE
}

std::wstring FaceOf(HFONT font) {
  LOGFONTW lf{};
  if (::GetObjectW(font, sizeof lf, &lf) != int(sizeof lf)) return L"<no font>";
  return lf.lfFaceName;
}

TEST_F(SkinThemeAnswers, AMissingFaceIsToldAsItIsDrawn) {
  NONCLIENTMETRICSW system{};
  system.cbSize = sizeof system;
  ASSERT_TRUE(System().SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, system.cbSize, &system, 0));

  ASSERT_TRUE(Load("missing.style"));
  NONCLIENTMETRICSW told{};
  told.cbSize = sizeof told;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, told.cbSize, &told, 0));
  // The skin's size and weight, the system's face: as the caption is drawn.
  EXPECT_EQ(std::wstring(system.lfCaptionFont.lfFaceName), told.lfCaptionFont.lfFaceName);
  EXPECT_EQ(FW_BOLD, told.lfCaptionFont.lfWeight);
  EXPECT_EQ(FaceOf(manager.Metrics()->CaptionFontObject()), told.lfCaptionFont.lfFaceName);
  EXPECT_EQ(std::wstring(system.lfMenuFont.lfFaceName), told.lfMenuFont.lfFaceName);
  EXPECT_EQ(FaceOf(manager.Metrics()->MenuFontObject()), told.lfMenuFont.lfFaceName);
}

}  // namespace
