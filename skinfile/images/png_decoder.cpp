// PNG decoding on libpng. Written against libpng 1.6 (Debian's); every call used here
// exists with the same meaning in the 1.2 series too, so the transformations give the
// same pixels on either.
#include "png_decoder.h"

#include <png.h>

#include <cstring>
#include <new>

#include "byte_view.h"

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr double kScreenGamma = 2.2;

// The resource as a stream that libpng pulls from.
struct MemoryStream {
  SkinByteView bytes;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* stream = static_cast<MemoryStream*>(png_get_io_ptr(png));
  const SkinByteView piece = stream->bytes.Sub(stream->pos, length);
  if (!piece.data()) png_error(png, "truncated PNG data");
  std::memcpy(out, piece.data(), length);
  stream->pos += length;
}

// libpng must not return from its error handler: leave through the jump buffer that
// DecodePng set up.
[[noreturn]] void AbortDecode(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

// Warnings (a bad ancillary chunk, say) do not stop the decode and are not shown.
void IgnoreWarning(png_structp, png_const_charp) {}

// The libpng structures, released on every path out of LoadFromResource.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// What DecodePng hands back; the buffers live in the caller so that a longjmp out of
// libpng skips no destructor.
struct PngRows {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  size_t rowBytes = 0;
  int channels = 0;
  bool alphaFlattened = false;
  std::vector<uint8_t> data;
  std::vector<png_bytep> rows;
};

// Runs the whole libpng read. setjmp and every call that may longjmp stay inside this
// one function, and no object with a destructor is created here: the vectors it fills
// belong to the caller. Returns false on any libpng error or short read.
bool DecodePng(png_structp png, png_infop info, MemoryStream* stream, PngRows* out) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, stream, ReadFromMemory);
  png_set_sig_bytes(png, int(kSignatureBytes));
  // libpng's own dimension check, matching ours, so IHDR is refused before any row.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  if (!ImageSizeAllowed(width, height)) return false;

  // The transformations, in this order.
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (bitDepth < 8) png_set_expand(png);
  // libpng keeps a tRNS chunk only when it is valid for the colour type.
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (transparency) png_set_expand(png);  // tRNS -> alpha
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_color_16p background = nullptr;
  if (png_get_bKGD(png, info, &background)) {
    // Composited onto the file's background colour: the alpha channel goes away.
    png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    out->alphaFlattened = transparency || (colorType & PNG_COLOR_MASK_ALPHA) != 0;
  }
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);

  png_read_update_info(png, info);
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const int channels = png_get_channels(png, info);
  if ((channels != 3 && channels != 4) || bitDepth != 8 || rowBytes < size_t(width) * size_t(channels))
    return false;

  // Sizes are bounded by the limits above, so these products stay small.
  out->data.resize(rowBytes * height);
  out->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) out->rows[y] = out->data.data() + y * rowBytes;
  png_read_image(png, out->rows.data());
  png_read_end(png, nullptr);

  out->width = width;
  out->height = height;
  out->rowBytes = rowBytes;
  out->channels = channels;
  return true;
}

}  // namespace

bool CGraphicBitmapPng::LoadFromResource(SkinBytes resource) {
  bitmap_ = SkinBitmap();
  alpha_ = false;
  alphaFlattened_ = false;
  if (!resource || resource.size < kMinPngBytes) return false;
  // The mark is read through the checked view like every other outside byte.
  if (!SkinByteView(resource).StartsWith(kPngSignature, kSignatureBytes)) return false;

  MemoryStream stream{SkinByteView(resource), kSignatureBytes};
  PngRows rows;
  try {
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, AbortDecode, IgnoreWarning);
    if (!reader.png) return false;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return false;
    if (!DecodePng(reader.png, reader.info, &stream, &rows)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }

  SkinBitmap bitmap;
  bitmap.width = int32_t(rows.width);
  bitmap.height = int32_t(rows.height);
  try {
    bitmap.pixels.resize(size_t(rows.width) * rows.height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Bytes arrive red, green, blue[, alpha]; without an alpha channel the alpha byte is 0.
  const bool hasAlpha = rows.channels == 4;
  for (png_uint_32 y = 0; y < rows.height; ++y) {
    const uint8_t* src = rows.rows[y];
    uint32_t* dst = bitmap.Row(int32_t(y));
    for (png_uint_32 x = 0; x < rows.width; ++x, src += rows.channels) {
      const uint32_t alpha = hasAlpha ? src[3] : 0;
      dst[x] = (alpha << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
  }
  bitmap_ = std::move(bitmap);
  alpha_ = hasAlpha;
  alphaFlattened_ = rows.alphaFlattened;
  return true;
}
