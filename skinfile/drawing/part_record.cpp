// Part records and their resolution per DPI, kept with the class accessor.
#include "part_record.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "part_properties.h"
#include "schema_names.h"
#include "skin_math.h"

namespace {

using namespace skinprop;

constexpr SkinColor kDefaultTransparentColor = SkinRgb(255, 0, 255);

// The WINDOW class's frame parts FRAMELEFT .. SMALLFRAMEBOTTOM: their images are the
// window's border, whose centre is the client area the window paints itself; a skin's
// BORDERONLY is ignored for them so that the frame is always drawn whole.
bool IsWindowFramePart(int part) {
  // Named, not numbered: the vocabulary's part list is the one place their numbers live.
  static const int first = LookupPartId(u"WINDOW", u"FRAMELEFT");
  static const int last = LookupPartId(u"WINDOW", u"SMALLFRAMEBOTTOM");
  return part >= first && part <= last;
}

// `value` of an image drawn for DPI `from`, at DPI `to`. Saturating: a size too large
// for 32 bits stays the largest, never -1, which the drawing would read as no size.
int32_t AtDpi(int32_t value, int32_t to, int32_t from) { return SkinScaleDpi(value, to, from); }
SkinRect MarginsAtDpi(const SkinRect& m, int32_t to, int32_t from) {
  return {AtDpi(m.left, to, from), AtDpi(m.top, to, from), AtDpi(m.right, to, from), AtDpi(m.bottom, to, from)};
}

SkinPartRecord ReadRecord(CSkinManagerClass& cls, int part, int state) {
  SkinPartRecord r;
  r.bgType = cls.GetEnum(part, state, kBgType, kBgTypeImageFile);
  r.imageSelect = cls.GetEnum(part, state, kImageSelectType, kImageSelectNone);
  r.glyphType = cls.GetEnum(part, state, kGlyphType, kGlyphTypeNone);
  r.imageFiles[0] = cls.GetString(part, state, kImageFile);
  for (int n = 0; n < 5; ++n) {
    r.imageFiles[n + 1] = cls.GetString(part, state, kImageFile1 + n);
    r.minDpi[n] = cls.GetInt(part, state, kMinDpi1 + n, 0);
  }
  r.glyphImageFile = cls.GetString(part, state, kGlyphImageFile);
  const int32_t count = cls.GetInt(part, state, kImageCount, 1);
  r.frames = {count < 1 ? 1 : count,
              cls.GetEnum(part, state, kImageLayout, kImageLayoutHorizontal) == kImageLayoutHorizontal};
  r.sizingMargins = cls.GetRect(part, state, kSizingMargins, 0, 0, 0, 0);
  r.contentMargins = cls.GetRect(part, state, kContentMargins, 0, 0, 0, 0);
  r.sizingType = cls.GetEnum(part, state, kSizingType, kSizingStretch);
  r.trueSizeStretchMark = cls.GetInt(part, state, kTrueSizeStretchMark, 0);
  r.vAlign = cls.GetEnum(part, state, kVAlign, kVAlignTop);
  r.trueSizeScaling = cls.GetEnum(part, state, kTrueSizeScalingType, kScalingDpi);
  r.transparent = cls.GetBool(part, state, kTransparent, false);
  r.glyphTransparent = cls.GetBool(part, state, kGlyphTransparent, false);
  r.transparentColor = cls.GetColor(part, state, kTransparentColor, kDefaultTransparentColor);
  r.borderOnly = cls.GetBool(part, state, kBorderOnly, false) &&
                 !(cls.ClassId() == cls.Schema().WindowClassId() && IsWindowFramePart(part));
  r.mirror = cls.GetBool(part, state, kMirrorImage, true);
  r.uniformSizing = cls.GetBool(part, state, kUniformSizing, false);
  r.borderSize = cls.GetInt(part, state, kBorderSize, 1);
  r.borderColor = cls.GetColor(part, state, kBorderColor, kNoColor);
  r.fillColor = cls.GetColor(part, state, kFillColor, kNoColor);
  return r;
}

// Records and resolutions of one class, and its draw state of each image it draws.
class PartCache : public SkinClassDerived {
 public:
  struct Entry {
    SkinPartRecord record;
    std::vector<std::unique_ptr<SkinPartAtDpi>> atDpi;  // few: the DPIs of the screens shown on
  };
  static PartCache& Of(CSkinManagerClass& cls) {
    // The drawing is the only layer that keeps derived data with a class.
    auto* cache = static_cast<PartCache*>(cls.Derived());
    if (!cache) {
      auto made = std::make_unique<PartCache>();
      cache = made.get();
      cls.SetDerived(std::move(made));
    }
    return *cache;
  }
  static uint64_t Key(int part, int state) { return uint64_t(uint32_t(part)) << 32 | uint32_t(state); }

