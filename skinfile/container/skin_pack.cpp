/*
 * Turns a folder of loose skin files into one resource module that CSkinManagerResourceFile can
 * open. CollectSkinFiles walks the folder, converts the .ini, .png and .bmp files it finds and
 * gathers them in a SkinPackResult; CollectSkinFolder then checks that THEMES_INI selects a
 * definition among them, and PackSkinFolder has the module built and writes it to disk. Each stage
 * runs only after the one before it succeeded, and a failure ends the run with one message in the
 * result's error. Limits and name rules come from resource_file.h, so that a folder the engine
 * could not read in full is refused here.
 */
#include "skin_pack.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "byte_view.h"
#include "resource_file.h"
#include "skin_text.h"

namespace fs = std::filesystem;

static_assert(kMaxSkinPackBytes == kMaxSkinFileBytes, "a packed skin must be one the engine opens");

namespace {

// A .bmp file begins with these 14 bytes and has its info header right behind them. A bitmap
// resource begins at the info header, so this part is never copied.
constexpr uint16_t kBitmapFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// A field of a file handed to the packer, through the checked view: 0 past the end.
uint32_t Get32(const std::vector<uint8_t>& b, uint64_t at) {
  // A failed read leaves the value at 0, so callers check the file size themselves wherever 0
  // could pass for real data.
  uint32_t v = 0;
  SkinByteView(b).U32(at, v);
  return v;
}
// Little-endian and without a bounds check: the caller makes sure that at + 4 bytes exist.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Low byte first, the UTF-16LE order in which UnitOf reads the text back.
void PutUnit(std::vector<uint8_t>& out, char16_t c) {
  out.push_back(uint8_t(c));
  out.push_back(uint8_t(c >> 8));
}

// Decodes one UTF-8 sequence at `at`; false for overlong forms, surrogates, values past
// U+10FFFF and cut sequences.
bool DecodeUtf8(std::string_view s, size_t& at, char32_t& cp) {
  // Plain char may be signed; without the cast a lead byte such as 0xE2 would be negative and pass
  // the b0 < 0x80 test as ASCII. The position must lie inside the string, since the first byte is
  // read unchecked.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at);
  size_t length;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    ++at;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    // The lead byte gives the length, the smallest value that needs that length, and the top bits
    // of the code point. E2 82 AC starts with cp = 2, grows to 0x82 and ends as 0x20AC.
    length = 2, min = 0x80, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, min = 0x800, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a sequence.
    return false;
  }
  // Subtracting from the size, rather than adding to the position, keeps the comparison from
  // wrapping.
  if (length > s.size() - at) return false;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80. The position
  // moves only on success.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  at += length;
  return true;
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxSkinFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(size_t(size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  // A file that shrank after its size was taken gives a short read, which counts as a failure.
  return size_t(in.gcount()) == bytes.size();
}

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
  return s;
}

// The generic form separates folders with a forward slash on every platform, so messages look the
// same everywhere.
std::string Utf8(const fs::path& p) {
  const auto u8 = p.generic_u8string();
  return std::string(u8.begin(), u8.end());
}

enum class SkinFileKind { kText, kPng, kBmp, kOther };

SkinFileKind KindOf(const fs::path& path) {
  const std::string ext = Lower(Utf8(path.extension()));
  if (ext == ".ini") return SkinFileKind::kText;
  if (ext == ".png") return SkinFileKind::kPng;
  if (ext == ".bmp") return SkinFileKind::kBmp;
  return SkinFileKind::kOther;
}

// One component with a leading dot is enough, so a file inside a hidden folder is hidden too.
bool IsHidden(const fs::path& relative) {
  for (const fs::path& part : relative) {
    const std::string s = Utf8(part);
    if (!s.empty() && s[0] == '.') return true;
  }
  return false;
}

}  // namespace

