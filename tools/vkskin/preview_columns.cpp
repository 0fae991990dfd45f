#include "preview_columns.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "picture.h"
#include "png_decoder.h"
#include "preview_sheet.h"

namespace fs = std::filesystem;

namespace {

bool ReadPicture(const fs::path& png, SkinBitmap& bitmap) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CGraphicBitmapPng decoder;
  if (!decoder.LoadFromResource({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) return false;
  const bool alpha = decoder.IsAlpha();
  bitmap = decoder.TakeBitmap();
  // The decoder leaves a file without an alpha channel at alpha 0, as skin images want
  // it; a column's picture is opaque, and blended at alpha 0 onto the sheet its pixels
  // would be added to the backdrop's.
  if (!alpha)
    for (uint32_t& pixel : bitmap.pixels) pixel |= 0xFF000000u;
  return true;
}

// One place line into the window's label and its picture, cut from the column's; false
// when the line is not a place or the place does not lie within the picture.
bool CutShot(const std::string& line, const SkinBitmap& picture, WindowShot& shot) {
  const size_t at = line.rfind(" at ");
  const size_t colon = line.find(" DPI: ", at == std::string::npos ? 0 : at);
  if (at == std::string::npos || colon == std::string::npos || line.compare(0, 2, "  ") != 0) return false;
  shot.label = line.substr(2, at - 2);
  const std::string where = line.substr(colon + 6);
  if (where == "not pictured") return true;
  int x = 0, y = 0, w = 0, h = 0;
  char end = 0;
  if (std::sscanf(where.c_str(), "%d,%d %dx%d%c", &x, &y, &w, &h, &end) != 4) return false;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > picture.width - w || y > picture.height - h) return false;
  shot.pixels = std::make_unique<SkinSurface>(w, h);
  for (int row = 0; row < h; ++row) {
    const uint32_t* from = picture.Row(y + row) + x;
    std::copy(from, from + w, shot.pixels->Row(row));
  }
  return true;
}

}  // namespace

bool JoinPreviewColumns(const std::string& title, const std::vector<PreviewColumnFile>& files, const fs::path& out,
                        std::string& places, std::string& error) {
  std::vector<PreviewColumn> columns;
  for (const PreviewColumnFile& file : files) {
    SkinBitmap picture;
    if (!ReadPicture(file.png, picture)) {
      error = "the picture at " + std::to_string(file.dpi) + " DPI cannot be read (" + file.png.string() + ")";
      return false;
    }
    PreviewColumn column;
    column.dpi = file.dpi;
    std::istringstream lines(file.places);
    for (std::string line; std::getline(lines, line);) {
      WindowShot shot;
      if (!CutShot(line, picture, shot)) {
        error = "the program at " + std::to_string(file.dpi) + " DPI placed a window outside its picture: " + line;
        return false;
      }
      column.shots.push_back(std::move(shot));
    }
    columns.push_back(std::move(column));
  }
  const PreviewSheet sheet = DrawPreviewSheet(title, columns);
  if (!WriteSurfacePng(*sheet.surface, out)) {
    error = "cannot write " + out.string();
    return false;
  }
  places = PreviewPlaceLines(sheet, columns);
  return true;
}
