// The skin's system colours, fonts and sizes: the record that stands in for the
// platform's own answers while a skin is in force.
//
// The record keeps values only. Brushes and font objects are the platform's: the Windows
// layer makes them from the colours and font descriptions here (for example in an
// override of RefreshMetrics that calls this one first) and hands them out where the
// Answer functions below say the skin answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin_property_ids.h"
#include "skin_types.h"

class CSkinManagerSchema;

// Field for field the platform's NONCLIENTMETRICSW in its 500-byte form (without
// iPaddedBorderWidth), so the Windows layer can copy it.
struct SkinNonClientMetrics {
  uint32_t cbSize = 500;
  int32_t iBorderWidth = 0;
  int32_t iScrollWidth = 0;
  int32_t iScrollHeight = 0;
  int32_t iCaptionWidth = 0;
  int32_t iCaptionHeight = 0;
  SkinLogFont lfCaptionFont;
  int32_t iSmCaptionWidth = 0;
  int32_t iSmCaptionHeight = 0;
  SkinLogFont lfSmCaptionFont;
  int32_t iMenuWidth = 0;
  int32_t iMenuHeight = 0;
  SkinLogFont lfMenuFont;
  SkinLogFont lfStatusFont;
  SkinLogFont lfMessageFont;
};
static_assert(sizeof(SkinNonClientMetrics) == 500, "must match the 500-byte NONCLIENTMETRICSW");

// The platform's GetSystemMetrics indexes the record takes or answers.
constexpr int kSmCxVScroll = 2;
constexpr int kSmCyHScroll = 3;
constexpr int kSmCyCaption = 4;
constexpr int kSmCxBorder = 5;
constexpr int kSmCyBorder = 6;
constexpr int kSmCyVScroll = 20;
constexpr int kSmCxHScroll = 21;
constexpr int kSmCxEdge = 45;
constexpr int kSmCyEdge = 46;
constexpr int kSmCySmCaption = 51;

// What the record needs from the system it replaces. The Windows layer answers from the
// real system (bypassing the skin's own answers); tests and vkskin use FixedSystemInfo.
class SkinSystemInfo {
 public:
  virtual ~SkinSystemInfo() = default;
  // The system's non-client metrics (SPI_GETNONCLIENTMETRICS, 500-byte form); false when
  // the system gives none.
  virtual bool NonClientMetrics(SkinNonClientMetrics& metrics) const = 0;
  // GetSystemMetrics(index).
  virtual int SystemMetric(int index) const = 0;
  // The window sizing border width (SPI_GETBORDER); false when the system gives none.
  virtual bool SizingBorderWidth(int& width) const = 0;
  // Whether a font of that face (null-terminated, at most 32 units) is installed.
  virtual bool FaceInstalled(const char16_t* face) const = 0;
};

// A system of fixed answers, the classic desktop's sizes by default; tests change fields.
class FixedSystemInfo : public SkinSystemInfo {
 public:
  FixedSystemInfo();
  bool NonClientMetrics(SkinNonClientMetrics& metrics) const override;
  int SystemMetric(int index) const override;
  bool SizingBorderWidth(int& width) const override;
  // Every face but those in missingFaces (compared as stored) is installed.
  bool FaceInstalled(const char16_t* face) const override;

  bool hasNonClientMetrics = true;
  SkinNonClientMetrics nonClient;  // fonts "Tahoma", 8 points at 96 dpi
  bool hasSizingBorder = true;
  int sizingBorder = 1;
  int caption = 19, smallCaption = 15;
  int border = 1, edge = 2;
  int hScrollArrowWidth = 17, hScrollHeight = 17, vScrollWidth = 17, vScrollArrowHeight = 17;
  std::vector<std::u16string> missingFaces;
};

class CSkinManagerMetrics {
 public:
  static constexpr int kColorCount = 31;
  // Property number of the colour of system colour index i is kFirstColorProperty + i.
  static constexpr int kFirstColorProperty = kProp_FIRSTSYSCOLOR;

  // An empty record: colours unset (kNoColor), no fonts, sizes and caption heights 0.
  // The schema keeps it (CSkinManagerSchema::SetMetrics) and must outlive it.
  explicit CSkinManagerMetrics(const CSkinManagerSchema& schema);
  virtual ~CSkinManagerMetrics() = default;
  CSkinManagerMetrics(const CSkinManagerMetrics&) = delete;
  CSkinManagerMetrics& operator=(const CSkinManagerMetrics&) = delete;

  // Fills the record from the system and the skin's SysMetrics class (falling back to
  // Globals like every lookup). Run once per load, after the definition was read.
  virtual void RefreshMetrics(const SkinSystemInfo& system);

  // The colour of system colour index 0..30 (kNoColor while unset); kNoColor for any
  // other index.
  SkinColor GetMetricsColor(int index) const;
  // The fixed colour used for index 0..30 when the skin gives none; kNoColor otherwise.
  static SkinColor DefaultSysColor(int index);

  bool IsRefreshing() const { return refreshing_; }

  // Fonts: the skin's, else the system's; empty when neither was available. A skin's font
  // whose face this machine lacks takes the face of the system's font of the same role
  // (at the skin's size and weight): the font mapper would otherwise pick any face,
  // often one without the program's Chinese glyphs. These fonts are drawn and handed
  // out alike.
  const std::optional<SkinLogFont>& CaptionFont() const { return captionFont_; }
  const std::optional<SkinLogFont>& SmallCaptionFont() const { return smallCaptionFont_; }
  const std::optional<SkinLogFont>& MenuFont() const { return menuFont_; }

