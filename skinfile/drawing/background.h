// Drawing of a part's background from the skin's properties: the choice of image, the
// frame a state selects, true-size placement, the glyph over the background, the simple
// border-and-fill background, and the size of a part derived from its image.
//
// Every operation reads its properties through the class accessor of the class being
// drawn (so lookups fall back and are cached as the accessor does) and takes images from
// that accessor's image cache. The pixel work is CSkinImage's.
#pragma once

#include <cstdint>
#include <string>

#include "schema.h"
#include "skin_property_ids.h"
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

// The DPI every size of a skin is given for: its margins, border sizes, and the images
// it names without a MINDPI.
constexpr int32_t kSkinBaseDpi = 96;

// The choice of an image for a DPI (IMAGESELECTTYPE DPI): `fallback` (the selection
// rule's choice: IMAGEFILE1, else IMAGEFILE, for a background; GLYPHIMAGEFILE for a
// glyph) drawn for its MINDPI when it is an IMAGEFILEn with a positive one, else for 96
// DPI; and each other IMAGEFILEn with a value and a positive MINDPIn, drawn for that.
// The one drawn for the largest DPI not above `dpi` is chosen (of equal DPIs the
// fall-back, then the first); where none is, the fall-back. A file without a positive
// MINDPI takes part only as the fall-back.
struct SkinDpiImage {
  int propertyId;
  int32_t designDpi;  // the DPI the image was drawn for
};
SkinDpiImage SelectImageByDpi(CSkinManagerClass& cls, int part, int state, int32_t dpi, int fallback);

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

// Why a part's image background draws nothing at a DPI.
enum class SkinUndrawn {
  kNone,               // it draws
  kNotAnImage,         // BGTYPE is not IMAGEFILE
  kNoImageNamed,       // the image chosen for the DPI has no name
  kImageNotLoaded,     // it cannot be loaded
  kEmptyFrame,         // more frames than pixels: the state's frame is empty
  kMarginsExceedFrame  // the sizing margins, in the image's pixels, are taller than its frame
};

// What the background of a part in a state draws at a DPI, decided once: the drawing,
// the part sizes and the author's check all read it, none chooses on its own.
struct SkinPartImage {
  int propertyId = 0;                // the property naming the image drawn
  std::u16string name;               // its value
  int32_t designDpi = kSkinBaseDpi;  // the DPI the image is drawn for
  CSkinImage* image = nullptr;       // the decoded image, when it loads
  SkinRect frame;                    // the frame `state` selects, in the image's pixels
  SkinRect sourceMargins;            // SIZINGMARGINS in the image's pixels (none for TRUESIZE)
  SkinRect destMargins;              // SIZINGMARGINS on the target (none for TRUESIZE)
  int32_t sizingType = 0;
  int32_t frameCount = 1;
  bool horizontal = true;
  SkinUndrawn undrawn = SkinUndrawn::kNone;
};
SkinPartImage ResolvePartImage(CSkinManagerClass& cls, int part, int state, int32_t dpi);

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
