// The main dialog's icons: the big and small icons on the window and the notification
// area's icon are each the icon file's own image of the size the window shows it at,
// for the window's DPI (set by the drawing DPI override), through comctl32 6's
// LoadIconWithScaleDown or, where the system lacks it, LoadImageW at that exact size;
// they follow a DPI change, and every icon loaded is destroyed once, when it is replaced
// or when the dialog ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dialog_harness.h"
#include "window_dpi.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // the colour image, top row first
};

Picture PictureOf(HICON icon) {
  Picture picture;
  ICONINFO info{};
  if (icon == nullptr || !::GetIconInfo(icon, &info)) return picture;
  BITMAP bitmap{};
  if (info.hbmColor != nullptr && ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
    picture.width = bitmap.bmWidth;
    picture.height = bitmap.bmHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    picture.pixels.resize(size_t(bitmap.bmWidth) * size_t(bitmap.bmHeight));
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, info.hbmColor, 0, UINT(bitmap.bmHeight), picture.pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
  }
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  return picture;
}

// The icon file's own image of `size` pixels, for a size the file has: LoadImageW takes
// the image of exactly the size asked for when there is one.
Picture FileImage(int size) {
  HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  Picture picture = PictureOf(icon);
  if (icon != nullptr) ::DestroyIcon(icon);
  return picture;
}

HICON WindowIcon(DialogUnderTest& d, WPARAM which) { return reinterpret_cast<HICON>(d.Send(WM_GETICON, which)); }

// Every icon the dialog loaded was destroyed, once, and no other icon was.
void ExpectEachLoadedIconDestroyedOnce(const RecordingSystemCalls& sys) {
  std::vector<HICON> loaded;
  for (const RecordingSystemCalls::IconLoad& load : sys.iconLoads)
    if (load.icon != nullptr) loaded.push_back(load.icon);
  std::vector<HICON> destroyed = sys.destroyedIcons;
  std::sort(loaded.begin(), loaded.end());
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(loaded, destroyed);
}

// The window's DPI, and the sizes the icons have there: the big icon SM_CXICON's, the
// small and the notification area's SM_CXSMICON's, scaled from 96 DPI.
struct DpiCase {
  int dpi;
  int big;
  int small;
  bool fileHasBoth;  // the icon file has images of both sizes
};

void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.dpi << " DPI"; }

const DpiCase kDpiCases[] = {
    {96, 32, 16, true},
    // No image of 20 or 40 pixels: a larger one scaled down, or the nearest stretched.
    {120, 40, 20, false},
    {144, 48, 24, true},
    {192, 64, 32, true},
};

class WindowIconsAtDpi : public testing::TestWithParam<DpiCase> {};

