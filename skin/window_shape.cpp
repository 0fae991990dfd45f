/*
 * Draws the skin's frame pieces into a memory surface, spreads inwards from its edges through the
 * low-alpha pixels, and turns what that fill did not reach into rectangles. FrameShapes keeps the
 * results by geometry and DPI, so the drawing and the fill run only for a combination not in its
 * list. ShapeContains and RegionOfShape then read the rectangles for point tests and for the
 * window region. An empty list means the full rectangle in each of these steps.
 */
#include "window_shape.h"

#include <algorithm>

#include "background.h"
#include "skin_manager.h"
#include "skin_parts.h"
#include "surface.h"

namespace {
constexpr uint32_t kHalfAlpha = 128;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Marks the pixels outside: clear ones reached from the edge through clear ones.
std::vector<uint8_t> OutsideMask(const SkinSurface& drawn) {
  const int32_t w = drawn.Width(), h = drawn.Height();
  std::vector<uint8_t> outside(size_t(w) * size_t(h), 0);
  std::vector<size_t> pending;
  // A pixel is marked when it is pushed, not when it is popped, so each enters the list at most
  // once and the fill ends after at most w * h steps.
  auto visit = [&](int32_t x, int32_t y) {
    const size_t i = size_t(y) * size_t(w) + size_t(x);
    // The top byte is the alpha: 127 still counts as clear, 128 stops the fill.
    if (outside[i] || (drawn.Pixel(x, y) >> 24) >= kHalfAlpha) return;
    outside[i] = 1;
    pending.push_back(i);
  };
  // The seeds are the four border lines. Both sizes must be at least 1 here, which
  // OutlineOfDrawing checks, or h - 1 would index before the mask.
  for (int32_t x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int32_t y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!pending.empty()) {
    const size_t i = pending.back();
    pending.pop_back();
    const int32_t x = int32_t(i % size_t(w)), y = int32_t(i / size_t(w));
    // Only the four direct neighbours are followed, so a clear pixel that touches the outside just
    // diagonally stays inside.
    if (x > 0) visit(x - 1, y);
    if (x + 1 < w) visit(x + 1, y);
    if (y > 0) visit(x, y - 1);
    if (y + 1 < h) visit(x, y + 1);
  }
  return outside;
}

// The runs of inside pixels of row y.
void RowRuns(const std::vector<uint8_t>& outside, int32_t w, int32_t y, std::vector<std::pair<LONG, LONG>>& runs) {
  runs.clear();
  const uint8_t* row = outside.data() + size_t(y) * size_t(w);
  for (int32_t x = 0; x < w;) {
    if (row[x]) {
      ++x;
      continue;
    }
    const int32_t start = x;
    while (x < w && !row[x]) ++x;
    // Runs are half-open, as RECT is: a mask row 1 0 0 1 0 gives (1, 3) and (4, 5).
    runs.emplace_back(start, x);
  }
}
}  // namespace

ShapeRuns OutlineOfDrawing(const SkinSurface& drawn) {
  const int32_t w = drawn.Width(), h = drawn.Height();
  if (w <= 0 || h <= 0) return {};
  const std::vector<uint8_t> outside = OutsideMask(drawn);
  if (std::find(outside.begin(), outside.end(), uint8_t(1)) == outside.end()) return {};

  // Rows with the same runs as the row above extend its rectangles downwards.
  ShapeRuns shape;
  std::vector<std::pair<LONG, LONG>> above, runs;
  size_t bandStart = 0;
  for (int32_t y = 0; y < h; ++y) {
    RowRuns(outside, w, y, runs);
    // On a match `above` is left alone, as it already equals `runs`. Rows 0 to 2 that all hold (2,
    // 8) end as the one rectangle {2, 0, 8, 3}.
    if (y > 0 && runs == above) {
      for (size_t i = bandStart; i < shape.size(); ++i) shape[i].bottom = y + 1;
      continue;
    }
    bandStart = shape.size();
    for (const auto& [left, right] : runs) shape.push_back(RECT{left, y, right, y + 1});
    std::swap(above, runs);
  }
  return shape;
}

ShapeRuns FrameOutline(CSkinManager& manager, const FrameLayout& l, int dpi) {
  if (l.Width() <= 0 || l.Height() <= 0) return {};
  SkinSurface drawn(l.Width(), l.Height());  // all clear
  CSkinManagerClass* win = manager.WindowClass();
  const SkinPartIds& p = SkinParts();
  constexpr uint32_t kSolid = 0xFFFFFF;
  const std::pair<int, RECT> pieces[] = {
      {p.caption, l.Caption()}, {p.frameLeft, l.FrameLeft()}, {p.frameRight, l.FrameRight()}, {p.frameBottom, l.FrameBottom()}};
  for (const auto& [part, rect] : pieces) {
    const SkinRect r{rect.left, rect.top, rect.right, rect.bottom};
    // The active look: the outline stays put while the window gains and loses focus.
    if (win == nullptr || !DrawThemeBackground(drawn, *win, part, p.captionActive, r, dpi)) drawn.FillSolidRect(r, kSolid);
  }
  const RECT& c = l.Client();
  // Filled after the pieces, so that a clear pixel of a piece reaching under the client area
  // cannot open it to the fill.
  drawn.FillSolidRect(SkinRect{c.left, c.top, c.right, c.bottom}, kSolid);
  return OutlineOfDrawing(drawn);
}

bool ShapeContains(const ShapeRuns& runs, POINT p) {
  if (runs.empty()) return true;
  // PtInRect leaves out the right and bottom edges, matching the half-open runs.
  return std::any_of(runs.begin(), runs.end(), [&](const RECT& r) { return ::PtInRect(&r, p) != FALSE; });
}

HRGN RegionOfShape(const ShapeRuns& runs) {
  // SetWindowRgn takes null as "no region", which gives the window back its full rectangle.
  if (runs.empty()) return nullptr;
  // RGNDATA: its header, then the rectangles.
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = DWORD(runs.size());
  header->nRgnSize = DWORD(runs.size() * sizeof(RECT));
  RECT bounds = runs.front();
  for (const RECT& r : runs) ::UnionRect(&bounds, &bounds, &r);
  header->rcBound = bounds;
  std::copy(runs.begin(), runs.end(), reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER)));
  return ::ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

bool FrameShapes::Key::operator==(const Key& other) const {
  return width == other.width && height == other.height && SameRect(client, other.client) &&
         SameRect(caption, other.caption) && dpi == other.dpi;
}

std::shared_ptr<const ShapeRuns> FrameShapes::Get(CSkinManager& manager, const FrameLayout& layout, int dpi) {
  const Key key{layout.Width(), layout.Height(), layout.Client(), layout.Caption(), dpi};
  for (const Entry& e : entries_)
    if (e.key == key) return e.runs;
  // Hits do not reorder the list, so the entry made first goes first: a 17th key drops the oldest.
  // Callers still holding its runs keep them alive through their shared_ptr.
  if (entries_.size() >= kMostKept) entries_.erase(entries_.begin());
  entries_.push_back(Entry{key, std::make_shared<const ShapeRuns>(FrameOutline(manager, layout, dpi))});
  return entries_.back().runs;
}
