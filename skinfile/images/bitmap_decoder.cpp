#include "bitmap_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "byte_view.h"

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;  // sizeof(BITMAPINFOHEADER)
constexpr uint32_t kCompressionRgb = 0;    // BI_RGB: plain, uncompressed rows

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

struct InfoHeader {
  uint32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
};

// The BITMAPINFOHEADER fields, read through the checked view; false when the resource is
// shorter than the 40-byte header.
bool ReadInfoHeader(const SkinByteView& resource, InfoHeader& h) {
  return resource.Has(0, kInfoHeaderBytes) && resource.U32(0, h.size) && resource.I32(4, h.width) &&
         resource.I32(8, h.height) && resource.U16(14, h.bitCount) && resource.U32(16, h.compression) &&
         resource.U32(32, h.clrUsed);
}

bool SupportedBitCount(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Expands one row of palette indices (1, 4 or 8 bits, most significant bits first).
// Indices past the end of the table give black, as the platform does.
void ExpandIndexedRow(const uint8_t* src, int32_t width, int bits, const uint32_t* table,
                      uint32_t tableSize, uint32_t* dst) {
  const int perByte = 8 / bits;
  const uint32_t mask = (1u << bits) - 1;
  for (int32_t x = 0; x < width; ++x) {
    const int shift = 8 - bits * (x % perByte + 1);
    const uint32_t index = (src[x / perByte] >> shift) & mask;
    dst[x] = index < tableSize ? table[index] : 0xFF000000u;
  }
}

}  // namespace

bool DecodeDibResource(SkinBytes bytes, DecodedDib& out, SkinError* why) {
  out = DecodedDib();
  const auto fail = [why](SkinError e) {
    if (why) *why = e;
    return false;
  };
  const SkinByteView resource(bytes);
  InfoHeader h;
  if (!ReadInfoHeader(resource, h)) return fail(SkinError::kImageTruncated);
  if (h.size < kInfoHeaderBytes || h.compression != kCompressionRgb || !SupportedBitCount(h.bitCount))
    return fail(SkinError::kImageUnsupported);
  if (h.height < 0) return fail(SkinError::kImageUnsupported);  // rows stored top row first
  if (h.width <= 0 || h.height == 0) return fail(SkinError::kImageSizeRefused);

  // The classic check multiplies 32-bit fields and wraps: biClrUsed 0x40000000 gives a
  // colour table of "0 bytes", a width of 2^27 at 32 bits a stride of 0, and either then
  // passes with a few bytes of data. Here every size is a 64-bit value from 32-bit
  // fields (stride < 2^34, table < 2^34 bytes, so no sum wraps), and the rows are
  // compared by division, never by forming height * stride.
  const uint64_t stride = (uint64_t(h.bitCount) * uint64_t(h.width) + 31) / 32 * 4;  // >= 4
  uint64_t tableEntries = 0;
  if (h.bitCount <= 8) tableEntries = h.clrUsed != 0 ? h.clrUsed : (uint64_t(1) << h.bitCount);
  const uint64_t headerAndTable = uint64_t(h.size) + tableEntries * 4;
  const SkinByteView tableBytes = resource.Sub(h.size, tableEntries * 4);
  const SkinByteView rowBytes = resource.Sub(headerAndTable, resource.size() - std::min<uint64_t>(headerAndTable, resource.size()));
  if (!tableBytes.data() || !rowBytes.data()) return fail(SkinError::kImageTruncated);
  if (uint64_t(h.height) > rowBytes.size() / stride) return fail(SkinError::kImageTruncated);

  if (!ImageSizeAllowed(h.width, h.height)) return fail(SkinError::kImageSizeRefused);

  SkinBitmap bitmap;
  bitmap.width = h.width;
  bitmap.height = h.height;
  try {
    bitmap.pixels.resize(size_t(h.width) * size_t(h.height));
  } catch (const std::bad_alloc&) {
    return fail(SkinError::kOutOfMemory);
  }

  // The colour table holds blue, green, red, reserved: the pixel layout, made opaque.
  uint32_t table[256] = {};
  const uint32_t tableSize = uint32_t(tableEntries < 256 ? tableEntries : 256);
  for (uint32_t i = 0; i < tableSize; ++i) {
    tableBytes.U32(uint64_t(i) * 4, table[i]);
    table[i] |= 0xFF000000u;
  }

  // The rows are all inside rowBytes (checked above by division); each row is taken as a
  // checked view of its stride, and its pixels are read without a check per pixel.
  for (int32_t row = 0; row < h.height; ++row) {
    // Stored bottom row first; the bitmap holds the top row first.
    const uint8_t* src = rowBytes.Sub(uint64_t(row) * stride, stride).data();
    if (!src) return fail(SkinError::kImageTruncated);
    uint32_t* dst = bitmap.Row(h.height - 1 - row);
    switch (h.bitCount) {
      case 32:
        std::memcpy(dst, src, size_t(h.width) * 4);
        break;
      case 24:
        for (int32_t x = 0; x < h.width; ++x, src += 3)
          dst[x] = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
        break;
      case 16:
        // 5-5-5: bit 15 unused, then red, green, blue; each widened to 8 bits.
        for (int32_t x = 0; x < h.width; ++x, src += 2) {
          const uint32_t v = ReadU16(src);
          const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
          dst[x] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
        }
        break;
      default:
        ExpandIndexedRow(src, h.width, h.bitCount, table, tableSize, dst);
        break;
    }
  }
  out.bitmap = std::move(bitmap);
  out.thirtyTwoBit = h.bitCount == 32;
  return true;
}
