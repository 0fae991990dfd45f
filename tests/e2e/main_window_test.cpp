// The main window as the user meets it: placed, laid out, focused and closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "resource.h"
#include "velkaris_process.h"

namespace {

std::wstring WindowText(HWND hwnd) {
  wchar_t text[128] = {};
  ::GetWindowTextW(hwnd, text, 128);
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

class MainWindow : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app.Start(VelkarisExe())) << "no window \"Velkaris\""; }
  VelkarisProcess app;
};

TEST_F(MainWindow, IsCentredOnTheScreen) {
  RECT window, work;
  ::GetWindowRect(app.Window(), &window);
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(std::abs((window.left + window.right) - (work.left + work.right)), 2);
  EXPECT_LE(std::abs((window.top + window.bottom) - (work.top + work.bottom)), 2);
}

TEST_F(MainWindow, HasTheFourButtonsAndTheHotKeyText) {
  struct Button {
    int id;
    const wchar_t* text;
  } const buttons[] = {
      {IDC_MONITOR_OFF, L"仅关闭显示器(&M)"},
      {IDC_MONITOR_OFF_LOCK, L"关闭显示器并锁屏(&L)"},
      {IDC_FORCE_SHUTDOWN, L"强行关机(&S)"},
      {IDC_FORCE_RESTART, L"强行重启(&R)"},
  };
  for (const Button& b : buttons) {
    HWND button = ::GetDlgItem(app.Window(), b.id);
    ASSERT_NE(nullptr, button) << b.id;
    EXPECT_EQ(b.text, WindowText(button));
    EXPECT_EQ(0, _wcsicmp(L"Button", ClassName(button).c_str()));
    const LONG style = ::GetWindowLongW(button, GWL_STYLE);
    EXPECT_EQ(BS_PUSHBUTTON, style & 0x0F) << "not a default push button";
    EXPECT_TRUE(style & WS_TABSTOP);
  }
  HWND caption = ::FindWindowExW(app.Window(), nullptr, L"Static", L"Ctrl+Alt+Shift+F10");
  ASSERT_NE(nullptr, caption);
  EXPECT_EQ(0xFFFF, ::GetDlgCtrlID(caption) & 0xFFFF);
  EXPECT_EQ(nullptr, ::GetDlgItem(app.Window(), IDOK));
  EXPECT_EQ(nullptr, ::GetDlgItem(app.Window(), IDCANCEL));
}

TEST_F(MainWindow, HasItsStyles) {
  const LONG style = ::GetWindowLongW(app.Window(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(::GetWindowLongW(app.Window(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  // Wine answers neither WM_GETICON nor GetSystemMenu across processes: the icons and the
  // About entry are checked inside the process by the unit tests, and the icon reaching
  // the X window by the screenshot script.
}

TEST_F(MainWindow, FocusStartsOnTheFirstButton) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  ASSERT_TRUE(::GetGUIThreadInfo(app.Tid(), &gui));
  EXPECT_EQ(::GetDlgItem(app.Window(), IDC_MONITOR_OFF), gui.hwndFocus);
}

TEST_F(MainWindow, CloseEndsTheProcessWithExitCodeZero) {
  ::PostMessageW(app.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, app.WaitForExit());
}

TEST_F(MainWindow, EscapeEndsTheProcess) {
  ::PostMessageW(::GetDlgItem(app.Window(), IDC_MONITOR_OFF), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  EXPECT_EQ(0u, app.WaitForExit());
}

TEST(MainWindowBesideAFolder, AFolderNamedLikeTheSkinDoesNotStopTheStart) {
  // A copy of the program in a folder of its own, next to a folder called vk.style.
  const std::wstring dir = BuildDir() + L"\\e2e-skin-folder";
  ::CreateDirectoryW(dir.c_str(), nullptr);
  ::CreateDirectoryW((dir + L"\\vk.style").c_str(), nullptr);
  const std::wstring exe = dir + L"\\Velkaris.exe";
  ASSERT_TRUE(::CopyFileW(VelkarisExe().c_str(), exe.c_str(), FALSE));
  VelkarisProcess app;
  ASSERT_TRUE(app.Start(exe));
  ::PostMessageW(app.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, app.WaitForExit());
}

}  // namespace
