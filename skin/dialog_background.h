// A skinned dialog's client background: the skin's dialog image or colour, drawn on
// erasing and printing, and handed to the dialog's controls as the brush and colours
// they ask for, so that an image continues under them.
#pragma once

#include <windows.h>

#include <optional>

#include "gdi_handles.h"

class CSkinManager;
class SkinnedWindow;

class DialogBackground {
 public:
  DialogBackground(const SkinnedWindow& window, CSkinManager& manager) : window_(window), manager_(manager) {}

  // Erasing, client printing, the controls' colour requests and sizing, while the skin
  // is in force. A value: the message was handled and that is its result; none: the
  // window's own processing follows.
  std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Draws the background into `dc` at its client origin.
  void PaintInto(HDC dc);
  // Forgets the brushes made for the skin that was in force.
  void Reset() { patternBrush_.Reset(); }

 private:
  LRESULT ControlColor(HDC dc, HWND control);
  HBRUSH Brush();
  HBRUSH PatternBrush(SIZE client);

  const SkinnedWindow& window_;
  CSkinManager& manager_;
  // The background as a brush for the controls, when it is an image, and the client
  // size and DPI it was made for.
  BrushHandle patternBrush_;
  SIZE patternSize_{};
  int patternDpi_ = 0;
  // The plain background colour as a brush, when it is not the button face's.
  BrushHandle solidBrush_;
  COLORREF solidColor_ = 0;
};