bool SkinTextToUtf16Le(std::string_view utf8, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  size_t at = 0;
  // The UTF-8 byte order mark is dropped, not converted, so the output starts with the first real
  // character.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  bool lineOpen = false;  // units written since the last line end
  while (at < utf8.size()) {
    const size_t start = at;
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, at, cp)) {
      error = "malformed UTF-8 at byte " + std::to_string(start);
      return false;
    }
    // ReadLine stops for good at U+0000, so everything after it would be lost to the engine.
    if (cp == 0) {
      error = "U+0000 at byte " + std::to_string(start) + " would end the text there";
      return false;
    }
    if (cp == U'\r' || cp == U'\n') {
      // CR LF, a lone CR and a lone LF each become one CR LF. ReadLine ends a line only at a
      // carriage return, so text with bare line feeds would otherwise never yield a line.
      if (cp == U'\r' && at < utf8.size() && utf8[at] == '\n') ++at;
      PutUnit(out, u'\r');
      PutUnit(out, u'\n');
      lineOpen = false;
    } else if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600 after the subtraction,
      // which gives 0xD83D and 0xDE00.
      PutUnit(out, char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      PutUnit(out, char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      lineOpen = true;
    } else {
      PutUnit(out, char16_t(cp));
      lineOpen = true;
    }
  }
  // ReadLine never hands out a last line without a carriage return, so an unfinished one is closed
  // here. Empty input stays empty.
  if (lineOpen) {
    PutUnit(out, u'\r');
    PutUnit(out, u'\n');
  }
  return true;
}

bool BmpFileToBitmapResource(const std::vector<uint8_t>& file, std::vector<uint8_t>& out,
                             std::string& error) {
  out.clear();
  // The size is tested first, so the two mark bytes are read only when at least 54 bytes exist.
  if (file.size() < kBitmapFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
    error = file.size() >= 2 && file[0] == 'B' && file[1] == 'M' ? "BMP file cut short"
                                                                 : "not a BMP file (no BM mark)";
    return false;
  }
  const uint64_t pixelsAt = Get32(file, 10);
  const uint64_t headerSize = Get32(file, kBitmapFileHeaderSize);
  if (headerSize < kInfoHeaderSize) {
    error = "BMP header of " + std::to_string(headerSize) + " bytes (OS/2 bitmaps are not supported)";
    return false;
  }
  // Computed in 64 bits, so a huge declared header size cannot wrap round to a small offset. With
  // the checks below, header, table and pixels lie in this order inside the file, which the
  // iterator ranges further down rely on.
  const uint64_t tableAt = kBitmapFileHeaderSize + headerSize;
  if (tableAt > file.size() || pixelsAt < tableAt || pixelsAt > file.size()) {
    error = "BMP pixel data offset outside the file";
    return false;
  }

  // Only the first 40 bytes of a longer header are kept, and its size field is rewritten to match.
  // A reader of the resource finds the colour table by that size.
  std::vector<uint8_t> header(file.begin() + kBitmapFileHeaderSize,
                              file.begin() + kBitmapFileHeaderSize + kInfoHeaderSize);
  Put32(header, 0, kInfoHeaderSize);
  const int32_t width = int32_t(Get32(header, 4));
  const int32_t height = int32_t(Get32(header, 8));
  // The bit count is a 16-bit field; the upper half of this read belongs to the compression field
  // that follows.
  const uint32_t bitCount = Get32(header, 14) & 0xFFFF;
  const uint32_t compression = Get32(header, 16);
  const uint32_t colorsUsed = Get32(header, 32);

  if (compression == kBiBitfields) {
    // Masks stand in the larger headers, or right after a 40-byte one.
    const uint64_t masksAt = headerSize > kInfoHeaderSize ? kBitmapFileHeaderSize + kInfoHeaderSize : tableAt;
    if (masksAt + 12 > pixelsAt) {
      error = "BMP bit-field masks missing";
      return false;
    }
    // These masks describe the layout that uncompressed 32-bit pixels have anyway, so the masks
    // can be dropped and the bitmap marked as plain without touching a pixel.
    const bool plain = bitCount == 32 && Get32(file, masksAt) == 0x00FF0000 &&
                       Get32(file, masksAt + 4) == 0x0000FF00 &&
                       Get32(file, masksAt + 8) == 0x000000FF;
    if (!plain) {
      error = "BMP bit-field masks other than 32-bit blue, green, red are not supported";
      return false;
    }
    Put32(header, 16, kBiRgb);
  }

  // The colour table exists for 8 bits per pixel or fewer; a 40-byte header with masks
  // keeps them before the table, which was dropped above.
  uint64_t tableBytes = 0;
  // For a 124-byte header the table starts at 14 + 124 = 138. For a 40-byte one with masks it
  // starts at 54 + 12 = 66.
  uint64_t tableStart = tableAt;
  if (compression == kBiBitfields && headerSize == kInfoHeaderSize) tableStart += 12;
  if (bitCount <= 8) {
    // A count of 0 means the full table: at 8 bits per pixel that is 256 entries of 4 bytes, 1024
    // in all.
    tableBytes = 4 * uint64_t(colorsUsed ? colorsUsed : (1u << bitCount));
    if (tableStart + tableBytes > pixelsAt) {
      error = "BMP colour table cut short";
      return false;
    }
  }

  out = header;
  // Any gap between table and pixels is left out. A resource has no field for the pixel offset, so
  // the pixels must follow the table directly.
  out.insert(out.end(), file.begin() + ptrdiff_t(tableStart), file.begin() + ptrdiff_t(tableStart + tableBytes));
  const size_t rowsAt = out.size();
  out.insert(out.end(), file.begin() + ptrdiff_t(pixelsAt), file.end());

  if (height < 0 && (compression == kBiRgb || compression == kBiBitfields)) {
    // Rows stored top row first: turn them over, since the resource stores bottom row first.
    const uint64_t rows = uint64_t(-int64_t(height));
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    const uint64_t stride = (uint64_t(bitCount) * uint64_t(uint32_t(width)) + 31) / 32 * 4;
    // Dividing the available bytes by the stride avoids a product that could overflow, and shows
    // that every row swapped below exists.
    if (width <= 0 || stride == 0 || rows > (out.size() - rowsAt) / stride) {
      error = "BMP pixel data cut short";
      out.clear();
      return false;
    }
    // A negative height means at least one row, so rows - 1 cannot wrap. With 3 rows, 0 and 2
    // change places and the middle one stays.
    for (uint64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(out.begin() + ptrdiff_t(rowsAt + top * stride),
                       out.begin() + ptrdiff_t(rowsAt + (top + 1) * stride),
                       out.begin() + ptrdiff_t(rowsAt + bottom * stride));
    }
    // A positive height is what marks the rows as stored bottom first.
    Put32(out, 8, uint32_t(rows));
  }
  return true;
}

