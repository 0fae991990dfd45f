// A bare window with a rounded window region, hidden into the notification area and
// brought back as Velkaris's dialog is (the same messages, styles and region changes), but
// with nothing of the program's own: no skin, no controls, no icon. The leak check runs it
// beside the program to learn how many GDI objects the system itself keeps for such a
// window on each cycle (Wine 10 keeps one region each time it is shown again), so that
// only what the program keeps beyond that counts against it.
#include <windows.h>

#include "resource.h"

namespace {

bool g_shaped = false;

// Gives the window a rounded outline, or takes it away while minimised, as the skinned
// frame does when its images leave the corners out.
void UpdateShape(HWND window) {
  const bool wanted = !::IsIconic(window) && !::IsZoomed(window);
  if (wanted == g_shaped) return;
  g_shaped = wanted;
  HRGN region = nullptr;
  if (wanted) {
    RECT r{};
    ::GetWindowRect(window, &r);
    region = ::CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, 12, 12);
  }
  ::SetWindowRgn(window, region, ::IsWindowVisible(window));  // the system owns the region
}

void SwapExStyle(HWND window, DWORD remove, DWORD add) {
  const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
  ::SetWindowLongPtrW(window, GWL_EXSTYLE, (style & ~LONG_PTR(remove)) | LONG_PTR(add));
}

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_WINDOWPOSCHANGED:
      UpdateShape(window);
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ::ShowWindow(window, SW_HIDE);
        SwapExStyle(window, WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
      }
      break;
    case WM_TRAY_NOTIFY:
      if (lParam == WM_LBUTTONDOWN) {
        SwapExStyle(window, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
        ::ShowWindow(window, SW_SHOWNORMAL);
        ::SetForegroundWindow(window);
      }
      return 1;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"VelkarisOutlineReference";
  if (!::RegisterClassW(&windowClass)) return 1;
  HWND window = ::CreateWindowExW(WS_EX_APPWINDOW, windowClass.lpszClassName, L"Outline reference",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 40, 40, 360, 240, nullptr,
                                  nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ::ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
