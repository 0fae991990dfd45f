#include "pe_reader.h"

#include <algorithm>
#include <unordered_set>

#include "byte_view.h"

namespace {

// Field offsets of the PE/COFF format.
constexpr size_t kDosHeaderSize = 64;
constexpr size_t kDosLfanewOffset = 0x3C;
constexpr size_t kCoffHeaderSize = 20;
constexpr uint16_t kMagicPe32 = 0x10B;
constexpr uint16_t kMagicPe32Plus = 0x20B;
constexpr size_t kDataDirectoriesPe32 = 96;      // within the optional header
constexpr size_t kDataDirectoriesPe32Plus = 112;
constexpr uint32_t kResourceDirectoryIndex = 2;  // IMAGE_DIRECTORY_ENTRY_RESOURCE
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kResourceDirectoryHeaderSize = 16;
constexpr size_t kResourceDirectoryEntrySize = 8;
constexpr size_t kResourceDataEntrySize = 16;
constexpr uint32_t kHighBit = 0x80000000u;

// Every read of the file goes through the checked view.
using ByteView = SkinByteView;

struct Section {
  uint32_t virtualAddress = 0;
  uint32_t rawSize = 0;
  uint32_t rawPointer = 0;
};

// Maps relative virtual addresses to file offsets the way the platform's loader does for a
// module opened as a data file: through the section whose raw data holds the address, or
// directly for an address inside the headers.
class AddressMap {
 public:
  AddressMap(std::vector<Section> sections, uint32_t sizeOfHeaders)
      : sections_(std::move(sections)), sizeOfHeaders_(sizeOfHeaders) {}

  // The file offset of `rva` and how many bytes of raw data follow it in its section
  // (or in the headers). False when no section holds the address.
  bool Map(uint32_t rva, uint64_t& offset, uint64_t& available) const {
    for (const Section& s : sections_) {
      // rva - virtualAddress only after checking rva >= virtualAddress: no wrap.
      if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
        const uint32_t delta = rva - s.virtualAddress;
        offset = uint64_t(s.rawPointer) + delta;
        available = s.rawSize - delta;
        return true;
      }
    }
    if (rva < sizeOfHeaders_) {
      offset = rva;
      available = sizeOfHeaders_ - rva;
      return true;
    }
    return false;
  }

 private:
  std::vector<Section> sections_;
  uint32_t sizeOfHeaders_;
};

// Walks the three levels of the resource tree (type, name, language). The levels are
// fixed by the format, so the walk is three nested loops and never recurses.
class ResourceTreeWalker {
 public:
  ResourceTreeWalker(ByteView file, ByteView rsrc, const AddressMap& map,
                     std::vector<PeResourceEntry>& out)
      : file_(file), rsrc_(rsrc), map_(map), out_(out),
        // A well-formed tree never lets two entries share bytes, so the section holds at
        // most size / 8 of them; more means directories overlap to multiply the work.
        entryBudget_(std::min<uint64_t>(rsrc.size() / kResourceDirectoryEntrySize, kMaxPeResourceEntries)),
        // Each entry kept copies its type's name and its own. A well-formed tree stores
        // every name once and spends at least 48 bytes per resource besides (name and
        // language entries, language directory, data entry), so one unit per byte of the
        // section is never reached by type names under 50 units. Only names shared by
        // many entries go past it: 16384 entries sharing one 65535-unit name would
        // otherwise keep 2 GiB of copies from a file of 200 KiB.
        nameUnitBudget_(rsrc.size()) {}

