/*
 * Draws the labelled preview picture by running one layout routine twice: first without a surface,
 * only to measure, then on a surface of the measured size, recording where each picture lands. Row
 * n holds shot n of each column, so the columns must list their windows in the same order. Places
 * are recorded row by row and skip shots without pixels; PreviewPlaceLines walks the shots in that
 * same order to match them up again.
 */
#include "preview_sheet.h"

#include <algorithm>

#include "background.h"
#include "picture.h"

namespace {

constexpr int32_t kMargin = 16;
constexpr int32_t kColumnGap = 24;
constexpr int32_t kRowGap = 20;
constexpr int32_t kLabelGap = 5;
constexpr SkinColor kBackdrop = SkinRgb(214, 217, 222);
const char kMissing[] = "NOT PICTURED";

std::string DpiLabel(int dpi) { return std::to_string(dpi) + " DPI"; }

// Lays the picture out and, with a surface, draws it; answers its size.
SkinSize Layout(const std::string& title, const std::vector<PreviewColumn>& columns, SkinSurface* surface,
               std::vector<ShotPlace>* places) {
  size_t rows = 0;
  for (const PreviewColumn& c : columns) rows = std::max(rows, c.shots.size());
  int32_t width = kMargin + LabelWidth(title) + kMargin;
  int32_t y = kMargin;
  if (surface) DrawLabel(*surface, kMargin, y, title, kLabelInk);
  y += kLabelHeight + kRowGap;
  for (size_t row = 0; row < rows; ++row) {
    const WindowShot* named = nullptr;
    // Columns may differ in length, so the label comes from the last column that has this row.
    for (const PreviewColumn& c : columns)
      if (row < c.shots.size()) named = &c.shots[row];
    if (surface) DrawLabel(*surface, kMargin, y, named ? named->label : "", kLabelInk);
    y += kLabelHeight + kLabelGap;
    int32_t x = kMargin, rowHeight = kLabelHeight;
    for (const PreviewColumn& c : columns) {
      // A column too short for this row is drawn as NOT PICTURED, just like a shot without pixels.
      const SkinSurface* pixels = row < c.shots.size() ? c.shots[row].pixels.get() : nullptr;
      const int32_t w = pixels ? pixels->Width() : LabelWidth(kMissing);
      const int32_t h = pixels ? pixels->Height() : kLabelHeight;
      if (surface) {
        DrawLabel(*surface, x, y, DpiLabel(c.dpi), kLabelSoftInk);
        const int32_t top = y + kLabelHeight + kLabelGap;
        if (pixels) {
          // Blended: what lies outside a window's region is clear and shows the backdrop.
          surface->AlphaBlend({x, top, x + w, top + h}, pixels->Pixmap(), {0, 0, w, h});
          // Reached only in the drawing pass, the one that passes a list for the places.
          places->push_back({c.shots[row].label, c.dpi, {x, top, x + w, top + h}});
        } else {
          DrawLabel(*surface, x, top, kMissing, kLabelFailInk);
        }
      }
      // The step depends on this row's own widths, so columns need not line up from row to row.
      x += std::max(w, LabelWidth(DpiLabel(c.dpi))) + kColumnGap;
      rowHeight = std::max(rowHeight, kLabelHeight + kLabelGap + h);
    }
    // The gap after the last column gives way to the margin: one picture 300 wide leaves x at 16 +
    // 300 + 24 = 340, and the width is 340 - 24 + 16 = 332.
    width = std::max(width, x - kColumnGap + kMargin);
    y += rowHeight + kRowGap;
  }
  // The last row gap is swapped for the margin in the same way; without rows it is the gap below
  // the title.
  return {width, y - kRowGap + kMargin};
}

}  // namespace

PreviewSheet DrawPreviewSheet(const std::string& title, const std::vector<PreviewColumn>& columns) {
  const SkinSize size = Layout(title, columns, nullptr, nullptr);
  PreviewSheet sheet;
  sheet.surface = std::make_unique<SkinSurface>(size.cx, size.cy);
  sheet.surface->FillSolidRect({0, 0, size.cx, size.cy}, kBackdrop);
  Layout(title, columns, sheet.surface.get(), &sheet.places);
  return sheet;
}

std::string PreviewPlaceLines(const PreviewSheet& sheet, const std::vector<PreviewColumn>& columns) {
  std::string lines;
  size_t rows = 0, placed = 0;
  for (const PreviewColumn& c : columns) rows = std::max(rows, c.shots.size());
  for (size_t row = 0; row < rows; ++row)
    for (const PreviewColumn& c : columns) {
      if (row >= c.shots.size()) continue;
      lines += "  " + c.shots[row].label + " at " + std::to_string(c.dpi) + " DPI: ";
      // The index moves on only for shots with pixels, since the others have no place; the bounds
      // test covers a sheet with fewer places than the columns call for.
      if (!c.shots[row].pixels || placed >= sheet.places.size()) {
        lines += "not pictured\n";
        continue;
      }
      const SkinRect& r = sheet.places[placed++].rect;
      lines += std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
               std::to_string(r.bottom - r.top) + "\n";
    }
  return lines;
}
