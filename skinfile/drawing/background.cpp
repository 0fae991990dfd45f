// Part backgrounds: which image, which frame, where it goes, and the glyph over it.
#include "background.h"

#include <algorithm>
#include <string>

#include "property_value.h"
#include "skin_image.h"
#include "skin_math.h"

namespace {

using namespace skinprop;

// The WINDOW class's frame parts FRAMELEFT .. SMALLFRAMEBOTTOM: their images are the
// window's border, whose centre is the client area the window paints itself; a skin's
// BORDERONLY is ignored for them so that the frame is always drawn whole.
bool IsWindowFramePart(int part) {
  // Named, not numbered: the vocabulary's part list is the one place their numbers live.
  static const int first = LookupPartId(u"WINDOW", u"FRAMELEFT");
  static const int last = LookupPartId(u"WINDOW", u"SMALLFRAMEBOTTOM");
  return part >= first && part <= last;
}

constexpr SkinColor kDefaultTransparentColor = SkinRgb(255, 0, 255);

// Sums of rectangle coordinates in 64 bits, so that a huge rectangle cannot overflow;
// the result is kept within what the surface draws at all.
int32_t Clamp32(int64_t v) {
  constexpr int64_t kLimit = int64_t(1) << 30;
  return int32_t(std::clamp(v, -kLimit, kLimit));
}

// (a + b) / 2 with truncation towards zero, as the drawing's centring rule asks.
int32_t HalfSum(int64_t a, int64_t b) { return Clamp32((a + b) / 2); }

struct Frames {
  int32_t count;
  bool horizontal;
};

Frames ReadFrames(CSkinManagerClass& cls, int part, int state) {
  const int32_t count = cls.GetInt(part, state, kImageCount, 1);
  const bool horizontal =
      cls.GetEnum(part, state, kImageLayout, kImageLayoutHorizontal) == kImageLayoutHorizontal;
  return {count < 1 ? 1 : count, horizontal};
}

// `value` of an image drawn for DPI `from`, at DPI `to`. Saturating: a size too large
// for 32 bits stays the largest, never -1, which the drawing would read as no size.
int32_t AtDpi(int32_t value, int32_t to, int32_t from) { return SkinScaleDpi(value, to, from); }
SkinRect MarginsAtDpi(const SkinRect& m, int32_t to, int32_t from) {
  return {AtDpi(m.left, to, from), AtDpi(m.top, to, from), AtDpi(m.right, to, from), AtDpi(m.bottom, to, from)};
}
// A DPI to draw at: anything but a positive number is taken as the skin's own.
int32_t UsableDpi(int32_t dpi) { return dpi > 0 ? dpi : kSkinBaseDpi; }

// Whether an image of this part is drawn larger or smaller than its pixels at a DPI other
// than the one it was drawn for: always, except a true-size image with
// TRUESIZESCALINGTYPE NONE.
bool ScalesWithDpi(CSkinManagerClass& cls, int part, int state, int32_t sizingType) {
  return sizingType != kSizingTrueSize || cls.GetEnum(part, state, kTrueSizeScalingType, kScalingDpi) != kScalingNone;
}

// A part's background image and the DPI it was drawn for.
struct ChosenImage {
  std::u16string name;
  int32_t designDpi;
};

// The background's image by the selection rule: IMAGEFILE unless a selection type asks
// for IMAGEFILE1 (and no glyph type keeps the background on IMAGEFILE); an empty
// IMAGEFILE1 falls back. This is the image drawn at 96 DPI.
int RuleImageProperty(CSkinManagerClass& cls, int part, int state, int32_t select) {
  if (select == kImageSelectNone || cls.GetEnum(part, state, kGlyphType, kGlyphTypeNone) != kGlyphTypeNone)
    return kImageFile;
  return cls.GetString(part, state, kImageFile1).empty() ? kImageFile : kImageFile1;
}

// The DPI the image a property names was drawn for: for IMAGEFILE1 .. IMAGEFILE5 their
// MINDPI when it is positive; anything else (no MINDPI, 0 or below, another property) is
// drawn for 96 DPI.
int32_t DesignDpiOf(CSkinManagerClass& cls, int part, int state, int property) {
  if (property < kImageFile1 || property > kImageFile5) return kSkinBaseDpi;
  const int32_t minDpi = cls.GetInt(part, state, kMinDpi1 + (property - kImageFile1), 0);
  return minDpi > 0 ? minDpi : kSkinBaseDpi;
}

}  // namespace

