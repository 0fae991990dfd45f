// Skin files for the skin framework's Windows tests, packed in code from small
// definitions and bitmaps drawn here, and a fixture that loads them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skin_manager.h"
#include "skin_pack.h"

namespace skintest {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 24-bit BMP file of `frames` stacked frames of width x height, frame k filled with
// colors[k] (0xRRGGBB).
inline std::string StackedBmp(int width, int height, const std::vector<uint32_t>& colors) {
  const int rows = height * int(colors.size());
  const int stride = (width * 3 + 3) & ~3;
  std::string pixels;
  for (int y = rows - 1; y >= 0; --y) {  // bottom row first
    const uint32_t c = colors[size_t(y / height)];
    std::string row(size_t(stride), '\0');
    for (int x = 0; x < width; ++x) {
      row[size_t(x * 3)] = char(c & 0xFF);
      row[size_t(x * 3 + 1)] = char((c >> 8) & 0xFF);
      row[size_t(x * 3 + 2)] = char((c >> 16) & 0xFF);
    }
    pixels += row;
  }
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string file = "BM" + u32(uint32_t(54 + pixels.size())) + u32(0) + u32(54);
  file += u32(40) + u32(uint32_t(width)) + u32(uint32_t(rows)) + u16(1) + u16(24) + u32(0) +
          u32(uint32_t(pixels.size())) + u32(2835) + u32(2835) + u32(0) + u32(0);
  return file + pixels;
}

// A window's pixels (0xRRGGBB, rows top first) as WM_PRINT with `flags` draws them into
// a bitmap of the window's size.
struct PrintedWindow {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y * width + x)]; }
  uint32_t At(POINT p) const { return At(p.x, p.y); }
};
inline PrintedWindow PrintWindowPixels(HWND hwnd, LPARAM flags) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  PrintedWindow printed;
  printed.width = r.right - r.left;
  printed.height = r.bottom - r.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = printed.width;
  info.bmiHeader.biHeight = -printed.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
  ::GdiFlush();
  const auto* first = static_cast<const uint32_t*>(bits);
  printed.pixels.assign(first, first + size_t(printed.width) * size_t(printed.height));
  for (uint32_t& p : printed.pixels) p &= 0xFFFFFF;
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::DeleteObject(bitmap);
  return printed;
}

// Packs a skin whose definition is `definition` plus the given files into `out`; a
// failure is reported with the packer's reason.
inline bool PackSkin(const std::filesystem::path& dir, const std::filesystem::path& out, const std::string& definition,
                     const std::vector<std::pair<std::string, std::string>>& files = {}) {
  std::filesystem::remove_all(dir);
  WriteFile(dir / "themes.ini", "[File.Normal]\nColorSchemes = Default\n");
  WriteFile(dir / "normal.ini", definition);
  for (const auto& [name, bytes] : files) WriteFile(dir / name, bytes);
  SkinPackResult result;
  if (PackSkinFolder(dir, out, PeMachine::kAmd64, result)) return true;
  ADD_FAILURE() << "packing " << dir << ": " << result.error;
  return false;
}

// A folder of the test process's own under the temporary folder: CTest runs each test
// as a process of its own, several at once, and tests of one suite would otherwise
// remove the skins another is loading.
inline std::filesystem::path TestFolder(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::GetCurrentProcessId()));
}

// A test with a folder of its own under the temporary folder, for the skins it packs, and
// a skin manager that loads them from there. The folder starts empty and is removed after
// the test, once the manager has dropped its skin: a skin in force keeps its file open.
class SkinFolderTest : public testing::Test {
 protected:
  explicit SkinFolderTest(const char* folder) : dir(TestFolder(folder)) {}
  void SetUp() override { std::filesystem::remove_all(dir); }
  void TearDown() override {
    manager.LoadSkinFile(nullptr, nullptr);
    std::filesystem::remove_all(dir);
  }
  // Loads the file `name` of the folder.
  BOOL Load(const char* name) { return manager.LoadSkinFile((dir / name).wstring().c_str(), nullptr); }

  std::filesystem::path dir;
  CSkinManager manager;
};

}  // namespace skintest
