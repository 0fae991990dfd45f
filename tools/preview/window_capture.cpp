#include "window_capture.h"

#include <algorithm>
#include <vector>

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

// A window with a region shows only what lies inside it: the rest of its rectangle is
// the desktop's, so the picture leaves it clear (transparent) there.
void ClearOutsideRegion(HWND window, SkinSurface* pixels) {
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  if (region == nullptr) return;
  if (::GetWindowRgn(window, region) != ERROR) {
    const DWORD size = ::GetRegionData(region, 0, nullptr);
    std::vector<BYTE> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (size != 0 && ::GetRegionData(region, size, data) == size) {
      const int32_t width = pixels->Width(), height = pixels->Height();
      std::vector<bool> inside(size_t(width) * size_t(height), false);
      const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
      for (DWORD i = 0; i < data->rdh.nCount; ++i)
        for (LONG y = std::max<LONG>(rects[i].top, 0); y < std::min<LONG>(rects[i].bottom, height); ++y)
          for (LONG x = std::max<LONG>(rects[i].left, 0); x < std::min<LONG>(rects[i].right, width); ++x)
            inside[size_t(y) * size_t(width) + size_t(x)] = true;
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
          if (!inside[size_t(y) * size_t(width) + size_t(x)]) pixels->Row(y)[x] = 0;
    }
  }
  ::DeleteObject(region);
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
  ClearOutsideRegion(window, pixels.get());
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
