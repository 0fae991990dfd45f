/*
 * Keeps a 32-bit bitmap selected in a memory DC as a drawing surface that grows on demand and is
 * never shrunk by Reserve, and copies rectangles of it to the same coordinates of a target.
 */
#include "dib_canvas.h"

#include <algorithm>
#include <utility>

bool DibCanvas::Reserve(int width, int height) {
  if (dc_.Get() == nullptr || width <= 0 || height <= 0) return false;
  if (width <= capacity_.cx && height <= capacity_.cy) return true;
  // Each side grows separately: 800x100 followed by 100x600 gives 800x600.
  const LONG w = std::max(LONG(width), capacity_.cx), h = std::max(LONG(height), capacity_.cy);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down rows, as the skin's surface counts them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return false;
  // GDI cannot delete a bitmap while it is selected, so the old one is deselected before being
  // replaced.
  selected_.reset();
  bitmap_ = std::move(bitmap);
  selected_.emplace(dc_.Get(), bitmap_.Get());
  bits_ = static_cast<uint32_t*>(bits);
  capacity_ = SIZE{w, h};
  return true;
}

void DibCanvas::CopyRectTo(HDC target, const RECT& rect) const {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  ::BitBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dc_.Get(), rect.left,
           rect.top, SRCCOPY);
}
