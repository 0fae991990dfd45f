// vkskin get FILE CLASS PART STATE PROPERTY
#include <string_view>

#include "property_value.h"
#include "schema.h"
#include "schema_names.h"
#include "skin_text.h"
#include "section_words.h"
#include "vkskin.h"


// The words are resolved before the skin is loaded, so a misspelled name ends in the usage status
// even when the file cannot be read.
int RunGet(const std::vector<std::string>& args, VkOutput& io) {
  if (args.size() != 5) {
    VkError(io, "get", "expects FILE CLASS PART STATE PROPERTY (vkskin get --help)");
    return kVkExitUsage;
  }
  const std::string& classWord = args[1];
  const std::string& partWord = args[2];
  const std::string& stateWord = args[3];
  const std::string& propertyWord = args[4];

  int classId = 0, partId = 0;
  if (!VkResolveClassAndPart("get", classWord, partWord, io, classId, partId)) return kVkExitUsage;
  const std::u16string className = SkinFromAscii(SkinClassName(classId));

  int stateId = 0;
  // State 0 means no state here, while 0 from the lookup below means an unknown word, so the word
  // for none has to be told apart first.
  if (!VkIsNone(stateWord)) {
    // States belong to the part's state set, or to the class's when there is no part.
    const std::u16string setName =
        partId ? SkinFromAscii(SkinPartName(classId, partId)) : className;
    stateId = VkResolveWord(
        stateWord, [&](std::u16string_view state) { return LookupStateId(setName, state); },
        [&](int state) { return SkinStateName(classId, partId, state); });
    if (stateId == 0) {
      VkError(io, "get", "unknown state '" + stateWord + "' of " + SkinToUtf8(setName));
      return kVkExitUsage;
    }
  }

  // The lookup insists on reporting a value type, which is dropped: the value is formatted from
  // the record found in the skin.
  const int propertyId = VkResolveWord(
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
  // A property the skin does not have is an answer, not an error: it goes to the normal output
  // with an exit status of its own, so a caller can tell it from a bad word or an unreadable file.
  if (!record) {
    io.out << "absent\n";
    return kVkExitAbsent;
  }
  io.out << FormatPropertyValue(*record) << "\n";
  return kVkExitOk;
}
