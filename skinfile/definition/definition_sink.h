// What the definition reader did with each line it could not use as a whole, told to an
// optional listener. The program passes none; the skin author's check passes one, so the
// check and the engine cannot disagree about what was skipped: there is one reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "schema_names.h"

// How much of a value text its parse used. The scan formats stop at the first field or
// comma that does not match; what follows is ignored and the fields not reached keep 0.
struct SkinValueUse {
  size_t used = 0;       // units read from the start of the value text
  size_t lastField = 0;  // where the last field read starts (the font's style word)
  int fields = 0;        // fields assigned
  int expected = 0;      // fields the kind reads in full (the font's style is extra)
  // A number read is held otherwise than written: a colour channel outside 0 to 255
  // (kept modulo 256), a number past 32 bits (wrapped, or clamped for Int).
  bool outOfRange = false;
};

// Why a header names no section, or, with kDroppedLast, that it names one although its
// last character is not "]".
enum class SkinHeaderFault : uint8_t {
  kNone,
  kTrailingText,  // the last character is not "]": a comment or blanks after the bracket
  kColon,
  kUnknownClass,
  kUnknownPart,
  kUnknownState,
};

enum class SkinLineOutcome : uint8_t {
  kHeader,           // a section header; key 0 when it names nothing (fault says why)
  kNoSection,        // a property line skipped because no valid section is open
  kMissingEquals,    // no "=", or "=" first
  kUnknownProperty,  // the name is not in the vocabulary
  kStored,           // a record stored under key; `use` says how much of the value counted
  kIntList,          // a property of kind IntList: no record, and the key's record removed
};

// One line as the reader saw it. Views point into the reader's line buffer and live for
// the call only; positions in them are positions in the line as the source handed it out
// (the reader upper-cases ASCII letters in place, which moves nothing).
struct SkinLineReport {
  size_t number = 0;            // 1-based, as the source handed the lines out
  std::u16string_view line;     // the whole line, comment included
  std::u16string_view content;  // leading white space and the comment cut
  SkinLineOutcome outcome = SkinLineOutcome::kHeader;
  uint32_t key = 0;             // section key of a header, property key of a property line
  // Headers: what is wrong with it (kNone for a good one, kTrailingText also when the
  // header still names a section), and the names as it wrote them, spaces removed.
  SkinHeaderFault headerFault = SkinHeaderFault::kNone;
  std::u16string_view className, partName, stateName;
  // Property lines.
  std::u16string_view name, value;  // name without trailing blanks, value trimmed
  int propertyId = 0;
  SkinValueType kind = SkinValueType::None;
  bool replaced = false;  // the key held a record before this line
  SkinValueUse use;
};

class SkinDefinitionSink {
 public:
  virtual ~SkinDefinitionSink() = default;
  // Every header and every property line, stored or not; not comments and blank lines.
  virtual void OnLine(const SkinLineReport& report) = 0;
};
