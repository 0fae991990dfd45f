// The skin's system metrics record: RefreshMetrics and the answers handed to the platform.
#include "metrics.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "schema.h"
#include "skin_property_ids.h"

namespace {

// Properties of the SysMetrics class besides the colours.
constexpr int kPropCaptionFont = kProp_CAPTIONFONT;
constexpr int kPropSmallCaptionFont = kProp_SMALLCAPTIONFONT;
constexpr int kPropMenuFont = kProp_MENUFONT;
constexpr int kPropStatusFont = kProp_STATUSFONT;
constexpr int kPropIconTitleFont = kProp_ICONTITLEFONT;
constexpr int kPropScrollBarWidth = kProp_SCROLLBARWIDTH;
constexpr int kPropScrollBarHeight = kProp_SCROLLBARHEIGHT;
constexpr int kPropCaptionBarHeight = kProp_CAPTIONBARHEIGHT;
constexpr int kPropSmCaptionBarHeight = kProp_SMCAPTIONBARHEIGHT;

// System colour indexes whose copies the record keeps for three-dimensional edges.
constexpr int kColorBtnShadow = 16;
constexpr int kColorBtnHighlight = 20;
constexpr int kColorDkShadow3D = 21;
constexpr int kColorLight3D = 22;

// Fixed colours for a skin that gives none, by system colour index (not the system's
// current colours: a skin looks the same on every machine).
constexpr SkinColor kDefaultColors[CSkinManagerMetrics::kColorCount] = {
    SkinRgb(192, 192, 192),  //  0 SCROLLBAR
    SkinRgb(58, 110, 165),   //  1 BACKGROUND
    SkinRgb(0, 0, 128),      //  2 ACTIVECAPTION
    SkinRgb(128, 128, 128),  //  3 INACTIVECAPTION
    SkinRgb(192, 192, 192),  //  4 MENU
    SkinRgb(255, 255, 255),  //  5 WINDOW
    SkinRgb(0, 0, 0),        //  6 WINDOWFRAME
    SkinRgb(0, 0, 0),        //  7 MENUTEXT
    SkinRgb(0, 0, 0),        //  8 WINDOWTEXT
    SkinRgb(255, 255, 255),  //  9 CAPTIONTEXT
    SkinRgb(192, 192, 192),  // 10 ACTIVEBORDER
    SkinRgb(192, 192, 192),  // 11 INACTIVEBORDER
    SkinRgb(128, 128, 128),  // 12 APPWORKSPACE
    SkinRgb(0, 0, 128),      // 13 HIGHLIGHT
    SkinRgb(255, 255, 255),  // 14 HIGHLIGHTTEXT
    SkinRgb(192, 192, 192),  // 15 BTNFACE
    SkinRgb(128, 128, 128),  // 16 BTNSHADOW
    SkinRgb(128, 128, 128),  // 17 GRAYTEXT
    SkinRgb(0, 0, 0),        // 18 BTNTEXT
    SkinRgb(192, 192, 192),  // 19 INACTIVECAPTIONTEXT
    SkinRgb(255, 255, 255),  // 20 BTNHIGHLIGHT
    SkinRgb(0, 0, 0),        // 21 DKSHADOW3D
    SkinRgb(223, 223, 223),  // 22 LIGHT3D
    SkinRgb(0, 0, 0),        // 23 INFOTEXT
    SkinRgb(255, 255, 225),  // 24 INFOBK
    SkinRgb(180, 180, 180),  // 25 BUTTONALTERNATEFACE
    SkinRgb(0, 0, 255),      // 26 HOTTRACKING
    SkinRgb(16, 132, 208),   // 27 GRADIENTACTIVECAPTION
    SkinRgb(181, 181, 181),  // 28 GRADIENTINACTIVECAPTION
    SkinRgb(0, 0, 128),      // 29 MENUHILIGHT
    SkinRgb(192, 192, 192),  // 30 MENUBAR
};

SkinLogFont Tahoma8() {
  SkinLogFont f;
  f.lfHeight = -11;  // 8 points at 96 dots per inch
  f.lfWeight = 400;
  f.lfCharSet = 1;  // DEFAULT_CHARSET
  const char16_t face[] = u"Tahoma";
  for (size_t i = 0; i < std::size(face); ++i) f.lfFaceName[i] = face[i];
  return f;
}

// The skin's font as it is drawn: with the face of `systemFont` when its own face is not
// installed on this machine (and the system has such a font at all).
SkinLogFont WithInstalledFace(SkinLogFont font, const SkinLogFont* systemFont,
                              const SkinSystemInfo& system) {
  font.lfFaceName[std::size(font.lfFaceName) - 1] = 0;  // a face of 32 units is cut to 31
  if (systemFont == nullptr || font.lfFaceName[0] == 0 || system.FaceInstalled(font.lfFaceName))
    return font;
  std::copy(std::begin(systemFont->lfFaceName), std::end(systemFont->lfFaceName), font.lfFaceName);
  font.lfFaceName[std::size(font.lfFaceName) - 1] = 0;
  return font;
}

}  // namespace

