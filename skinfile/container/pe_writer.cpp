#include "pe_writer.h"

#include <algorithm>
#include <map>
#include <type_traits>

#include "skin_text.h"

namespace {

constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kResourceRva = kSectionAlignment;  // the one section follows the headers
constexpr uint32_t kDosHeaderSize = 64;
constexpr uint32_t kCoffHeaderSize = 20;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kOptionalSizePe32 = 224;
constexpr uint32_t kOptionalSizePe32Plus = 240;
constexpr uint32_t kDataDirectoryCount = 16;
constexpr uint32_t kDirectoryHeaderSize = 16;
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;
constexpr uint32_t kHighBit = 0x80000000u;
// Offsets and sizes in the resource section are 31-bit numbers (the high bit flags a
// subdirectory or a string); keeping the whole image under 2 GiB keeps them valid.
constexpr uint64_t kMaxImageBytes = 0x7FFF0000u;

uint64_t AlignUp(uint64_t v, uint64_t a) { return (v + a - 1) / a * a; }

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, uint16_t(v));
  Put16(b, at + 2, uint16_t(v >> 16));
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  Put32(b, at, uint32_t(v));
  Put32(b, at + 4, uint32_t(v >> 32));
}

// The order the format requires within a directory: string names first, compared unit by
// unit in upper case (the loader searches them that way), then numbers ascending.
struct KeyOrder {
  bool operator()(const PeResourceKey& a, const PeResourceKey& b) const {
    if (a.isName != b.isName) return a.isName;
    if (!a.isName) return a.id < b.id;
    return PeUpcase(a.name) < PeUpcase(b.name);
  }
};

using LanguageDir = std::map<uint16_t, const PeResource*>;
using NameDir = std::map<PeResourceKey, LanguageDir, KeyOrder>;
using TypeDir = std::map<PeResourceKey, NameDir, KeyOrder>;

// Lays out the resource section as the platform's resource compiler does: all directory
// tables breadth first, then the data entries, then the name strings, then the data.
class ResourceSectionWriter {
 public:
  explicit ResourceSectionWriter(const TypeDir& tree) : tree_(tree) {}

  bool Layout(std::string& error) {
    uint64_t offset = DirectorySize(tree_.size());
    for (const auto& [type, names] : tree_) offset += DirectorySize(names.size());
    for (const auto& [type, names] : tree_) {
      for (const auto& [name, languages] : names) offset += DirectorySize(languages.size());
    }
    dataEntriesAt_ = offset;
    for (const auto& [type, names] : tree_) {
      for (const auto& [name, languages] : names) offset += kDataEntrySize * languages.size();
    }
    stringsAt_ = offset;
    for (const auto& [type, names] : tree_) {
      offset += StringSize(type);
      for (const auto& [name, languages] : names) offset += StringSize(name);
    }
    dataAt_ = AlignUp(offset, 8);
    offset = dataAt_;
    for (const auto& [type, names] : tree_) {
      for (const auto& [name, languages] : names) {
        for (const auto& [language, resource] : languages) {
          offset = AlignUp(offset + resource->data.size(), 8);
          if (offset > kMaxImageBytes) {
            error = "resources too large for one module";
            return false;
          }
        }
      }
    }
    size_ = offset;
    return true;
  }

  uint64_t Size() const { return size_; }

