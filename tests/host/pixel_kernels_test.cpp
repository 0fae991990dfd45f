// The surface's row kernels, portable and SSE2, over whole rows: every operation at
// widths that leave the SSE2 loops no tail, short tails and long ones, at every
// alignment of the destination and the source, must give the pixels of a plain
// per-pixel model, whichever kernels draw.
//
// VELKARIS_PIXEL_KERNELS=scalar (or sse2) forces the portable kernels (or SSE2 at most)
// for the whole run, so that every other drawing test can run on them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "surface.h"

namespace {

const char* KernelsName(PixelKernels kernels) {
  switch (kernels) {
    case PixelKernels::kAuto: return "widest";
    case PixelKernels::kSse2AtMost: return "SSE2-at-most";
    case PixelKernels::kScalar: return "portable";
  }
  return "?";
}

PixelKernels RunChoice() {
  const char* v = std::getenv("VELKARIS_PIXEL_KERNELS");
  if (v && std::strcmp(v, "scalar") == 0) return PixelKernels::kScalar;
  if (v && std::strcmp(v, "sse2") == 0) return PixelKernels::kSse2AtMost;
  return PixelKernels::kAuto;
}

const bool kRunChoiceSet = [] {
  SetPixelKernels(RunChoice());
  return true;
}();

// The platform's blend, one channel at a time: s + d * (255 - sa) / 255, rounded to
// nearest, at most 255.
uint32_t ModelOver(uint32_t s, uint32_t d) {
  const uint32_t ia = 255 - (s >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sc = s >> shift & 0xFF, dc = d >> shift & 0xFF;
    out |= std::min<uint32_t>(255, sc + (dc * ia * 2 + 255) / 510) << shift;
  }
  return out;
}

// Deterministic pixels in runs of 1..9 of one kind, so that groups of four that are all
// opaque, all clear or mixed all occur: opaque, clear, premultiplied partial, and
// partial with colour above alpha (the blend saturates).
std::vector<uint32_t> MakePixels(size_t count, uint32_t seed) {
  std::vector<uint32_t> out;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  while (out.size() < count) {
    const uint32_t kind = next() % 4, run = 1 + next() % 9;
    for (uint32_t i = 0; i < run && out.size() < count; ++i) {
      const uint32_t rgb = next() & 0xFFFFFFu, a = 1 + next() % 254;
      switch (kind) {
        case 0: out.push_back(0xFF000000u | rgb); break;
        case 1: out.push_back(0); break;
        case 2: {
          const uint32_t r = (rgb >> 16 & 0xFF) * a / 255, g = (rgb >> 8 & 0xFF) * a / 255, b = (rgb & 0xFF) * a / 255;
          out.push_back(a << 24 | r << 16 | g << 8 | b);
          break;
        }
        default: out.push_back(a << 24 | rgb); break;
      }
    }
  }
  return out;
}

enum class Op { kFill, kCopy, kOver, kStretchCopy, kStretchOver, kTileOver, kKey };

struct KernelRow {
  const char* name;
  Op op;
  int32_t sourceNum, sourceDen;  // stretched: source width = width * num / den + 1; tiled: num
  int32_t destHeight;            // rows drawn from source rows 0..1
};

const KernelRow kKernelRows[] = {
    {"Fill", Op::kFill, 1, 1, 2},
    {"Copy", Op::kCopy, 1, 1, 2},
    {"Over", Op::kOver, 1, 1, 2},
    {"StretchCopyWider", Op::kStretchCopy, 1, 2, 5},
    {"StretchCopyNarrower", Op::kStretchCopy, 2, 1, 1},
    // One destination row per source row: blended straight from the sampled columns.
    {"StretchOverRowsOnce", Op::kStretchOver, 1, 3, 2},
    // Repeated rows: the sampled columns are gathered once into a buffer.
    {"StretchOverRowsRepeated", Op::kStretchOver, 3, 2, 5},
    // Narrow tiles are gathered into a buffer, wide ones read from the source row.
    {"TileOverNarrow", Op::kTileOver, 7, 1, 4},
    {"TileOverWide", Op::kTileOver, 16, 1, 4},
    {"TransparentKey", Op::kKey, 1, 1, 2},
};

constexpr int32_t kWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 19, 20, 31, 32, 33, 47, 48, 63, 64, 65, 67, 100};
constexpr int32_t kMaxWidth = 100, kSourceWidth = 2 * kMaxWidth + 8;
constexpr uint32_t kKey = 0x00ABCDEFu;  // pixel order (blue low); its COLORREF below
constexpr SkinColor kKeyColor = SkinRgb(0xAB, 0xCD, 0xEF);
constexpr SkinColor kFillColor = SkinRgb(0x12, 0x34, 0x56);

void PrintTo(const KernelRow& row, std::ostream* os) { *os << row.name; }

class PixelKernelRows : public testing::TestWithParam<KernelRow> {
 protected:
  void TearDown() override { SetPixelKernels(RunChoice()); }
};