SkinFrames SkinReadFrames(CSkinManagerClass& cls, int part, int state) {
  const Frames frames = ReadFrames(cls, part, state);
  return {frames.count, frames.horizontal};
}

SkinRect SkinFrameRect(int32_t width, int32_t height, int32_t imageCount, bool horizontal, int state) {
  const int32_t n = imageCount < 1 ? 1 : imageCount;
  const int32_t frame = (state >= 1 && state <= n) ? state - 1 : 0;
  if (horizontal) {
    const int32_t w = width / n;
    return {frame * w, 0, frame * w + w, height};
  }
  const int32_t h = height / n;
  return {0, frame * h, width, frame * h + h};
}

SkinDpiImage SelectImageByDpi(CSkinManagerClass& cls, int part, int state, int32_t dpi, int fallback) {
  dpi = UsableDpi(dpi);
  SkinDpiImage best{fallback, DesignDpiOf(cls, part, state, fallback)};
  bool found = best.designDpi <= dpi;
  for (int n = 0; n < 5; ++n) {
    // A file without a positive MINDPI takes part only as the fall-back.
    if (kImageFile1 + n == fallback || cls.GetString(part, state, kImageFile1 + n).empty()) continue;
    const int32_t minDpi = cls.GetInt(part, state, kMinDpi1 + n, 0);
    if (minDpi <= 0 || minDpi > dpi || (found && minDpi <= best.designDpi)) continue;
    best = {kImageFile1 + n, minDpi};
    found = true;
  }
  return best;
}

SkinPartImage ResolvePartImage(CSkinManagerClass& cls, int part, int state, int32_t dpi) {
  dpi = UsableDpi(dpi);
  SkinPartImage r;
  if (cls.GetEnum(part, state, kBgType, kBgTypeImageFile) != kBgTypeImageFile) {
    r.undrawn = SkinUndrawn::kNotAnImage;
    return r;
  }
  const int32_t select = cls.GetEnum(part, state, kImageSelectType, kImageSelectNone);
  const int rule = RuleImageProperty(cls, part, state, select);
  SkinDpiImage chosen{rule, DesignDpiOf(cls, part, state, rule)};
  if (select == kImageSelectDpi && dpi != kSkinBaseDpi &&
      cls.GetEnum(part, state, kGlyphType, kGlyphTypeNone) == kGlyphTypeNone)
    chosen = SelectImageByDpi(cls, part, state, dpi, rule);
  r.propertyId = chosen.propertyId;
  r.designDpi = chosen.designDpi;
  r.name = cls.GetString(part, state, chosen.propertyId);
  if (r.name.empty()) {
    r.undrawn = SkinUndrawn::kNoImageNamed;
    return r;
  }
  r.image = cls.GetImage(r.name);
  if (!r.image) {
    r.undrawn = SkinUndrawn::kImageNotLoaded;
    return r;
  }
  const Frames frames = ReadFrames(cls, part, state);
  r.frameCount = frames.count;
  r.horizontal = frames.horizontal;
  r.frame = SkinFrameRect(r.image->Width(), r.image->Height(), frames.count, frames.horizontal, state);
  r.sizingType = cls.GetEnum(part, state, kSizingType, kSizingStretch);
  if (r.sizingType != kSizingTrueSize) {
    // The margins are given for 96 DPI: in the image's pixels at the DPI it was drawn
    // for, and on the target at the DPI drawn at.
    const SkinRect given = cls.GetRect(part, state, kSizingMargins, 0, 0, 0, 0);
    r.sourceMargins = MarginsAtDpi(given, chosen.designDpi, kSkinBaseDpi);
    r.destMargins = MarginsAtDpi(given, dpi, kSkinBaseDpi);
  }
  if (r.frame.IsEmpty())
    r.undrawn = SkinUndrawn::kEmptyFrame;
  else if (int64_t(r.frame.Height()) < int64_t(r.sourceMargins.top) + r.sourceMargins.bottom)
    r.undrawn = SkinUndrawn::kMarginsExceedFrame;  // the image drawing leaves such a frame out
  return r;
}