  std::unordered_map<uint64_t, std::unique_ptr<Entry>> parts;
  std::unordered_map<const CSkinImage*, SkinImageDrawState> drawStates;
  // A resolution that names an image which did not load: made again at every request.
  SkinPartAtDpi unsettled;
};

PartCache::Entry& EntryOf(CSkinManagerClass& cls, int part, int state) {
  PartCache& cache = PartCache::Of(cls);
  std::unique_ptr<PartCache::Entry>& entry = cache.parts[PartCache::Key(part, state)];
  if (!entry) {
    entry = std::make_unique<PartCache::Entry>();
    entry->record = ReadRecord(cls, part, state);
  }
  return *entry;
}

// The background's image by the selection rule: IMAGEFILE unless a selection type asks
// for IMAGEFILE1 (and no glyph type keeps the background on IMAGEFILE); an empty
// IMAGEFILE1 falls back. This is the image drawn at 96 DPI.
int RuleImageProperty(const SkinPartRecord& r) {
  if (r.imageSelect == kImageSelectNone || r.glyphType != kGlyphTypeNone) return kImageFile;
  return r.imageFiles[1].empty() ? kImageFile : kImageFile1;
}

// The background at `dpi`; false when its image is named but does not load.
bool ResolveBackground(CSkinManagerClass& cls, const SkinPartRecord& record, int state, int32_t dpi,
                       SkinPartAtDpi& out) {
  SkinPartImage& r = out.background;
  if (record.bgType != kBgTypeImageFile) {
    r.undrawn = SkinUndrawn::kNotAnImage;
    return true;
  }
  const int rule = RuleImageProperty(record);
  SkinDpiImage chosen{rule, record.DesignDpiOf(rule)};
  if (record.imageSelect == kImageSelectDpi && dpi != kSkinBaseDpi && record.glyphType == kGlyphTypeNone)
    chosen = SelectImageByDpi(record, dpi, rule);
  r.propertyId = chosen.propertyId;
  r.designDpi = chosen.designDpi;
  r.name = record.FileOf(chosen.propertyId);
  if (r.name.empty()) {
    r.undrawn = SkinUndrawn::kNoImageNamed;
    return true;
  }
  r.image = cls.GetImage(r.name);
  if (!r.image) {
    r.undrawn = SkinUndrawn::kImageNotLoaded;
    return false;
  }
  r.frameCount = record.frames.count;
  r.horizontal = record.frames.horizontal;
  r.frame = SkinFrameRect(r.image->Width(), r.image->Height(), r.frameCount, r.horizontal, state);
  r.sizingType = record.sizingType;
  if (r.sizingType != kSizingTrueSize) {
    // The margins are given for 96 DPI: in the image's pixels at the DPI it was drawn
    // for, and on the target at the DPI drawn at.
    r.sourceMargins = MarginsAtDpi(record.sizingMargins, chosen.designDpi, kSkinBaseDpi);
    r.destMargins = MarginsAtDpi(record.sizingMargins, dpi, kSkinBaseDpi);
  }
  if (r.frame.IsEmpty())
    r.undrawn = SkinUndrawn::kEmptyFrame;
  else if (int64_t(r.frame.Height()) < int64_t(r.sourceMargins.top) + r.sourceMargins.bottom)
    r.undrawn = SkinUndrawn::kMarginsExceedFrame;  // the image drawing leaves such a frame out

  // Every frame has the size of the first.
  out.frameWidth = r.frame.Width();
  out.frameHeight = r.frame.Height();
  if (record.ScalesWithDpi(r.sizingType)) {
    out.frameWidth = AtDpi(out.frameWidth, dpi, chosen.designDpi);
    out.frameHeight = AtDpi(out.frameHeight, dpi, chosen.designDpi);
  }
  return true;
}

}  // namespace

bool ResolvePartGlyph(CSkinManagerClass& cls, const SkinPartRecord& record, int state, int32_t dpi,
                      SkinPartAtDpi& out) {
  if (record.imageSelect == kImageSelectSize) {
    // Chosen by the rectangle drawn in: the candidates are kept, the choice is the draw's.
    bool settled = true;
    for (int n = 0; n < 6; ++n) {
      if (record.imageFiles[n].empty()) continue;
      out.sizeCandidates[n] = cls.GetImage(record.imageFiles[n]);
      settled = settled && out.sizeCandidates[n];
    }
    return settled;
  }
  out.glyphProperty = kGlyphImageFile;
  if (record.imageSelect == kImageSelectDpi) {
    // GLYPHIMAGEFILE is the glyph for 96 DPI; the IMAGEFILEn serve the DPIs above.
    const SkinDpiImage chosen = SelectImageByDpi(record, dpi, kGlyphImageFile);
    if (chosen.designDpi > kSkinBaseDpi || record.glyphImageFile.empty()) {
      out.glyphProperty = chosen.propertyId;
      out.glyphDesignDpi = chosen.designDpi;
    }
  }
  const std::u16string& name = record.FileOf(out.glyphProperty);
  if (name.empty()) return true;
  out.glyph = cls.GetImage(name);
  if (!out.glyph) return false;
  out.glyphFrame = SkinFrameRect(out.glyph->Width(), out.glyph->Height(), record.frames.count,
                                 record.frames.horizontal, state);
  out.glyphWidth = out.glyphFrame.Width();
  out.glyphHeight = out.glyphFrame.Height();
  if (record.ScalesWithDpi(kSizingTrueSize)) {
    out.glyphWidth = AtDpi(out.glyphWidth, dpi, out.glyphDesignDpi);
    out.glyphHeight = AtDpi(out.glyphHeight, dpi, out.glyphDesignDpi);
  }
  return true;
}

