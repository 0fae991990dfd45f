#include "skinned_window.h"

#include <mutex>
#include <unordered_map>

#include "skin_manager.h"

namespace {
// Windows to their skinned objects. A table in the process, not a window property:
// every message and every repaint asks it, and under Wine reading a property is a round
// trip to the server (tens of microseconds each). For the same reason the window is
// subclassed by replacing its procedure, not through the common controls' subclassing,
// which keeps its data in a property.
struct WindowTable {
  std::mutex lock;
  std::unordered_map<HWND, SkinnedWindow*> objects;
};
WindowTable& Windows() {
  static WindowTable* table = new WindowTable;  // never destroyed: windows may outlive statics
  return *table;
}

void Forget(HWND hwnd) {
  WindowTable& table = Windows();
  std::lock_guard<std::mutex> hold(table.lock);
  table.objects.erase(hwnd);
}
}  // namespace

SkinnedWindow::~SkinnedWindow() = default;

bool SkinnedWindow::Attach(HWND hwnd) {
  if (hwnd == nullptr || FromHandle(hwnd) != nullptr) return false;
  hwnd_ = hwnd;
  {
    // In the table before the procedure changes, so that its first message finds us.
    WindowTable& table = Windows();
    std::lock_guard<std::mutex> hold(table.lock);
    table.objects[hwnd] = this;
  }
  ::SetLastError(ERROR_SUCCESS);
  previous_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinnedWindow::WindowProc)));
  if (previous_ == nullptr && ::GetLastError() != ERROR_SUCCESS) {  // another process's window, say
    Forget(hwnd);
    hwnd_ = nullptr;
    return false;
  }
  manager_.AddWindow(this);
  return true;
}

SkinnedWindow* SkinnedWindow::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  WindowTable& table = Windows();
  std::lock_guard<std::mutex> hold(table.lock);
  auto it = table.objects.find(hwnd);
  return it == table.objects.end() ? nullptr : it->second;
}

UINT SkinnedWindow::SkinChangedMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"Velkaris.SkinChanged");
  return message;
}

LRESULT CALLBACK SkinnedWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SkinnedWindow* self = FromHandle(hwnd);
  if (self == nullptr) return ::DefWindowProcW(hwnd, msg, wParam, lParam);  // not ours (any more)
  if (msg == WM_NCDESTROY) {
    // The window is going: give it its own procedure back, unless a later subclass
    // stands above ours, stop listening and hand the message on.
    const WNDPROC previous = self->previous_;
    if (::GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SkinnedWindow::WindowProc))
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    Forget(hwnd);
    self->manager_.RemoveWindow(self);
    delete self;
    return ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
  }
  if (msg == SkinChangedMessage()) {
    self->OnSkinChanged(wParam != 0, lParam != 0);
    return 0;
  }
  return self->Proc(msg, wParam, lParam);
}

LRESULT SkinnedWindow::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(previous_, hwnd_, msg, wParam, lParam);
}

LRESULT SkinnedWindow::DefaultWithoutDrawing(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window may be destroyed inside, and this object with it.
  const HWND hwnd = hwnd_;
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
  if (!(style & WS_VISIBLE)) return Default(msg, wParam, lParam);
  // The visible mark is a style bit; clearing it neither hides the window nor repaints
  // what lies below it (WM_SETREDRAW works the same way).
  ::SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~LONG_PTR(WS_VISIBLE));
  const LRESULT result = ::CallWindowProcW(previous_, hwnd, msg, wParam, lParam);
  if (::IsWindow(hwnd)) ::SetWindowLongPtrW(hwnd, GWL_STYLE, ::GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_VISIBLE);
  return result;
}

std::optional<LRESULT> SkinnedWindow::PaintMessage(UINT msg, WPARAM wParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      PaintInto(dc);
      ::EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
    case WM_PRINT:
      PaintInto(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the painting covers everything
    default:
      return std::nullopt;
  }
}

bool SkinnedWindow::Skinned() const { return manager_.IsDrawing(); }

void SkinnedWindow::OnSkinChanged(bool, bool) {
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