bool DrawThemeBackground(SkinSurface& target, CSkinManagerClass& cls, int part, int state,
                         const SkinRect& rect, int32_t dpi) {
  dpi = UsableDpi(dpi);
  const int32_t bgType = cls.GetEnum(part, state, kBgType, kBgTypeImageFile);
  if (bgType == kBgTypeBorderFill) return DrawBorderFill(target, cls, part, state, rect, dpi);
  if (bgType != kBgTypeImageFile) return true;

  const SkinPartImage resolved = ResolvePartImage(cls, part, state, dpi);
  if (resolved.undrawn == SkinUndrawn::kNoImageNamed || resolved.undrawn == SkinUndrawn::kImageNotLoaded)
    return false;
  CSkinImage* image = resolved.image;
  const ChosenImage chosen{resolved.name, resolved.designDpi};
  const SkinRect& margins = resolved.sourceMargins;
  const SkinRect& destMargins = resolved.destMargins;
  const Frames frames{resolved.frameCount, resolved.horizontal};
  const SkinRect& source = resolved.frame;
  const bool transparent = !image->IsAlphaImage() && cls.GetBool(part, state, kTransparent, false);

  SkinRect dest = rect;
  const int32_t sizingType = resolved.sizingType;
  if (sizingType == kSizingTrueSize) {
    // Never enlarged; centred, or at the bottom with VALIGN BOTTOM. A larger image
    // overflows to the right and at the bottom (at the top with BOTTOM), unless the
    // stretch mark lets it shrink to the rectangle.
    int32_t w = source.Width();
    int32_t h = source.Height();
    if (ScalesWithDpi(cls, part, state, sizingType)) {
      w = AtDpi(w, dpi, chosen.designDpi);
      h = AtDpi(h, dpi, chosen.designDpi);
    }
    if (cls.GetInt(part, state, kTrueSizeStretchMark, 0) > 0) {
      w = std::min(w, rect.Width());
      h = std::min(h, rect.Height());
    }
    int32_t top = std::max(HalfSum(rect.bottom, int64_t(rect.top) - h), rect.top);
    const int32_t left = std::max(HalfSum(rect.right, int64_t(rect.left) - w), rect.left);
    if (cls.GetEnum(part, state, kVAlign, kVAlignTop) == kVAlignBottom) top = Clamp32(int64_t(rect.bottom) - h);
    dest = {left, top, Clamp32(int64_t(left) + w), Clamp32(int64_t(top) + h)};
  }

  const SkinColor transparentColor =
      transparent ? cls.GetColor(part, state, kTransparentColor, kDefaultTransparentColor) : kNoColor;

  bool borderOnly = cls.GetBool(part, state, kBorderOnly, false);
  if (cls.ClassId() == cls.Schema().WindowClassId() && IsWindowFramePart(part))
    borderOnly = false;

  image->SetMirror(cls.GetBool(part, state, kMirrorImage, true));
  image->CreateSolidRectArray(frames.count, frames.horizontal, margins);
  // More frames than pixels leaves an empty frame: nothing to draw, and not a failure.
  if (!source.IsEmpty())
    image->DrawImage(target, dest, source, margins, transparentColor, sizingType, borderOnly, &destMargins, dpi,
                     resolved.designDpi);

  // The glyph is placed in the requested rectangle, not in the true-size destination.
  if (cls.GetEnum(part, state, kGlyphType, kGlyphTypeNone) == kGlyphTypeImage)
    DrawGlyph(target, cls, part, state, rect, dpi);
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
  const Frames frames = ReadFrames(cls, part, state);
  const SkinRect m = MarginsAtDpi(cls.GetRect(part, state, kContentMargins, 0, 0, 0, 0), dpi, kSkinBaseDpi);
  const SkinRect content{Clamp32(int64_t(rect.left) + m.left), Clamp32(int64_t(rect.top) + m.top),
                         Clamp32(int64_t(rect.right) - m.right), Clamp32(int64_t(rect.bottom) - m.bottom)};

  int fileProperty = kGlyphImageFile;
  int32_t designDpi = kSkinBaseDpi;
  const int32_t select = cls.GetEnum(part, state, kImageSelectType, kImageSelectNone);
  if (select == kImageSelectSize &&
      !SelectImageBySize(cls, part, state, content, frames.count, frames.horizontal, fileProperty))
    return false;
  if (select == kImageSelectDpi) {
    // GLYPHIMAGEFILE is the glyph for 96 DPI; the IMAGEFILEn serve the DPIs above.
    const SkinDpiImage chosen = SelectImageByDpi(cls, part, state, dpi, kGlyphImageFile);
    if (chosen.designDpi > kSkinBaseDpi || cls.GetString(part, state, kGlyphImageFile).empty()) {
      fileProperty = chosen.propertyId;
      designDpi = chosen.designDpi;
    }
  }
  const std::u16string name = cls.GetString(part, state, fileProperty);
  if (name.empty()) return false;
  CSkinImage* image = cls.GetImage(name);
  if (!image) return false;

  const SkinRect source = SkinFrameRect(image->Width(), image->Height(), frames.count, frames.horizontal, state);
  const bool transparent = !image->IsAlphaImage() && cls.GetBool(part, state, kGlyphTransparent, false);
  // GLYPHTRANSPARENTCOLOR plays no part: background and glyph share TRANSPARENTCOLOR.
  const SkinColor transparentColor =
      transparent ? cls.GetColor(part, state, kTransparentColor, kDefaultTransparentColor) : kNoColor;

  // Centred; a glyph wider than the content starts left of it, one taller starts at
  // its top and runs below.
  int32_t fw = source.Width();
  int32_t fh = source.Height();
  if (ScalesWithDpi(cls, part, state, kSizingTrueSize)) {
    fw = AtDpi(fw, dpi, designDpi);
    fh = AtDpi(fh, dpi, designDpi);
  }
  const int32_t left = HalfSum(content.right, int64_t(content.left) - fw);
  const int32_t top = std::max(HalfSum(content.bottom, int64_t(content.top) - fh), content.top);
  const SkinRect dest{left, top, Clamp32(int64_t(left) + fw), Clamp32(int64_t(top) + fh)};
  if (!source.IsEmpty())
    image->DrawImage(target, dest, source, SkinRect{}, transparentColor, kSizingTrueSize, false);
  return true;
}

