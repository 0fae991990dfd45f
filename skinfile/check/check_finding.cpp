/*
 * Builds the table of finding codes from the same macro list as the enumeration, once, on first
 * use, and answers lookups from it.
 */
#include "check_finding.h"

const std::vector<SkinCheckCodeInfo>& SkinCheckCodes() {
  static const std::vector<SkinCheckCodeInfo> codes = {
#define VK_CODE_ROW(id, name, severity) {SkinCheckCode::id, name, SkinSeverity::severity},
      VK_SKIN_CHECK_CODES(VK_CODE_ROW)
#undef VK_CODE_ROW
  };
  return codes;
}

const SkinCheckCodeInfo& SkinCheckCodeInfoOf(SkinCheckCode code) {
  // The rows follow the enumeration, so the code is its own index.
  return SkinCheckCodes()[size_t(code)];
}

std::string_view SkinSeverityName(SkinSeverity severity) {
  switch (severity) {
    case SkinSeverity::kError: return "error";
    case SkinSeverity::kWarning: return "warning";
    case SkinSeverity::kNote: return "note";
  }
  // Only a value outside the three enumerators gets here.
  return "note";
}
