#include "skinned_dialog.h"

#include "frame_system_calls.h"

namespace {
// WM_GETDPISCALEDSIZE (Windows 10 1703), which older headers lack.
constexpr UINT kGetDpiScaledSize = 0x02E4;
}  // namespace

void SkinnedDialog::Print(HDC dc, LPARAM flags) {
  POINT clientOrigin{0, 0};
  if ((flags & PRF_NONCLIENT) && frame_.Drawn()) {
    const FrameLayout layout = frame_.Layout();
    frame_.PaintInto(dc);
    clientOrigin = POINT{layout.Client().left, layout.Client().top};
  }
  POINT oldOrigin;
  ::OffsetViewportOrgEx(dc, clientOrigin.x, clientOrigin.y, &oldOrigin);
  if (flags & (PRF_ERASEBKGND | PRF_CLIENT)) background_.PaintInto(dc);
  if (flags & PRF_CHILDREN) {
    for (HWND child = ::GetWindow(Hwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      // The child's own mark, not whether it shows: a hidden dialog is printed whole, as
      // window animations do.
      if (!(::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
      RECT r{};
      ::GetWindowRect(child, &r);
      ::MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&r), 2);
      POINT before;
      ::OffsetViewportOrgEx(dc, r.left, r.top, &before);
      // Skinned controls draw straight away, a message costing more than their drawing;
      // not those with a subclass above ours, which may draw differently.
      SkinnedWindow* skinned = SkinnedWindow::FromHandle(child);
      if (skinned == nullptr || !skinned->OnTop() || !skinned->PaintInto(dc))
        ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
      ::SetViewportOrgEx(dc, before.x, before.y, nullptr);
    }
  }
  ::SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
}

LRESULT SkinnedDialog::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The system menu's items we draw stay ours until it closes, also if the skin goes off.
  if (const auto handled = menu_.OnMessage(msg, wParam, lParam)) return *handled;
  if (!Skinned()) return Default(msg, wParam, lParam);
  const bool frame = frame_.Drawn();
  if (frame && msg == WM_NCACTIVATE) {
    // The system's processing keeps the window's active state (and flashes owners); it
    // would draw its own caption too: with lParam -1 it does not repaint the frame, and
    // with the visible mark cleared nothing it draws reaches the screen. The skin then
    // draws its caption as active or not.
    const HWND hwnd = Hwnd();
    const LRESULT result = DefaultWithoutDrawing(msg, wParam, -1);
    if (::IsWindow(hwnd) && SkinnedWindow::FromHandle(hwnd) == this) frame_.OnActivate(wParam != 0);
    return result;
  }
  if (frame) {
    if (const auto handled = frame_.OnMessage(msg, wParam, lParam)) return *handled;
  }
  if (const auto handled = background_.OnMessage(msg, wParam, lParam)) return *handled;
  switch (msg) {
    case WM_CREATE: {
      const LRESULT result = Default(msg, wParam, lParam);
      // Dialog templates and callers of CreateWindowEx size the window for the system's
      // caption.
      if (frame && result != -1) {
        FollowFrameOwner();
        frame_.FitCreatedWindow();
      }
      return result;
    }
    case WM_PRINT:
      Print(reinterpret_cast<HDC>(wParam), lParam);
      return 0;
    case kGetDpiScaledSize: {
      // Asked before a move to a monitor of another DPI: the size the window takes there
      // is the skin's, so that the system's suggestion in WM_DPICHANGED fits it.
      if (frame && frame_.SizeAtDpi(int(wParam), reinterpret_cast<SIZE*>(lParam))) return TRUE;
      return Default(msg, wParam, lParam);
    }
    case WM_DPICHANGED: {
      // The window's own processing scales its contents; the frame then lays itself out
      // at the new DPI.
      const HWND hwnd = Hwnd();
      const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
      RECT client{};
      ::GetClientRect(hwnd, &client);
      const LRESULT result = Default(msg, wParam, lParam);
      if (::IsWindow(hwnd) && SkinnedWindow::FromHandle(hwnd) == this) {
        background_.Reset();
        frame_.OnDpiChanged(suggested, SIZE{client.right, client.bottom});
      }
      return result;
    }
    case WM_SETTEXT:
    case WM_SETICON: {
      // The system's processing draws its caption with the new text or icon straight
      // onto the screen; the skin draws the frame instead.
      const HWND hwnd = Hwnd();
      const LRESULT result = frame ? DefaultWithoutDrawing(msg, wParam, lParam) : Default(msg, wParam, lParam);
      if (::IsWindow(hwnd) && SkinnedWindow::FromHandle(hwnd) == this) frame_.AfterChange(msg);
      return result;
    }
    case WM_INITMENUPOPUP: {
      const HWND hwnd = Hwnd();
      const LRESULT result = Default(msg, wParam, lParam);
      if (!::IsWindow(hwnd) || SkinnedWindow::FromHandle(hwnd) != this) return result;
      frame_.AfterChange(msg);
      // The system menu, also when opened as a plain popup (by a right click on the caption).
      const auto menu = reinterpret_cast<HMENU>(wParam);
      menu_.AfterInitMenuPopup(menu, HIWORD(lParam) != 0 || menu == ::GetSystemMenu(hwnd, FALSE));
      return result;
    }
    case WM_SYSCOMMAND: {
      // The window may be gone afterwards (SC_CLOSE), and this object with it.
      const HWND hwnd = Hwnd();
      const LRESULT result = Default(msg, wParam, lParam);
      if (::IsWindow(hwnd) && SkinnedWindow::FromHandle(hwnd) == this) frame_.AfterChange(msg);
      return result;
    }
    default:
      return Default(msg, wParam, lParam);
  }
}

void SkinnedDialog::FollowFrameOwner() {
  const HWND hwnd = Hwnd();
  const bool skin = frame_.Drawn() && !(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD);
  if (skin == frameLeftToSkin_) return;
  frameLeftToSkin_ = skin;
  WithoutDeskNews([&] { LeaveFrameToSkin(hwnd, skin); });
}

void SkinnedDialog::OnSkinChanged(bool, bool now) {
  menu_.Restore();
  background_.Reset();
  FollowFrameOwner();
  frame_.OnSkinChanged(now);
  ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
