// The main window under the house skin takes the outline of its caption: its rounded top
// corners are cut from the window's region, so that the desktop shows there and what
// lies under them on the screen is not the window. (The pixels and a real click at 96,
// 144 and 192 DPI are the skinned-look script's.)
#include <gtest/gtest.h>

#include <windows.h>

#include "velkaris_process.h"

namespace {

class WindowOutline : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.Start(VelkarisExe())) << "no window \"Velkaris\"";
    region = ::CreateRectRgn(0, 0, 0, 0);
  }
  void TearDown() override { ::DeleteObject(region); }
  VelkarisProcess app;
  HRGN region = nullptr;
};

TEST_F(WindowOutline, TheCaptionsTopCornersAreCutFromTheWindow) {
  const HWND main = app.Window();
  ASSERT_NE(ERROR, ::GetWindowRgn(main, region)) << "no window region";
  RECT window;
  ::GetWindowRect(main, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  const struct {
    POINT at;  // window coordinates
    bool inside;
  } points[] = {
      {{0, 0}, false},         {{w - 1, 0}, false},     {{w / 2, 0}, true},
      {{0, h / 2}, true},      {{0, h - 1}, true},      {{w - 1, h - 1}, true},
      {{w / 2, h / 2}, true},
  };
  for (const auto& p : points) {
    EXPECT_EQ(p.inside, ::PtInRegion(region, p.at.x, p.at.y) != FALSE) << p.at.x << "," << p.at.y;
    // What the system hands a click at that point on the screen.
    const HWND under = ::WindowFromPoint(POINT{window.left + p.at.x, window.top + p.at.y});
    const bool windowOrChild = under == main || ::IsChild(main, under);
    EXPECT_EQ(p.inside, windowOrChild) << p.at.x << "," << p.at.y;
  }
}

}  // namespace