// ---- FixedSystemInfo ----------------------------------------------------------------

FixedSystemInfo::FixedSystemInfo() {
  nonClient.iBorderWidth = 1;
  nonClient.iScrollWidth = nonClient.iScrollHeight = 17;
  nonClient.iCaptionWidth = nonClient.iCaptionHeight = 18;
  nonClient.iSmCaptionWidth = nonClient.iSmCaptionHeight = 14;
  nonClient.iMenuWidth = nonClient.iMenuHeight = 18;
  nonClient.lfCaptionFont = Tahoma8();
  nonClient.lfCaptionFont.lfWeight = 700;
  nonClient.lfSmCaptionFont = nonClient.lfCaptionFont;
  nonClient.lfMenuFont = nonClient.lfStatusFont = nonClient.lfMessageFont = Tahoma8();
}

bool FixedSystemInfo::NonClientMetrics(SkinNonClientMetrics& metrics) const {
  if (!hasNonClientMetrics) return false;
  metrics = nonClient;
  return true;
}

int FixedSystemInfo::SystemMetric(int index) const {
  switch (index) {
    case kSmCxVScroll: return vScrollWidth;
    case kSmCyHScroll: return hScrollHeight;
    case kSmCyCaption: return caption;
    case kSmCxBorder:
    case kSmCyBorder: return border;
    case kSmCyVScroll: return vScrollArrowHeight;
    case kSmCxHScroll: return hScrollArrowWidth;
    case kSmCxEdge:
    case kSmCyEdge: return edge;
    case kSmCySmCaption: return smallCaption;
    default: return 0;
  }
}

bool FixedSystemInfo::FaceInstalled(const char16_t* face) const {
  return std::find(missingFaces.begin(), missingFaces.end(), std::u16string(face)) == missingFaces.end();
}

bool FixedSystemInfo::SizingBorderWidth(int& width) const {
  if (!hasSizingBorder) return false;
  width = sizingBorder;
  return true;
}

// ---- CSkinManagerMetrics -------------------------------------------------------------

CSkinManagerMetrics::CSkinManagerMetrics(const CSkinManagerSchema& schema) : schema_(&schema) {
  for (SkinColor& c : colors_) c = kNoColor;
}

SkinColor CSkinManagerMetrics::DefaultSysColor(int index) {
  return (index >= 0 && index < kColorCount) ? kDefaultColors[index] : kNoColor;
}

SkinColor CSkinManagerMetrics::GetMetricsColor(int index) const {
  return (index >= 0 && index < kColorCount) ? colors_[index] : kNoColor;
}

std::optional<int32_t> CSkinManagerMetrics::SkinInt(int propertyId) const {
  int32_t value = 0;
  if (schema_->GetIntProperty(kSkinClassSysMetrics, 0, 0, propertyId, value) != kSkinOk) return std::nullopt;
  return value;
}

std::optional<SkinLogFont> CSkinManagerMetrics::SkinFont(int propertyId) const {
  SkinLogFont font;
  if (schema_->GetFontProperty(kSkinClassSysMetrics, 0, 0, propertyId, font) != kSkinOk) return std::nullopt;
  return font;
}