  PeReadError Walk() {
    Directory types;
    if (PeReadError e = OpenDirectory(0, types); e != PeReadError::kNone) return e;
    for (uint32_t t = 0; t < types.count; ++t) {
      Entry typeEntry;
      if (PeReadError e = ReadEntry(types, t, typeEntry); e != PeReadError::kNone) return e;
      if (!typeEntry.isDirectory) return PeReadError::kBadDirectory;
      Directory names;
      if (PeReadError e = OpenDirectory(typeEntry.target, names); e != PeReadError::kNone) return e;
      for (uint32_t n = 0; n < names.count; ++n) {
        Entry nameEntry;
        if (PeReadError e = ReadEntry(names, n, nameEntry); e != PeReadError::kNone) return e;
        if (!nameEntry.isDirectory) return PeReadError::kBadDirectory;
        if (PeReadError e = ReadLanguages(typeEntry.key, nameEntry); e != PeReadError::kNone) return e;
      }
    }
    return PeReadError::kNone;
  }

 private:
  struct Directory {
    uint64_t offset = 0;  // relative to the start of the resource directory
    uint32_t count = 0;   // named plus numbered entries
  };
  struct Entry {
    PeResourceKey key;
    bool isDirectory = false;
    uint32_t target = 0;  // offset of the subdirectory or the data entry
  };

  PeReadError OpenDirectory(uint64_t offset, Directory& dir) {
    if (!visited_.insert(offset).second) return PeReadError::kDirectoryLoop;
    uint16_t named = 0, numbered = 0;
    if (!rsrc_.U16(offset + 12, named) || !rsrc_.U16(offset + 14, numbered)) {
      return PeReadError::kBadDirectory;
    }
    dir.offset = offset;
    dir.count = uint32_t(named) + numbered;
    if (dir.count > entryBudget_) return PeReadError::kTooManyEntries;
    entryBudget_ -= dir.count;
    if (!rsrc_.Has(offset + kResourceDirectoryHeaderSize,
                   uint64_t(dir.count) * kResourceDirectoryEntrySize)) {
      return PeReadError::kBadDirectory;
    }
    return PeReadError::kNone;
  }

  PeReadError ReadEntry(const Directory& dir, uint32_t index, Entry& entry) {
    const uint64_t at =
        dir.offset + kResourceDirectoryHeaderSize + uint64_t(index) * kResourceDirectoryEntrySize;
    uint32_t nameField = 0, targetField = 0;
    if (!rsrc_.U32(at, nameField) || !rsrc_.U32(at + 4, targetField)) {
      return PeReadError::kBadDirectory;
    }
    entry.isDirectory = (targetField & kHighBit) != 0;
    entry.target = targetField & ~kHighBit;
    if (nameField & kHighBit) {
      // A counted string: a 16-bit length in units, then the units, no terminator.
      const uint64_t nameAt = nameField & ~kHighBit;
      uint16_t length = 0;
      if (!rsrc_.U16(nameAt, length)) return PeReadError::kBadName;
      const ByteView units = rsrc_.Sub(nameAt + 2, uint64_t(length) * 2);
      if (!units.data() && length != 0) return PeReadError::kBadName;
      std::u16string name(length, u'\0');
      for (uint16_t i = 0; i < length; ++i) {
        uint16_t unit = 0;
        units.U16(uint64_t(i) * 2, unit);
        name[i] = char16_t(unit);
      }
      entry.key = PeResourceKey::Name(std::move(name));
    } else {
      entry.key = PeResourceKey::Id(uint16_t(nameField));
    }
    return PeReadError::kNone;
  }

  // The language level: every entry must be a data entry (the tree has three levels);
  // the first one is the resource, as the platform's loader takes it for a neutral lookup.
  PeReadError ReadLanguages(const PeResourceKey& type, const Entry& nameEntry) {
    Directory languages;
    if (PeReadError e = OpenDirectory(nameEntry.target, languages); e != PeReadError::kNone) return e;
    for (uint32_t l = 0; l < languages.count; ++l) {
      Entry languageEntry;
      if (PeReadError e = ReadEntry(languages, l, languageEntry); e != PeReadError::kNone) return e;
      if (languageEntry.isDirectory) return PeReadError::kTooDeep;
      if (l != 0) continue;
      SkinBytes data;
      PeReadError dataError = PeReadError::kNone;
      if (PeReadError e = ReadDataEntry(languageEntry.target, data, dataError); e != PeReadError::kNone)
        return e;
      const uint64_t nameUnits = uint64_t(type.name.size()) + nameEntry.key.name.size();
      if (nameUnits > nameUnitBudget_) return PeReadError::kNamesTooLong;
      nameUnitBudget_ -= nameUnits;
      out_.push_back(PeResourceEntry{type, nameEntry.key, languageEntry.key.id, data, dataError});
    }
    return PeReadError::kNone;
  }

