#include "paint_buffer.h"

bool PaintBuffer::Begin(int width, int height) {
  // A drawing that cannot start leaves nothing to copy: not the last drawing's pixels,
  // which belong to another window or look.
  surface_.reset();
  width_ = height_ = 0;
  if (!canvas_.Reserve(width, height)) return false;
  width_ = width;
  height_ = height;
  ::GdiFlush();
  surface_.emplace(canvas_.Bits(), width, height, canvas_.Stride());
  HDC dc = canvas_.Dc();
  ::SelectClipRgn(dc, nullptr);
  ::SetViewportOrgEx(dc, 0, 0, nullptr);
  return true;
}

void PaintBuffer::CopyTo(HDC target, int x, int y) const {
  ::GdiFlush();
  ::BitBlt(target, x, y, width_, height_, canvas_.Dc(), 0, 0, SRCCOPY);
}

void PaintBuffer::CopyRectTo(HDC target, const RECT& rect) const {
  ::GdiFlush();
  canvas_.CopyRectTo(target, rect);
}
