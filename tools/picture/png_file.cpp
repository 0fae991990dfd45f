// The PNG writer of the skin tools, on libpng.
#include <png.h>

#include <fstream>
#include <vector>

#include "picture.h"

namespace {

// libpng calls this many times for one picture, so each piece goes at the end of the vector that
// Encode registers as the io pointer.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Passed rather than null, for which libpng would take its own flush, one that treats the io
// pointer as a FILE*.
void NoFlush(png_structp) {}

// Encodes into memory; false on any libpng error.
bool Encode(const SkinSurface& surface, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // One row of three bytes a pixel, reused for every row and created before setjmp so that a
  // longjmp skips no destructor.
  std::vector<uint8_t> row(size_t(surface.Width()) * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created after here.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(surface.Width()), png_uint_32(surface.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < surface.Height(); ++y) {
    const uint32_t* src = surface.Row(y);
    for (int32_t x = 0; x < surface.Width(); ++x) {
      // PNG wants red, green, blue: 0xFF204060 is stored as 20, 40, 60 and its FF dropped.
      row[size_t(x) * 3 + 0] = uint8_t(src[x] >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Encoding ends before the file is opened, so a libpng error leaves an existing file as it was.
bool WriteSurfacePng(const SkinSurface& surface, const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  if (!Encode(surface, bytes)) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Also false when the open failed, since the stream stays in its failed state.
  return bool(file);
}
