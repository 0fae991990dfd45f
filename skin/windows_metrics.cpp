#include "windows_metrics.h"

#include <cstring>

#include "system_functions.h"

static_assert(sizeof(SkinNonClientMetrics) == 500, "the 500-byte NONCLIENTMETRICSW");
static_assert(sizeof(SkinLogFont) == sizeof(LOGFONTW), "LOGFONTW");

bool WindowsSystemInfo::NonClientMetrics(SkinNonClientMetrics& metrics) const {
  // The 500-byte form: the record without the padded border width, which every system
  // since the first to know non-client metrics accepts.
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(SkinNonClientMetrics);
  if (!System().SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0)) return false;
  std::memcpy(static_cast<void*>(&metrics), &ncm, sizeof metrics);
  return true;
}

int WindowsSystemInfo::SystemMetric(int index) const { return System().GetSystemMetrics(index); }

bool WindowsSystemInfo::SizingBorderWidth(int& width) const {
  int value = 0;
  if (!System().SystemParametersInfoW(SPI_GETBORDER, 0, &value, 0)) return false;
  width = value;
  return true;
}

CSkinWindowsMetrics::~CSkinWindowsMetrics() { Release(); }

void CSkinWindowsMetrics::Release() {
  // The record's brushes are refused to everybody else's DeleteObject; the record itself
  // deletes them through the system's.
  auto drop = [](auto& handle) {
    if (handle != nullptr) System().DeleteObject(handle);
    handle = nullptr;
  };
  for (HBRUSH& b : brushes_) drop(b);
  drop(buttonFaceBrush_);
  drop(windowBrush_);
  drop(captionFont_);
  drop(smallCaptionFont_);
  drop(menuFont_);
}

void CSkinWindowsMetrics::RefreshMetrics(const SkinSystemInfo& system) {
  CSkinManagerMetrics::RefreshMetrics(system);
  Release();
  for (int i = 0; i < kColorCount; ++i) {
    const SkinColor c = GetMetricsColor(i);
    if (c != kNoColor) brushes_[i] = ::CreateSolidBrush(c);
  }
  const SkinColor face = GetMetricsColor(COLOR_BTNFACE), window = GetMetricsColor(COLOR_WINDOW);
  if (face != kNoColor) buttonFaceBrush_ = ::CreateSolidBrush(face);
  if (window != kNoColor) windowBrush_ = ::CreateSolidBrush(window);
  auto font = [](const std::optional<SkinLogFont>& f) -> HFONT {
    if (!f) return nullptr;
    LOGFONTW lf;
    std::memcpy(&lf, &*f, sizeof lf);
    return ::CreateFontIndirectW(&lf);
  };
  captionFont_ = font(CaptionFont());
  smallCaptionFont_ = font(SmallCaptionFont());
  menuFont_ = font(MenuFont());
}

HBRUSH CSkinWindowsMetrics::ColorBrush(int index) const {
  return (index >= 0 && index < kColorCount) ? brushes_[index] : nullptr;
}

bool CSkinWindowsMetrics::OwnsBrush(HGDIOBJ object) const {
  if (object == nullptr) return false;
  if (object == buttonFaceBrush_ || object == windowBrush_) return true;
  for (HBRUSH b : brushes_)
    if (b == object) return true;
  return false;
}

COLORREF CSkinWindowsMetrics::Color(int index, COLORREF fallback) const {
  const SkinColor c = GetMetricsColor(index);
  return c == kNoColor ? fallback : c;
}