  // A data entry that cannot be read is damage to the tree itself and refuses the file.
  // Data that lies outside the file is the resource's own fault: like the platform's
  // loader, which fails only the load of such a resource, the entry is kept with no
  // data and `dataError` saying why, and the other resources stay readable.
  PeReadError ReadDataEntry(uint64_t offset, SkinBytes& data, PeReadError& dataError) {
    uint32_t rva = 0, size = 0;
    if (!rsrc_.Has(offset, kResourceDataEntrySize) || !rsrc_.U32(offset, rva) ||
        !rsrc_.U32(offset + 4, size)) {
      return PeReadError::kBadDirectory;
    }
    uint64_t fileOffset = 0, available = 0;
    const ByteView bytes =
        map_.Map(rva, fileOffset, available) && size <= available ? file_.Sub(fileOffset, size) : ByteView();
    if (!bytes.data()) {
      data = {};
      dataError = PeReadError::kDataOutside;
      return PeReadError::kNone;
    }
    data = SkinBytes{bytes.data(), bytes.size()};
    return PeReadError::kNone;
  }

  ByteView file_;
  ByteView rsrc_;
  const AddressMap& map_;
  std::vector<PeResourceEntry>& out_;
  uint64_t entryBudget_;
  uint64_t nameUnitBudget_;
  std::unordered_set<uint64_t> visited_;
};

bool KeysMatch(const PeResourceKey& stored, const PeResourceKey& wanted) {
  if (stored.isName != wanted.isName) return false;
  return stored.isName ? PeNamesEqual(stored.name, wanted.name) : stored.id == wanted.id;
}

}  // namespace

const char* PeReadErrorText(PeReadError error) {
  switch (error) {
    case PeReadError::kNone: return "no error";
    case PeReadError::kTruncated: return "file too short for a PE module";
    case PeReadError::kNotMz: return "not a PE module (no MZ header)";
    case PeReadError::kNotPe: return "not a PE module (no PE signature)";
    case PeReadError::kBadOptionalHeader: return "unknown or truncated PE optional header";
    case PeReadError::kBadSectionTable: return "section table past the end of the file";
    case PeReadError::kResourceOutside: return "resource directory outside the file's sections";
    case PeReadError::kBadDirectory: return "malformed resource directory";
    case PeReadError::kDirectoryLoop: return "resource directory reached twice (loop)";
    case PeReadError::kTooDeep: return "resource directory nested too deep";
    case PeReadError::kTooManyEntries: return "more resource entries than the section can hold, or over 16384";
    case PeReadError::kNamesTooLong: return "resource names longer in total than the section";
    case PeReadError::kBadName: return "resource name past the end of the resource section";
    case PeReadError::kDataOutside: return "resource data past the end of the file";
  }
  return "unknown error";
}

char16_t PeUpcase(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
  // Latin-1: à..þ except the division sign; ÿ capitalises into Latin Extended-A.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs capital/small; the dotless i, kra, ŉ and long s stand alone.
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return (c & 1) ? char16_t(c - 1) : c;
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) ? c : char16_t(c - 1);
  }
  // Greek: α..ω and the two dialytika letters; final sigma capitalises to Σ.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return char16_t(c - 0x20);
  // Cyrillic: а..я, then ѐ..џ.
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
  return c;
}

std::u16string PeUpcase(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = PeUpcase(c);
  return out;
}

bool PeNamesEqual(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (PeUpcase(a[i]) != PeUpcase(b[i])) return false;
  }
  return true;
}

