// The skin's system metrics record on Windows: the portable record's colours, fonts and
// sizes, plus the brushes and font objects made from them, and the system it reads its
// own values from.
#pragma once

#include <windows.h>

#include "metrics.h"

// The real system's non-client metrics and sizes, asked of the system itself even while
// the skin answers the program's requests.
class WindowsSystemInfo : public SkinSystemInfo {
 public:
  bool NonClientMetrics(SkinNonClientMetrics& metrics) const override;
  int SystemMetric(int index) const override;
  bool SizingBorderWidth(int& width) const override;
  bool FaceInstalled(const char16_t* face) const override;
};

class CSkinWindowsMetrics : public CSkinManagerMetrics {
 public:
  explicit CSkinWindowsMetrics(const CSkinManagerSchema& schema) : CSkinManagerMetrics(schema) {}
  ~CSkinWindowsMetrics() override;

  // Refreshes the values, then rebuilds the brushes and fonts from them.
  void RefreshMetrics(const SkinSystemInfo& system) override;

  // The solid brush of system colour index 0..30, or null.
  HBRUSH ColorBrush(int index) const;
  HBRUSH ButtonFaceBrush() const { return buttonFaceBrush_; }
  HBRUSH WindowBrush() const { return windowBrush_; }
  // Fonts of the caption, small caption and menu, or null when the record has none.
  HFONT CaptionFontObject() const { return captionFont_; }
  HFONT SmallCaptionFontObject() const { return smallCaptionFont_; }
  HFONT MenuFontObject() const { return menuFont_; }
  // The caption font for a window at `dpi`: the record's own at the screen's DPI, which
  // its size was worked out for, else a copy scaled to `dpi` (the last one asked for is
  // kept, since a window on another monitor asks for it at every drawing).
  HFONT CaptionFontForDpi(int dpi, int screenDpi) const;
  // Whether the object is one of the record's brushes, which nobody else may delete.
  bool OwnsBrush(HGDIOBJ object) const;

  // A colour of the record, or `fallback` when unset.
  COLORREF Color(int index, COLORREF fallback) const;

 private:
  void Release();

  HBRUSH brushes_[kColorCount] = {};
  HBRUSH buttonFaceBrush_ = nullptr;
  HBRUSH windowBrush_ = nullptr;
  HFONT captionFont_ = nullptr;
  HFONT smallCaptionFont_ = nullptr;
  HFONT menuFont_ = nullptr;
  mutable HFONT scaledCaptionFont_ = nullptr;
  mutable int scaledCaptionDpi_ = 0;
};
