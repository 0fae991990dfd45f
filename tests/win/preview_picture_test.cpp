// The preview's pictures, taken from the real dialogs with a skin whose push button shows
// each state in a colour of its own: the main dialog, active and inactive, with one
// button hot, one pressed and one resting; its system menu; then the About box with its
// link's tooltip, and the warning prompt.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "preview_calls.h"
#include "preview_dialog.h"
#include "skin_test_util.h"

namespace {

// The push button's states, in the order of its image's frames: 0xRRGGBB, as the
// pictures' pixels hold them without their alpha.
constexpr uint32_t kNormal = 0x102030, kHot = 0x20C040, kPressed = 0xC02040, kDisabled = 0x9030A0,
                   kDefaulted = 0x2040C0;

std::set<uint32_t> ColoursOf(const SkinSurface& s) {
  std::set<uint32_t> colours;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) colours.insert(s.Pixel(x, y) & 0xFFFFFF);
  return colours;
}

class PreviewPicture : public skintest::SkinFolderTest {
 protected:
  PreviewPicture() : SkinFolderTest("vk_preview_picture") {}
  void TearDown() override {
    GetSkinManager()->LoadSkinFile(nullptr, nullptr);
    SkinFolderTest::TearDown();
  }
};

TEST_F(PreviewPicture, MainDialogWithHotPressedAndRestingButtonsThenTheBoxes) {
  ASSERT_TRUE(skintest::PackSkin(dir / "src", dir / "states.style",
                                 "[Button.PushButton]\nImageFile = push.bmp\nImageCount = 5\nImageLayout = Vertical\n",
                                 {{"push.bmp", skintest::StackedBmp(16, 12, {kNormal, kHot, kPressed, kDisabled,
                                                                             kDefaulted})}}));
  // The program's own skin manager, which the dialogs are drawn with.
  ASSERT_TRUE(GetSkinManager()->LoadSkinFile((dir / "states.style").wstring().c_str(), nullptr));
  PreviewSystemCalls calls;
  ScopedSystemCalls installed(calls);
  const std::vector<WindowShot> shots = PreviewMainDialog().Run();

  ASSERT_EQ(6u, shots.size());
  const char* const labels[] = {"MAIN DIALOG (ACTIVE)", "MAIN DIALOG (INACTIVE)", "SYSTEM MENU",
                                "ABOUT BOX",           "ABOUT LINK TOOLTIP",     "WARNING PROMPT"};
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_EQ(labels[i], shots[i].label);
    ASSERT_NE(nullptr, shots[i].pixels) << labels[i];
  }
  for (size_t i : {0, 1}) {
    const std::set<uint32_t> colours = ColoursOf(*shots[i].pixels);
    EXPECT_TRUE(colours.count(kHot)) << labels[i] << ": no hot button";
    EXPECT_TRUE(colours.count(kPressed)) << labels[i] << ": no pressed button";
    EXPECT_TRUE(colours.count(kNormal) || colours.count(kDefaulted)) << labels[i] << ": no resting button";
    EXPECT_FALSE(colours.count(kDisabled)) << labels[i];
  }
  // The boxes' buttons rest: nothing of the main dialog's hot or pressed state is left.
  for (size_t i : {3, 5}) EXPECT_FALSE(ColoursOf(*shots[i].pixels).count(kPressed)) << labels[i];
}

// Every place a top-level window of this thread is given while visible, as the window
// learns it: a preview on the user's own desktop must never show a window there.
std::vector<std::wstring>* g_seen = nullptr;
LRESULT CALLBACK RecordPlaces(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && g_seen && m->message == WM_WINDOWPOSCHANGED &&
      (::GetWindowLongW(m->hwnd, GWL_STYLE) & WS_CHILD) == 0 && ::IsWindowVisible(m->hwnd)) {
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT screen{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT r{}, both{};
    ::GetWindowRect(m->hwnd, &r);
    wchar_t title[64] = {};
    ::GetWindowTextW(m->hwnd, title, 64);
    if (::IntersectRect(&both, &r, &screen)) g_seen->push_back(title);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(PreviewPicture, NoWindowShowsOnTheScreen) {
  ASSERT_TRUE(skintest::PackSkin(dir / "src", dir / "plain.style", "[Globals]\nTextColor = 1 2 3\n", {}));
  ASSERT_TRUE(GetSkinManager()->LoadSkinFile((dir / "plain.style").wstring().c_str(), nullptr));
  PreviewSystemCalls calls;
  ScopedSystemCalls installed(calls);
  std::vector<std::wstring> seen;
  g_seen = &seen;
  const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, RecordPlaces, nullptr, ::GetCurrentThreadId());
  const std::vector<WindowShot> shots = PreviewMainDialog().Run();
  ::UnhookWindowsHookEx(hook);
  g_seen = nullptr;

  for (const std::wstring& title : seen)
    ADD_FAILURE() << "shown on the screen: " << std::string(title.begin(), title.end());
  ASSERT_EQ(6u, shots.size());
  for (const WindowShot& shot : shots) EXPECT_NE(nullptr, shot.pixels) << shot.label << " not pictured off the screen";
}

}  // namespace
