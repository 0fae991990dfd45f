// Pieces of `vkskin render`: writing a surface as PNG, the labels of the contact sheet,
// and the sheet itself.
#pragma once

#include <cstdint>
#include <string>

#include "skin_types.h"
#include "surface.h"

class CSkinManagerSchema;

// Writes the surface's pixels as an 8-bit RGB PNG file (alpha is dropped: every pixel
// vkskin draws is on an opaque background). False when the file cannot be written.
bool WriteSurfacePng(const SkinSurface& surface, const std::string& path);

// A small built-in bitmap font for labels: 5 x 7 cells, 6 pixels apart, upper-case
// letters, digits and . - _ ( ) : / ! (lower case is drawn as upper case, anything else
// as ?).
constexpr int kLabelHeight = 7;
int LabelWidth(const std::string& text);
// Draws the text with its top left corner at (x, y) in the given colour.
void DrawLabel(SkinSurface& surface, int32_t x, int32_t y, const std::string& text, SkinColor color);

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
