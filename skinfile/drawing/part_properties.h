// The property numbers a part's drawing reads and the values of its enumerations.
#pragma once

#include "skin_property_ids.h"

// Property numbers the background drawing reads (the vocabulary's numbers).
namespace skinprop {
constexpr int kTransparent = kProp_TRANSPARENT;
constexpr int kBorderOnly = kProp_BORDERONLY;
constexpr int kGlyphTransparent = kProp_GLYPHTRANSPARENT;
constexpr int kMirrorImage = kProp_MIRRORIMAGE;
constexpr int kUniformSizing = kProp_UNIFORMSIZING;
constexpr int kImageCount = kProp_IMAGECOUNT;
constexpr int kBorderSize = kProp_BORDERSIZE;
constexpr int kTrueSizeStretchMark = kProp_TRUESIZESTRETCHMARK;
constexpr int kImageFile = kProp_IMAGEFILE;
constexpr int kImageFile1 = kProp_IMAGEFILE1;  // IMAGEFILE1 .. IMAGEFILE5 are numbered in a row
constexpr int kImageFile5 = kProp_IMAGEFILE5;
constexpr int kGlyphImageFile = kProp_GLYPHIMAGEFILE;
constexpr int kSizingMargins = kProp_SIZINGMARGINS;
constexpr int kContentMargins = kProp_CONTENTMARGINS;
constexpr int kBorderColor = kProp_BORDERCOLOR;
constexpr int kFillColor = kProp_FILLCOLOR;
constexpr int kTransparentColor = kProp_TRANSPARENTCOLOR;
constexpr int kBgType = kProp_BGTYPE;
constexpr int kSizingType = kProp_SIZINGTYPE;
constexpr int kVAlign = kProp_VALIGN;
constexpr int kImageLayout = kProp_IMAGELAYOUT;
constexpr int kGlyphType = kProp_GLYPHTYPE;
constexpr int kImageSelectType = kProp_IMAGESELECTTYPE;
constexpr int kMinDpi1 = kProp_MINDPI1;  // MINDPI1 .. MINDPI5 are numbered in a row, as the files
constexpr int kTrueSizeScalingType = kProp_TRUESIZESCALINGTYPE;
static_assert(kProp_MINDPI5 - kMinDpi1 == 4, "MINDPIn goes with IMAGEFILEn");
static_assert(kImageFile5 - kImageFile1 == 4, "the glyph size selection counts IMAGEFILE1 .. IMAGEFILE5 in a row");
}  // namespace skinprop

// Enumeration values of those properties (their word's position in the vocabulary).
constexpr int kBgTypeImageFile = 0;
constexpr int kBgTypeBorderFill = 1;
constexpr int kImageLayoutVertical = 0;
constexpr int kImageLayoutHorizontal = 1;
constexpr int kVAlignTop = 0;
constexpr int kVAlignBottom = 2;
constexpr int kGlyphTypeNone = 0;
constexpr int kGlyphTypeImage = 1;
constexpr int kImageSelectNone = 0;
constexpr int kImageSelectSize = 1;
constexpr int kImageSelectDpi = 2;
constexpr int kScalingNone = 0;  // TRUESIZESCALINGTYPE
constexpr int kScalingDpi = 2;