bool SelectImageBySize(CSkinManagerClass& cls, int part, int state, const SkinRect& content,
                       int32_t imageCount, bool horizontal, int& propertyId) {
  const int32_t n = imageCount < 1 ? 1 : imageCount;
  for (int property = kImageFile5; property >= kImageFile1; --property) {
    const std::u16string name = cls.GetString(part, state, property);
    if (name.empty()) continue;
    const CSkinImage* image = cls.GetImage(name);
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

bool DrawBorderFill(SkinSurface& target, CSkinManagerClass& cls, int part, int state, const SkinRect& rect,
                    int32_t dpi) {
  // A border of the skin's width at 96 DPI; at least a pixel wide at any DPI.
  int32_t s = cls.GetInt(part, state, kBorderSize, 1);
  if (s > 0) s = std::max(1, AtDpi(s, UsableDpi(dpi), kSkinBaseDpi));
  const SkinColor border = cls.GetColor(part, state, kBorderColor, kNoColor);
  const SkinColor fill = cls.GetColor(part, state, kFillColor, kNoColor);
  const bool borderOnly = cls.GetBool(part, state, kBorderOnly, false);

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
  if (fill != kNoColor && !borderOnly) target.FillSolidRect(inside, fill);
  return true;
}

bool GetThemePartSize(CSkinManagerClass& cls, int part, int state, const SkinRect* rect, int sizeKind,
                      SkinSize& size, int32_t dpi) {
  dpi = UsableDpi(dpi);
  const SkinPartImage resolved = ResolvePartImage(cls, part, state, dpi);
  if (resolved.undrawn == SkinUndrawn::kNotAnImage || resolved.undrawn == SkinUndrawn::kNoImageNamed ||
      resolved.undrawn == SkinUndrawn::kImageNotLoaded)
    return false;
  const CSkinImage* image = resolved.image;
  const ChosenImage chosen{resolved.name, resolved.designDpi};
  const SkinRect frame =
      SkinFrameRect(image->Width(), image->Height(), resolved.frameCount, resolved.horizontal, 0);
  SkinSize frameSize{frame.Width(), frame.Height()};
  if (ScalesWithDpi(cls, part, state, cls.GetEnum(part, state, kSizingType, kSizingStretch)))
    frameSize = {AtDpi(frameSize.cx, dpi, chosen.designDpi), AtDpi(frameSize.cy, dpi, chosen.designDpi)};

  if (sizeKind == kThemeSizeTrue) {
    size = frameSize;
  } else if (sizeKind == kThemeSizeDraw) {
    if (cls.GetEnum(part, state, kSizingType, kSizingStretch) == kSizingTrueSize) {
      size = frameSize;
    } else {
      size = rect ? SkinSize{rect->Width(), rect->Height()} : SkinSize{};
      // An empty frame has no aspect ratio to keep; the platform's MulDiv would give -1.
      if (cls.GetBool(part, state, kUniformSizing, false) && frameSize.cy > 0)
        size.cx = SkinMulDiv(size.cy, frameSize.cx, frameSize.cy);
    }
  }
  return true;
}