  // Writes the section at `base` of `out`, for a section mapped at `rva`.
  void Write(std::vector<uint8_t>& out, size_t base, uint32_t rva) const {
    uint64_t dirAt = 0;
    uint64_t nextDir = DirectorySize(tree_.size());
    uint64_t dataEntry = dataEntriesAt_;
    uint64_t string = stringsAt_;
    uint64_t data = dataAt_;

    auto putKey = [&](size_t entryAt, const PeResourceKey& key) {
      if (!key.isName) {
        Put32(out, entryAt, key.id);
        return;
      }
      Put32(out, entryAt, kHighBit | uint32_t(string));
      const std::u16string upper = PeUpcase(key.name);
      Put16(out, base + string, uint16_t(upper.size()));
      for (size_t i = 0; i < upper.size(); ++i) Put16(out, base + string + 2 + 2 * i, upper[i]);
      string += StringSize(key);
    };

    // Root: one entry per type, each pointing at that type's name directory.
    WriteDirectoryHeader(out, base + dirAt, tree_);
    std::vector<uint64_t> nameDirs;
    for (const auto& [type, names] : tree_) {
      const size_t entryAt = base + dirAt + kDirectoryHeaderSize + kDirectoryEntrySize * nameDirs.size();
      putKey(entryAt, type);
      Put32(out, entryAt + 4, kHighBit | uint32_t(nextDir));
      nameDirs.push_back(nextDir);
      nextDir += DirectorySize(names.size());
    }
    // Name directories: one entry per name, each pointing at its language directory.
    size_t t = 0;
    std::vector<const LanguageDir*> languageDirs;
    std::vector<uint64_t> languageDirOffsets;
    for (const auto& [type, names] : tree_) {
      const uint64_t at = nameDirs[t++];
      WriteDirectoryHeader(out, base + at, names);
      size_t n = 0;
      for (const auto& [name, languages] : names) {
        const size_t entryAt = base + at + kDirectoryHeaderSize + kDirectoryEntrySize * n++;
        putKey(entryAt, name);
        Put32(out, entryAt + 4, kHighBit | uint32_t(nextDir));
        languageDirs.push_back(&languages);
        languageDirOffsets.push_back(nextDir);
        nextDir += DirectorySize(languages.size());
      }
    }
    // Language directories: one entry per language, each pointing at a data entry.
    for (size_t i = 0; i < languageDirs.size(); ++i) {
      const uint64_t at = languageDirOffsets[i];
      WriteDirectoryHeader(out, base + at, *languageDirs[i]);
      size_t n = 0;
      for (const auto& [language, resource] : *languageDirs[i]) {
        const size_t entryAt = base + at + kDirectoryHeaderSize + kDirectoryEntrySize * n++;
        Put32(out, entryAt, language);
        Put32(out, entryAt + 4, uint32_t(dataEntry));
        // The data entry holds the address the loader maps, not a section offset.
        Put32(out, base + dataEntry, rva + uint32_t(data));
        Put32(out, base + dataEntry + 4, uint32_t(resource->data.size()));
        std::copy(resource->data.begin(), resource->data.end(), out.begin() + ptrdiff_t(base + data));
        dataEntry += kDataEntrySize;
        data = AlignUp(data + resource->data.size(), 8);
      }
    }
  }

 private:
  static uint64_t DirectorySize(size_t entries) {
    return kDirectoryHeaderSize + uint64_t(kDirectoryEntrySize) * entries;
  }
  static uint64_t StringSize(const PeResourceKey& key) {
    return key.isName ? 2 + 2 * uint64_t(key.name.size()) : 0;
  }
  template <typename Dir>
  static void WriteDirectoryHeader(std::vector<uint8_t>& out, size_t at, const Dir& dir) {
    uint16_t named = 0, numbered = 0;
    for (const auto& entry : dir) {
      if constexpr (std::is_same_v<typename Dir::key_type, PeResourceKey>) {
        (entry.first.isName ? named : numbered)++;
      } else {
        numbered++;
      }
    }
    Put16(out, at + 12, named);
    Put16(out, at + 14, numbered);
  }

  const TypeDir& tree_;
  uint64_t dataEntriesAt_ = 0;
  uint64_t stringsAt_ = 0;
  uint64_t dataAt_ = 0;
  uint64_t size_ = 0;
};

std::string Narrow(const PeResourceKey& key) {
  if (!key.isName) return "#" + std::to_string(key.id);
  return SkinToUtf8(key.name);
}

// The image's checksum as the platform computes it: 16-bit one's-complement style sum of
// the file with the checksum field taken as zero, plus the file's length.
uint32_t PeChecksum(const std::vector<uint8_t>& image, size_t checksumAt) {
  uint64_t sum = 0;
  for (size_t i = 0; i + 1 < image.size(); i += 2) {
    if (i == checksumAt || i == checksumAt + 2) continue;
    sum += uint16_t(image[i] | (image[i + 1] << 8));
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  if (image.size() & 1) sum += image.back();
  sum = (sum & 0xFFFF) + (sum >> 16);
  sum = (sum & 0xFFFF) + (sum >> 16);
  return uint32_t(sum + image.size());
}

}  // namespace

