// The skin packer: turns a folder of skin sources into a skin container.
//
//   themes.ini          TEXTFILE "THEMES_INI"
//   normal.ini          TEXTFILE "NORMAL_INI"       (every *.ini, named after its path)
//   blue/button.png     "PNG"    "BLUE_BUTTON_PNG"  (the file as it is)
//   blue/back.bmp       BITMAP   "BLUE_BACK_BMP"    (the file without its 14-byte header)
//
// Names are the path below the folder with "/", "\" and "." turned into "_", in upper case:
// exactly what the container makes of the file names the definition writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pe_writer.h"

// The largest skin file the engine opens (kMaxSkinFileBytes of resource_file.h, which
// this header leaves out: it is read by Windows code that includes windows.h first,
// whose LoadImage macro would rename the container's LoadImage).
constexpr uint64_t kMaxSkinPackBytes = uint64_t(256) << 20;

// UTF-8 text (an optional byte-order mark dropped) as the container stores it: UTF-16LE
// with every line end (LF, CR LF or CR alone) written CR LF, and a last line without a
// line end given one, since the line reader never hands out an unterminated line.
// False with `error` ("malformed UTF-8 at byte 12") at malformed UTF-8, or at a U+0000,
// where the line reader would stop.
bool SkinTextToUtf16Le(std::string_view utf8, std::vector<uint8_t>& out, std::string& error);

// A BMP file as the BITMAP resource holds it: BITMAPINFOHEADER (40 bytes), the colour
// table for 8 bits per pixel or fewer, then the rows bottom row first. Larger headers are
// cut to 40 bytes, 32-bit bit-field masks of the plain blue-green-red order dropped, a gap
// before the pixels closed, and rows stored top row first turned over. False with
// `error` for a file that is not a usable bitmap.
bool BmpFileToBitmapResource(const std::vector<uint8_t>& file, std::vector<uint8_t>& out,
                             std::string& error);

// "blue/button.png" → u"BLUE_BUTTON_PNG".
std::u16string SkinResourceNameForPath(const std::filesystem::path& relative);

struct SkinPackResult {
  std::vector<PeResource> resources;
  std::vector<std::string> sources;  // the file below the folder each resource came from
  std::vector<std::string> skipped;  // paths below the folder that are not skin files
  std::string error;                 // "blue/back.bmp: not a BMP file (no BM mark)"
};

// Reads and converts every skin file below `folder` (hidden files and folders left out).
// Fails when a file cannot be read or converted or two files get one name, and, before
// reading any, when the skin files add up to more than `byteLimit` (the largest skin
// file the engine opens; tests give a smaller one); whether the files make a skin that
// loads is not asked.
bool CollectSkinFiles(const std::filesystem::path& folder, SkinPackResult& result,
                      uint64_t byteLimit = kMaxSkinPackBytes);

// CollectSkinFiles, then the check that the skin opens. Fails when
// the folder holds no themes.ini, when themes.ini selects no definition present in the
// folder, or when a file cannot be read or converted or two files get one name.
bool CollectSkinFolder(const std::filesystem::path& folder, SkinPackResult& result,
                       uint64_t byteLimit = kMaxSkinPackBytes);

// The module of a skin's resources (WritePeResourceModule), refused with `error` (an
// empty result) when it is larger than `byteLimit`: the engine would not open it.
std::vector<uint8_t> WritePeSkinModule(const std::vector<PeResource>& resources, PeMachine machine,
                                       std::string& error, uint64_t byteLimit = kMaxSkinPackBytes);

// CollectSkinFolder, then writes the container to `out`.
bool PackSkinFolder(const std::filesystem::path& folder, const std::filesystem::path& out,
                    PeMachine machine, SkinPackResult& result, uint64_t byteLimit = kMaxSkinPackBytes);
