// The skinned frame against the system's own frame drawing: the compositor's frame and
// the visual style turned off for skinned top-level windows (and back on when the skin
// goes), the skin's caption buttons kept from the window's own processing, and the
// caption changes that processing makes without drawing.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "frame_system_calls.h"
#include "skin_manager.h"
#include "skinned_dialog.h"
#include "skinned_windows_fixture.h"

using skintest::SkinnedWindows;

namespace {

// ---- The system's frame drawing, through the seam -----------------------------------

// Hands out entries of its own for dwmapi's DwmSetWindowAttribute and uxtheme's
// SetWindowTheme, and writes down what they are called with.
class RecordingFrameCalls : public FrameSystemCalls {
 public:
  static inline const HMODULE kDwmapi = reinterpret_cast<HMODULE>(0x6d770000);
  static inline const HMODULE kUxtheme = reinterpret_cast<HMODULE>(0x75780000);

  bool dwmapiLoads = true;
  bool uxthemeLoads = true;
  std::vector<std::string> calls;
  std::vector<HWND> windows;  // the window of each call

  RecordingFrameCalls() { s_current = this; }
  ~RecordingFrameCalls() override { s_current = nullptr; }

  HMODULE LoadSystemLibrary(const wchar_t* name) override {
    if (::lstrcmpiW(name, L"dwmapi.dll") == 0) return dwmapiLoads ? kDwmapi : nullptr;
    if (::lstrcmpiW(name, L"uxtheme.dll") == 0) return uxthemeLoads ? kUxtheme : nullptr;
    return nullptr;
  }
  FARPROC GetProcAddress(HMODULE module, const char* name) override {
    if (module == kDwmapi && std::string(name) == "DwmSetWindowAttribute")
      return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&SetAttribute));
    if (module == kUxtheme && std::string(name) == "SetWindowTheme")
      return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&SetTheme));
    return nullptr;
  }

 private:
  static HRESULT WINAPI SetAttribute(HWND hwnd, DWORD attribute, LPCVOID value, DWORD size) {
    const DWORD v = size == sizeof(DWORD) ? *static_cast<const DWORD*>(value) : DWORD(-1);
    s_current->calls.push_back("DwmSetWindowAttribute(" + std::to_string(attribute) + "," + std::to_string(v) + ")");
    s_current->windows.push_back(hwnd);
    return S_OK;
  }
  static std::string Text(const wchar_t* s) {
    if (s == nullptr) return "null";
    return std::string("\"") + (*s == 0 ? "" : "...") + "\"";
  }
  static HRESULT WINAPI SetTheme(HWND hwnd, LPCWSTR app, LPCWSTR ids) {
    s_current->calls.push_back("SetWindowTheme(" + Text(app) + "," + Text(ids) + ")");
    s_current->windows.push_back(hwnd);
    ::SendMessageW(hwnd, WM_THEMECHANGED, 0, 0);  // as the system's does at its end
    return S_OK;
  }
  static inline RecordingFrameCalls* s_current = nullptr;
};

// The real look-up takes the DLL from the system folder, and finds nothing where the
// system has no such DLL.
TEST(FrameSystemCallsReal, LoadsFromTheSystemFolder) {
  FrameSystemCalls& real = GetFrameSystemCalls();
  const HMODULE dwmapi = real.LoadSystemLibrary(L"dwmapi.dll");
  ASSERT_NE(nullptr, dwmapi);
  wchar_t path[MAX_PATH] = {}, system[MAX_PATH] = {};
  ::GetModuleFileNameW(dwmapi, path, MAX_PATH);
  const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(0, ::_wcsnicmp(path, system, length)) << "loaded from elsewhere than the system folder";
  EXPECT_NE(nullptr, real.GetProcAddress(dwmapi, "DwmSetWindowAttribute"));
  EXPECT_EQ(nullptr, real.LoadSystemLibrary(L"velkaris-no-such-library.dll"));
}

void DeliverDeskRefresh() {
  MSG m;
  const UINT refresh = SkinnedWindow::DeskRefreshMessage();
  while (::PeekMessageW(&m, nullptr, refresh, refresh, PM_REMOVE)) ::DispatchMessageW(&m);
}