TEST_P(WindowIconsAtDpi, AreTheIconFilesImagesOfTheSizesOfTheWindowsDpi) {
  const DpiCase& c = GetParam();
  // With comctl32 6, and on a system without its LoadIconWithScaleDown.
  for (const bool scaleDown : {true, false}) {
    SCOPED_TRACE(scaleDown ? "LoadIconWithScaleDown" : "LoadImageW");
    RecordingSystemCalls sys;
    sys.scaleDownFound = scaleDown;
    const ScopedDrawingDpi drawing(c.dpi);
    DialogUnderTest dlg(sys);
    dlg.Run([&](DialogUnderTest& d) {
      const Picture big = PictureOf(WindowIcon(d, ICON_BIG));
      const Picture small = PictureOf(WindowIcon(d, ICON_SMALL));
      EXPECT_EQ(c.big, big.width);
      EXPECT_EQ(c.big, big.height);
      EXPECT_EQ(c.small, small.width);
      EXPECT_EQ(c.small, small.height);

      d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
      ASSERT_EQ(1u, sys.notifications.size());
      const Picture tray = PictureOf(sys.notifications[0].data.hIcon);
      EXPECT_EQ(c.small, tray.width) << "the notification area shows small icons";
      EXPECT_EQ(c.small, tray.height);

      if (c.fileHasBoth) {
        // Not another image shrunk or stretched to the size.
        EXPECT_TRUE(FileImage(c.big).pixels == big.pixels) << "big icon";
        EXPECT_TRUE(FileImage(c.small).pixels == small.pixels) << "small icon";
        EXPECT_TRUE(FileImage(c.small).pixels == tray.pixels) << "notification icon";
      }
    });
    // Each asked for at its exact size, by the system's own choice of function; none
    // shared (LR_SHARED), since the dialog destroys them.
    const std::string function = scaleDown ? "LoadIconWithScaleDown" : "LoadImageW(IMAGE_ICON)";
    ASSERT_EQ(3u, sys.iconLoads.size());
    const int sizes[] = {c.big, c.small, c.small};
    for (size_t i = 0; i < 3; ++i) {
      const RecordingSystemCalls::IconLoad& load = sys.iconLoads[i];
      EXPECT_EQ(function, load.function) << i;
      EXPECT_EQ(sizes[i], load.cx) << i;
      EXPECT_EQ(sizes[i], load.cy) << i;
      EXPECT_EQ(0u, load.flags & LR_SHARED) << i;
      EXPECT_NE(nullptr, load.icon) << i;
    }
    ExpectEachLoadedIconDestroyedOnce(sys);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpis, WindowIconsAtDpi, testing::ValuesIn(kDpiCases),
                         [](const testing::TestParamInfo<DpiCase>& info) {
                           return "Dpi" + std::to_string(info.param.dpi);
                         });

// WM_DPICHANGED with the window's own rectangle as the one suggested, so that it stays
// where it is.
void ChangeDpi(DialogUnderTest& d, int dpi) {
  RECT suggested{};
  ::GetWindowRect(d.GetSafeHwnd(), &suggested);
  d.Send(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST(WindowIcons, FollowADpiChangeAndDestroyOnlyTheIconsTheyReplace) {
  RecordingSystemCalls sys;
  const ScopedDrawingDpi drawing(96);
  DialogUnderTest dlg(sys);
  dlg.Run([&](DialogUnderTest& d) {
    // Hidden in the notification area, the dialog moves to a monitor of 144 DPI.
    d.Send(WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_EQ(1u, sys.notifications.size());
    const std::vector<HICON> at96{WindowIcon(d, ICON_BIG), WindowIcon(d, ICON_SMALL), sys.notifications[0].data.hIcon};
    {
      const ScopedDrawingDpi moved(144);
      ChangeDpi(d, 144);
    }
    EXPECT_EQ(48, PictureOf(WindowIcon(d, ICON_BIG)).width);
    EXPECT_EQ(24, PictureOf(WindowIcon(d, ICON_SMALL)).width);
    // The notification area gets the icon of the new size, before the old one goes.
    ASSERT_EQ(2u, sys.notifications.size());
    const RecordingSystemCalls::Notification& modify = sys.notifications[1];
    EXPECT_EQ(DWORD(NIM_MODIFY), modify.message);
    EXPECT_TRUE(modify.data.uFlags & NIF_ICON);
    EXPECT_EQ(24, PictureOf(modify.data.hIcon).width);
    EXPECT_EQ(0u, modify.iconsDestroyed) << "an icon destroyed while still shown";
    std::vector<HICON> destroyed = sys.destroyedIcons;
    std::vector<HICON> expected = at96;
    std::sort(destroyed.begin(), destroyed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, destroyed) << "the icons of 96 DPI, and only those";

    // Brought back, and moved to a monitor of 96 DPI: no notification icon to change.
    d.Send(WM_TRAY_NOTIFY, IDR_MAINFRAME, WM_LBUTTONDOWN);
    const size_t notifications = sys.notifications.size();
    ChangeDpi(d, 96);
    EXPECT_EQ(notifications, sys.notifications.size());
    EXPECT_EQ(32, PictureOf(WindowIcon(d, ICON_BIG)).width);
    EXPECT_EQ(16, PictureOf(WindowIcon(d, ICON_SMALL)).width);
    EXPECT_EQ(6u, sys.destroyedIcons.size());
  });
  EXPECT_EQ(9u, sys.iconLoads.size());
  ExpectEachLoadedIconDestroyedOnce(sys);
}

}  // namespace
