// The contact sheet of vkskin render --sheet: every part the skin defines, one row per
// part, one cell per state, each labelled and drawn by the skin engine itself.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "background.h"
#include "render.h"
#include "schema.h"
#include "schema_names.h"
#include "skin_math.h"
#include "skin_text.h"

namespace {

constexpr int32_t kMargin = 12;
constexpr int32_t kCellGap = 14;
constexpr int32_t kRowGap = 16;
constexpr int32_t kLabelGap = 4;
constexpr SkinColor kCheckLight = SkinRgb(138, 142, 148);
constexpr SkinColor kCheckDark = SkinRgb(118, 122, 128);

struct State {
  int id;
  std::string label;
};

struct Part {
  int classId;
  int partId;
  std::string label;
  std::vector<State> states;
  SkinSize size;  // of each preview
};

bool HasDrawingProperty(CSkinManagerClass& cls, int part) {
  return !cls.GetString(part, 0, skinprop::kImageFile).empty() ||
         !cls.GetString(part, 0, skinprop::kImageFile1).empty() ||
         cls.GetEnum(part, 0, skinprop::kBgType, -1) >= 0;
}

// The states to show: the part's state set, or the frames of its image when it has no
// state set (the window frame parts), or state 0.
std::vector<State> StatesOf(CSkinManagerClass& cls, int classId, int partId) {
  std::vector<State> states;
  for (int s = 1;; ++s) {
    const std::string_view name = SkinStateName(classId, partId, s);
    if (name.empty()) break;
    states.push_back({s, std::string(name)});
  }
  if (!states.empty()) return states;
  const int32_t frames = cls.GetInt(partId, 0, skinprop::kImageCount, 1);
  for (int s = 1; s <= std::min(frames, 16); ++s) states.push_back({s, "STATE " + std::to_string(s)});
  if (states.size() < 2) states = {{0, "ANY STATE"}};
  return states;
}

// A preview size that shows how the part sizes: its frame as it is for true-size parts
// and glyph buttons; stretched along the long side for strips; a wider stretch for the rest.
// All at `dpi`: the frame as the part is drawn there, the lengths scaled from 96 DPI.
SkinSize PreviewSize(CSkinManagerClass& cls, int part, int32_t dpi) {
  auto scaled = [dpi](int32_t length) { return SkinScaleDpi(length, dpi, kSkinBaseDpi); };
  SkinSize frame;
  if (!GetThemePartSize(cls, part, 1, nullptr, kThemeSizeTrue, frame, dpi) || frame.cx <= 0 || frame.cy <= 0)
    return {scaled(96), scaled(40)};
  const bool trueSize = cls.GetEnum(part, 1, skinprop::kSizingType, 1) == 0;
  const bool glyph = cls.GetEnum(part, 1, skinprop::kGlyphType, 0) == kGlyphTypeImage;
  if (trueSize || glyph) return frame;
  if (frame.cx <= scaled(8) && frame.cy > frame.cx) return {frame.cx, std::max(frame.cy, scaled(64))};
  if (frame.cy <= scaled(8) && frame.cx > frame.cy) return {std::max(frame.cx, scaled(96)), frame.cy};
  return {std::max(frame.cx, std::min(frame.cy * 4, scaled(200))), frame.cy};
}

std::vector<Part> PartsOf(CSkinManagerSchema& schema, int32_t dpi) {
  std::set<std::pair<int, int>> seen;
  for (const auto& entry : schema.SortedProperties()) {
    const SkinKeyFields f = DecodeSkinPropertyKey(entry.first);
    // Globals, Documentation and SysMetrics hold no parts to draw.
    if (f.classId > kSkinClassSysMetrics) seen.insert({f.classId, f.partId});
  }
  std::vector<Part> parts;
  for (auto [classId, partId] : seen) {
    CSkinManagerClass* cls = schema.GetClass(SkinFromAscii(SkinClassName(classId)));
    if (!cls || !HasDrawingProperty(*cls, partId)) continue;
    Part p{classId, partId, SkinSectionName(classId, partId, 0), StatesOf(*cls, classId, partId),
           PreviewSize(*cls, partId, dpi)};
    parts.push_back(std::move(p));
  }
  return parts;
}

void Checkerboard(SkinSurface& s, const SkinRect& r) {
  constexpr int32_t kSquare = 6;
  for (int32_t y = r.top; y < r.bottom; y += kSquare)
    for (int32_t x = r.left; x < r.right; x += kSquare) {
      const bool dark = (((x - r.left) / kSquare) + ((y - r.top) / kSquare)) % 2;
      s.FillSolidRect({x, y, std::min(x + kSquare, r.right), std::min(y + kSquare, r.bottom)},
                      dark ? kCheckDark : kCheckLight);
    }
}

// Lays the sheet out and, with a surface, draws it.
VkSheet Layout(CSkinManagerSchema& schema, SkinSurface* surface, const std::string& title, SkinColor backdrop,
               int32_t dpi) {
  VkSheet sheet;
  const std::vector<Part> parts = PartsOf(schema, dpi);
  sheet.parts = int(parts.size());
  int32_t y = kMargin;
  int32_t width = kMargin + LabelWidth(title) + kMargin;
  if (surface) DrawLabel(*surface, kMargin, y, title, kLabelInk);
  y += kLabelHeight + kRowGap;

  for (const Part& part : parts) {
    if (surface) DrawLabel(*surface, kMargin, y, part.label, kLabelInk);
    y += kLabelHeight + kLabelGap;
    int32_t x = kMargin;
    for (const State& state : part.states) {
      const int32_t cell = std::max(part.size.cx, LabelWidth(state.label));
      const SkinRect rect{x, y + kLabelHeight + kLabelGap, x + part.size.cx,
                          y + kLabelHeight + kLabelGap + part.size.cy};
      if (surface) {
        DrawLabel(*surface, x, y, state.label, kLabelSoftInk);
        if (backdrop == kNoColor)
          Checkerboard(*surface, rect);
        else
          surface->FillSolidRect(rect, backdrop);
        CSkinManagerClass& cls = *schema.GetClass(SkinFromAscii(SkinClassName(part.classId)));
        // A true-size image larger than its cell must not spill into its neighbours.
        surface->SetClipRect(rect);
        const bool drawn = DrawThemeBackground(*surface, cls, part.partId, state.id, rect, dpi);
        surface->ResetClip();
        ++sheet.drawings;
        if (!drawn) {
          ++sheet.failures;
          DrawLabel(*surface, x, rect.bottom + kLabelGap, "FAILED", kLabelFailInk);
        }
      }
      x += cell + kCellGap;
    }
    width = std::max(width, x - kCellGap + kMargin);
    // Room below the previews for a FAILED mark.
    y += kLabelHeight + kLabelGap + part.size.cy + kLabelGap + kLabelHeight + kRowGap;
  }
  sheet.width = width;
  sheet.height = y - kRowGap + kMargin;
  return sheet;
}

}  // namespace

VkSheet MeasureSheet(CSkinManagerSchema& schema, const std::string& title, int32_t dpi) {
  return Layout(schema, nullptr, title, kNoColor, dpi);
}

VkSheet DrawSheet(CSkinManagerSchema& schema, SkinSurface& surface, const std::string& title, SkinColor backdrop,
                  int32_t dpi) {
  return Layout(schema, &surface, title, backdrop, dpi);
}
