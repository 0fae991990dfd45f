// The skin author's check: every line of the definition and every image that the engine
// will ignore or misread, as findings with a code, a severity and a place.
//
// The definition findings come from the engine's own reader through its diagnostics sink
// (definition_check.h), the image findings from the engine's own decoders
// (image_check.h); nothing here reads the skin a second way.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check_finding.h"

class CSkinManagerResourceFile;

struct SkinCheckResult {
  std::string definition;  // the definition resource chosen, empty when none
  std::vector<SkinFinding> findings;
  size_t errors = 0, warnings = 0, notes = 0;

  // Counts and orders the findings: THEMES_INI first, then the definition, then the
  // images by name; within a resource by line and column, in the order found otherwise.
  void Finish();
  // No error, and with `strict` no warning either.
  bool Passes(bool strict) const { return errors == 0 && (!strict || warnings == 0); }
};

// Checks an opened container (its module read; the definition may be missing, which is
// itself a finding). `theme`, when not empty, is the theme name the container was opened
// with. The container's premultiply flag is set from the definition, as a load does.
SkinCheckResult CheckSkin(const std::shared_ptr<CSkinManagerResourceFile>& file,
                          std::u16string_view theme);