std::vector<uint8_t> WritePeResourceModule(const std::vector<PeResource>& resources,
                                           PeMachine machine, std::string& error) {
  error.clear();
  TypeDir tree;
  for (const PeResource& r : resources) {
    if ((r.type.isName && r.type.name.size() > 0xFFFF) || (r.name.isName && r.name.name.size() > 0xFFFF)) {
      error = "resource name longer than 65535 units";
      return {};
    }
    LanguageDir& languages = tree[r.type][r.name];
    if (!languages.emplace(r.language, &r).second) {
      error = "two resources named " + Narrow(r.name) + " of type " + Narrow(r.type);
      return {};
    }
  }

  ResourceSectionWriter section(tree);
  if (!section.Layout(error)) return {};

  const bool pe32Plus = machine == PeMachine::kAmd64;
  const uint32_t optionalSize = pe32Plus ? kOptionalSizePe32Plus : kOptionalSizePe32;
  const uint32_t peAt = kDosHeaderSize;
  const uint32_t coffAt = peAt + 4;
  const uint32_t optionalAt = coffAt + kCoffHeaderSize;
  const uint32_t sectionTableAt = optionalAt + optionalSize;
  const uint32_t sizeOfHeaders = uint32_t(AlignUp(sectionTableAt + kSectionHeaderSize, kFileAlignment));
  const uint32_t virtualSize = uint32_t(section.Size());
  const uint32_t rawSize = uint32_t(AlignUp(virtualSize, kFileAlignment));
  const uint32_t sizeOfImage = uint32_t(AlignUp(uint64_t(kResourceRva) + virtualSize, kSectionAlignment));
  if (uint64_t(sizeOfHeaders) + rawSize > kMaxImageBytes) {
    error = "resources too large for one module";
    return {};
  }

  std::vector<uint8_t> image(sizeOfHeaders + size_t(rawSize), 0);

  // DOS header: the "MZ" mark and where the PE header starts; no DOS program.
  Put16(image, 0, 0x5A4D);
  Put16(image, 8, kDosHeaderSize / 16);  // header size in paragraphs
  Put32(image, 0x3C, peAt);

  Put32(image, peAt, 0x00004550);  // "PE\0\0"
  Put16(image, coffAt, pe32Plus ? 0x8664 : 0x014C);
  Put16(image, coffAt + 2, 1);     // one section
  Put16(image, coffAt + 16, uint16_t(optionalSize));
  // EXECUTABLE_IMAGE | DLL, plus LARGE_ADDRESS_AWARE (PE32+) or 32BIT_MACHINE (PE32).
  Put16(image, coffAt + 18, uint16_t(0x0002 | 0x2000 | (pe32Plus ? 0x0020 : 0x0100)));

  const size_t o = optionalAt;
  Put16(image, o, pe32Plus ? 0x20B : 0x10B);
  image[o + 2] = 2;  // linker version 2.0
  Put32(image, o + 8, rawSize);  // initialised data
  // No code, no entry point: the module is only ever opened as data.
  if (pe32Plus) {
    Put64(image, o + 24, 0x180000000ull);
  } else {
    Put32(image, o + 24, kResourceRva);  // base of data
    Put32(image, o + 28, 0x10000000u);
  }
  Put32(image, o + 32, kSectionAlignment);
  Put32(image, o + 36, kFileAlignment);
  Put16(image, o + 40, 6);  // operating system 6.0
  Put16(image, o + 48, 6);  // subsystem 6.0
  Put32(image, o + 56, sizeOfImage);
  Put32(image, o + 60, sizeOfHeaders);
  const size_t checksumAt = o + 64;
  Put16(image, o + 68, 2);        // Windows GUI subsystem
  Put16(image, o + 70, 0x0500);   // NX_COMPAT | NO_SEH
  const size_t directoriesAt = pe32Plus ? o + 112 : o + 96;
  if (pe32Plus) {
    Put64(image, o + 72, 0x100000);  // stack reserve
    Put64(image, o + 80, 0x1000);    // stack commit
    Put64(image, o + 88, 0x100000);  // heap reserve
    Put64(image, o + 96, 0x1000);    // heap commit
    Put32(image, o + 108, kDataDirectoryCount);
  } else {
    Put32(image, o + 72, 0x100000);
    Put32(image, o + 76, 0x1000);
    Put32(image, o + 80, 0x100000);
    Put32(image, o + 84, 0x1000);
    Put32(image, o + 92, kDataDirectoryCount);
  }
  Put32(image, directoriesAt + 2 * 8, kResourceRva);  // IMAGE_DIRECTORY_ENTRY_RESOURCE
  Put32(image, directoriesAt + 2 * 8 + 4, virtualSize);

  const size_t s = sectionTableAt;
  const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
  std::copy(name, name + 8, image.begin() + ptrdiff_t(s));
  Put32(image, s + 8, virtualSize);
  Put32(image, s + 12, kResourceRva);
  Put32(image, s + 16, rawSize);
  Put32(image, s + 20, sizeOfHeaders);
  Put32(image, s + 36, 0x40000040u);  // INITIALIZED_DATA | MEM_READ

  section.Write(image, sizeOfHeaders, kResourceRva);
  Put32(image, checksumAt, PeChecksum(image, checksumAt));
  return image;
}
