#include "skinned_window.h"

#include <iterator>
#include <mutex>
#include <unordered_map>

#include "skin_manager.h"

namespace {
// Windows to their skinned objects. A table in the process, not a window property:
// every message and every repaint asks it, and under Wine reading a property is a round
// trip to the server (tens of microseconds each). For the same reason the window is
// subclassed by replacing its procedure, not through the common controls' subclassing,
// which keeps its data in a property.
//
// A window's entry outlives its object: once the object is gone (WM_NCDESTROY), the
// entry keeps the window's own procedure, for the messages that a subclass added after
// ours still hands to our procedure while the window goes. Such entries are dropped
// once their window is gone.
struct Entry {
  SkinnedWindow* object = nullptr;  // null once the object is gone
  WNDPROC previous = nullptr;       // the window's own procedure, once the object is gone
};
struct WindowTable {
  std::mutex lock;
  std::unordered_map<HWND, Entry> entries;
};
WindowTable& Windows() {
  static WindowTable* table = new WindowTable;  // never destroyed: windows may outlive statics
  return *table;
}

Entry Lookup(HWND hwnd) {
  WindowTable& table = Windows();
  std::lock_guard<std::mutex> hold(table.lock);
  auto it = table.entries.find(hwnd);
  return it == table.entries.end() ? Entry{} : it->second;
}

void Forget(HWND hwnd) {
  WindowTable& table = Windows();
  std::lock_guard<std::mutex> hold(table.lock);
  table.entries.erase(hwnd);
}

// The object is gone; messages for the window go to `previous` from now on.
void KeepOnlyProcedure(HWND hwnd, WNDPROC previous) {
  WindowTable& table = Windows();
  std::lock_guard<std::mutex> hold(table.lock);
  table.entries[hwnd] = Entry{nullptr, previous};
}

// Enters `object` for `hwnd`, dropping the entries of windows that are gone (a handle
// may be given to a new window).
void Enter(HWND hwnd, SkinnedWindow* object) {
  WindowTable& table = Windows();
  std::lock_guard<std::mutex> hold(table.lock);
  for (auto it = table.entries.begin(); it != table.entries.end();)
    it = it->second.object == nullptr && !::IsWindow(it->first) ? table.entries.erase(it) : std::next(it);
  table.entries[hwnd] = Entry{object, nullptr};
}
}  // namespace

SkinnedWindow::~SkinnedWindow() = default;

bool SkinnedWindow::Attach(HWND hwnd) {
  if (hwnd == nullptr || FromHandle(hwnd) != nullptr) return false;
  hwnd_ = hwnd;
  Enter(hwnd, this);  // before the procedure changes, so that its first message finds us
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

SkinnedWindow* SkinnedWindow::FromHandle(HWND hwnd) { return hwnd == nullptr ? nullptr : Lookup(hwnd).object; }

bool SkinnedWindow::OnTop() const {
  return ::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SkinnedWindow::WindowProc);
}

UINT SkinnedWindow::SkinChangedMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"Velkaris.SkinChanged");
  return message;
}

UINT SkinnedWindow::DeskRefreshMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"Velkaris.DeskRefresh");
  return message;
}

bool SkinnedWindow::DeskChangeAltersLook(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSCOLORCHANGE || msg == WM_THEMECHANGED) return true;
  if (msg != WM_SETTINGCHANGE) return false;
  switch (wParam) {
    // The settings whose values the skin reads or follows: the frame's sizes and fonts,
    // the border width, the icon font, high contrast, flat menus and caption gradients
    // (which choose the system's caption and menu colours).
    case SPI_SETNONCLIENTMETRICS:
    case SPI_SETICONTITLELOGFONT:
    case SPI_SETICONMETRICS:
    case SPI_SETBORDER:
    case SPI_SETHIGHCONTRAST:
    case SPI_SETFLATMENU:
    case SPI_SETGRADIENTCAPTIONS:
      return true;
    case 0: {
      // A sender that names nothing asks every reader to look again; the system names
      // the area for a locale ("intl"), policy ("Policy") or environment change, none of
      // which the skin reads. "WindowMetrics" is the area of the frame's sizes and fonts.
      if (lParam == 0) return true;
      const auto* area = reinterpret_cast<const wchar_t*>(lParam);
      return ::lstrcmpiW(area, L"WindowMetrics") == 0 || ::lstrcmpiW(area, L"WindowsThemeElement") == 0;
    }
    default:
      return false;  // the work area, the mouse, the keyboard, the screen saver, ...
  }
}

LRESULT CALLBACK SkinnedWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Entry entry = Lookup(hwnd);
  SkinnedWindow* self = entry.object;
  if (self == nullptr) {
    // Our object is gone but a later subclass still calls us: the window's own procedure.
    if (entry.previous != nullptr) return ::CallWindowProcW(entry.previous, hwnd, msg, wParam, lParam);
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    // The window is going: give it its own procedure back, unless a later subclass
    // stands above ours, stop listening and hand the message on.
    const WNDPROC previous = self->previous_;
    const bool onTop = self->OnTop();
    if (onTop) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    KeepOnlyProcedure(hwnd, previous);
    self->manager_.RemoveWindow(self);
    delete self;
    const LRESULT result = ::CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    // With no subclass above ours, nothing can call our procedure for the window again.
    if (onTop) Forget(hwnd);
    return result;
  }
  if (msg == SkinChangedMessage()) {
    self->OnSkinChanged(wParam != 0, lParam != 0);
    return 0;
  }
  if (msg == DeskRefreshMessage()) {
    self->manager_.RunDeskRefresh();
    return 0;
  }
  if (msg == WM_SETTINGCHANGE || msg == WM_SYSCOLORCHANGE || msg == WM_THEMECHANGED) {
    // The system tells every top-level window, and dialogs and controls pass some of it
    // on to their children: only a top-level window's news counts, and only news of the
    // look. The manager gathers it into one refresh of every skinned window.
    CSkinManager& manager = self->manager_;
    const bool ignored = self->ignoreDeskNews_;
    const LRESULT result = self->Proc(msg, wParam, lParam);
    if (!ignored && ::IsWindow(hwnd) && !(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) &&
        DeskChangeAltersLook(msg, wParam, lParam))
      manager.DeskSettingsChangeHeard(hwnd);
    return result;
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
  drawingHidden_ = true;
  const LRESULT result = ::CallWindowProcW(previous_, hwnd, msg, wParam, lParam);
  if (!::IsWindow(hwnd)) return result;  // gone, and this object with it
  ::SetWindowLongPtrW(hwnd, GWL_STYLE, ::GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_VISIBLE);
  drawingHidden_ = false;
  if (invalidatePending_) {
    invalidatePending_ = false;
    ::InvalidateRect(hwnd, nullptr, FALSE);
  }
  return result;
}

void SkinnedWindow::Invalidate() {
  if (drawingHidden_)
    invalidatePending_ = true;
  else
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

std::optional<LRESULT> SkinnedWindow::PaintMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      PaintInto(dc);
      ::EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINT:
      // A subclass added after ours may draw the client itself (the link does): it hears
      // of the printing as the system's own WM_PRINT would tell it, by WM_PRINTCLIENT.
      if (!OnTop()) return ::SendMessageW(hwnd_, WM_PRINTCLIENT, wParam, lParam);
      PaintInto(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PRINTCLIENT:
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
