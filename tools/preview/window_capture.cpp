#include "window_capture.h"

#include "dib_canvas.h"
#include "popup_capture.h"

namespace {

// The one shot being waited for: thread timers carry no pointer of their own.
NextDialogShot* g_waiting = nullptr;

// A box is given this long (timer ticks of 20 ms) to appear before the shot fails.
constexpr int kMaxAttempts = 250;

struct DialogSearch {
  HWND owner;
  HWND found;
};

// A dialog box of this thread other than the owner, shown: the modal box. Message boxes
// and dialog templates both make windows of the system's dialog class.
BOOL CALLBACK FindModalBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  if (window == search->owner || lstrcmpW(className, L"#32770") != 0 || !::IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

std::unique_ptr<SkinSurface> PrintWindowPixels(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  DibCanvas canvas;
  if (width <= 0 || height <= 0 || !canvas.Reserve(width, height)) return nullptr;
  ::PatBlt(canvas.Dc(), 0, 0, width, height, WHITENESS);
  ::SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(canvas.Dc()),
                 PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN);
  ::GdiFlush();
  SkinSurface printed(canvas.Bits(), width, height, canvas.Stride());
  auto pixels = std::make_unique<SkinSurface>(width, height);
  pixels->BitBlt({0, 0, width, height}, printed.Pixmap(), {0, 0});
  return pixels;
}

NextDialogShot::NextDialogShot(HWND owner, std::string label) : owner_(owner) {
  shot_.label = std::move(label);
  g_waiting = this;
  timer_ = ::SetTimer(nullptr, 0, 20, OnTimer);
}

NextDialogShot::NextDialogShot(HWND owner, std::string label, int tipControl, std::string tipLabel)
    : NextDialogShot(owner, std::move(label)) {
  tipControl_ = tipControl;
  tip_.label = std::move(tipLabel);
}

NextDialogShot::~NextDialogShot() {
  if (timer_ != 0) ::KillTimer(nullptr, timer_);
  if (g_waiting == this) g_waiting = nullptr;
}

void CALLBACK NextDialogShot::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (g_waiting != nullptr) g_waiting->Look();
}

void NextDialogShot::Look() {
  DialogSearch search{owner_, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindModalBox, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) {
    // Past the wait the picture is given up, but the timer keeps looking: a box that
    // appears late is still ended, else its modal loop, and the call that opened it,
    // would never return.
    if (++attempts_ == kMaxAttempts) done_ = true;
    return;
  }
  ::KillTimer(nullptr, timer_);
  timer_ = 0;
  g_waiting = nullptr;
  if (!done_) {
    // Pictured as the active window the user sees when the box opens.
    ::SendMessageW(search.found, WM_NCACTIVATE, TRUE, 0);
    shot_.pixels = PrintWindowPixels(search.found);
    if (tipControl_ != 0) tip_ = PictureToolTip(::GetDlgItem(search.found, tipControl_), std::move(tip_.label));
    done_ = true;
  }
  ::EndDialog(search.found, IDCANCEL);
}
