// Kept drawings: a drawing that cannot be made shows and keeps nothing of the one
// before it, and a skinned button's kept pixels give way to every change of what its
// picture shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "paint_buffer.h"
#include "paint_cache.h"
#include "skinned_button.h"
#include "skinned_windows_fixture.h"

namespace {

using skintest::DibTarget;

constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;

// A drawing of `size` filled with `color` (0xRRGGBB); false when the buffer cannot be made.
auto Fill(SIZE size, uint32_t color) {
  return [=](PaintBuffer& buffer, const int&) {
    if (!buffer.Begin(size.cx, size.cy)) return false;
    const COLORREF c = RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    buffer.Surface().FillSolidRect(SkinRect{0, 0, size.cx, size.cy}, c);
    return true;
  };
}

struct FailedSize {
  const char* name;
  SIZE size;
};
const FailedSize kFailedSizes[] = {
    {"ZeroSize", {0, 0}},
    {"BitmapNotMade", {1 << 20, 1 << 20}},  // 4 TiB of pixels: the DIB section fails
};

class FailedDrawing : public testing::TestWithParam<FailedSize> {};

TEST_P(FailedDrawing, ShowsAndKeepsNothingOfTheDrawingBefore) {
  PaintBuffer buffer;
  PaintCache<int> cache;
  DibTarget target(20, 20, kWhite);
  cache.CopyTo(target.Dc(), 1, 7, buffer, Fill(SIZE{20, 20}, kRed));
  ASSERT_EQ(kRed, target.At(5, 5));

  DibTarget other(20, 20, kWhite);
  cache.CopyTo(other.Dc(), 2, 7, buffer, Fill(GetParam().size, kRed));
  EXPECT_EQ(kWhite, other.At(5, 5)) << "the last drawing's pixels were shown";
  EXPECT_EQ(nullptr, cache.Find(2, 7)) << "the last drawing's pixels were kept for another look";
  EXPECT_EQ(0, buffer.Width());
  buffer.CopyTo(other.Dc(), 0, 0);
  EXPECT_EQ(kWhite, other.At(5, 5)) << "an empty buffer copies nothing";
}

INSTANTIATE_TEST_SUITE_P(Sizes, FailedDrawing, testing::ValuesIn(kFailedSizes),
                         [](const testing::TestParamInfo<FailedSize>& i) { return std::string(i.param.name); });

// ---- What a kept button picture depends on ---------------------------------------------

// A dialog whose background is an image of horizontal bands, stretched to the client
// area, so that where a button lies and how large its parent is show through; a push
// button drawn at the true size of its images (10 x 10, one colour per state) in its
// middle, so that its text and the background around the image show.
const char kKeptSkin[] =
    "[Window.Dialog]\nImageFile = dialog.bmp\n\n"
    "[Button.PushButton]\nImageFile = push.bmp\nImageCount = 5\nImageLayout = Vertical\nSizingType = TrueSize\n";

class KeptButtonPicture;
struct KeptCase {
  const char* name;
  std::function<void(KeptButtonPicture&)> change;
};

class KeptButtonPicture : public skintest::SkinFolderTest, public testing::WithParamInterface<KeptCase> {
 protected:
  KeptButtonPicture() : SkinFolderTest("vk-kept-picture-test") {}
  void SetUp() override {
    SkinFolderTest::SetUp();
    const std::string bands = skintest::StackedBmp(16, 10, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0,
                                                             0x302010, 0x605040, 0x908070});
    for (const auto& [name, push] : {std::pair{"first", 0x000001u}, std::pair{"second", 0x00FF00u}})
      ASSERT_TRUE(skintest::PackSkin(dir / name, dir / (std::string(name) + ".style"), kKeptSkin,
                                     {{"dialog.bmp", bands},
                                      {"push.bmp", skintest::StackedBmp(10, 10, {push, 0x0000FF, 0xFF0000, 0x808080,
                                                                                 0xFFFF00})}}));
    ASSERT_TRUE(Load("first.style"));
    dialog = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Kept", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100,
                               260, 180, nullptr, nullptr, nullptr, nullptr);
    button = ::CreateWindowExW(0, L"BUTTON", L"&Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30, dialog,
                               reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(nullptr, SkinnedWindow::FromHandle(button));
    ::ShowWindow(dialog, SW_SHOWNOACTIVATE);
    // Focus rectangles and mnemonic underlines shown, so that their changes show.
    ::SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    LOGFONTW lf{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = -20;
    bigFont = ::CreateFontIndirectW(&lf);
  }
  void TearDown() override {
    ::DestroyWindow(dialog);
    ::DeleteObject(bigFont);
    SkinFolderTest::TearDown();
  }

 public:
  BOOL LoadSecondSkin() { return Load("second.style"); }
  // The button's picture as its own drawing makes it.
  std::vector<uint32_t> Picture() {
    RECT client;
    ::GetClientRect(button, &client);
    const DibTarget target(client.right, client.bottom, 0);
    SkinnedWindow::FromHandle(button)->PaintInto(target.Dc());
    return target.Pixels();
  }

  HWND dialog = nullptr, button = nullptr;
  HFONT bigFont = nullptr;
};

TEST_P(KeptButtonPicture, ChangesWith) {
  const std::vector<uint32_t> before = Picture();
  ASSERT_EQ(before, Picture()) << "the same look draws the same";
  GetParam().change(*this);
  if (IsSkipped()) return;
  EXPECT_NE(before, Picture()) << "the kept pixels of the look before were shown";
}

const KeptCase kKeptCases[] = {
    {"State", [](KeptButtonPicture& t) { ::SendMessageW(t.button, BM_SETSTATE, TRUE, 0); }},
    {"Text", [](KeptButtonPicture& t) { ::SetWindowTextW(t.button, L"&Stop"); }},
    {"Font", [](KeptButtonPicture& t) { ::SendMessageW(t.button, WM_SETFONT, WPARAM(t.bigFont), FALSE); }},
    {"Focus", [](KeptButtonPicture& t) { ::SetFocus(t.button); }},
    {"DefaultButton", [](KeptButtonPicture& t) { ::SendMessageW(t.button, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE); }},
    {"Enabled", [](KeptButtonPicture& t) { ::EnableWindow(t.button, FALSE); }},
    {"KeyboardCues",
     [](KeptButtonPicture& t) {
       // A desk that always shows keyboard cues keeps them whatever the window is told.
       BOOL alwaysShown = FALSE;
       ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &alwaysShown, 0);
       if (alwaysShown) GTEST_SKIP() << "keyboard cues are always shown on this desk";
       ::SendMessageW(t.dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
     }},
    {"Position", [](KeptButtonPicture& t) { ::MoveWindow(t.button, 10, 70, 80, 30, FALSE); }},
    {"ParentSize",
     [](KeptButtonPicture& t) { ::SetWindowPos(t.dialog, nullptr, 0, 0, 260, 300, SWP_NOMOVE | SWP_NOZORDER); }},
    {"SkinGeneration", [](KeptButtonPicture& t) { ASSERT_TRUE(t.LoadSecondSkin()); }},
    // A change of the window's DPI belongs here too.
};
INSTANTIATE_TEST_SUITE_P(Changes, KeptButtonPicture, testing::ValuesIn(kKeptCases),
                         [](const testing::TestParamInfo<KeptCase>& i) { return std::string(i.param.name); });

}  // namespace
