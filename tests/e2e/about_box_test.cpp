// The About box of the real program, opened from the system menu: drawn on screen with
// its link blue and not underlined, red while the pointer (moved with xdotool) is over
// it; closed and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "resource.h"
#include "wine_desktop.h"

namespace {

// The screen's pixels inside `area`, as 0xRRGGBB.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
};

Pixels Grab(const RECT& area) {
  Pixels p;
  p.width = area.right - area.left;
  p.height = area.bottom - area.top;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, p.width, p.height, screen, area.left, area.top, SRCCOPY);
  ::GdiFlush();
  const auto* data = static_cast<const uint32_t*>(bits);
  p.rgb.assign(data, data + size_t(p.width) * size_t(p.height));
  for (uint32_t& px : p.rgb) px &= 0xFFFFFF;
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return p;
}

// Pixels clearly of one hue: blue for the link, red for the hover colour. Text is drawn
// smoothed, so its pixels range from the pure colour to the background's grey.
bool Bluish(uint32_t px) { return (px & 0xFF) > 150 && ((px >> 8) & 0xFF) < 110 && ((px >> 16) & 0xFF) < 110; }
bool Reddish(uint32_t px) { return ((px >> 16) & 0xFF) > 150 && ((px >> 8) & 0xFF) < 110 && (px & 0xFF) < 110; }

struct Ink {
  int count = 0;
  RECT box{1 << 30, 1 << 30, -1, -1};  // where the pixels lie
  int widestRow = 0;                    // the most such pixels in one row
};

template <class Test>
Ink Measure(const Pixels& p, Test test) {
  Ink ink;
  for (int y = 0; y < p.height; ++y) {
    int row = 0;
    for (int x = 0; x < p.width; ++x) {
      if (!test(p.rgb[size_t(y) * size_t(p.width) + size_t(x)])) continue;
      ++ink.count;
      ++row;
      ink.box.left = std::min<LONG>(ink.box.left, x);
      ink.box.top = std::min<LONG>(ink.box.top, y);
      ink.box.right = std::max<LONG>(ink.box.right, x + 1);
      ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
    }
    ink.widestRow = std::max(ink.widestRow, row);
  }
  return ink;
}

HWND OpenAbout(WineDesktop& desktop, HWND main) {
  ::PostMessageW(main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  return desktop.WaitForWindow(L"关于");
}

bool MovePointer(LONG x, LONG y) {
  return RunUnix("/usr/bin/xdotool", {"mousemove", std::to_string(x), std::to_string(y)});
}

TEST(AboutBoxE2E, LinkIsBlueWithoutUnderlineAndRedUnderThePointer) {
  WineDesktop desktop("vk-about");
  HWND main = desktop.StartMainWindow();
  ASSERT_NE(nullptr, main);
  ASSERT_TRUE(MovePointer(5, 5));

  HWND about = OpenAbout(desktop, main);
  ASSERT_NE(nullptr, about);
  EXPECT_EQ(main, ::GetWindow(about, GW_OWNER));
  EXPECT_FALSE(::IsWindowEnabled(main));
  HWND link = ::GetDlgItem(about, IDC_HOMEPAGE_LINK);
  ASSERT_NE(nullptr, link);
  EXPECT_EQ(L"velkaris.dev", TextOf(link));
  RECT area;
  ::GetWindowRect(link, &area);
  ::Sleep(300);  // let it paint

  const Ink blue = Measure(Grab(area), Bluish);
  EXPECT_GT(blue.count, 30) << "the link is drawn blue";
  EXPECT_EQ(0, Measure(Grab(area), Reddish).count);
  // An underline would be one row of the link's colour across the whole text.
  EXPECT_LT(blue.widestRow, (blue.box.right - blue.box.left) * 6 / 10) << "no underline";
  EXPECT_TRUE(SaveScreenshot("about_box"));

  // The pointer over the text: red within the hover test's 10 ms, then blue again when
  // it leaves, though the control gets no message when the pointer goes.
  ASSERT_TRUE(MovePointer(area.left + (blue.box.left + blue.box.right) / 2, area.top + (blue.box.top + blue.box.bottom) / 2));
  ::Sleep(250);
  const Ink hover = Measure(Grab(area), Reddish);
  EXPECT_GT(hover.count, 30) << "red under the pointer";
  EXPECT_EQ(0, Measure(Grab(area), Bluish).count);
  EXPECT_LT(hover.widestRow, (hover.box.right - hover.box.left) * 6 / 10) << "no underline";
  EXPECT_TRUE(SaveScreenshot("about_box_hover"));
  ASSERT_TRUE(MovePointer(5, 5));
  ::Sleep(250);
  EXPECT_GT(Measure(Grab(area), Bluish).count, 30);
  EXPECT_EQ(0, Measure(Grab(area), Reddish).count);

  // Closed, the main dialog is back; the entry opens a new box.
  const DWORD pid = ProcessOf(main);
  ::PostMessageW(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(desktop.WaitUntilGone(pid, L"关于"));
  EXPECT_TRUE(::IsWindowEnabled(main));
  HWND again = OpenAbout(desktop, main);
  ASSERT_NE(nullptr, again);
  EXPECT_TRUE(::IsWindowVisible(again));
  ::PostMessageW(again, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(desktop.WaitUntilGone(pid, L"关于"));
  // The box is gone before its owner has been shown active again: on a busy machine that
  // takes a moment.
  for (int i = 0; i < 250 && !::IsWindowVisible(main); ++i) ::Sleep(20);
  EXPECT_TRUE(::IsWindowVisible(main));
}

}  // namespace
