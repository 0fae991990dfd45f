#include "skinned_window.h"

#include <commctrl.h>

#include <mutex>
#include <unordered_map>

#include "skin_manager.h"

namespace {
// Our subclass's identifier among the window's subclasses.
constexpr UINT_PTR kSubclassId = 0x564B534Bu;  // "VKSK"

// Windows to their skinned objects. A table in the process, not a window property:
// every repaint asks it for the parent and each child, and under Wine reading a
// property is a round trip to the server (tens of microseconds each).
struct WindowTable {
  std::mutex lock;
  std::unordered_map<HWND, SkinnedWindow*> objects;
};
WindowTable& Windows() {
  static WindowTable* table = new WindowTable;  // never destroyed: windows may outlive statics
  return *table;
}
}  // namespace

SkinnedWindow::~SkinnedWindow() = default;

bool SkinnedWindow::Attach(HWND hwnd) {
  if (hwnd == nullptr || FromHandle(hwnd) != nullptr) return false;
  hwnd_ = hwnd;
  if (!::SetWindowSubclass(hwnd, &SkinnedWindow::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    hwnd_ = nullptr;
    return false;
  }
  {
    WindowTable& table = Windows();
    std::lock_guard<std::mutex> hold(table.lock);
    table.objects[hwnd] = this;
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

LRESULT CALLBACK SkinnedWindow::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR data) {
  auto* self = reinterpret_cast<SkinnedWindow*>(data);
  if (msg == WM_NCDESTROY) {
    // The window is going: stop listening and hand the message on.
    ::RemoveWindowSubclass(hwnd, &SkinnedWindow::SubclassProc, kSubclassId);
    {
      WindowTable& table = Windows();
      std::lock_guard<std::mutex> hold(table.lock);
      table.objects.erase(hwnd);
    }
    self->manager_.RemoveWindow(self);
    delete self;
    return ::DefSubclassProc(hwnd, msg, wParam, lParam);
  }
  if (msg == SkinChangedMessage()) {
    self->OnSkinChanged(wParam != 0, lParam != 0);
    return 0;
  }
  return self->Proc(msg, wParam, lParam);
}

LRESULT SkinnedWindow::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::DefSubclassProc(hwnd_, msg, wParam, lParam);
}

LRESULT SkinnedWindow::DefaultWithoutDrawing(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window may be destroyed inside, and this object with it.
  const HWND hwnd = hwnd_;
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
  if (!(style & WS_VISIBLE)) return Default(msg, wParam, lParam);
  // The visible mark is a style bit; clearing it neither hides the window nor repaints
  // what lies below it (WM_SETREDRAW works the same way).
  ::SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~LONG_PTR(WS_VISIBLE));
  const LRESULT result = ::DefSubclassProc(hwnd, msg, wParam, lParam);
  if (::IsWindow(hwnd)) ::SetWindowLongPtrW(hwnd, GWL_STYLE, ::GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_VISIBLE);
  return result;
}

bool SkinnedWindow::Skinned() const { return manager_.IsDrawing(); }

void SkinnedWindow::OnSkinChanged(bool, bool) {
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
