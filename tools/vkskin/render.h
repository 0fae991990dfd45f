// The contact sheet of `vkskin render --sheet`.
#pragma once

#include <cstdint>
#include <string>

#include "picture.h"

class CSkinManagerSchema;

// Lays out and draws every part the schema defines, in each of its states, labelled.
// `backdrop` fills each preview cell (kNoColor: a checkerboard that shows transparency).
// Counts the drawings that failed (DrawThemeBackground false) into `failures`. Parts are
// drawn as for a window at `dpi`.
struct VkSheet {
  int32_t width = 0;
  int32_t height = 0;
  int parts = 0;
  int drawings = 0;
  int failures = 0;
};
VkSheet MeasureSheet(CSkinManagerSchema& schema, const std::string& title, int32_t dpi);
VkSheet DrawSheet(CSkinManagerSchema& schema, SkinSurface& surface, const std::string& title, SkinColor backdrop,
                  int32_t dpi);