void CSkinManagerMetrics::RefreshMetrics(const SkinSystemInfo& system) {
  // While this runs, the answers leave sizes and fonts to the system, so that a system
  // that routes its own requests through the skin still reads its real values here.
  refreshing_ = true;

  // Fonts from the system's non-client metrics; without them the record holds none.
  SkinNonClientMetrics nonClient;
  const bool haveSystemFonts = system.NonClientMetrics(nonClient);
  if (haveSystemFonts) {
    captionFont_ = nonClient.lfCaptionFont;
    smallCaptionFont_ = nonClient.lfSmCaptionFont;
    menuFont_ = nonClient.lfMenuFont;
  } else {
    captionFont_.reset();
    smallCaptionFont_.reset();
    menuFont_.reset();
  }

  // Sizes from the system.
  int sizingBorder = 0;
  sizingBorderWidth_ = system.SizingBorderWidth(sizingBorder) ? sizingBorder : 1;
  borderWidth_ = system.SystemMetric(kSmCxBorder);
  borderHeight_ = system.SystemMetric(kSmCyBorder);
  edgeWidth_ = system.SystemMetric(kSmCxEdge);
  edgeHeight_ = system.SystemMetric(kSmCyEdge);
  hScrollArrowWidth_ = system.SystemMetric(kSmCxHScroll);
  hScrollHeight_ = system.SystemMetric(kSmCyHScroll);
  vScrollWidth_ = systemVScrollWidth_ = system.SystemMetric(kSmCxVScroll);
  vScrollArrowHeight_ = system.SystemMetric(kSmCyVScroll);
  captionHeight_ = systemCaptionHeight_ = system.SystemMetric(kSmCyCaption);
  smallCaptionHeight_ = systemSmallCaptionHeight_ = system.SystemMetric(kSmCySmCaption);

  // Sizes and fonts from the skin. The caption heights are one above the value, given
  // or not; scroll-bar sizes of 0 or below leave the system's in force.
  if (auto v = SkinInt(kPropCaptionBarHeight)) captionHeight_ = *v;
  captionHeight_ += 1;
  if (auto v = SkinInt(kPropSmCaptionBarHeight)) smallCaptionHeight_ = *v;
  smallCaptionHeight_ += 1;
  if (auto v = SkinInt(kPropScrollBarWidth); v && *v > 0) vScrollWidth_ = hScrollArrowWidth_ = *v;
  if (auto v = SkinInt(kPropScrollBarHeight); v && *v > 0) hScrollHeight_ = vScrollArrowHeight_ = *v;
  auto skinFont = [&](int propertyId, const SkinLogFont& systemFont) -> std::optional<SkinLogFont> {
    auto f = SkinFont(propertyId);
    if (!f) return std::nullopt;
    return WithInstalledFace(*f, haveSystemFonts ? &systemFont : nullptr, system);
  };
  skinCaptionFont_ = skinFont(kPropCaptionFont, nonClient.lfCaptionFont);
  skinMenuFont_ = skinFont(kPropMenuFont, nonClient.lfMenuFont);
  skinStatusFont_ = skinFont(kPropStatusFont, nonClient.lfStatusFont);
  if (skinCaptionFont_) captionFont_ = skinCaptionFont_;
  if (auto f = skinFont(kPropSmallCaptionFont, nonClient.lfSmCaptionFont)) smallCaptionFont_ = f;
  if (skinMenuFont_) menuFont_ = skinMenuFont_;

  // Colours: the skin's, else the fixed default. The entry is unset while it is read,
  // so a colour request made meanwhile goes to the system.
  for (int i = 0; i < kColorCount; ++i) {
    colors_[i] = kNoColor;
    SkinColor color = 0;
    if (schema_->GetColorProperty(kSkinClassSysMetrics, 0, 0, kFirstColorProperty + i, color) != kSkinOk)
      color = kDefaultColors[i];
    colors_[i] = color;
  }

  edgeLight_ = colors_[kColorLight3D];
  edgeHighlight_ = colors_[kColorBtnHighlight];
  edgeShadow_ = colors_[kColorBtnShadow];
  edgeDarkShadow_ = colors_[kColorDkShadow3D];

  refreshing_ = false;
}

bool CSkinManagerMetrics::AnswerSysColor(int index, SkinColor& color) const {
  const SkinColor c = GetMetricsColor(index);
  if (c == kNoColor) return false;
  color = c;
  return true;
}

bool CSkinManagerMetrics::AnswerSysColorBrush(int index, SkinColor& color) const {
  // Index 0 (SCROLLBAR) is left to the system's brush.
  if (index < 1) return false;
  return AnswerSysColor(index, color);
}

bool CSkinManagerMetrics::AnswerFillRectBrush(uintptr_t brushValue, SkinColor& color) const {
  if (brushValue < 1 || brushValue > 30) return false;
  return AnswerSysColor(int(brushValue) - 1, color);
}

bool CSkinManagerMetrics::AnswerSystemMetric(int smIndex, int& value) const {
  if (refreshing_) return false;
  switch (smIndex) {
    case kSmCxVScroll: value = vScrollWidth_; return true;
    case kSmCyHScroll: value = hScrollHeight_; return true;
    case kSmCyCaption: value = captionHeight_; return true;
    case kSmCxBorder: value = borderWidth_; return true;
    case kSmCyBorder: value = borderHeight_; return true;
    case kSmCyVScroll: value = vScrollArrowHeight_; return true;
    case kSmCxHScroll: value = hScrollArrowWidth_; return true;
    case kSmCySmCaption: value = smallCaptionHeight_; return true;
    default: return false;
  }
}

bool CSkinManagerMetrics::AnswerIconTitleFont(SkinLogFont& font) const {
  if (refreshing_) return false;
  auto f = SkinFont(kPropIconTitleFont);
  if (!f) return false;
  font = *f;
  return true;
}

bool CSkinManagerMetrics::AnswerNonClientMetrics(SkinNonClientMetrics& metrics) const {
  if (refreshing_) return false;
  if (skinMenuFont_) metrics.lfMenuFont = *skinMenuFont_;
  if (skinStatusFont_) metrics.lfStatusFont = *skinStatusFont_;
  if (skinCaptionFont_) metrics.lfCaptionFont = *skinCaptionFont_;
  return true;
}

bool CSkinManagerMetrics::AnswerThemeSysBool(int propertyId) const {
  bool value = false;
  return schema_->GetBoolProperty(kSkinClassSysMetrics, 0, 0, propertyId, value) == kSkinOk && value;
}

CSkinManagerMetrics& RefreshSchemaMetrics(CSkinManagerSchema& schema, const SkinSystemInfo& system) {
  if (!schema.Metrics()) schema.SetMetrics(std::make_shared<CSkinManagerMetrics>(schema));
  schema.Metrics()->RefreshMetrics(system);
  return *schema.Metrics();
}