const std::u16string& SkinPartRecord::FileOf(int propertyId) const {
  static const std::u16string kNone;
  if (propertyId == kImageFile) return imageFiles[0];
  if (propertyId >= kImageFile1 && propertyId <= kImageFile5) return imageFiles[1 + propertyId - kImageFile1];
  if (propertyId == kGlyphImageFile) return glyphImageFile;
  return kNone;
}

int32_t SkinPartRecord::DesignDpiOf(int propertyId) const {
  if (propertyId < kImageFile1 || propertyId > kImageFile5) return kSkinBaseDpi;
  const int32_t given = minDpi[propertyId - kImageFile1];
  return given > 0 ? given : kSkinBaseDpi;
}

bool SkinPartRecord::ScalesWithDpi(int32_t sizing) const {
  return sizing != kSizingTrueSize || trueSizeScaling != kScalingNone;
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

SkinDpiImage SelectImageByDpi(const SkinPartRecord& record, int32_t dpi, int fallback) {
  if (dpi <= 0) dpi = kSkinBaseDpi;
  SkinDpiImage best{fallback, record.DesignDpiOf(fallback)};
  bool found = best.designDpi <= dpi;
  for (int n = 0; n < 5; ++n) {
    // A file without a positive MINDPI takes part only as the fall-back.
    if (kImageFile1 + n == fallback || record.imageFiles[n + 1].empty()) continue;
    const int32_t minDpi = record.minDpi[n];
    if (minDpi <= 0 || minDpi > dpi || (found && minDpi <= best.designDpi)) continue;
    best = {kImageFile1 + n, minDpi};
    found = true;
  }
  return best;
}

const SkinPartRecord& PartRecord(CSkinManagerClass& cls, int part, int state) {
  return EntryOf(cls, part, state).record;
}

const SkinPartAtDpi& ResolvePart(CSkinManagerClass& cls, int part, int state, int32_t dpi) {
  if (dpi <= 0) dpi = kSkinBaseDpi;
  PartCache::Entry& entry = EntryOf(cls, part, state);
  for (const std::unique_ptr<SkinPartAtDpi>& known : entry.atDpi)
    if (known->dpi == dpi) return *known;

  auto made = std::make_unique<SkinPartAtDpi>();
  made->dpi = dpi;
  const SkinPartRecord& record = entry.record;
  made->contentMargins = MarginsAtDpi(record.contentMargins, dpi, kSkinBaseDpi);
  // A border of the skin's width at 96 DPI; at least a pixel wide at any DPI.
  made->borderSize = record.borderSize > 0 ? std::max(1, AtDpi(record.borderSize, dpi, kSkinBaseDpi))
                                           : record.borderSize;
  // An image loads when it is drawn: the glyph's only for a part that draws one, over a
  // background image that draws.
  const bool backgroundSettled = ResolveBackground(cls, record, state, dpi, *made);
  const SkinUndrawn undrawn = made->background.undrawn;
  const bool drawsGlyph = record.glyphType == kGlyphTypeImage && undrawn != SkinUndrawn::kNotAnImage &&
                          undrawn != SkinUndrawn::kNoImageNamed && undrawn != SkinUndrawn::kImageNotLoaded;
  const bool glyphSettled = !drawsGlyph || ResolvePartGlyph(cls, record, state, dpi, *made);
  made->glyphResolved = drawsGlyph;
  const bool settled = backgroundSettled && glyphSettled;
  if (!settled) {
    // Not kept: the next request asks for the image again.
    PartCache& cache = PartCache::Of(cls);
    cache.unsettled = std::move(*made);
    return cache.unsettled;
  }
  entry.atDpi.push_back(std::move(made));
  return *entry.atDpi.back();
}

SkinImageDrawState& ClassDrawState(CSkinManagerClass& cls, const CSkinImage& image) {
  return PartCache::Of(cls).drawStates[&image];
}
