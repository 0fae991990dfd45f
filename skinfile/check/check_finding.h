// What the skin author's check reports: the finding codes with their severities, and one
// finding with its place. Every part of the check makes findings of these types.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class SkinSeverity { kError, kWarning, kNote };

// The codes are an interface (tools and editors match on their names): add, never rename.
#define VK_SKIN_CHECK_CODES(X)                                                            \
  X(kHeaderTrailingText, "header-trailing-text", kError)                                  \
  X(kHeaderLastCharacterDropped, "header-last-character-dropped", kWarning)                \
  X(kColonInHeader, "colon-in-header", kError)                                            \
  X(kUnknownClass, "unknown-class", kError)                                               \
  X(kUnknownPart, "unknown-part", kError)                                                 \
  X(kUnknownState, "unknown-state", kError)                                               \
  X(kIgnoredSection, "ignored-section", kNote)                                            \
  X(kBeforeFirstSection, "before-first-section", kWarning)                                \
  X(kMissingEquals, "missing-equals", kError)                                             \
  X(kUnknownProperty, "unknown-property", kError)                                         \
  X(kBadValue, "bad-value", kError)                                                       \
  X(kPartialValue, "partial-value", kWarning)                                             \
  X(kValueOutOfRange, "value-out-of-range", kWarning)                                     \
  X(kUnknownEnumValue, "unknown-enum-value", kError)                                      \
  X(kIntListIgnored, "intlist-ignored", kWarning)                                         \
  X(kDuplicateProperty, "duplicate-property", kWarning)                                   \
  X(kUnreadText, "unread-text", kWarning)                                                 \
  X(kNoDefinition, "no-definition", kError)                                               \
  X(kThemeSelection, "theme-selection", kNote)                                            \
  X(kMissingImage, "missing-image", kError)                                               \
  X(kBadImage, "bad-image", kError)                                                       \
  X(kPngBackgroundFlattensAlpha, "png-background-flattens-alpha", kWarning)               \
  X(kAlphaTreatedAsOpaque, "alpha-treated-as-opaque", kWarning)                           \
  X(kImageCountMismatch, "image-count-mismatch", kWarning)                                \
  X(kMarginsExceedFrame, "margins-exceed-frame", kWarning)                                \
  X(kUnusedImage, "unused-image", kNote)                                                  \
  X(kMinDpiMissing, "mindpi-missing", kWarning)                                           \
  X(kMinDpiOrder, "mindpi-order", kWarning)                                               \
  X(kImageBudgetExceeded, "image-budget-exceeded", kError)                                \
  X(kPartNotDrawn, "part-not-drawn", kWarning)

enum class SkinCheckCode {
#define VK_CODE_ENUM(id, name, severity) id,
  VK_SKIN_CHECK_CODES(VK_CODE_ENUM)
#undef VK_CODE_ENUM
};

struct SkinCheckCodeInfo {
  SkinCheckCode code;
  std::string_view name;
  SkinSeverity severity;
};

// Every code, in the order above.
const std::vector<SkinCheckCodeInfo>& SkinCheckCodes();
const SkinCheckCodeInfo& SkinCheckCodeInfoOf(SkinCheckCode code);
std::string_view SkinSeverityName(SkinSeverity severity);  // "error", "warning", "note"

struct SkinFinding {
  SkinCheckCode code{};
  // The resource the finding is in: the definition's name, THEMES_INI, or an image
  // resource's name. Tools map it to the source file it came from.
  std::string resource;
  size_t line = 0;    // 1-based; 0 when no line says it (an image nobody names)
  size_t column = 1;  // 1-based, in characters of the line; 1 when nothing better
  std::string message;
  std::string suggestion;  // empty: none

  SkinSeverity Severity() const { return SkinCheckCodeInfoOf(code).severity; }
};

inline SkinFinding MakeSkinFinding(SkinCheckCode code, std::string resource, size_t line, size_t column,
                                   std::string message, std::string suggestion = {}) {
  SkinFinding f;
  f.code = code;
  f.resource = std::move(resource);
  f.line = line;
  f.column = column;
  f.message = std::move(message);
  f.suggestion = std::move(suggestion);
  return f;
}
