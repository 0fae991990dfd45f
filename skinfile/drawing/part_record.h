// A part's drawing decided once: every property the drawing of a (class, part, state)
// reads, read once through the class accessor (so with its fall-back of sections), and
// for each DPI the image, frame, margins and sizes that follow from them. Both are kept
// with the class accessor, made on first use and dropped with the skin, or as soon as the
// source's decoded images they point at may go (CSkinManagerClass::Derived); the drawing, the
// part sizes, the window frame code and the author's check all read them, so none of
// them decides on its own.
#pragma once

#include <cstdint>
#include <string>

#include "schema.h"
#include "skin_image.h"
#include "skin_types.h"

// How a part's image is cut into frames: IMAGECOUNT (below 1 counts as 1) and whether
// IMAGELAYOUT puts them side by side, as the drawing reads them.
struct SkinFrames {
  int32_t count;
  bool horizontal;
};

// The DPI every size of a skin is given for: its margins, border sizes, and the images
// it names without a MINDPI.
constexpr int32_t kSkinBaseDpi = 96;

// What the properties of a part in a state say, with each absent one's default.
struct SkinPartRecord {
  int32_t bgType = 0;       // BGTYPE
  int32_t imageSelect = 0;  // IMAGESELECTTYPE
  int32_t glyphType = 0;    // GLYPHTYPE
  // IMAGEFILE at 0, IMAGEFILE1 .. IMAGEFILE5 at 1 .. 5; MINDPI1 .. MINDPI5 at 0 .. 4.
  std::u16string imageFiles[6];
  int32_t minDpi[5] = {};
  std::u16string glyphImageFile;
  SkinFrames frames{1, true};
  SkinRect sizingMargins;   // in the image's pixels at 96 DPI
  SkinRect contentMargins;  // at 96 DPI
  int32_t sizingType = 1;
  int32_t trueSizeStretchMark = 0;
  int32_t vAlign = 0;
  int32_t trueSizeScaling = 2;  // TRUESIZESCALINGTYPE
  bool transparent = false;
  bool glyphTransparent = false;
  SkinColor transparentColor = 0;
  bool borderOnly = false;  // BORDERONLY, or false for the window frame's own parts
  bool mirror = true;       // MIRRORIMAGE
  bool uniformSizing = false;
  int32_t borderSize = 1;   // at 96 DPI
  SkinColor borderColor = kNoColor;
  SkinColor fillColor = kNoColor;

  // The value of IMAGEFILE, IMAGEFILE1 .. IMAGEFILE5 or GLYPHIMAGEFILE; empty for any
  // other property.
  const std::u16string& FileOf(int propertyId) const;
  // The DPI the image a property names was drawn for: its MINDPI when it is one of
  // IMAGEFILE1 .. IMAGEFILE5 with a positive one, else 96.
  int32_t DesignDpiOf(int propertyId) const;
  // Whether an image of the part is drawn larger or smaller than its pixels at a DPI other
  // than its own: always, except a true-size image with TRUESIZESCALINGTYPE NONE.
  bool ScalesWithDpi(int32_t sizing) const;
};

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
SkinDpiImage SelectImageByDpi(const SkinPartRecord& record, int32_t dpi, int fallback);

// The rectangle of the frame that `state` selects in an image of width x height cut into
// `imageCount` equal frames (below 1 counts as 1), side by side when `horizontal`, else
// stacked. States 1..imageCount select frames 0..imageCount-1; any other state frame 0.
// Leftover columns or rows past the last whole frame are never part of a frame.
SkinRect SkinFrameRect(int32_t width, int32_t height, int32_t imageCount, bool horizontal, int state);

// The record of `part` in `state` of the accessor's class: read on first request, the
// same object afterwards until the class's lookups start over.
const SkinPartRecord& PartRecord(CSkinManagerClass& cls, int part, int state);

// Why a part's image background draws nothing at a DPI.
enum class SkinUndrawn {
  kNone,               // it draws
  kNotAnImage,         // BGTYPE is not IMAGEFILE
  kNoImageNamed,       // the image chosen for the DPI has no name
  kImageNotLoaded,     // it cannot be loaded
  kEmptyFrame,         // more frames than pixels: the state's frame is empty
  kMarginsExceedFrame  // the sizing margins, in the image's pixels, are taller than its frame
};

// What the background of a part in a state draws at a DPI.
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

// Everything of a part in a state that follows from the record at one DPI.
struct SkinPartAtDpi {
  int32_t dpi = kSkinBaseDpi;
  SkinPartImage background;
  // The frame's size on the target: scaled from the image's DPI unless it does not
  // scale (0 x 0 when no image loads).
  int32_t frameWidth = 0, frameHeight = 0;
  // The glyph when it is not chosen by size (which depends on the rectangle drawn in):
  // GLYPHIMAGEFILE, or with IMAGESELECTTYPE DPI the image chosen for the DPI.
  bool glyphResolved = false;  // the glyph fields are filled (the part draws a glyph)
  int glyphProperty = 0;
  int32_t glyphDesignDpi = kSkinBaseDpi;
  CSkinImage* glyph = nullptr;
  SkinRect glyphFrame;                 // in the glyph's pixels
  int32_t glyphWidth = 0, glyphHeight = 0;  // on the target
  // With IMAGESELECTTYPE SIZE, the images to choose the glyph from, as the record's
  // imageFiles: IMAGEFILE at 0, IMAGEFILE1 .. IMAGEFILE5 at 1 .. 5 (null where the name
  // is empty or the image does not load).
  CSkinImage* sizeCandidates[6] = {};
  SkinRect contentMargins;  // on the target
  int32_t borderSize = 0;   // on the target: at least a pixel when the skin gives one
};

// The resolution of `part` in `state` at `dpi` (anything but a positive DPI is 96): made
// once from the record and kept, except while an image it names fails to load, which is
// asked of the source again at the next request (the source answers a known failure at
// once). Its image pointers are the source's, valid while the resolution is kept.
const SkinPartAtDpi& ResolvePart(CSkinManagerClass& cls, int part, int state, int32_t dpi);

// The glyph fields of `out` for a part of `record` in `state` at `dpi` (ResolvePart fills
// them for a part whose GLYPHTYPE is IMAGEGLYPH). False when an image the glyph may be
// drawn from is named but does not load.
bool ResolvePartGlyph(CSkinManagerClass& cls, const SkinPartRecord& record, int state, int32_t dpi,
                      SkinPartAtDpi& out);

// The class's draw state of an image: its mirror flag, drawn flag and single-colour
// regions as this class's drawing left them.
SkinImageDrawState& ClassDrawState(CSkinManagerClass& cls, const CSkinImage& image);