// Folder levels are joined by underscores, then dots are replaced and case is raised:
// img/Big.Icon.png becomes IMG_BIG_ICON_PNG. Going by component makes the result independent of
// the platform's path separator.
std::u16string SkinResourceNameForPath(const fs::path& relative) {
  std::u16string name;
  for (const fs::path& part : relative) {
    if (!name.empty()) name.push_back(u'_');
    name += part.u16string();
  }
  return PeUpcase(NormaliseResourceName(name));
}

// Starts from an empty result. Resources and sources grow together, so the same index names a
// resource and the file it came from. After a failure the result may hold the files converted so
// far.
bool CollectSkinFiles(const fs::path& folder, SkinPackResult& result, uint64_t byteLimit) {
  result = {};
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    result.error = Utf8(folder) + ": not a folder";
    return false;
  }

  // Sorted, so that every run packs the same files in the same order.
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(folder);
    if (IsHidden(relative)) {
      // Skipping the entry alone would still descend into the folder and visit its files.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back(relative);
  }
  if (ec) {
    result.error = Utf8(folder) + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());

  // The engine opens a skin file of at most kMaxSkinFileBytes: files that add up to more
  // cannot make one, so they are refused before any is read.
  uint64_t total = 0;
  for (const fs::path& relative : files) {
    // Files of other kinds are not packed, so their size does not count towards the limit.
    if (KindOf(relative) == SkinFileKind::kOther) continue;
    const uintmax_t size = fs::file_size(folder / relative, ec);
    if (ec) {
      result.error = Utf8(relative) + ": cannot read the file";
      return false;
    }
    total += uint64_t(size);
    if (total > byteLimit) {
      result.error = Utf8(folder) + ": the skin files add up to more than " + std::to_string(byteLimit >> 20) +
                     " MiB (at " + Utf8(relative) + "), the largest skin file the engine opens";
      return false;
    }
  }

  std::map<std::u16string, std::string> owners;  // resource name → file that took it
  for (const fs::path& relative : files) {
    const SkinFileKind kind = KindOf(relative);
    const std::string shown = Utf8(relative);
    if (kind == SkinFileKind::kOther) {
      result.skipped.push_back(shown);
      continue;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFile(folder / relative, bytes)) {
      result.error = shown + ": cannot read the file";
      return false;
    }
    PeResource resource;
    resource.name = PeResourceKey::Name(SkinResourceNameForPath(relative));
    std::string error;
    switch (kind) {
      case SkinFileKind::kText: {
        resource.type = PeResourceKey::Name(u"TEXTFILE");
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!SkinTextToUtf16Le(text, resource.data, error)) {
          result.error = shown + ": " + error;
          return false;
        }
        // The engine reads a text resource only up to its bound: the rest would be lost.
        if (resource.data.size() > kMaxTextResourceBytes) {
          result.error = shown + ": " + std::to_string(resource.data.size()) +
                         " bytes as UTF-16, more than the " + std::to_string(kMaxTextResourceBytes) +
                         " bytes of a text the skin engine reads";
          return false;
        }
        break;
      }
      case SkinFileKind::kPng:
        resource.type = PeResourceKey::Name(u"PNG");
        resource.data = std::move(bytes);
        break;
      case SkinFileKind::kBmp:
        resource.type = PeResourceKey::Id(kPeResourceTypeBitmap);
        if (!BmpFileToBitmapResource(bytes, resource.data, error)) {
          result.error = shown + ": " + error;
          return false;
        }
        break;
      // Such files were skipped above; the label only completes the switch.
      case SkinFileKind::kOther:
        break;
    }
    // Two files must not land under one name: a.b.png and a_b.png, or names that differ
    // only in letter case.
    const std::u16string key = (resource.type.isName ? resource.type.name : u"#2") + u"/" + resource.name.name;
    const auto [owner, fresh] = owners.emplace(key, shown);
    if (!fresh) {
      result.error = shown + ": same resource name as " + owner->second;
      return false;
    }
    result.resources.push_back(std::move(resource));
    result.sources.push_back(shown);
  }
  return true;
}

