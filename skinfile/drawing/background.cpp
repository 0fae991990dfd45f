// Part backgrounds: which image, which frame, where it goes, and the glyph over it.
#include "background.h"

#include <algorithm>
#include <string>

#include "part_record.h"
#include "skin_image.h"
#include "skin_math.h"

namespace {

using namespace skinprop;

// Sums of rectangle coordinates in 64 bits, so that a huge rectangle cannot overflow;
// the result is kept within what the surface draws at all.
int32_t Clamp32(int64_t v) {
  constexpr int64_t kLimit = int64_t(1) << 30;
  return int32_t(std::clamp(v, -kLimit, kLimit));
}

// (a + b) / 2 with truncation towards zero, as the drawing's centring rule asks.
int32_t HalfSum(int64_t a, int64_t b) { return Clamp32((a + b) / 2); }

// A DPI to draw at: anything but a positive number is taken as the skin's own.
int32_t UsableDpi(int32_t dpi) { return dpi > 0 ? dpi : kSkinBaseDpi; }

// The glyph chosen by size among the resolution's candidates: the largest of IMAGEFILE5
// .. IMAGEFILE2 whose frame fits `content`, else IMAGEFILE1 when named, else IMAGEFILE.
// False when a named candidate reached does not load.
bool ChooseBySize(const SkinPartRecord& record, const SkinPartAtDpi& at, const SkinRect& content,
                  int32_t imageCount, bool horizontal, int& propertyId) {
  const int32_t n = imageCount < 1 ? 1 : imageCount;
  for (int property = kImageFile5; property >= kImageFile1; --property) {
    const int index = 1 + property - kImageFile1;
    if (record.imageFiles[index].empty()) continue;
    const CSkinImage* image = at.sizeCandidates[index];
    if (!image || (image->Width() == 0 && image->Height() == 0)) return false;
    if (property == kImageFile1) {
      propertyId = property;
      return true;
    }
    const int32_t frameWidth = horizontal ? image->Width() / n : image->Width();
    const int32_t frameHeight = horizontal ? image->Height() : image->Height() / n;
    if (frameHeight <= content.Height() && frameWidth <= content.Width()) {
      propertyId = property;
      return true;
    }
  }
  propertyId = kImageFile;
  return true;
}

// The glyph of a resolved part, centred in `rect` deflated by the content margins.
bool DrawResolvedGlyph(SkinSurface& target, CSkinManagerClass& cls, const SkinPartRecord& record,
                       const SkinPartAtDpi& at, int state, const SkinRect& rect) {
  const SkinRect& m = at.contentMargins;
  const SkinRect content{Clamp32(int64_t(rect.left) + m.left), Clamp32(int64_t(rect.top) + m.top),
                         Clamp32(int64_t(rect.right) - m.right), Clamp32(int64_t(rect.bottom) - m.bottom)};

  CSkinImage* image = at.glyph;
  SkinRect source = at.glyphFrame;
  int32_t fw = at.glyphWidth, fh = at.glyphHeight;
  if (record.imageSelect == kImageSelectSize) {
    int property = 0;
    if (!ChooseBySize(record, at, content, record.frames.count, record.frames.horizontal, property)) return false;
    image = at.sizeCandidates[property == kImageFile ? 0 : 1 + property - kImageFile1];
    if (!image) return false;
    source = SkinFrameRect(image->Width(), image->Height(), record.frames.count, record.frames.horizontal, state);
    fw = source.Width();
    fh = source.Height();
    if (record.ScalesWithDpi(kSizingTrueSize)) {
      fw = SkinScaleDpi(fw, at.dpi, kSkinBaseDpi);
      fh = SkinScaleDpi(fh, at.dpi, kSkinBaseDpi);
    }
  }
  if (!image) return false;

  const bool transparent = !image->IsAlphaImage() && record.glyphTransparent;
  // GLYPHTRANSPARENTCOLOR plays no part: background and glyph share TRANSPARENTCOLOR.
  const SkinColor transparentColor = transparent ? record.transparentColor : kNoColor;
  // Centred; a glyph wider than the content starts left of it, one taller starts at
  // its top and runs below.
  const int32_t left = HalfSum(content.right, int64_t(content.left) - fw);
  const int32_t top = std::max(HalfSum(content.bottom, int64_t(content.top) - fh), content.top);
  const SkinRect dest{left, top, Clamp32(int64_t(left) + fw), Clamp32(int64_t(top) + fh)};
  if (!source.IsEmpty())
    image->DrawImage(target, dest, source, SkinRect{}, transparentColor, kSizingTrueSize, false, nullptr, 1, 1,
                     &ClassDrawState(cls, *image));
  return true;
}

// The border and fill of a part whose record and resolution are known.
void DrawResolvedBorderFill(SkinSurface& target, const SkinPartRecord& record, const SkinPartAtDpi& at,
                            const SkinRect& rect) {
  const int32_t s = at.borderSize;
  const SkinColor border = record.borderColor;
  const SkinColor fill = record.fillColor;
  SkinRect inside = rect;
  if (s > 0 && border != kNoColor) {
    // Bands wider than the rectangle end at its far side: they never reach outside it.
    const int32_t innerTop = Clamp32(std::min<int64_t>(int64_t(rect.top) + s, rect.bottom));
    const int32_t innerBottom = Clamp32(std::max<int64_t>(int64_t(rect.bottom) - s, rect.top));
    const int32_t innerLeft = Clamp32(std::min<int64_t>(int64_t(rect.left) + s, rect.right));
    const int32_t innerRight = Clamp32(std::max<int64_t>(int64_t(rect.right) - s, rect.left));
    target.FillSolidRect({rect.left, rect.top, rect.right, innerTop}, border);
    target.FillSolidRect({rect.left, innerBottom, rect.right, rect.bottom}, border);
    target.FillSolidRect({rect.left, innerTop, innerLeft, innerBottom}, border);
    target.FillSolidRect({innerRight, innerTop, rect.right, innerBottom}, border);
    inside = {innerLeft, innerTop, innerRight, innerBottom};
  }
  if (fill != kNoColor && !record.borderOnly) target.FillSolidRect(inside, fill);
}

}  // namespace

