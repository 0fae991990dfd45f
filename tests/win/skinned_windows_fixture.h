// Fixtures of the skinned windows' tests: a bitmap to draw into, and captioned dialogs
// with push buttons under a small packed skin.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "skin_manager.h"
#include "skin_test_util.h"

namespace skintest {

// A 32-bit top-down DIB selected into a memory DC, filled with one colour (0xRRGGBB).
class DibTarget {
 public:
  DibTarget(int width, int height, uint32_t fill) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = ::CreateCompatibleDC(nullptr);
    old_ = ::SelectObject(dc_, bitmap_);
    for (int i = 0; i < width * height; ++i) bits_[i] = fill;
  }
  ~DibTarget() {
    ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
    ::DeleteObject(bitmap_);
  }
  DibTarget(const DibTarget&) = delete;
  DibTarget& operator=(const DibTarget&) = delete;

  HDC Dc() const { return dc_; }
  uint32_t At(int x, int y) const {
    ::GdiFlush();
    return bits_[y * width_ + x] & 0xFFFFFF;
  }
  // Every pixel, 0xRRGGBB, row by row.
  std::vector<uint32_t> Pixels() const {
    ::GdiFlush();
    std::vector<uint32_t> pixels(bits_, bits_ + size_t(width_) * size_t(height_));
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }

 private:
  int width_, height_;
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// Captioned dialogs and push buttons under a skin with a 30-pixel caption, a close
// button image and push-button images (one colour per state, 0x000001 to 0x000005), but
// no colours of its own; "corrupt.style" beside it does not load.
class SkinnedWindows : public testing::Test {
 protected:
  void SetUp() override {
    dir = skintest::TestFolder("vk-skinned-windows-test");
    std::filesystem::remove_all(dir);
    const std::string definition =
        "[SysMetrics]\nCaptionBarHeight = 30\n\n"
        "[Window.CloseButton]\nImageFile = close.bmp\nImageCount = 4\nImageLayout = Vertical\n\n"
        "[Button.PushButton]\nImageFile = push.bmp\nImageCount = 5\nImageLayout = Vertical\n";
    ASSERT_TRUE(skintest::PackSkin(dir / "src", dir / "good.style", definition,
                                   {{"close.bmp", skintest::StackedBmp(20, 18, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080})},
                                    {"push.bmp", skintest::StackedBmp(30, 20, {1, 2, 3, 4, 5})}}));
    skintest::WriteFile(dir / "corrupt.style", "MZ");
    ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  }
  void TearDown() override {
    for (HWND w : windows) ::DestroyWindow(w);
    manager.LoadSkinFile(nullptr, nullptr);
    std::filesystem::remove_all(dir);
  }

  // A captioned dialog-class window whose client area the system would make 200 x 120.
  HWND MakeDialog(DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) {
    RECT r{0, 0, 200, 120};
    ::AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    HWND hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Test", style, 100, 100, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(hwnd);
    return hwnd;
  }
  static HWND MakeButton(HWND parent, DWORD type) {
    return ::CreateWindowExW(0, L"BUTTON", L"&Go", WS_CHILD | WS_VISIBLE | type, 10, 10, 80, 30, parent,
                             reinterpret_cast<HMENU>(1), nullptr, nullptr);
  }
  // The window's pixels as a full WM_PRINT draws them, and a point of a child's client
  // area in the window's coordinates.
  static PrintedWindow Print(HWND hwnd,
                             LPARAM flags = PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN) {
    return PrintWindowPixels(hwnd, flags);
  }
  static POINT InWindow(HWND window, HWND child, POINT p) {
    RECT w;
    ::GetWindowRect(window, &w);
    ::ClientToScreen(child, &p);
    return POINT{p.x - w.left, p.y - w.top};
  }
  LRESULT HitAt(HWND hwnd, POINT windowPoint) {
    RECT w;
    ::GetWindowRect(hwnd, &w);
    return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + windowPoint.x, w.top + windowPoint.y));
  }

  std::filesystem::path dir;
  CSkinManager manager;
  std::vector<HWND> windows;
};

}  // namespace skintest
