// The preview picture: the windows' pictures laid out in rows, one row per window, one
// column per DPI, each labelled, under a title.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "surface.h"

// One window's picture and what it shows.
struct WindowShot {
  std::string label;
  std::unique_ptr<SkinSurface> pixels;  // null when the window could not be pictured
};

// The windows pictured at one DPI, in the same order for every DPI.
struct PreviewColumn {
  int dpi = 96;
  std::vector<WindowShot> shots;
};

// Where a window's picture lies in the preview picture.
struct ShotPlace {
  std::string label;
  int dpi = 96;
  SkinRect rect{};
};

// Lays out and draws the picture. A window without pixels is marked NOT PICTURED and
// has no place.
struct PreviewSheet {
  std::unique_ptr<SkinSurface> surface;
  std::vector<ShotPlace> places;
};
PreviewSheet DrawPreviewSheet(const std::string& title, const std::vector<PreviewColumn>& columns);

// Where each window lies, one line each, row by row: "  LABEL at DPI: X,Y WxH", or
// "  LABEL at DPI: not pictured". vkskin prints these, and joins pictures of one column
// each by them.
std::string PreviewPlaceLines(const PreviewSheet& sheet, const std::vector<PreviewColumn>& columns);
