/*
 * Turns the words of a command line into numbers and ids. The class is settled before the part,
 * because a part's name or number has a meaning just within its class.
 */
#include "section_words.h"

#include "schema_names.h"

bool VkParseNumber(std::string_view s, int& value) {
  if (s.empty() || s.size() > 5) return false;
  // `value` changes even when parsing fails: "12x" returns false and leaves 12, so callers must
  // test the result first.
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool VkResolveClassAndPart(const char* command, const std::string& classWord, const std::string& partWord,
                           VkOutput& io, int& classId, int& partId) {
  classId = VkResolveWord(classWord, LookupClassId, SkinClassName);
  if (classId == 0) {
    VkError(io, command, "unknown class '" + classWord + "'");
    return false;
  }
  const std::u16string className = SkinFromAscii(SkinClassName(classId));
  partId = 0;
  if (VkIsNone(partWord)) return true;
  partId = VkResolveWord(
      partWord, [&](std::u16string_view part) { return LookupPartId(className, part); },
      [&](int part) { return SkinPartName(classId, part); });
  if (partId == 0) {
    VkError(io, command, "unknown part '" + partWord + "' of class " + std::string(SkinClassName(classId)));
    return false;
  }
  return true;
}