SkinFrames SkinReadFrames(CSkinManagerClass& cls, int part, int state) { return PartRecord(cls, part, state).frames; }

SkinDpiImage SelectImageByDpi(CSkinManagerClass& cls, int part, int state, int32_t dpi, int fallback) {
  return SelectImageByDpi(PartRecord(cls, part, state), dpi, fallback);
}

const SkinPartImage& ResolvePartImage(CSkinManagerClass& cls, int part, int state, int32_t dpi) {
  return ResolvePart(cls, part, state, dpi).background;
}

bool DrawThemeBackground(SkinSurface& target, CSkinManagerClass& cls, int part, int state,
                         const SkinRect& rect, int32_t dpi) {
  dpi = UsableDpi(dpi);
  const SkinPartRecord& record = PartRecord(cls, part, state);
  if (record.bgType == kBgTypeBorderFill) {
    DrawResolvedBorderFill(target, record, ResolvePart(cls, part, state, dpi), rect);
    return true;
  }
  if (record.bgType != kBgTypeImageFile) return true;

  const SkinPartAtDpi& at = ResolvePart(cls, part, state, dpi);
  const SkinPartImage& resolved = at.background;
  if (resolved.undrawn == SkinUndrawn::kNoImageNamed || resolved.undrawn == SkinUndrawn::kImageNotLoaded)
    return false;
  CSkinImage* image = resolved.image;
  const SkinRect& source = resolved.frame;
  const bool transparent = !image->IsAlphaImage() && record.transparent;

  SkinRect dest = rect;
  if (resolved.sizingType == kSizingTrueSize) {
    // Never enlarged; centred, or at the bottom with VALIGN BOTTOM. A larger image
    // overflows to the right and at the bottom (at the top with BOTTOM), unless the
    // stretch mark lets it shrink to the rectangle.
    int32_t w = at.frameWidth;
    int32_t h = at.frameHeight;
    if (record.trueSizeStretchMark > 0) {
      w = std::min(w, rect.Width());
      h = std::min(h, rect.Height());
    }
    int32_t top = std::max(HalfSum(rect.bottom, int64_t(rect.top) - h), rect.top);
    const int32_t left = std::max(HalfSum(rect.right, int64_t(rect.left) - w), rect.left);
    if (record.vAlign == kVAlignBottom) top = Clamp32(int64_t(rect.bottom) - h);
    dest = {left, top, Clamp32(int64_t(left) + w), Clamp32(int64_t(top) + h)};
  }
  const SkinColor transparentColor = transparent ? record.transparentColor : kNoColor;

  SkinImageDrawState& drawState = ClassDrawState(cls, *image);
  drawState.mirror = record.mirror;
  image->CreateSolidRectArray(resolved.frameCount, resolved.horizontal, resolved.sourceMargins, &drawState);
  // More frames than pixels leaves an empty frame: nothing to draw, and not a failure.
  if (!source.IsEmpty())
    image->DrawImage(target, dest, source, resolved.sourceMargins, transparentColor, resolved.sizingType,
                     record.borderOnly, &resolved.destMargins, dpi, resolved.designDpi, &drawState);

  // The glyph is placed in the requested rectangle, not in the true-size destination.
  if (record.glyphType == kGlyphTypeImage) DrawResolvedGlyph(target, cls, record, at, state, rect);
  return true;
}

