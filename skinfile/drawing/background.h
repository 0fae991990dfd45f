// Drawing of a part's background from the skin's properties: the choice of image, the
// frame a state selects, true-size placement, the glyph over the background, the simple
// border-and-fill background, and the size of a part derived from its image.
//
// Every operation reads its properties through the class accessor of the class being
// drawn (so lookups fall back and are cached as the accessor does) and takes images from
// that accessor's image cache. The pixel work is CSkinImage's.
#pragma once

#include <cstdint>

#include "schema.h"
#include "skin_property_ids.h"
#include "skin_types.h"
#include "surface.h"

// Field for field the platform's SIZE.
struct SkinSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const SkinSize& a, const SkinSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

// Size kinds of GetThemePartSize, the platform's THEMESIZE values.
constexpr int kThemeSizeMin = 0;
constexpr int kThemeSizeTrue = 1;
constexpr int kThemeSizeDraw = 2;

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

// The rectangle of the frame that `state` selects in an image of width x height cut into
// `imageCount` equal frames (below 1 counts as 1), side by side when `horizontal`, else
// stacked. States 1..imageCount select frames 0..imageCount-1; any other state frame 0.
// Leftover columns or rows past the last whole frame are never part of a frame.
SkinRect SkinFrameRect(int32_t width, int32_t height, int32_t imageCount, bool horizontal, int state);

// How a part's image is cut into frames: IMAGECOUNT (below 1 counts as 1) and whether
// IMAGELAYOUT puts them side by side, as the drawing reads them.
struct SkinFrames {
  int32_t count;
  bool horizontal;
};
SkinFrames SkinReadFrames(CSkinManagerClass& cls, int part, int state);

// Draws the background of `part` in `state` of the accessor's class into `rect` of the
// target: an image (BGTYPE IMAGEFILE, the default), a border and fill (BORDERFILL) or
// nothing (any other type). False when an image background has no image file named or
// its image cannot be loaded; true otherwise, also when nothing was drawn. This is the
// schema's drawing operation; it takes the class accessor of the class being drawn.
bool DrawThemeBackground(SkinSurface& target, CSkinManagerClass& cls, int part, int state,
                         const SkinRect& rect);

// The same for a platform request that comes with its own clipping rectangle: drawing is
// narrowed to `clip` (logical coordinates; null for none) for the duration of the call
// and the surface's clip is restored afterwards.
bool DrawThemeBackground(SkinSurface& target, CSkinManagerClass& cls, int part, int state,
                         const SkinRect& rect, const SkinRect* clip);

// Draws the part's glyph image centred in `rect` deflated by CONTENTMARGINS. False when
// no glyph image is named or it cannot be loaded.
bool DrawGlyph(SkinSurface& target, CSkinManagerClass& cls, int part, int state, const SkinRect& rect);

// Chooses the glyph image by size: the largest of IMAGEFILE5 .. IMAGEFILE2 whose frame
// fits `content`, else IMAGEFILE1 when it has a value, else IMAGEFILE. Writes the chosen
// property number. False when a named candidate image cannot be loaded.
bool SelectImageBySize(CSkinManagerClass& cls, int part, int state, const SkinRect& content,
                       int32_t imageCount, bool horizontal, int& propertyId);

// Draws BORDERSIZE-wide bands of BORDERCOLOR around `rect` and fills the inside with
// FILLCOLOR (not with BORDERONLY). An absent colour draws nothing of its kind. Always true.
bool DrawBorderFill(SkinSurface& target, CSkinManagerClass& cls, int part, int state, const SkinRect& rect);

// The size of a part from its image, the class accessor's operation: sizeKind
// kThemeSizeTrue gives the frame's size; kThemeSizeDraw the frame's size for a
// TRUESIZE part, else the size of `rect` (0 x 0 when null), its width kept to the
// frame's aspect ratio when UNIFORMSIZING; any other kind leaves `size` as the caller
// set it. False (size untouched) when the part is not an image background or has no
// loadable image.
bool GetThemePartSize(CSkinManagerClass& cls, int part, int state, const SkinRect* rect, int sizeKind,
                      SkinSize& size);
