// vkskin get FILE CLASS PART STATE PROPERTY
#include <string_view>

#include "property_value.h"
#include "schema.h"
#include "schema_names.h"
#include "skin_text.h"
#include "vkskin.h"

namespace {

// A decimal number of at most five digits, so that no conversion can overflow.
bool ParseNumber(const std::string& s, int& value) {
  if (s.empty() || s.size() > 5) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool IsNone(const std::string& s) { return s == "-" || s == "0"; }

// Resolves a vocabulary word given as a name or a number: `byName` looks a name up,
// `nameOf` tells whether a number names something. 0 when it names nothing.
template <typename ByName, typename NameOf>
int Resolve(const std::string& word, ByName byName, NameOf nameOf) {
  int number = 0;
  if (ParseNumber(word, number)) return nameOf(number).empty() ? 0 : number;
  return byName(SkinFromAscii(word));
}

}  // namespace

int RunGet(const std::vector<std::string>& args, VkOutput& io) {
  if (args.size() != 5) {
    VkError(io, "get", "expects FILE CLASS PART STATE PROPERTY (vkskin get --help)");
    return kVkExitUsage;
  }
  const std::string& classWord = args[1];
  const std::string& partWord = args[2];
  const std::string& stateWord = args[3];
  const std::string& propertyWord = args[4];

  const int classId = Resolve(classWord, LookupClassId, SkinClassName);
  if (classId == 0) {
    VkError(io, "get", "unknown class '" + classWord + "'");
    return kVkExitUsage;
  }
  const std::u16string className = SkinFromAscii(SkinClassName(classId));

  int partId = 0;
  if (!IsNone(partWord)) {
    partId = Resolve(
        partWord, [&](std::u16string_view part) { return LookupPartId(className, part); },
        [&](int part) { return SkinPartName(classId, part); });
    if (partId == 0) {
      VkError(io, "get", "unknown part '" + partWord + "' of class " + std::string(SkinClassName(classId)));
      return kVkExitUsage;
    }
  }

  int stateId = 0;
  if (!IsNone(stateWord)) {
    // States belong to the part's state set, or to the class's when there is no part.
    const std::u16string setName =
        partId ? SkinFromAscii(SkinPartName(classId, partId)) : className;
    stateId = Resolve(
        stateWord, [&](std::u16string_view state) { return LookupStateId(setName, state); },
        [&](int state) { return SkinStateName(classId, partId, state); });
    if (stateId == 0) {
      VkError(io, "get", "unknown state '" + stateWord + "' of " + SkinToUtf8(setName));
      return kVkExitUsage;
    }
  }

  const int propertyId = Resolve(
      propertyWord,
      [](std::u16string_view property) {
        SkinValueType kind = SkinValueType::None;
        return LookupPropertyId(property, &kind);
      },
      SkinPropertyName);
  if (propertyId == 0) {
    VkError(io, "get", "unknown property '" + propertyWord + "'");
    return kVkExitUsage;
  }

  const FixedScreen screen;
  VkLoadedSkin skin;
  if (!VkLoadSkin("get", args[0], screen, skin, io)) return kVkExitFile;
  const CSkinManagerSchemaProperty* record =
      skin.schema->FindProperty(classId, partId, stateId, propertyId);
  if (!record) {
    io.out << "absent\n";
    return kVkExitAbsent;
  }
  io.out << FormatPropertyValue(*record) << "\n";
  return kVkExitOk;
}