PeReadError PeResourceReader::Read(const uint8_t* data, size_t size) {
  entries_.clear();
  is64_ = false;
  machine_ = 0;
  const ByteView file(data, data ? size : 0);

  uint16_t mz = 0;
  if (!file.U16(0, mz)) return PeReadError::kTruncated;
  if (mz != 0x5A4D) return PeReadError::kNotMz;
  uint32_t lfanew = 0;
  if (!file.Has(0, kDosHeaderSize) || !file.U32(kDosLfanewOffset, lfanew)) {
    return PeReadError::kTruncated;
  }
  uint32_t signature = 0;
  if (!file.U32(lfanew, signature)) return PeReadError::kTruncated;
  if (signature != 0x00004550) return PeReadError::kNotPe;

  const uint64_t coff = uint64_t(lfanew) + 4;
  uint16_t sectionCount = 0, optionalSize = 0;
  if (!file.Has(coff, kCoffHeaderSize) || !file.U16(coff, machine_) ||
      !file.U16(coff + 2, sectionCount) || !file.U16(coff + 16, optionalSize)) {
    return PeReadError::kTruncated;
  }

  const uint64_t optional = coff + kCoffHeaderSize;
  const ByteView optionalHeader = file.Sub(optional, optionalSize);
  uint16_t magic = 0;
  if (!optionalHeader.U16(0, magic)) return PeReadError::kBadOptionalHeader;
  if (magic != kMagicPe32 && magic != kMagicPe32Plus) return PeReadError::kBadOptionalHeader;
  is64_ = magic == kMagicPe32Plus;
  const uint64_t directories = is64_ ? kDataDirectoriesPe32Plus : kDataDirectoriesPe32;
  uint32_t sizeOfHeaders = 0, directoryCount = 0;
  if (!optionalHeader.U32(60, sizeOfHeaders) || !optionalHeader.U32(directories - 4, directoryCount)) {
    return PeReadError::kBadOptionalHeader;
  }

  std::vector<Section> sections;
  const ByteView table = file.Sub(optional + optionalSize, uint64_t(sectionCount) * kSectionHeaderSize);
  if (!table.data() && sectionCount != 0) return PeReadError::kBadSectionTable;
  sections.reserve(sectionCount);
  for (uint16_t i = 0; i < sectionCount; ++i) {
    const uint64_t at = uint64_t(i) * kSectionHeaderSize;
    Section s;
    table.U32(at + 12, s.virtualAddress);
    table.U32(at + 16, s.rawSize);
    table.U32(at + 20, s.rawPointer);
    sections.push_back(s);
  }

  // No resource slot, or an empty one: a module without resources.
  if (directoryCount <= kResourceDirectoryIndex) return PeReadError::kNone;
  uint32_t resourceRva = 0;
  if (!optionalHeader.U32(directories + kResourceDirectoryIndex * 8, resourceRva)) {
    return PeReadError::kBadOptionalHeader;
  }
  if (resourceRva == 0) return PeReadError::kNone;

  const AddressMap map(std::move(sections), sizeOfHeaders);
  uint64_t resourceOffset = 0, available = 0;
  if (!map.Map(resourceRva, resourceOffset, available)) return PeReadError::kResourceOutside;
  // The directory may use the rest of its section, as far as the file really holds it.
  if (resourceOffset >= file.size()) return PeReadError::kResourceOutside;
  if (available > file.size() - resourceOffset) available = file.size() - resourceOffset;
  const ByteView rsrc = file.Sub(resourceOffset, available);

  ResourceTreeWalker walker(file, rsrc, map, entries_);
  const PeReadError error = walker.Walk();
  if (error != PeReadError::kNone) entries_.clear();
  return error;
}

SkinBytes PeResourceReader::Find(const PeResourceKey& type, std::u16string_view name) const {
  for (const PeResourceEntry& e : entries_) {
    if (e.name.isName && KeysMatch(e.type, type) && PeNamesEqual(e.name.name, name)) return e.data;
  }
  return {};
}