struct CreationCase {
  const char* name;
  bool dwmapi, uxtheme;
  std::vector<std::string> calls;
};
class FrameAtCreation : public SkinnedWindows, public testing::WithParamInterface<CreationCase> {};

// A skinned captioned dialog turns the compositor's frame and the frame's visual style
// off where the system has them; the theme news that SetWindowTheme sends is its own
// doing, not a change of the desk's look.
TEST_P(FrameAtCreation, TurnsTheSystemsFrameOffWhereItCan) {
  RecordingFrameCalls fake;
  fake.dwmapiLoads = GetParam().dwmapi;
  fake.uxthemeLoads = GetParam().uxtheme;
  ScopedFrameSystemCalls installed(fake);
  const uint32_t refreshes = manager.DeskRefreshCount();
  HWND hwnd = MakeDialog();
  auto* dialog = dynamic_cast<SkinnedDialog*>(SkinnedWindow::FromHandle(hwnd));
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(dialog->DrawsFrame());
  EXPECT_EQ(GetParam().calls, fake.calls);
  for (HWND w : fake.windows) EXPECT_EQ(hwnd, w);
  DeliverDeskRefresh();
  EXPECT_EQ(refreshes, manager.DeskRefreshCount());
  RECT client;
  ::GetClientRect(hwnd, &client);
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(120, client.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, FrameAtCreation,
    testing::Values(CreationCase{"CompositorAndVisualStyles", true, true,
                                 {"DwmSetWindowAttribute(2,1)", "SetWindowTheme(\"\",\"\")"}},
                    CreationCase{"NoCompositor", false, true, {"SetWindowTheme(\"\",\"\")"}},
                    CreationCase{"NoVisualStyles", true, false, {"DwmSetWindowAttribute(2,1)"}},
                    CreationCase{"Neither", false, false, {}}),
    [](const testing::TestParamInfo<CreationCase>& i) { return std::string(i.param.name); });

TEST_F(SkinnedWindows, WindowsWithoutTheSkinsFrameKeepTheSystems) {
  RecordingFrameCalls fake;
  ScopedFrameSystemCalls installed(fake);
  HWND parent = MakeDialog();
  fake.calls.clear();
  // A captionless popup, and a captioned dialog inside another window.
  MakeDialog(WS_POPUP | WS_BORDER);
  HWND child = ::CreateWindowExW(0, L"#32770", L"Page", WS_CHILD | WS_CAPTION, 0, 0, 100, 80, parent, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(nullptr, SkinnedWindow::FromHandle(child));
  EXPECT_TRUE(fake.calls.empty());
}

// The skin goes: the system draws the frame again. A new skin takes it back.
TEST_F(SkinnedWindows, TheSystemsFrameComesBackWithoutTheSkin) {
  RecordingFrameCalls fake;
  ScopedFrameSystemCalls installed(fake);
  HWND hwnd = MakeDialog();
  fake.calls.clear();
  ASSERT_FALSE(manager.LoadSkinFile((dir / "corrupt.style").wstring().c_str(), nullptr));
  EXPECT_EQ((std::vector<std::string>{"DwmSetWindowAttribute(2,0)", "SetWindowTheme(null,null)"}), fake.calls);
  fake.calls.clear();
  ASSERT_TRUE(manager.LoadSkinFile((dir / "good.style").wstring().c_str(), nullptr));
  EXPECT_EQ((std::vector<std::string>{"DwmSetWindowAttribute(2,1)", "SetWindowTheme(\"\",\"\")"}), fake.calls);
  for (HWND w : fake.windows) EXPECT_EQ(hwnd, w);
}

// ---- What reaches the window's own processing ----------------------------------------

// A message as the window's own procedure received it.
struct Received {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool visible;  // the window's visible mark when it arrived
};
std::vector<Received> g_received;

bool Recorded(UINT msg) {
  switch (msg) {
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_SETTEXT:
    case WM_SETICON:
    case WM_NCACTIVATE:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Recorded(msg))
    g_received.push_back(Received{msg, wParam, lParam, (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0});
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A captioned window whose own procedure records what reaches it, skinned as a dialog
// and shown.
class OwnProcessing : public SkinnedWindows {
 protected:
  void SetUp() override {
    SkinnedWindows::SetUp();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VelkarisRecordingFrame";
    ::RegisterClassW(&wc);
    hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, wc.lpszClassName, L"Test",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 240, 180, nullptr,
                             nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hwnd);
    windows.push_back(hwnd);
    dialog = new SkinnedDialog(manager);
    ASSERT_TRUE(dialog->Attach(hwnd));  // the window owns it now
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(dialog->DrawsFrame());
    g_received.clear();
  }
  // A screen point of the window's, as a mouse message's lParam.
  LPARAM Screen(POINT windowPoint) const {
    RECT w;
    ::GetWindowRect(hwnd, &w);
    return MAKELPARAM(w.left + windowPoint.x, w.top + windowPoint.y);
  }

  HWND hwnd = nullptr;
  SkinnedDialog* dialog = nullptr;
};

TEST_F(OwnProcessing, NeverSeesThePointerOverTheSkinsCaptionButtons) {
  const RECT close = dialog->Layout().Button(CaptionButton::kClose);
  const LPARAM over = Screen(POINT{close.left + 3, close.top + 3});
  ASSERT_EQ(HTCLOSE, ::SendMessageW(hwnd, WM_NCHITTEST, 0, over));
  const struct {
    UINT msg;
    WPARAM hit;
  } pointer[] = {{WM_NCMOUSEMOVE, HTCLOSE},    {WM_NCRBUTTONDOWN, HTCLOSE}, {WM_NCRBUTTONUP, HTCLOSE},
                 {WM_NCMBUTTONDOWN, HTCLOSE},  {WM_NCMBUTTONUP, HTCLOSE},   {WM_NCLBUTTONUP, HTCLOSE},
                 {WM_NCMOUSELEAVE, 0},         {WM_NCMOUSEMOVE, HTCLOSE},   {WM_NCLBUTTONDOWN, HTCLOSE}};
  for (const auto& m : pointer) {
    ::SendMessageW(hwnd, m.msg, m.hit, m.msg == WM_NCMOUSELEAVE ? 0 : over);
    EXPECT_TRUE(g_received.empty()) << "message 0x" << std::hex << m.msg << " reached the window's own processing";
    g_received.clear();
  }
  EXPECT_EQ(CaptionButton::kClose, dialog->Tracker().Held());
  ::ReleaseCapture();
  EXPECT_FALSE(dialog->Tracker().Holding());

  // Elsewhere on the caption the system's processing follows as before.
  const RECT caption = dialog->Layout().Caption();
  const LPARAM onCaption = Screen(POINT{caption.left + 40, (caption.top + caption.bottom) / 2});
  ASSERT_EQ(HTCAPTION, ::SendMessageW(hwnd, WM_NCHITTEST, 0, onCaption));
  ::SendMessageW(hwnd, WM_NCMOUSEMOVE, HTCAPTION, onCaption);
  ASSERT_EQ(1u, g_received.size());
  EXPECT_EQ(UINT(WM_NCMOUSEMOVE), g_received[0].msg);
}

// Text, icon and activation are the window's own processing, which would draw the
// system's caption straight onto the screen: it runs with the visible mark cleared (and
// told not to repaint the frame on activation), then the skin draws.
TEST_F(OwnProcessing, ChangesTheCaptionWithoutDrawingIt) {
  const HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
  const struct {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  } changes[] = {{WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Renamed")},
                 {WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)},
                 {WM_NCACTIVATE, TRUE, 0},
                 {WM_NCACTIVATE, FALSE, 0}};
  for (const auto& c : changes) {
    g_received.clear();
    ::SendMessageW(hwnd, c.msg, c.wParam, c.lParam);
    ASSERT_EQ(1u, g_received.size()) << "message 0x" << std::hex << c.msg << " was not processed";
    EXPECT_FALSE(g_received[0].visible) << "message 0x" << std::hex << c.msg << " could draw on the screen";
    if (c.msg == WM_NCACTIVATE) {
      EXPECT_EQ(c.wParam, g_received[0].wParam);
      EXPECT_EQ(-1, g_received[0].lParam);
    }
    EXPECT_TRUE(::IsWindowVisible(hwnd));
  }
  wchar_t text[32] = {};
  ::GetWindowTextW(hwnd, text, 32);
  EXPECT_STREQ(L"Renamed", text);
  EXPECT_EQ(icon, reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)));
}

}  // namespace
