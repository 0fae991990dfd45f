// Running the skin check for vkskin: on a source folder (packed in memory, findings
// pointed at the folder's own files) or on a packed skin file (findings pointed at its
// resources), and printing the findings for people or as JSON.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "pe_writer.h"
#include "skin_check.h"
#include "skin_pack.h"
#include "vkskin.h"

struct VkCheckedSkin {
  std::string input;       // the folder or file as given
  SkinCheckResult result;
  // Resource name, ASCII letters upper-cased -> the file a finding names instead (source
  // folders only).
  std::map<std::string, std::string> sourceFiles;

  // The file a finding in `resource` points at.
  std::string FileOf(const std::string& resource) const;
};

// Packs the collected files in memory and checks them. False with `error` when the
// module cannot be written (it then cannot be checked).
bool VkCheckCollected(const std::string& folder, const SkinPackResult& files, PeMachine machine,
                      const std::u16string& theme, VkCheckedSkin& checked, std::string& error);

// Checks a source folder or a packed file. False, with a message on io.err, when it
// cannot be read as a skin at all.
bool VkCheckPath(const std::string& command, const std::string& path, const std::u16string& theme,
                 VkCheckedSkin& checked, VkOutput& io);

// One finding a line, FILE:LINE:COLUMN: SEVERITY: MESSAGE; SUGGESTION [CODE] (no LINE and
// COLUMN when no line says it), then a summary line unless `summary` is false.
void VkPrintFindings(const VkCheckedSkin& checked, std::ostream& out, bool summary = true);
// The findings as one JSON document.
void VkPrintFindingsJson(const VkCheckedSkin& checked, std::ostream& out);
