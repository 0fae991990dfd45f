// Pictures the skin tools write: an opaque surface saved as PNG, and a small built-in
// label font to name what a picture shows. Portable: vkskin draws its sheets with these
// on every platform, and the Windows preview program labels its window captures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "skin_types.h"
#include "surface.h"

// Writes the surface's pixels as an 8-bit RGB PNG file (alpha is dropped: every pixel
// the tools draw is on an opaque background). False when the file cannot be written.
bool WriteSurfacePng(const SkinSurface& surface, const std::filesystem::path& path);

// A small built-in bitmap font for labels: 5 x 7 cells, 6 pixels apart, upper-case
// letters, digits and . - _ ( ) : / ! (lower case is drawn as upper case, anything else
// as ?).
constexpr int kLabelHeight = 7;
int LabelWidth(const std::string& text);
// The labels' colours: names, their details, and what failed.
constexpr SkinColor kLabelInk = SkinRgb(40, 44, 52);
constexpr SkinColor kLabelSoftInk = SkinRgb(110, 116, 126);
constexpr SkinColor kLabelFailInk = SkinRgb(210, 40, 40);
// Draws the text with its top left corner at (x, y) in the given colour.
void DrawLabel(SkinSurface& surface, int32_t x, int32_t y, const std::string& text, SkinColor color);
