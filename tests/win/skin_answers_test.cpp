// The skin's answers to the program's own requests for system colours, brushes, sizes
// and fonts: given while a skin is in force, the system's again once it is dropped.
#include <gtest/gtest.h>

#include "skin_manager.h"
#include "skin_test_util.h"
#include "system_functions.h"
#include "windows_metrics.h"

namespace {

// Calls the plain Win32 functions with a skin loaded and compares their answers with the skin's
// values or with those of System(), the system's own. SetUp packs one skin that gives just a
// button face colour and one that gives just caption values, and writes a file that is no skin.
// Loading that last file fails and also drops the skin in force, which is how the final test gets
// back to the system's answers.
class SkinAnswers : public skintest::SkinFolderTest {
 protected:
  SkinAnswers() : SkinFolderTest("vk-skin-answers-test") {}
  void SetUp() override {
    SkinFolderTest::SetUp();
    ASSERT_TRUE(skintest::PackSkin(dir / "face", dir / "face.style", "[SysMetrics]\nBtnFace = 236 233 216\n"));
    ASSERT_TRUE(skintest::PackSkin(dir / "caption", dir / "caption.style",
                                   "[SysMetrics]\nCaptionBarHeight = 18\nCaptionFont = Verdana, 11, Bold\n"));
    skintest::WriteFile(dir / "corrupt.style", "MZ but nothing more");
  }
};

TEST_F(SkinAnswers, ColoursComeFromTheSkinOrItsFixedDefaults) {
  ASSERT_TRUE(Load("face.style"));
  EXPECT_EQ(RGB(236, 233, 216), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(RGB(255, 255, 255), ::GetSysColor(COLOR_WINDOW));  // the default, not the system's
  EXPECT_EQ(RGB(0, 0, 128), ::GetSysColor(COLOR_ACTIVECAPTION));
  // Outside 0..30 the system answers.
  EXPECT_EQ(System().GetSysColor(31), ::GetSysColor(31));
  // Index 0 is inside the range of colours, yet its brush is still the system's.
  EXPECT_EQ(System().GetSysColorBrush(0), ::GetSysColorBrush(0));
}

TEST_F(SkinAnswers, BrushesAreTheSkinsAndCannotBeDeleted) {
  ASSERT_TRUE(Load("face.style"));
  HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(nullptr, face);
  EXPECT_NE(System().GetSysColorBrush(COLOR_BTNFACE), face);
  LOGBRUSH lb{};
  ASSERT_EQ(int(sizeof lb), ::GetObjectW(face, sizeof lb, &lb));
  EXPECT_EQ(RGB(236, 233, 216), lb.lbColor);

  // The call reports success but leaves the brush alive, because the same handle is given out
  // again on the next request.
  EXPECT_TRUE(::DeleteObject(face));
  EXPECT_EQ(DWORD(OBJ_BRUSH), ::GetObjectType(face)) << "the record's brush was deleted";
  EXPECT_EQ(face, ::GetSysColorBrush(COLOR_BTNFACE));
  // Other objects are deleted as usual.
  HBRUSH own = ::CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_TRUE(::DeleteObject(own));
  EXPECT_EQ(0u, ::GetObjectType(own));
}

TEST_F(SkinAnswers, FillRectWithASystemColourValueFillsInTheSkinsColour) {
  ASSERT_TRUE(Load("face.style"));
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // Made from the screen's DC: a bitmap compatible with a fresh memory DC would be monochrome and
  // lose the colour.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 4, 4);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT rect{0, 0, 4, 4};
  ::FillRect(dc, &rect, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // Win32 lets a colour index plus one stand in for a brush handle, so this pixel tells whether
  // the index was looked up in the skin or in the system.
  EXPECT_EQ(RGB(236, 233, 216), ::GetPixel(dc, 1, 1));
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

TEST_F(SkinAnswers, CaptionHeightAndFontComeFromTheSkin) {
  ASSERT_TRUE(Load("caption.style"));
  EXPECT_EQ(19, ::GetSystemMetrics(SM_CYCAPTION));  // one above the skin's 18
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
  // Verdana where it is installed, else the system's caption face: as the caption is drawn.
  LOGFONTW drawn{};
  ASSERT_EQ(int(sizeof drawn), ::GetObjectW(manager.Metrics()->CaptionFontObject(), sizeof drawn, &drawn));
  EXPECT_EQ(0, _wcsicmp(drawn.lfFaceName, ncm.lfCaptionFont.lfFaceName));
  EXPECT_EQ(FW_BOLD, ncm.lfCaptionFont.lfWeight);

  ASSERT_TRUE(Load("face.style"));  // gives no height: one above the system's
  EXPECT_EQ(System().GetSystemMetrics(SM_CYCAPTION) + 1, ::GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(System().GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CXICON));
}

TEST_F(SkinAnswers, StopWhenTheSkinIsDropped) {
  ASSERT_TRUE(Load("caption.style"));
  ASSERT_FALSE(Load("corrupt.style"));
  EXPECT_EQ(System().GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(System().GetSysColorBrush(COLOR_BTNFACE), ::GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(System().GetSystemMetrics(SM_CYCAPTION), ::GetSystemMetrics(SM_CYCAPTION));
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
  // This can tell the two apart as long as the system's own caption font is not Verdana.
  EXPECT_NE(0, _wcsicmp(L"Verdana", ncm.lfCaptionFont.lfFaceName));
}

}  // namespace
