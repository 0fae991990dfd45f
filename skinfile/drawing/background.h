// Drawing of a part's background from the skin's properties: the choice of image, the
// frame a state selects, true-size placement, the glyph over the background, the simple
// border-and-fill background, and the size of a part derived from its image.
//
// Every operation reads the part's record and its resolution at the DPI drawn for
// (part_record.h), made once per skin and kept with the class accessor, and takes images
// through that accessor from the skin source's one image cache. The pixel work is
// CSkinImage's.
#pragma once

#include <cstdint>
#include <string>

#include "part_properties.h"
#include "part_record.h"
#include "schema.h"
#include "skin_types.h"
#include "surface.h"

// Field for field the platform's SIZE.
class CSkinImage;

struct SkinSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const SkinSize& a, const SkinSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

// Size kinds of GetThemePartSize, the platform's THEMESIZE values.
constexpr int kThemeSizeMin = 0;
constexpr int kThemeSizeTrue = 1;
constexpr int kThemeSizeDraw = 2;

// The choice of an image for a DPI (part_record.h) by the part's record.
SkinDpiImage SelectImageByDpi(CSkinManagerClass& cls, int part, int state, int32_t dpi, int fallback);

// The part's frames, as its record holds them.
SkinFrames SkinReadFrames(CSkinManagerClass& cls, int part, int state);

// The background's image at a DPI, as the part's resolution holds it (part_record.h).
const SkinPartImage& ResolvePartImage(CSkinManagerClass& cls, int part, int state, int32_t dpi);

// Draws the background of `part` in `state` of the accessor's class into `rect` of the
// target: an image (BGTYPE IMAGEFILE, the default), a border and fill (BORDERFILL) or
// nothing (any other type). False when an image background has no image file named or
// its image cannot be loaded; true otherwise, also when nothing was drawn. This is the
// schema's drawing operation; it takes the class accessor of the class being drawn.
//
// `dpi` is the DPI of the window drawn for. The skin's sizes are for 96 DPI and scale
// by dpi / 96: sizing margins, content margins, border sizes. The image is the one
// IMAGESELECTTYPE DPI picks for `dpi`, or drawn scaled: stretched or tiled by its
// sizing margins, or, true size, enlarged by dpi / the DPI it was drawn for unless
// TRUESIZESCALINGTYPE is NONE. At 96 DPI the drawing is the one without DPI.
bool DrawThemeBackground(SkinSurface& target, CSkinManagerClass& cls, int part, int state,
                         const SkinRect& rect, int32_t dpi = kSkinBaseDpi);

// The same for a platform request that comes with its own clipping rectangle: drawing is
// narrowed to `clip` (logical coordinates; null for none) for the duration of the call
// and the surface's clip is restored afterwards.
bool DrawThemeBackground(SkinSurface& target, CSkinManagerClass& cls, int part, int state,
                         const SkinRect& rect, const SkinRect* clip, int32_t dpi = kSkinBaseDpi);

// Draws the part's glyph image centred in `rect` deflated by CONTENTMARGINS. False when
// no glyph image is named or it cannot be loaded. With IMAGESELECTTYPE DPI the glyph is
// the image chosen for `dpi` among IMAGEFILE1 .. IMAGEFILE5, else GLYPHIMAGEFILE.
bool DrawGlyph(SkinSurface& target, CSkinManagerClass& cls, int part, int state, const SkinRect& rect,
               int32_t dpi = kSkinBaseDpi);

// Chooses the glyph image by size: the largest of IMAGEFILE5 .. IMAGEFILE2 whose frame
// fits `content`, else IMAGEFILE1 when it has a value, else IMAGEFILE. Writes the chosen
// property number. False when a named candidate image cannot be loaded.
bool SelectImageBySize(CSkinManagerClass& cls, int part, int state, const SkinRect& content,
                       int32_t imageCount, bool horizontal, int& propertyId);

// Draws BORDERSIZE-wide bands of BORDERCOLOR around `rect` and fills the inside with
// FILLCOLOR (not with BORDERONLY). An absent colour draws nothing of its kind. Always true.
bool DrawBorderFill(SkinSurface& target, CSkinManagerClass& cls, int part, int state, const SkinRect& rect,
                    int32_t dpi = kSkinBaseDpi);

// The size of a part from its image, the class accessor's operation: sizeKind
// kThemeSizeTrue gives the frame's size; kThemeSizeDraw the frame's size for a
// TRUESIZE part, else the size of `rect` (0 x 0 when null), its width kept to the
// frame's aspect ratio when UNIFORMSIZING; any other kind leaves `size` as the caller
// set it. False (size untouched) when the part is not an image background or has no
// loadable image. Sizes are at `dpi`: the image chosen for it, scaled as it is drawn.
bool GetThemePartSize(CSkinManagerClass& cls, int part, int state, const SkinRect* rect, int sizeKind,
                      SkinSize& size, int32_t dpi = kSkinBaseDpi);
