/*
 * Asks the system for its real metrics and turns the skin's metrics record into GDI objects.
 * RefreshMetrics lets the base class work out the values, frees the old objects, then makes new
 * brushes and fonts, so a handle fetched before a refresh must not be used after it. The caption
 * font for another DPI is made later, on demand, in a single slot. Release frees everything, for
 * both a refresh and the destructor.
 */
#include "windows_metrics.h"

#include <cstring>

#include "gdi_handles.h"
#include "system_functions.h"

// Whole structures are copied by memcpy below, so a size that drifts has to stop the build.
static_assert(sizeof(SkinNonClientMetrics) == 500, "the 500-byte NONCLIENTMETRICSW");
static_assert(sizeof(SkinLogFont) == sizeof(LOGFONTW), "LOGFONTW");

namespace {

// EnumFontFamiliesExW callback: a stdcall function, which a lambda cannot be on i686.
int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration: one match is enough.
  return 0;
}

// A font object of the record's description (whose face the record already made one
// this machine has).
HFONT MakeFont(const std::optional<SkinLogFont>& font) {
  if (!font) return nullptr;
  LOGFONTW lf;
  std::memcpy(&lf, &*font, sizeof lf);
  return ::CreateFontIndirectW(&lf);
}

}  // namespace

bool WindowsSystemInfo::NonClientMetrics(SkinNonClientMetrics& metrics) const {
  // The 500-byte form: the record without the padded border width, which every system
  // since the first to know non-client metrics accepts.
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(SkinNonClientMetrics);
  if (!System().SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0)) return false;
  // Written only after the system call succeeded; on failure the caller's record keeps its
  // contents.
  std::memcpy(static_cast<void*>(&metrics), &ncm, sizeof metrics);
  return true;
}

int WindowsSystemInfo::SystemMetric(int index) const { return System().GetSystemMetrics(index); }

bool WindowsSystemInfo::FaceInstalled(const char16_t* face) const {
  LOGFONTW query{};
  // DEFAULT_CHARSET matches the face in any character set, so a symbol font is found too.
  query.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(query.lfFaceName, reinterpret_cast<const wchar_t*>(face), LF_FACESIZE);
  bool found = false;
  const WindowDc screen(nullptr);
  ::EnumFontFamiliesExW(screen.Get(), &query, &NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

bool WindowsSystemInfo::SizingBorderWidth(int& width) const {
  int value = 0;
  if (!System().SystemParametersInfoW(SPI_GETBORDER, 0, &value, 0)) return false;
  width = value;
  return true;
}

CSkinWindowsMetrics::~CSkinWindowsMetrics() { Release(); }

// Each handle is nulled once deleted, so a second call does nothing and a slot that is not
// refilled reads as null.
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
  drop(scaledCaptionFont_);
  // Makes the next CaptionFontForDpi call build its copy anew from the refreshed record.
  scaledCaptionDpi_ = 0;
}

void CSkinWindowsMetrics::RefreshMetrics(const SkinSystemInfo& system) {
  CSkinManagerMetrics::RefreshMetrics(system);
  Release();
  for (int i = 0; i < kColorCount; ++i) {
    const SkinColor c = GetMetricsColor(i);
    // An unset colour leaves its slot null, which ColorBrush passes on.
    if (c != kNoColor) brushes_[i] = ::CreateSolidBrush(c);
  }
  const SkinColor face = GetMetricsColor(COLOR_BTNFACE), window = GetMetricsColor(COLOR_WINDOW);
  if (face != kNoColor) buttonFaceBrush_ = ::CreateSolidBrush(face);
  if (window != kNoColor) windowBrush_ = ::CreateSolidBrush(window);
  captionFont_ = MakeFont(CaptionFont());
  smallCaptionFont_ = MakeFont(SmallCaptionFont());
  menuFont_ = MakeFont(MenuFont());
}

HFONT CSkinWindowsMetrics::CaptionFontForDpi(int dpi, int screenDpi) const {
  // Without a caption font in the record, captionFont_ is null, and so is the result.
  if (dpi == screenDpi || !CaptionFont()) return captionFont_;
  if (scaledCaptionDpi_ != dpi) {
    LOGFONTW lf;
    std::memcpy(&lf, &*CaptionFont(), sizeof lf);
    // A height of -12 at 96 DPI becomes -18 at 144; the sign, which selects character height over
    // cell height, survives. A width of 0, the font mapper's own choice, stays 0.
    lf.lfHeight = ::MulDiv(lf.lfHeight, dpi, screenDpi);
    lf.lfWidth = ::MulDiv(lf.lfWidth, dpi, screenDpi);
    // The handle returned for the previous DPI dies here, so callers should fetch the font for
    // each drawing rather than store it.
    if (scaledCaptionFont_ != nullptr) System().DeleteObject(scaledCaptionFont_);
    scaledCaptionFont_ = ::CreateFontIndirectW(&lf);
    scaledCaptionDpi_ = dpi;
  }
  return scaledCaptionFont_;
}

HBRUSH CSkinWindowsMetrics::ColorBrush(int index) const {
  return (index >= 0 && index < kColorCount) ? brushes_[index] : nullptr;
}

bool CSkinWindowsMetrics::OwnsBrush(HGDIOBJ object) const {
  // Unset slots hold null, so without this test a null object would count as owned.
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
