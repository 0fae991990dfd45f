// Drawing of skin images: the single-colour analysis and the nine-piece primitives.
#include <algorithm>

#include "nine_piece.h"
#include "skin_image.h"
#include "skin_math.h"

namespace {

// A pixel (0xAARRGGBB) as a solid region's colour: a COLORREF, with alpha on top only
// for an alpha image.
uint32_t RegionColor(uint32_t pixel, bool alpha) {
  const uint32_t rgb = ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
  return alpha ? rgb | (pixel & 0xFF000000u) : rgb;
}

bool Contains(const SkinRect& outer, const SkinRect& inner) {
  return !inner.IsEmpty() && outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

SkinRect Intersect(const SkinRect& a, const SkinRect& b) {
  SkinRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
  return r.IsEmpty() ? SkinRect{} : r;
}

// Rectangles and margins come from the skin file. Within +-2^28 every sum below (at
// most three terms) stays far from overflow; anything larger is not drawn.
bool Drawable(const SkinRect& r) {
  constexpr int32_t kLimit = 1 << 28;
  auto ok = [](int32_t v) { return v >= -kLimit && v <= kLimit; };
  return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
}

SkinRect Offset(const SkinRect& r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

void CSkinImage::CreateSolidRectArray(int32_t imageCount, bool horizontal, const SkinRect& sizingMargins,
                                      SkinImageDrawState* state) {
  SkinImageDrawState& s = state ? *state : own_;
  if (!HasBitmap() || imageCount < 1 || s.analysed || s.drawn) return;
  if (imageCount == 1) horizontal = false;
  s.analysed = true;
  s.solidRects.clear();
  // Frames side by side are not analysed.
  if (horizontal) return;
  // Regions are in the image's unmirrored pixel coordinates, as every rectangle of it is.
  const int32_t ml = sizingMargins.left, mt = sizingMargins.top, mr = sizingMargins.right,
                mb = sizingMargins.bottom;
  if (ml == 0 && mt == 0 && mr == 0 && mb == 0) return;
  const int32_t width = bitmap_.width, frameHeight = bitmap_.height / imageCount;
  // More frames than rows (IMAGECOUNT comes from the skin, up to 2^31 - 1) makes every
  // frame zero rows high at row 0: they all give the same rectangles, so one pass finds
  // everything the others would, and the loop stays bounded by the image's height.
  const int32_t frames = frameHeight == 0 ? 1 : imageCount;
  for (int32_t k = 0; k < frames; ++k) {
    const int32_t t = k * frameHeight, b = (k + 1) * frameHeight;
    CheckSolidRect({0, t + mt, ml, b - mb}, s);          // middle of the left edge
    CheckSolidRect({ml, t, width - mr, t + mt}, s);      // middle of the top edge
    CheckSolidRect({ml, b - mb, width - mr, b}, s);      // middle of the bottom edge
    CheckSolidRect({ml, t + mt, width - mr, b - mb}, s);  // centre
    // The middle of the right edge is not examined.
  }
}

void CSkinImage::CheckSolidRect(const SkinRect& r, SkinImageDrawState& state) const {
  // Right and bottom must stay strictly inside the image: a rectangle that reaches its
  // right or bottom edge is not examined.
  if (!(0 <= r.left && r.left < r.right && r.right < bitmap_.width)) return;
  if (!(0 <= r.top && r.top < r.bottom && r.bottom < bitmap_.height)) return;
  const uint32_t first = bitmap_.Row(r.top)[r.left];
  for (int32_t x = r.left; x < r.right; ++x)
    for (int32_t y = r.top; y < r.bottom; ++y)
      if (bitmap_.Row(y)[x] != first) return;
  state.solidRects.push_back({r, RegionColor(first, alpha_)});
}

const SOLIDRECT* CSkinImage::FindSolidRect(const SkinRect& srcRect, const SkinImageDrawState* state) const {
  for (const SOLIDRECT& region : (state ? *state : own_).solidRects)
    if (Contains(region.rc, srcRect)) return &region;
  return nullptr;
}

void CSkinImage::DrawImage(SkinSurface& target, const SkinRect& destRect, const SkinRect& srcRect,
                           const SkinRect& sizingMargins, SkinColor transparentColor, int sizingType,
                           bool borderOnly, const SkinRect* destMargins, int32_t tileTo, int32_t tileFrom,
                           SkinImageDrawState* state) {
  SkinImageDrawState& s = state ? *state : own_;
  if (int64_t(srcRect.bottom) - srcRect.top < int64_t(sizingMargins.top) + sizingMargins.bottom) return;
  if (const SOLIDRECT* solid = FindSolidRect(srcRect, &s)) {
    const SkinColor color = solid->clr & 0x00FFFFFFu;
    if (!alpha_) {
      if (color != transparentColor) target.FillSolidRect(destRect, color);
      return;
    }
    const uint32_t alpha = solid->clr >> 24;
    if (solid->clr == 0) return;
    if (alpha == 255) {
      target.FillSolidRect(destRect, color);
      return;
    }
  }
  if (transparentColor == kNoColor || alpha_) {
    DrawSizedImage(target, destRect, srcRect, sizingMargins, sizingType, borderOnly, destMargins, tileTo, tileFrom,
                   &s);
    return;
  }

  // An opaque image with a transparent colour: draw it onto that colour in a scratch
  // surface of the target's layout, then copy all but that colour. The scratch covers
  // only the visible part of destRect, so a huge destination costs no memory; the
  // sampling depends only on the rectangles, so the pixels are those of a full-size one.
  s.drawn = true;
  if (!Drawable(destRect)) return;
  const SkinRect visible = Intersect(destRect, target.ClipRect());
  if (visible.IsEmpty()) return;
  SkinSurface scratch(visible.Width(), visible.Height());
  scratch.SetLayout(target.GetLayout());
  scratch.FillSolidRect({0, 0, visible.Width(), visible.Height()}, transparentColor);
  DrawSizedImage(scratch, Offset(destRect, -visible.left, -visible.top), srcRect, sizingMargins, sizingType,
                 borderOnly, destMargins, tileTo, tileFrom, &s);
  target.TransparentBlt(visible, scratch.Pixmap(), {0, 0, visible.Width(), visible.Height()}, transparentColor);
}

void CSkinImage::DrawSizedImage(SkinSurface& target, const SkinRect& destRect, const SkinRect& srcRect,
                                const SkinRect& sizingMargins, int sizingType, bool borderOnly,
                                const SkinRect* destMargins, int32_t tileTo, int32_t tileFrom,
                                SkinImageDrawState* state) {
  SkinImageDrawState& s = state ? *state : own_;
  if (!HasBitmap() || int64_t(srcRect.bottom) - srcRect.top < int64_t(sizingMargins.top) + sizingMargins.bottom)
    return;
  s.drawn = true;
  if (!Drawable(destRect) || !Drawable(srcRect) || !Drawable(sizingMargins) ||
      (destMargins != nullptr && !Drawable(*destMargins)))
    return;
  target.SetStretchBltMode(kStretchColorOnColor);
  if (destRect.IsEmpty()) return;

  // Mirroring. On a right-to-left target the image shows mirrored when its mirror flag
  // is set, alpha image or opaque alike. Mirroring is a way of reading the pixels: they
  // are never changed, so an image shared by several classes draws for each as that
  // class asks, whatever another drew before.
  const bool rtl = target.GetLayout() == SkinLayout::kRightToLeft;
  SkinPixmap source{bitmap_.pixels.data(), bitmap_.width, bitmap_.height, bitmap_.width,
                    SkinLayout::kLeftToRight, false};
  const bool showMirrored = s.mirror;
  // Mirrored: every piece is copied from left-to-right pixels onto the right-to-left
  // target, which mirrors the whole drawing (mirrored pixels are read turned back).
  // Not mirrored: the drawing is made left to right into the device columns that the
  // logical rectangle covers, so the image looks exactly as on a left-to-right target.
  // On a left-to-right target a mirrored alpha image is drawn as its pixels stand.
  if (rtl && showMirrored) source.mirroredColumns = mirrored_;
  struct LayoutRestore {
    SkinSurface& target;
    SkinLayout layout;
    ~LayoutRestore() { target.SetLayout(layout); }
  } restore{target, target.GetLayout()};
  SkinRect d = destRect;
  if (rtl && !showMirrored) {
    target.SetLayout(SkinLayout::kLeftToRight);
    d = {target.Width() - destRect.right, destRect.top, target.Width() - destRect.left, destRect.bottom};
  }

  for (const NinePiece& piece :
       NinePieceLayout(d, srcRect, sizingMargins, destMargins ? *destMargins : sizingMargins, sizingType, borderOnly)) {
    if (piece.corner)
      DrawImagePart(target, piece.dest, source, piece.source);
    else
      DrawImageTile(target, piece.dest, source, piece.source, piece.tileFlags, tileTo, tileFrom, &s);
  }
}

void CSkinImage::DrawImageTile(SkinSurface& target, const SkinRect& destRect, const SkinPixmap& source,
                               const SkinRect& srcRect, unsigned tileFlags, int32_t tileTo, int32_t tileFrom,
                               const SkinImageDrawState* state) {
  if (destRect.IsEmpty() || srcRect.IsEmpty() || !Drawable(destRect) || !Drawable(srcRect)) return;
  // A piece inside a single-colour region is a fill.
  if (const SOLIDRECT* solid = FindSolidRect(srcRect, state)) {
    const SkinColor color = solid->clr & 0x00FFFFFFu;
    if (!alpha_) {
      target.FillSolidRect(destRect, color);
      return;
    }
    if (solid->clr == 0) return;
    if (solid->clr >> 24 == 255) {
      target.FillSolidRect(destRect, color);
      return;
    }
  }
  const int32_t sw = srcRect.Width(), sh = srcRect.Height();
  // At another DPI the tiles are the source's size scaled as the corners are (at least a
  // pixel); at the image's own DPI they are the source's size.
  const bool scaled = tileTo != tileFrom && tileTo > 0 && tileFrom > 0;
  const int32_t tw = scaled ? std::max(1, SkinScaleDpi(sw, tileTo, tileFrom)) : sw;
  const int32_t th = scaled ? std::max(1, SkinScaleDpi(sh, tileTo, tileFrom)) : sh;
  const bool singleColumn = sw == 1 && (sh == 1 || (th == sh && sh == destRect.Height()));
  const bool singleRow = sh == 1 && (sw == 1 || (tw == sw && sw == destRect.Width()));
  if (tileFlags == 0 || singleColumn || singleRow) {
    DrawImagePart(target, destRect, source, srcRect);
    return;
  }
  // Every tile as its own DrawImagePart would draw it, in one pass over the pixels.
  target.TileBlt(destRect, source, srcRect, tileFlags, alpha_, scaled ? tw : 0, scaled ? th : 0);
}

void CSkinImage::DrawImagePart(SkinSurface& target, const SkinRect& destRect, const SkinPixmap& source,
                               const SkinRect& srcRect) {
  if (destRect.IsEmpty() || srcRect.IsEmpty() || !Drawable(destRect) || !Drawable(srcRect)) return;
  if (alpha_)
    target.AlphaBlend(destRect, source, srcRect);
  else if (destRect.Width() == srcRect.Width() && destRect.Height() == srcRect.Height())
    target.BitBlt(destRect, source, {srcRect.left, srcRect.top});
  else
    target.StretchBlt(destRect, source, srcRect);
}

void CSkinImage::MirrorBitmap() {
  if (!alpha_ || !HasBitmap()) return;
  for (int32_t y = 0; y < bitmap_.height; ++y) std::reverse(bitmap_.Row(y), bitmap_.Row(y) + bitmap_.width);
  mirrored_ = !mirrored_;
}
