#include "paint_buffer.h"

#include <algorithm>
#include <utility>

bool PaintBuffer::Begin(int width, int height) {
  if (dc_.Get() == nullptr || width <= 0 || height <= 0) return false;
  if (width > capacityWidth_ || height > capacityHeight_) {
    const int w = std::max(width, capacityWidth_), h = std::max(height, capacityHeight_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down rows, as the surface counts them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return false;
    surface_.reset();
    selected_.reset();
    bitmap_ = std::move(bitmap);
    selected_.emplace(dc_.Get(), bitmap_.Get());
    bits_ = static_cast<uint32_t*>(bits);
    capacityWidth_ = w;
    capacityHeight_ = h;
  }
  width_ = width;
  height_ = height;
  ::GdiFlush();
  surface_.reset();
  surface_.emplace(bits_, width, height, ptrdiff_t(capacityWidth_) * 4);
  ::SelectClipRgn(dc_.Get(), nullptr);
  ::SetViewportOrgEx(dc_.Get(), 0, 0, nullptr);
  return true;
}

void PaintBuffer::CopyTo(HDC target, int x, int y) const {
  ::GdiFlush();
  ::BitBlt(target, x, y, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
}

void PaintBuffer::CopyRectTo(HDC target, const RECT& rect) const {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  ::GdiFlush();
  ::BitBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dc_.Get(), rect.left, rect.top,
           SRCCOPY);
}
