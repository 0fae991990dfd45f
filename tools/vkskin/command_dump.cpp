// vkskin dump FILE
#include <cstdio>

#include "property_value.h"
#include "schema.h"
#include "schema_names.h"
#include "vkskin.h"

// Prints one line per property in the order SortedProperties gives: the raw key, the names decoded
// from it, then the value.
int RunDump(const std::vector<std::string>& args, VkOutput& io) {
  if (args.size() != 1) {
    VkError(io, "dump", "expects one FILE (vkskin dump --help)");
    return kVkExitUsage;
  }
  const FixedScreen screen;
  VkLoadedSkin skin;
  if (!VkLoadSkin("dump", args[0], screen, skin, io)) return kVkExitFile;

  for (const auto& [key, record] : skin.schema->SortedProperties()) {
    const SkinKeyFields f = DecodeSkinPropertyKey(key);
    // Eight hex digits and the terminator; the 32-bit key is padded with zeros, so the columns
    // line up.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", key);
    io.out << hex << " " << SkinSectionName(f.classId, f.partId, f.stateId) << " "
           << SkinPropertyName(f.propertyId) << " = " << FormatPropertyValue(*record) << "\n";
  }
  return kVkExitOk;
}