bool DrawThemeBackground(SkinSurface& target, CSkinManagerClass& cls, int part, int state,
                         const SkinRect& rect, const SkinRect* clip, int32_t dpi) {
  if (!clip || *clip == rect) return DrawThemeBackground(target, cls, part, state, rect, dpi);
  const SkinRect saved = target.ClipRect();
  target.IntersectClipRect(*clip);
  const bool result = DrawThemeBackground(target, cls, part, state, rect, dpi);
  target.SetClipRect(saved);
  return result;
}

bool DrawGlyph(SkinSurface& target, CSkinManagerClass& cls, int part, int state, const SkinRect& rect,
               int32_t dpi) {
  dpi = UsableDpi(dpi);
  const SkinPartRecord& record = PartRecord(cls, part, state);
  const SkinPartAtDpi& at = ResolvePart(cls, part, state, dpi);
  if (at.glyphResolved) return DrawResolvedGlyph(target, cls, record, at, state, rect);
  // A part that draws no glyph over its background has none resolved: resolve it here.
  SkinPartAtDpi glyph = at;
  ResolvePartGlyph(cls, record, state, dpi, glyph);
  return DrawResolvedGlyph(target, cls, record, glyph, state, rect);
}

bool SelectImageBySize(CSkinManagerClass& cls, int part, int state, const SkinRect& content,
                       int32_t imageCount, bool horizontal, int& propertyId) {
  const SkinPartRecord& record = PartRecord(cls, part, state);
  SkinPartAtDpi candidates;
  for (int n = 0; n < 6; ++n)
    if (!record.imageFiles[n].empty()) candidates.sizeCandidates[n] = cls.GetImage(record.imageFiles[n]);
  return ChooseBySize(record, candidates, content, imageCount, horizontal, propertyId);
}

bool DrawBorderFill(SkinSurface& target, CSkinManagerClass& cls, int part, int state, const SkinRect& rect,
                    int32_t dpi) {
  DrawResolvedBorderFill(target, PartRecord(cls, part, state), ResolvePart(cls, part, state, UsableDpi(dpi)),
                         rect);
  return true;
}

bool GetThemePartSize(CSkinManagerClass& cls, int part, int state, const SkinRect* rect, int sizeKind,
                      SkinSize& size, int32_t dpi) {
  const SkinPartAtDpi& at = ResolvePart(cls, part, state, UsableDpi(dpi));
  const SkinPartImage& resolved = at.background;
  if (resolved.undrawn == SkinUndrawn::kNotAnImage || resolved.undrawn == SkinUndrawn::kNoImageNamed ||
      resolved.undrawn == SkinUndrawn::kImageNotLoaded)
    return false;
  const SkinSize frameSize{at.frameWidth, at.frameHeight};
  if (sizeKind == kThemeSizeTrue) {
    size = frameSize;
  } else if (sizeKind == kThemeSizeDraw) {
    if (resolved.sizingType == kSizingTrueSize) {
      size = frameSize;
    } else {
      size = rect ? SkinSize{rect->Width(), rect->Height()} : SkinSize{};
      // An empty frame has no aspect ratio to keep; the platform's MulDiv would give -1.
      if (PartRecord(cls, part, state).uniformSizing && frameSize.cy > 0)
        size.cx = SkinMulDiv(size.cy, frameSize.cx, frameSize.cy);
    }
  }
  return true;
}
