// The image part of the skin author's check: every image a property names and every image
// resource, decoded by the container as a load decodes it (within the skin's image
// budget) and measured against the part records that cut and stretch it.
#pragma once

#include <string>
#include <vector>

#include "check_finding.h"
#include "definition_check.h"

class CSkinManagerResourceFile;
class CSkinManagerSchema;

// Findings for the images `uses` name (line findings in `definition`) and for every image
// resource of `file` (unnamed ones at line 0 under their own resource name). `schema` is
// the read definition (null when there is none: only the resources are checked).
std::vector<SkinFinding> CheckSkinImages(CSkinManagerResourceFile& file, CSkinManagerSchema* schema,
                                         const std::string& definition,
                                         const std::vector<SkinImageUse>& uses);

// Why the engine cannot decode the image resource `name` (normalised), in a few words;
// empty when it can.
std::string ImageFailureReason(const CSkinManagerResourceFile& file, std::u16string_view name);