// The source column or row that destination offset i of `dest` pixels takes from `source`.
int32_t Sample(int32_t i, int32_t dest, int32_t source) { return int32_t((2 * int64_t(i) + 1) * source / (2 * dest)); }

TEST_P(PixelKernelRows, WholeRowsGiveTheModelsPixels) {
  const KernelRow& row = GetParam();
  // Source rows 0 and 1; some pixels carry the key's colour bits.
  std::vector<uint32_t> source = MakePixels(size_t(kSourceWidth) * 2, 7);
  for (size_t i = 0; i < source.size(); i += 5) source[i] = (source[i] & 0xFF000000u) | kKey;
  const SkinPixmap pixmap{source.data(), kSourceWidth, 2, kSourceWidth, SkinLayout::kLeftToRight, false};
  const std::vector<uint32_t> background = MakePixels(size_t(kMaxWidth + 8) * 5, 11);

  // A destination whose first pixel is 16-byte aligned, so offsets 0..3 cover every
  // alignment of the rows' first pixel.
  constexpr int32_t kDestWidth = kMaxWidth + 8;
  std::vector<uint32_t> memory(size_t(kDestWidth) * 5 + 4);
  uint32_t* aligned = memory.data();
  while (reinterpret_cast<uintptr_t>(aligned) % 16 != 0) ++aligned;

  for (PixelKernels kernels : {PixelKernels::kAuto, PixelKernels::kSse2AtMost, PixelKernels::kScalar}) {
    SetPixelKernels(kernels);
    for (int32_t width : kWidths)
      for (int32_t destOffset = 0; destOffset < 4; ++destOffset)
        for (int32_t sourceOffset = 0; sourceOffset < 4; ++sourceOffset) {
          std::copy(background.begin(), background.end(), aligned);
          SkinSurface surface(aligned, kDestWidth, 5, ptrdiff_t(kDestWidth) * 4);
          const int32_t h = row.destHeight;
          const SkinRect dest{destOffset, 0, destOffset + width, h};
          int32_t sourceWidth = width, sourceHeight = h;
          if (row.op == Op::kStretchCopy || row.op == Op::kStretchOver) {
            sourceWidth = width * row.sourceNum / row.sourceDen + 1;
            sourceHeight = 2;
          } else if (row.op == Op::kTileOver) {
            sourceWidth = row.sourceNum;
            sourceHeight = 2;
          }
          const SkinRect from{sourceOffset, 0, sourceOffset + sourceWidth, std::min(sourceHeight, 2)};
          switch (row.op) {
            case Op::kFill: surface.FillSolidRect(dest, kFillColor); break;
            case Op::kCopy: surface.BitBlt(dest, pixmap, {sourceOffset, 0}); break;
            case Op::kOver: surface.AlphaBlend(dest, pixmap, from); break;
            case Op::kStretchCopy: surface.StretchBlt(dest, pixmap, from); break;
            case Op::kStretchOver: surface.AlphaBlend(dest, pixmap, from); break;
            case Op::kTileOver:
              surface.TileBlt(dest, pixmap, from, SkinSurface::kTileHorizontally | SkinSurface::kTileVertically, true);
              break;
            case Op::kKey: surface.TransparentBlt(dest, pixmap, from, kKeyColor); break;
          }
          for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < kDestWidth; ++x) {
              const uint32_t d = background[size_t(y) * kDestWidth + x];
              uint32_t want = d;
              const int32_t i = x - destOffset;
              if (i >= 0 && i < width && y < h) {
                int32_t sx = sourceOffset + i, sy = y;
                if (row.op == Op::kStretchCopy || row.op == Op::kStretchOver) {
                  sx = sourceOffset + Sample(i, width, sourceWidth);
                  sy = Sample(y, h, 2);
                } else if (row.op == Op::kTileOver) {
                  sx = sourceOffset + i % sourceWidth;
                  sy = y % 2;
                }
                const uint32_t s = source[size_t(sy) * kSourceWidth + size_t(sx)];
                switch (row.op) {
                  case Op::kFill: want = 0xFF123456u; break;
                  case Op::kCopy:
                  case Op::kStretchCopy: want = s | 0xFF000000u; break;
                  case Op::kOver:
                  case Op::kStretchOver:
                  case Op::kTileOver: want = ModelOver(s, d); break;
                  case Op::kKey: want = (s & 0xFFFFFFu) == kKey ? d : s | 0xFF000000u; break;
                }
              }
              ASSERT_EQ(want, surface.Pixel(x, y))
                  << KernelsName(kernels) << " kernels, width " << width
                  << ", destination offset " << destOffset << ", source offset " << sourceOffset << ", at " << x
                  << "," << y << std::hex << ", background 0x" << d;
            }
        }
  }
}

INSTANTIATE_TEST_SUITE_P(Surface, PixelKernelRows, testing::ValuesIn(kKernelRows),
                         [](const testing::TestParamInfo<KernelRow>& info) { return std::string(info.param.name); });

}  // namespace
