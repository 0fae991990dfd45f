// A bounded reader of the resource directory of a PE32 or PE32+ module held in memory.
//
// Skin files are outside input, so nothing in the file is trusted: every offset, size and
// count is checked against the bytes actually present before it is used, with arithmetic
// that cannot wrap, and the directory tree is walked with its depth fixed by the format
// (type, name, language), each directory visited at most once and the total number of
// entries bounded by what the section can hold and by kMaxPeResourceEntries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skin_resources.h"

// A resource type or name: a string, or a number (the platform's MAKEINTRESOURCE ids).
struct PeResourceKey {
  bool isName = false;
  uint16_t id = 0;        // when !isName
  std::u16string name;    // when isName, as the file spells it

  static PeResourceKey Id(uint16_t id) { return PeResourceKey{false, id, {}}; }
  static PeResourceKey Name(std::u16string name) { return PeResourceKey{true, 0, std::move(name)}; }
};

// Directory entries the reader walks in one module, over all three levels. A skin holds
// a few dozen resources (two or three entries each); the bound keeps a hostile file from
// making every name lookup, which scans the entries, cost millions of comparisons.
constexpr uint32_t kMaxPeResourceEntries = 16384;

// The numbered resource types this system uses.
constexpr uint16_t kPeResourceTypeBitmap = 2;  // RT_BITMAP

enum class PeReadError {
  kNone,
  kTruncated,           // the file ends inside the headers
  kNotMz,               // no "MZ" DOS header
  kNotPe,               // no "PE\0\0" signature where the DOS header points
  kBadOptionalHeader,   // unknown magic, or too short for the resource directory slot
  kBadSectionTable,     // section table past the end of the file
  kResourceOutside,     // resource directory in no section, or past the end of the file
  kBadDirectory,        // a directory table or entry past the end, or of the wrong kind
  kDirectoryLoop,       // a directory reached twice (a loop, or shared by two parents)
  kTooDeep,             // a language entry pointing to a further directory
  kTooManyEntries,      // more entries than the section can hold, or kMaxPeResourceEntries
  kNamesTooLong,        // the names kept for the entries total more units than the section has bytes
  kBadName,             // a name string past the end of the resource section
  kDataOutside,         // a resource's data in no section, or past the end of the file (per entry)
};

// One resource of the module: the first language entry under a type and a name.
struct PeResourceEntry {
  PeResourceKey type;
  PeResourceKey name;
  uint16_t language = 0;
  SkinBytes data;  // a view of the reader's input bytes; empty (null) when dataError is set
  // kNone, or kDataOutside when the entry's data lies outside the file: that resource
  // alone is unreadable.
  PeReadError dataError = PeReadError::kNone;
};

// One English line for messages, such as "resource data past the end of the file".
const char* PeReadErrorText(PeReadError error);

// Upper case as resource names are matched: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic letters map to their capitals; every other unit is its own upper case.
char16_t PeUpcase(char16_t c);
std::u16string PeUpcase(std::u16string_view s);
// Resource names match as the platform's loader matches them: without regard to case.
bool PeNamesEqual(std::u16string_view a, std::u16string_view b);

class PeResourceReader {
 public:
  // Reads the headers and the whole resource tree of the module image in [data, data +
  // size). The bytes must outlive the reader and stay unchanged: entries view them.
  // A module without a resource directory reads fine and has no entries.
  PeReadError Read(const uint8_t* data, size_t size);

  bool Is64() const { return is64_; }
  uint16_t Machine() const { return machine_; }
  // Every resource in directory order, first language entry of each name.
  const std::vector<PeResourceEntry>& Entries() const { return entries_; }

  // The data of a resource; an empty view (null data) when absent.
  SkinBytes Find(const PeResourceKey& type, std::u16string_view name) const;

 private:
  bool is64_ = false;
  uint16_t machine_ = 0;
  std::vector<PeResourceEntry> entries_;
};