bool CollectSkinFolder(const fs::path& folder, SkinPackResult& result, uint64_t byteLimit) {
  if (!CollectSkinFiles(folder, result, byteLimit)) return false;

  // The packed skin must open: THEMES_INI must select a definition that is here.
  const auto find = [&](std::u16string_view name) -> const PeResource* {
    for (const PeResource& r : result.resources) {
      if (r.type.isName && r.type.name == u"TEXTFILE" && PeNamesEqual(r.name.name, name)) return &r;
    }
    return nullptr;
  };
  const PeResource* themes = find(u"THEMES_INI");
  if (!themes) {
    result.error = Utf8(folder / "themes.ini") + ": missing";
    return false;
  }
  // This is the selection OpenModule makes when no theme is given. The section [File.Normal]
  // yields Normal_ini, which matches the NORMAL_INI made from Normal.ini because the lookup
  // ignores case.
  const std::u16string definition = NormaliseResourceName(
      SelectDefinitionName(SkinBytes{themes->data.data(), themes->data.size()}));
  if (definition.empty()) {
    result.error = Utf8(folder / "themes.ini") + ": no [File.NAME] section selects a definition";
    return false;
  }
  if (!find(definition)) {
    result.error = Utf8(folder / "themes.ini") + ": selects " + SkinToUtf8(definition) +
                   " but no .ini file has that name";
    return false;
  }
  return true;
}

bool PackSkinFolder(const fs::path& folder, const fs::path& out, PeMachine machine,
                    SkinPackResult& result, uint64_t byteLimit) {
  if (!CollectSkinFolder(folder, result, byteLimit)) return false;
  std::string error;
  // The module is complete in memory before the output is opened, so a failure up to here leaves
  // an existing file at that path as it was.
  const std::vector<uint8_t> image = WritePeSkinModule(result.resources, machine, error, byteLimit);
  if (image.empty()) {
    result.error = Utf8(folder) + ": " + error;
    return false;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  // Buffered data may reach the disk only on closing, so the stream is tested afterwards. That one
  // test also covers a failed open or write.
  file.close();
  if (!file) {
    result.error = Utf8(out) + ": cannot write the file";
    return false;
  }
  return true;
}

std::vector<uint8_t> WritePeSkinModule(const std::vector<PeResource>& resources, PeMachine machine,
                                       std::string& error, uint64_t byteLimit) {
  std::vector<uint8_t> image = WritePeResourceModule(resources, machine, error);
  // The module can exceed the limit although the source files did not, since text grows in UTF-16
  // and the module adds its own structures. An image that is already empty keeps the writer's
  // error.
  if (!image.empty() && image.size() > byteLimit) {
    error = "the packed skin would be " + std::to_string(image.size()) + " bytes, more than the " +
            std::to_string(byteLimit >> 20) + " MiB of the largest skin file the engine opens";
    image.clear();
  }
  return image;
}
