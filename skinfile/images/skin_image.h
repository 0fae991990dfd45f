// A decoded skin image and its drawing primitives.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "skin_bitmap.h"
#include "skin_error.h"
#include "skin_resources.h"
#include "skin_types.h"
#include "surface.h"

// A single-colour region of an image, found by the analysis before its first draw.
struct SOLIDRECT {
  SkinRect rc;   // image pixels, top row 0, right and bottom exclusive
  uint32_t clr;  // red bits 0-7, green 8-15, blue 16-23; an alpha image's alpha in 24-31
};

// The most that decoding the image resource `name` can cost, known before decoding it:
// the bytes of the resource that LoadFromResource would decode plus 4 bytes for each
// pixel its header declares (none when the header is unreadable or the size refused,
// since the decoders then stop before the pixels). 0 when there is no such resource.
// The container charges it to the skin's image budget.
uint64_t ImageLoadCost(const SkinResources& resources, std::u16string_view name);

// The pixel bytes (4 a pixel) that LoadFromResource has decoded in this process, in all:
// what a task such as the skin check decodes is the difference across it.
uint64_t SkinDecodedImageBytes();

// The sizing types of the skin's SIZINGTYPE property.
constexpr int kSizingTrueSize = 0;
constexpr int kSizingStretch = 1;
constexpr int kSizingTile = 2;

// What the decoder found in an image's source, besides its pixels.
struct SkinImageSource {
  // The decoded pixels came with an alpha channel: a 32-bit BITMAP, or a PNG whose alpha
  // survived the decoder's transformations (an alpha colour type or a tRNS chunk libpng
  // kept, and no background colour).
  bool alphaChannel = false;
  // A PNG had transparency and a background colour (bKGD) it was composed onto.
  bool alphaFlattened = false;
};

// What drawing an image leaves behind for whoever draws it next: the mirror flag it was
// last asked for, whether it has been drawn, and its single-colour regions, found once
// before its first draw. An image decoded once is shared by every class that names it,
// so each class keeps its own: one class's drawing never changes what another sees.
struct SkinImageDrawState {
  bool mirror = true;  // MIRRORIMAGE: shown mirrored on right-to-left surfaces
  bool drawn = false;
  bool analysed = false;
  std::vector<SOLIDRECT> solidRects;
};

class CSkinImage {
 public:
  // --- Loading (skin_image.cpp) ---

  // Decodes the image resource `name` (already normalised by the container): a "PNG"
  // resource that starts with the PNG mark, else a BITMAP (type 2) resource. A 32-bit
  // source is premultiplied when `premultiply` is set (the skin's default) and then an
  // alpha image only if its pixels ask for blending; with `premultiply` clear it is kept
  // as stored and always an alpha image. False when nothing could be decoded.
  // `why`, when given, receives the reason of a failure: no such resource, or the
  // decoder's reason (a damaged PNG counts as corrupt).
  bool LoadFromResource(const SkinResources& resources, std::u16string_view name, bool premultiply,
                        SkinError* why = nullptr);

  // Takes pixels decoded elsewhere (tests, tools); `alpha` says they are premultiplied
  // and drawn by alpha blending.
  void SetBitmap(SkinBitmap bitmap, bool alpha);

  void GetExtent(int32_t& width, int32_t& height) const {
    width = bitmap_.width;
    height = bitmap_.height;
  }
  int32_t Width() const { return bitmap_.width; }
  int32_t Height() const { return bitmap_.height; }
  bool IsAlphaImage() const { return alpha_; }
  // What the decoder said of the source LoadFromResource last read.
  const SkinImageSource& Source() const { return source_; }
  bool HasBitmap() const { return !bitmap_.Empty(); }
  // The pixels as they currently stand (mirrored when IsMirrored()), top row first.
  const SkinBitmap& Bitmap() const { return bitmap_; }
  const uint32_t* Pixels() const { return bitmap_.pixels.data(); }

  // --- Drawing (image_draw.cpp) ---
  // Margins are four widths in image pixels held in a rectangle's fields: left, top,
  // right, bottom. Rectangles of the image are in its unmirrored pixel coordinates.

  // Every drawing operation takes the draw state of its caller (`state`), or, given
  // none, the image's own: a class's drawing passes the one it keeps for this image.

  // Whether the image appears mirrored on right-to-left surfaces (MIRRORIMAGE; the
  // background drawing sets it before each draw). TRUE at creation.
  void SetMirror(bool mirror) { own_.mirror = mirror; }
  bool GetMirror() const { return own_.mirror; }
  bool IsDrawn() const { return own_.drawn; }
  bool IsMirrored() const { return mirrored_; }
  bool IsAnalysed() const { return own_.analysed; }
  const std::vector<SOLIDRECT>& SolidRects() const { return own_.solidRects; }

  // The one-time single-colour analysis of vertically stacked frames, run before the
  // first draw only: for each frame, the middles of its left, top and bottom edges and
  // its centre are recorded when they hold one colour.
  void CreateSolidRectArray(int32_t imageCount, bool horizontal, const SkinRect& sizingMargins,
                            SkinImageDrawState* state = nullptr);
  // The first recorded region that contains srcRect entirely, or null.
  const SOLIDRECT* FindSolidRect(const SkinRect& srcRect, const SkinImageDrawState* state = nullptr) const;

  // Draws srcRect of the image into destRect: nine pieces by the sizing margins,
  // stretched or tiled (sizingType), the centre left out when borderOnly, pixels of
  // transparentColor left out on an opaque image (kNoColor: none). The destination's
  // margins are the sizing margins, or `destMargins` when given (scaled for a DPI).
  // Tiled pieces repeat tiles of the source's size times tileTo / tileFrom: an image
  // drawn for one DPI and shown at another tiles at the scale its corners are drawn at.
  void DrawImage(SkinSurface& target, const SkinRect& destRect, const SkinRect& srcRect,
                 const SkinRect& sizingMargins, SkinColor transparentColor, int sizingType, bool borderOnly,
                 const SkinRect* destMargins = nullptr, int32_t tileTo = 1, int32_t tileFrom = 1,
                 SkinImageDrawState* state = nullptr);
  // The nine-piece drawing without transparent colour.
  void DrawSizedImage(SkinSurface& target, const SkinRect& destRect, const SkinRect& srcRect,
                      const SkinRect& sizingMargins, int sizingType, bool borderOnly,
                      const SkinRect* destMargins = nullptr, int32_t tileTo = 1, int32_t tileFrom = 1,
                      SkinImageDrawState* state = nullptr);
  // One piece, stretched (tileFlags 0) or tiled (SkinSurface::TileFlags).
  void DrawImageTile(SkinSurface& target, const SkinRect& destRect, const SkinPixmap& source,
                     const SkinRect& srcRect, unsigned tileFlags, int32_t tileTo = 1, int32_t tileFrom = 1,
                     const SkinImageDrawState* state = nullptr);
  // One copy: blended for an alpha image, copied (stretched when the sizes differ) for
  // an opaque one.
  void DrawImagePart(SkinSurface& target, const SkinRect& destRect, const SkinPixmap& source,
                     const SkinRect& srcRect);
  // Reverses the pixel columns of an alpha image and toggles the mirrored flag.
  void MirrorBitmap();

 private:
  void CheckSolidRect(const SkinRect& rect, SkinImageDrawState& state) const;

  SkinBitmap bitmap_;
  bool alpha_ = false;
  SkinImageSource source_;
  bool mirrored_ = false;
  SkinImageDrawState own_;
};
