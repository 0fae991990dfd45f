#include "skinned_menu_window.h"

#include <algorithm>

#include "gdi_handles.h"
#include "menu_painter.h"
#include "skin_manager.h"
#include "system_menu_look.h"
#include "window_dpi.h"

namespace {
// MN_GETHMENU: the menu a popup menu window shows; older headers lack it.
constexpr UINT kGetMenu = 0x01E1;

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The client area in window coordinates; `size` gets the window's size.
RECT ClientInWindow(HWND hwnd, SIZE& size) {
  RECT window{}, client{};
  ::GetWindowRect(hwnd, &window);
  ::GetClientRect(hwnd, &client);
  ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ::OffsetRect(&client, -window.left, -window.top);
  size = SIZE{window.right - window.left, window.bottom - window.top};
  return client;
}

// Whether the window has a non-client border around its client area.
bool HasBorder(const RECT& client, SIZE size) {
  return client.left > 0 || client.top > 0 || client.right < size.cx || client.bottom < size.cy;
}
}  // namespace

bool SkinnedMenuWindow::Drawn() {
  if (!Skinned()) return false;
  const auto menu = reinterpret_cast<HMENU>(Default(kGetMenu, 0, 0));
  return SystemMenuLook::Draws(menu) && SkinDrawsPopupMenus(Manager());
}

RECT SkinnedMenuWindow::ItemArea() {
  const HWND hwnd = Hwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const auto menu = reinterpret_cast<HMENU>(Default(kGetMenu, 0, 0));
  const int count = menu ? ::GetMenuItemCount(menu) : 0;
  RECT area{};
  for (int i = 0; i < count; ++i) {
    RECT r{};
    if (!::GetMenuItemRect(nullptr, menu, UINT(i), &r)) continue;
    ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    ::UnionRect(&area, &area, &r);
  }
  if (Empty(area)) return client;
  RECT inside{};
  ::IntersectRect(&inside, &area, &client);
  return Empty(inside) ? client : inside;
}

void SkinnedMenuWindow::PaintBand(HDC dc, SIZE size, const RECT& inner) {
  PaintBuffer& buffer = Manager().Buffer();
  if (!PaintPopupBorders(Manager(), buffer, size, WindowDpi(Hwnd()))) return;
  const int saved = ::SaveDC(dc);
  ::ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
  buffer.CopyTo(dc);
  ::RestoreDC(dc, saved);
}

LRESULT SkinnedMenuWindow::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCPAINT: {
      if (!Drawn()) break;
      const HWND hwnd = Hwnd();
      SIZE size{};
      const RECT client = ClientInWindow(hwnd, size);
      if (!HasBorder(client, size)) break;
      HDC dc = ::GetWindowDC(hwnd);
      PaintBand(dc, size, client);
      ::ReleaseDC(hwnd, dc);
      return 0;
    }
    case WM_PAINT: {
      if (!Drawn()) break;
      // The system paints the items (through their owner) and its own border inside the
      // client area around them; the skin's border goes over that band afterwards.
      const HWND hwnd = Hwnd();
      const LRESULT result = Default(msg, wParam, lParam);
      if (!::IsWindow(hwnd)) return result;
      RECT client{};
      ::GetClientRect(hwnd, &client);
      const RECT inner = ItemArea();
      if (!::EqualRect(&inner, &client)) {
        HDC dc = ::GetDC(hwnd);
        PaintBand(dc, SIZE{client.right, client.bottom}, inner);
        ::ReleaseDC(hwnd, dc);
      }
      return result;
    }
    case WM_PRINT: {
      // The system's menu animation prints the popup before it shows it.
      if (!Drawn()) break;
      const LRESULT result = Default(msg, wParam, lParam);
      const HWND hwnd = Hwnd();
      SIZE size{};
      const RECT client = ClientInWindow(hwnd, size);
      if ((lParam & PRF_NONCLIENT) && HasBorder(client, size)) PaintBand(reinterpret_cast<HDC>(wParam), size, client);
      return result;
    }
    default:
      break;
  }
  return Default(msg, wParam, lParam);
}
