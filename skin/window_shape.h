// The outline of a skinned window: a frame whose caption or side images leave their
// corner pixels transparent gives the window that shape, as a window region, so that
// the desktop shows there and clicks there go to what lies behind.
//
// The outline is read from the frame's own drawing at the window's size and DPI: the
// alpha of the caption and frame pieces drawn on a clear surface. The transparent pixels
// that reach the window's edge through other transparent pixels lie outside; a hole in
// the middle of an image stays part of the window. The outline is kept as rows of runs
// (one rectangle per run of pixels inside, rows alike merged), made once per size and
// DPI rather than on every paint.
//
// Wine 10 keeps one region object of its own each time a window that has a region is
// shown again (in its window-surface code; Wine 8 does not); a bare window with a region
// does the same. The end-to-end leak check therefore measures such a window beside the
// program and holds the program to what Wine keeps for it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame_layout.h"

class CSkinManager;
class SkinSurface;

// Rectangles in window coordinates, top to bottom and left to right, that make up the
// window; empty when the window is its whole rectangle (no region).
using ShapeRuns = std::vector<RECT>;

// The pixels of `drawn` whose alpha is below half lie outside when they connect to the
// surface's edge through other such pixels; the rest lie inside.
ShapeRuns OutlineOfDrawing(const SkinSurface& drawn);

// The outline of the skin's frame for `layout` at `dpi`: the caption and frame pieces
// drawn on a clear surface (a piece the skin does not draw counts as solid, as the frame
// fills it with its colour), the client area solid.
ShapeRuns FrameOutline(CSkinManager& manager, const FrameLayout& layout, int dpi);

// Whether `p` (window coordinates) lies inside the outline; every point of the window
// does when the runs are empty.
bool ShapeContains(const ShapeRuns& runs, POINT p);

// A region of the runs for SetWindowRgn (which then owns it); null when `runs` is empty.
HRGN RegionOfShape(const ShapeRuns& runs);

// The outlines made under the skin in force, by what they depend on: the window's size,
// the frame's pieces and the DPI. The skin manager keeps one set; a new skin, a change of
// the desk's settings and a change of a window's DPI drop them all.
class FrameShapes {
 public:
  // The outline for `layout` at `dpi`, made on first asking.
  std::shared_ptr<const ShapeRuns> Get(CSkinManager& manager, const FrameLayout& layout, int dpi);
  void Clear() { entries_.clear(); }
  size_t Size() const { return entries_.size(); }

 private:
  struct Key {
    LONG width, height;
    RECT client, caption;
    int dpi;
    bool operator==(const Key& other) const;
  };
  struct Entry {
    Key key;
    std::shared_ptr<const ShapeRuns> runs;
  };
  // A handful of windows in a few sizes: a short list, searched in order.
  static constexpr size_t kMostKept = 16;
  std::vector<Entry> entries_;
};