  // Colours of three-dimensional edges: copies of LIGHT3D, BTNHIGHLIGHT, BTNSHADOW and
  // DKSHADOW3D.
  SkinColor EdgeLightColor() const { return edgeLight_; }
  SkinColor EdgeHighlightColor() const { return edgeHighlight_; }
  SkinColor EdgeShadowColor() const { return edgeShadow_; }
  SkinColor EdgeDarkShadowColor() const { return edgeDarkShadow_; }

  // Sizes, read directly by the drawing of frames, captions and scroll bars.
  int32_t SizingBorderWidth() const { return sizingBorderWidth_; }
  int32_t BorderWidth() const { return borderWidth_; }
  int32_t BorderHeight() const { return borderHeight_; }
  int32_t EdgeWidth() const { return edgeWidth_; }
  int32_t EdgeHeight() const { return edgeHeight_; }
  int32_t HScrollArrowWidth() const { return hScrollArrowWidth_; }
  int32_t HScrollHeight() const { return hScrollHeight_; }
  int32_t VScrollWidth() const { return vScrollWidth_; }
  int32_t VScrollArrowHeight() const { return vScrollArrowHeight_; }
  int32_t CaptionHeight() const { return captionHeight_; }
  int32_t SmallCaptionHeight() const { return smallCaptionHeight_; }
  int32_t SystemCaptionHeight() const { return systemCaptionHeight_; }
  int32_t SystemSmallCaptionHeight() const { return systemSmallCaptionHeight_; }
  int32_t SystemVScrollWidth() const { return systemVScrollWidth_; }

  // ---- Answers to the platform ----
  // Each returns true with the skin's answer, or false when the request is left to the
  // system. While RefreshMetrics runs, size and font requests are left to the system.

  // GetSysColor(index): index 0..30 whose colour is set.
  bool AnswerSysColor(int index, SkinColor& color) const;
  // GetSysColorBrush(index): index 1..30 whose colour is set; `color` is the colour of
  // the brush to hand out (the record's brush of that index).
  bool AnswerSysColorBrush(int index, SkinColor& color) const;
  // FillRect with a system colour brush value 1..30 (colour index + 1): the colour to
  // fill with, that of index brushValue - 1.
  bool AnswerFillRectBrush(uintptr_t brushValue, SkinColor& color) const;
  // GetSystemMetrics for SM_CXVSCROLL, SM_CYHSCROLL, SM_CYCAPTION, SM_CXBORDER,
  // SM_CYBORDER, SM_CYVSCROLL, SM_CXHSCROLL and SM_CYSMCAPTION.
  bool AnswerSystemMetric(int smIndex, int& value) const;
  // SystemParametersInfoW icon title font: ICONTITLEFONT when the skin gives it.
  bool AnswerIconTitleFont(SkinLogFont& font) const;
  // SystemParametersInfoW non-client metrics: `metrics` holds the system's record on the
  // way in; its menu, status and caption fonts are replaced by MENUFONT, STATUSFONT and
  // CAPTIONFONT where the skin gives them, with the face the record draws them in (see
  // the fonts above). False (untouched) while refreshing.
  bool AnswerNonClientMetrics(SkinNonClientMetrics& metrics) const;
  // GetThemeSysBool(propertyId): the Boolean property of that number of the SysMetrics
  // class, false when not given. Always the skin's answer.
  bool AnswerThemeSysBool(int propertyId) const;

 private:
  // The skin's SysMetrics value, falling back to Globals; nullopt when absent or of
  // another kind.
  std::optional<int32_t> SkinInt(int propertyId) const;
  std::optional<SkinLogFont> SkinFont(int propertyId) const;

  std::optional<SkinLogFont> captionFont_;
  std::optional<SkinLogFont> menuFont_;
  std::optional<SkinLogFont> smallCaptionFont_;
  // The fonts the skin itself gives, faces already made installed: what the answers hand out.
  std::optional<SkinLogFont> skinCaptionFont_;
  std::optional<SkinLogFont> skinMenuFont_;
  std::optional<SkinLogFont> skinStatusFont_;
  const CSkinManagerSchema* schema_;
  SkinColor edgeLight_ = kNoColor;
  SkinColor edgeHighlight_ = kNoColor;
  SkinColor edgeShadow_ = kNoColor;
  SkinColor edgeDarkShadow_ = kNoColor;
  SkinColor colors_[kColorCount];
  int32_t sizingBorderWidth_ = 0;
  int32_t borderWidth_ = 0, borderHeight_ = 0;
  int32_t edgeWidth_ = 0, edgeHeight_ = 0;
  int32_t hScrollArrowWidth_ = 0, hScrollHeight_ = 0;
  int32_t vScrollWidth_ = 0, vScrollArrowHeight_ = 0;
  int32_t captionHeight_ = 0;
  int32_t smallCaptionHeight_ = 0;
  int32_t systemCaptionHeight_ = 0, systemSmallCaptionHeight_ = 0;
  int32_t systemVScrollWidth_ = 0;
  bool refreshing_ = false;
};

// The load sequence's refresh of a schema's system metrics, run once the definition was
// read: gives the schema a record when it has none (the Windows layer may set its own
// derived record beforehand) and refreshes it. Returns the record.
CSkinManagerMetrics& RefreshSchemaMetrics(CSkinManagerSchema& schema, const SkinSystemInfo& system);
