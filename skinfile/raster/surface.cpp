#include "surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Kernel choice: on x86 the processor is asked once (cpuid, through the compiler's
// __builtin_cpu_supports, which also checks that the system saves the AVX registers) and
// the widest kernels it runs are chosen: AVX2, else SSE2, else the portable ones.
// x86_64 always has SSE2, so there the SSE2 kernels compile as usual. The i686 release
// is compiled for any x86 processor, without SSE2 in its baseline, so there the SSE2
// kernels, like the AVX2 ones everywhere, are compiled for their instruction set alone
// (a target attribute) and only run when the processor has it. Every Windows version
// that runs the program saves the SSE registers, so for SSE2 the processor's answer is
// the only question. The portable kernels stay the reference: SetPixelKernels forces
// them, or SSE2 at most, so that tests and benchmarks run every path on one machine.
#if defined(__x86_64__) || defined(__i386__)
#define VK_X86_KERNELS 1
#include <immintrin.h>
#if defined(__SSE2__)
#define VK_SSE2
#define VK_SSE2_ENTRY
#else
#define VK_SSE2 __attribute__((target("sse2")))
// A Windows caller may leave the stack 4-byte aligned; spilled SSE registers need 16.
#define VK_SSE2_ENTRY __attribute__((target("sse2"), force_align_arg_pointer))
#endif
#if defined(__i386__)
#define VK_AVX2_ENTRY __attribute__((target("avx2"), force_align_arg_pointer))
#else
#define VK_AVX2_ENTRY __attribute__((target("avx2")))
#endif
#define VK_AVX2 __attribute__((target("avx2")))
#endif

// Every operation funnels into Composite: it maps the clipped destination columns and
// rows to source columns and rows once per call (integer arithmetic only, so every
// build gives the same pixels), then runs one of the row kernels over runs of
// contiguous pixels, in the shape of pixman's fast paths. The SSE2 kernels compute the
// same integers as the portable ones, four pixels at a time.

namespace {

constexpr int64_t kCoordinateLimit = int64_t(1) << 30;
constexpr uint32_t kOpaqueAlpha = 0xFF000000u;

// Extents in 64 bits: rectangles within the limits span up to 2^31.
int64_t ExtentX(const SkinRect& r) { return int64_t(r.right) - r.left; }
int64_t ExtentY(const SkinRect& r) { return int64_t(r.bottom) - r.top; }

bool WithinLimits(const SkinRect& r) {
  auto ok = [](int32_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
  return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
}

// COLORREF (red in the low byte) to a pixel's colour bits (blue in the low byte).
uint32_t ColorToPixel(SkinColor c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// --- The portable kernels ---

// x * a / 255 rounded to nearest, for the two 8-bit channels in bits 0-7 and 16-23:
// t = x * a + 128; (t + (t >> 8)) >> 8 (pixman's UN8_rb_MUL_UN8).
inline uint32_t RbMulUn8(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0x00FF00FFu) * a + 0x00800080u;
  t = (t + ((t >> 8) & 0x00FF00FFu)) >> 8;
  return t & 0x00FF00FFu;
}

// Per-channel min(x + y, 255) for the same two channels (pixman's UN8_rb_ADD_UN8_rb).
inline uint32_t RbAddSaturate(uint32_t x, uint32_t y) {
  uint32_t t = x + y;
  t |= 0x01000100u - ((t >> 8) & 0x00010001u);
  return t & 0x00FF00FFu;
}

// Premultiplied source-over: d = s + d * (255 - sa) / 255 on all four channels.
inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t ia = 255 - (s >> 24);
  const uint32_t rb = RbAddSaturate(RbMulUn8(d, ia), s & 0x00FF00FFu);
  const uint32_t ag = RbAddSaturate(RbMulUn8(d >> 8, ia), (s >> 8) & 0x00FF00FFu);
  return rb | (ag << 8);
}

// An opaque source pixel is copied, a zero one skipped, the rest blended (pixman's
// fast_composite_over_8888_8888).
inline void OverPixel(uint32_t* d, uint32_t s) {
  if (s >= kOpaqueAlpha)
    *d = s;
  else if (s != 0)
    *d = Over(s, *d);
}

void CopyOpaqueRowScalar(uint32_t* d, const uint32_t* s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = s[i] | kOpaqueAlpha;
}

void OverRowScalar(uint32_t* d, const uint32_t* s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) OverPixel(d + i, s[i]);
}

// Source pixel i is s[map[i]]: the columns of a stretched row.
void OverGatherRowScalar(uint32_t* d, const uint32_t* s, const int32_t* map, int32_t n) {
  for (int32_t i = 0; i < n; ++i) OverPixel(d + i, s[map[i]]);
}

void FillRowScalar(uint32_t* d, ptrdiff_t n, uint32_t pixel) {
  for (ptrdiff_t i = 0; i < n; ++i) d[i] = pixel;
}

void KeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key) {
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t sp = s[i];
    if ((sp & 0x00FFFFFFu) != key) d[i] = sp | kOpaqueAlpha;
  }
}

struct RowKernels {
  void (*copyOpaque)(uint32_t* d, const uint32_t* s, int32_t n);
  void (*over)(uint32_t* d, const uint32_t* s, int32_t n);
  void (*overGather)(uint32_t* d, const uint32_t* s, const int32_t* map, int32_t n);
  void (*fill)(uint32_t* d, ptrdiff_t n, uint32_t pixel);
};

constexpr RowKernels kScalarKernels = {CopyOpaqueRowScalar, OverRowScalar, OverGatherRowScalar, FillRowScalar};

#if defined(VK_X86_KERNELS)
// --- The SSE2 kernels: the same integers as the portable ones ---

VK_SSE2_ENTRY void CopyOpaqueRowSse2(uint32_t* d, const uint32_t* s, int32_t n) {
  int32_t i = 0;
  const __m128i alpha = _mm_set1_epi32(int(kOpaqueAlpha));
  // Aligned stores once the destination reaches a 16-byte boundary.
  for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & 15) != 0; ++i) d[i] = s[i] | kOpaqueAlpha;
  for (; i + 16 <= n; i += 16) {
    const __m128i* from = reinterpret_cast<const __m128i*>(s + i);
    __m128i* to = reinterpret_cast<__m128i*>(d + i);
    const __m128i v0 = _mm_loadu_si128(from), v1 = _mm_loadu_si128(from + 1);
    const __m128i v2 = _mm_loadu_si128(from + 2), v3 = _mm_loadu_si128(from + 3);
    _mm_store_si128(to, _mm_or_si128(v0, alpha));
    _mm_store_si128(to + 1, _mm_or_si128(v1, alpha));
    _mm_store_si128(to + 2, _mm_or_si128(v2, alpha));
    _mm_store_si128(to + 3, _mm_or_si128(v3, alpha));
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(v, alpha));
  }
  CopyOpaqueRowScalar(d + i, s + i, n - i);
}

// x * a / 255 rounded, on eight 16-bit lanes: t = x * a + 128, then (t * 257) >> 16,
// which equals (t + (t >> 8)) >> 8 for every t below 2^16 (pixman's pix_multiply).
VK_SSE2 inline __m128i MulUn8x8(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x0080));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// Over for four pixels; the same integers as Over(). The red-blue and alpha-green
// channel pairs of each pixel sit in 16-bit lanes, as in RbMulUn8, each times 255 - alpha.
VK_SSE2 inline __m128i Over4(__m128i s, __m128i d) {
  __m128i ia = _mm_srli_epi32(_mm_xor_si128(s, _mm_set1_epi32(-1)), 24);
  ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
  const __m128i rb = MulUn8x8(_mm_and_si128(d, _mm_set1_epi32(0x00FF00FF)), ia);
  const __m128i ag = MulUn8x8(_mm_srli_epi16(d, 8), ia);
  return _mm_adds_epu8(_mm_or_si128(rb, _mm_slli_epi16(ag, 8)), s);
}

VK_SSE2 inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
VK_SSE2 inline void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Eight source pixels onto d: all opaque are stored, all zero leave d, the rest blend
// (exact for opaque and zero pixels too). One test per eight halves the tests' cost
// where every pixel blends.
VK_SSE2 inline void OverStore8(uint32_t* d, __m128i s0, __m128i s1) {
  const __m128i alphaMask = _mm_set1_epi32(int(kOpaqueAlpha));
  const __m128i alphas = _mm_and_si128(_mm_and_si128(s0, s1), alphaMask);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xFFFF) {
    Store4(d, s0);
    Store4(d + 4, s1);
  } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s0, s1), _mm_setzero_si128())) != 0xFFFF) {
    Store4(d, Over4(s0, Load4(d)));
    Store4(d + 4, Over4(s1, Load4(d + 4)));
  }
}

VK_SSE2_ENTRY void OverRowSse2(uint32_t* d, const uint32_t* s, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) OverStore8(d + i, Load4(s + i), Load4(s + i + 4));
  if (i + 4 <= n) {
    const __m128i sv = Load4(s + i);
    Store4(d + i, Over4(sv, Load4(d + i)));
    i += 4;
  }
  OverRowScalar(d + i, s + i, n - i);
}

VK_SSE2 inline __m128i Gather4(const uint32_t* s, const int32_t* map) {
  return _mm_setr_epi32(int(s[map[0]]), int(s[map[1]]), int(s[map[2]]), int(s[map[3]]));
}

VK_SSE2_ENTRY void OverGatherRowSse2(uint32_t* d, const uint32_t* s, const int32_t* map, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) OverStore8(d + i, Gather4(s, map + i), Gather4(s, map + i + 4));
  OverGatherRowScalar(d + i, s, map + i, n - i);
}

VK_SSE2_ENTRY void FillRowSse2(uint32_t* d, ptrdiff_t n, uint32_t pixel) {
  ptrdiff_t i = 0;
  for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & 15) != 0; ++i) d[i] = pixel;
  const __m128i v = _mm_set1_epi32(int(pixel));
  for (; i + 16 <= n; i += 16) {
    __m128i* p = reinterpret_cast<__m128i*>(d + i);
    _mm_store_si128(p, v);
    _mm_store_si128(p + 1, v);
    _mm_store_si128(p + 2, v);
    _mm_store_si128(p + 3, v);
  }
  for (; i + 4 <= n; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
  FillRowScalar(d + i, n - i, pixel);
}

constexpr RowKernels kSse2Kernels = {CopyOpaqueRowSse2, OverRowSse2, OverGatherRowSse2, FillRowSse2};

// --- The AVX2 kernels: the SSE2 ones eight pixels at a time ---

// Clears the upper halves of the AVX registers before leaving AVX code: SSE code that
// runs later (ours, pixman's, the system's) pays dearly on many processors while they
// are dirty, and the compiler leaves them dirty before a tail call.
VK_AVX2 inline void LeaveAvx() { _mm256_zeroupper(); }

VK_AVX2_ENTRY void CopyOpaqueRowAvx2(uint32_t* d, const uint32_t* s, int32_t n) {
  int32_t i = 0;
  const __m256i alpha = _mm256_set1_epi32(int(kOpaqueAlpha));
  // Aligned stores once the destination reaches a 32-byte boundary.
  for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & 31) != 0; ++i) d[i] = s[i] | kOpaqueAlpha;
  for (; i + 32 <= n; i += 32) {
    const __m256i* from = reinterpret_cast<const __m256i*>(s + i);
    __m256i* to = reinterpret_cast<__m256i*>(d + i);
    const __m256i v0 = _mm256_loadu_si256(from), v1 = _mm256_loadu_si256(from + 1);
    const __m256i v2 = _mm256_loadu_si256(from + 2), v3 = _mm256_loadu_si256(from + 3);
    _mm256_store_si256(to, _mm256_or_si256(v0, alpha));
    _mm256_store_si256(to + 1, _mm256_or_si256(v1, alpha));
    _mm256_store_si256(to + 2, _mm256_or_si256(v2, alpha));
    _mm256_store_si256(to + 3, _mm256_or_si256(v3, alpha));
  }
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(v, alpha));
  }
  LeaveAvx();
  CopyOpaqueRowScalar(d + i, s + i, n - i);
}

// Over4 on eight pixels.
VK_AVX2 inline __m256i Over8(__m256i s, __m256i d) {
  __m256i ia = _mm256_srli_epi32(_mm256_xor_si256(s, _mm256_set1_epi32(-1)), 24);
  ia = _mm256_or_si256(ia, _mm256_slli_epi32(ia, 16));
  const __m256i half = _mm256_set1_epi16(0x0080), scale = _mm256_set1_epi16(0x0101);
  const __m256i rb = _mm256_and_si256(d, _mm256_set1_epi32(0x00FF00FF)), ag = _mm256_srli_epi16(d, 8);
  const __m256i rbOut = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(rb, ia), half), scale);
  const __m256i agOut = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(ag, ia), half), scale);
  return _mm256_adds_epu8(_mm256_or_si256(rbOut, _mm256_slli_epi16(agOut, 8)), s);
}

VK_AVX2 inline __m256i Load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
VK_AVX2 inline void Store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

VK_AVX2_ENTRY void OverRowAvx2(uint32_t* d, const uint32_t* s, int32_t n) {
  const __m256i alphaMask = _mm256_set1_epi32(int(kOpaqueAlpha));
  int32_t i = 0;
  // Sixteen pixels at a time, tested together as in OverStore8.
  for (; i + 16 <= n; i += 16) {
    const __m256i s0 = Load8(s + i), s1 = Load8(s + i + 8);
    const __m256i alphas = _mm256_and_si256(_mm256_and_si256(s0, s1), alphaMask);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, alphaMask)) == -1) {
      Store8(d + i, s0);
      Store8(d + i + 8, s1);
    } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(s0, s1), _mm256_setzero_si256())) != -1) {
      Store8(d + i, Over8(s0, Load8(d + i)));
      Store8(d + i + 8, Over8(s1, Load8(d + i + 8)));
    }
  }
  if (i + 8 <= n) {
    Store8(d + i, Over8(Load8(s + i), Load8(d + i)));
    i += 8;
  }
  if (i + 4 <= n) {
    Store4(d + i, Over4(Load4(s + i), Load4(d + i)));
    i += 4;
  }
  LeaveAvx();
  OverRowScalar(d + i, s + i, n - i);
}

VK_AVX2_ENTRY void FillRowAvx2(uint32_t* d, ptrdiff_t n, uint32_t pixel) {
  ptrdiff_t i = 0;
  for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & 31) != 0; ++i) d[i] = pixel;
  const __m256i v = _mm256_set1_epi32(int(pixel));
  for (; i + 32 <= n; i += 32) {
    __m256i* p = reinterpret_cast<__m256i*>(d + i);
    _mm256_store_si256(p, v);
    _mm256_store_si256(p + 1, v);
    _mm256_store_si256(p + 2, v);
    _mm256_store_si256(p + 3, v);
  }
  for (; i + 8 <= n; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), v);
  LeaveAvx();
  FillRowScalar(d + i, n - i, pixel);
}

// A stretched row's columns are gathered one by one, so the SSE2 kernel serves.
constexpr RowKernels kAvx2Kernels = {CopyOpaqueRowAvx2, OverRowAvx2, OverGatherRowSse2, FillRowAvx2};
#endif

std::atomic<PixelKernels> gKernelChoice{PixelKernels::kAuto};

// The processor's widest kernels, asked once.
const RowKernels& WidestKernels() {
#if defined(VK_X86_KERNELS)
  static const RowKernels& widest = [] () -> const RowKernels& {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return kAvx2Kernels;
    if (__builtin_cpu_supports("sse2")) return kSse2Kernels;
    return kScalarKernels;
  }();
  return widest;
#else
  return kScalarKernels;
#endif
}

const RowKernels& Kernels() {
  const RowKernels& widest = WidestKernels();
  switch (gKernelChoice.load(std::memory_order_relaxed)) {
    case PixelKernels::kAuto:
      return widest;
    case PixelKernels::kSse2AtMost:
#if defined(VK_X86_KERNELS)
      return &widest == &kAvx2Kernels ? kSse2Kernels : widest;
#else
      return widest;
#endif
    case PixelKernels::kScalar:
      break;
  }
  return kScalarKernels;
}

// Fills out[0..count) with the source index of destination offsets first..first+count
// along one axis of a copy from [sourceStart, sourceStart + sourceLength) onto a
// destination extent of destLength pixels; -1 where the source index falls outside
// [0, sourceLimit). Untiled, the whole extent is one copy; tiled, it is a row of copies
// of at most min(sourceLength, destLength) pixels each, unscaled. `reversed` orients
// each copy from its far end (a right-to-left copy that keeps the source's orientation).
// Every operand stays below 2^32 and every product below 2^62: the coordinates were
// checked against kCoordinateLimit.
void MapAxis(int32_t* out, int64_t first, int32_t count, int64_t destLength, int64_t sourceStart,
             int64_t sourceLength, int32_t sourceLimit, bool tiled, bool reversed, int64_t tileSize = 0) {
  auto put = [&](int32_t c, int64_t s) { out[c] = (s >= 0 && s < sourceLimit) ? int32_t(s) : -1; };
  if (tiled) {
    // Tiles of the source's own length are unscaled: the nearest sample is the identity
    // within each. Tiles of another length sample the source as a stretch to that length
    // would, the last one cut, not squeezed.
    const int64_t tile = tileSize > 0 ? tileSize : sourceLength;
    const int64_t step = std::min(tile, destLength);
    int64_t tileStart = first / step * step;
    int64_t o = first - tileStart;
    for (int32_t c = 0; c < count; ++c) {
      const int64_t tileLength = std::min(step, destLength - tileStart);
      const int64_t at = reversed ? tileLength - 1 - o : o;
      put(c, sourceStart + (tile == sourceLength ? at : (2 * at + 1) * sourceLength / (2 * tile)));
      if (++o == step) {
        o = 0;
        tileStart += step;
      }
    }
    return;
  }
  // s(o) = sourceStart + (2o + 1) * sourceLength / (2 * destLength), stepped by o +- 1
  // with quotient and remainder kept, so one division serves the whole axis.
  const int64_t den = 2 * destLength;
  const int64_t o0 = reversed ? destLength - 1 - first : first;
  const int64_t num = (2 * o0 + 1) * sourceLength;
  int64_t q = num / den, r = num % den;
  const int64_t dq = 2 * sourceLength / den, dr = 2 * sourceLength % den;
  for (int32_t c = 0; c < count; ++c) {
    put(c, sourceStart + q);
    if (reversed) {
      q -= dq;
      r -= dr;
      if (r < 0) {
        r += den;
        --q;
      }
    } else {
      q += dq;
      r += dr;
      if (r >= den) {
        r -= den;
        ++q;
      }
    }
  }
}

}  // namespace

void SetPixelKernels(PixelKernels choice) { gKernelChoice.store(choice, std::memory_order_relaxed); }

SkinSurface::SkinSurface(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), stride_(width_) {
  owned_.assign(size_t(width_) * size_t(height_), 0);
  top_ = owned_.data();
  ResetClip();
}

SkinSurface::SkinSurface(uint32_t* topRow, int32_t width, int32_t height, ptrdiff_t strideBytes)
    : width_(topRow ? std::max(width, 0) : 0),
      height_(topRow ? std::max(height, 0) : 0),
      stride_(strideBytes / ptrdiff_t(sizeof(uint32_t))),
      top_(topRow) {
  ResetClip();
}

void SkinSurface::ResetClip() { clip_ = {0, 0, width_, height_}; }

void SkinSurface::SetClipRect(const SkinRect& logical) {
  ResetClip();
  IntersectClipRect(logical);
}

void SkinSurface::IntersectClipRect(const SkinRect& logical) {
  int32_t x0, y0, x1, y1;
  if (DeviceClip(logical, x0, y0, x1, y1))
    clip_ = {x0, y0, x1, y1};
  else
    clip_ = {0, 0, 0, 0};
}

SkinRect SkinSurface::ClipRect() const {
  if (layout_ == SkinLayout::kRightToLeft)
    return {width_ - clip_.right, clip_.top, width_ - clip_.left, clip_.bottom};
  return clip_;
}

SkinLayout SkinSurface::SetLayout(SkinLayout layout) {
  const SkinLayout previous = layout_;
  layout_ = layout;
  return previous;
}

int SkinSurface::SetStretchBltMode(int mode) {
  const int previous = stretchMode_;
  stretchMode_ = mode;
  return previous;
}

bool SkinSurface::DeviceClip(const SkinRect& logical, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
  if (logical.IsEmpty() || !WithinLimits(logical)) return false;
  int64_t left = logical.left, right = logical.right;
  if (layout_ == SkinLayout::kRightToLeft) {
    left = int64_t(width_) - logical.right;
    right = int64_t(width_) - logical.left;
  }
  x0 = int32_t(std::max<int64_t>(left, clip_.left));
  x1 = int32_t(std::min<int64_t>(right, clip_.right));
  y0 = std::max(logical.top, clip_.top);
  y1 = std::min(logical.bottom, clip_.bottom);
  return x0 < x1 && y0 < y1;
}

void SkinSurface::FillSolidRect(const SkinRect& rect, SkinColor color) {
  if (color == kNoColor) return;
  int32_t x0, y0, x1, y1;
  if (!DeviceClip(rect, x0, y0, x1, y1)) return;
  const uint32_t pixel = ColorToPixel(color) | kOpaqueAlpha;
  const RowKernels& k = Kernels();
  for (int32_t y = y0; y < y1; ++y) k.fill(Row(y) + x0, x1 - x0, pixel);
}

void SkinSurface::BitBlt(const SkinRect& dest, const SkinPixmap& source, SkinPoint sourceOrigin) {
  if (!WithinLimits(dest)) return;
  const int64_t right = sourceOrigin.x + ExtentX(dest), bottom = sourceOrigin.y + ExtentY(dest);
  if (!WithinLimits({sourceOrigin.x, sourceOrigin.y, 0, 0}) || right > kCoordinateLimit ||
      bottom > kCoordinateLimit)
    return;
  const SkinRect sourceRect{sourceOrigin.x, sourceOrigin.y, int32_t(right), int32_t(bottom)};
  Composite(dest, source, sourceRect, kStretchBoth, Op::kCopy, 0);
}

void SkinSurface::StretchBlt(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect) {
  Composite(dest, source, sourceRect, kStretchBoth, Op::kCopy, 0);
}

void SkinSurface::AlphaBlend(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect) {
  Composite(dest, source, sourceRect, kStretchBoth, Op::kOver, 0);
}

void SkinSurface::TransparentBlt(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect,
                                 SkinColor key) {
  Composite(dest, source, sourceRect, kStretchBoth, Op::kKey, ColorToPixel(key));
}

void SkinSurface::TileBlt(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect,
                          unsigned tileFlags, bool blend, int32_t tileWidth, int32_t tileHeight) {
  Composite(dest, source, sourceRect, tileFlags, blend ? Op::kOver : Op::kCopy, 0, tileWidth, tileHeight);
}

void SkinSurface::Composite(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect,
                            unsigned tileFlags, Op op, uint32_t keyPixel, int32_t tileWidth, int32_t tileHeight) {
  if (!source.pixels || sourceRect.IsEmpty() || !WithinLimits(sourceRect)) return;
  int32_t x0, y0, x1, y1;
  if (!DeviceClip(dest, x0, y0, x1, y1)) return;
  const bool rtl = layout_ == SkinLayout::kRightToLeft;
  const bool ownTiles = (tileWidth <= 0 || tileWidth == ExtentX(sourceRect)) &&
                        (tileHeight <= 0 || tileHeight == ExtentY(sourceRect));
  if (!rtl && !source.mirroredColumns && ownTiles && ExtentX(dest) == ExtentX(sourceRect) &&
      ExtentY(dest) == ExtentY(sourceRect)) {
    UnscaledComposite(dest, source, sourceRect, x0, y0, x1, y1, op, keyPixel);
    return;
  }
  const int32_t columns = x1 - x0, rows = y1 - y0;

  // Columns, mapped in logical order from the clipped range's logical left, then put in
  // device order.
  columnMap_.resize(size_t(columns));
  const int64_t logicalFirst = rtl ? int64_t(width_) - x1 : x0;
  MapAxis(columnMap_.data(), logicalFirst - dest.left, columns, int64_t(dest.right) - dest.left, sourceRect.left,
          int64_t(sourceRect.right) - sourceRect.left, source.width, (tileFlags & kTileHorizontally) != 0,
          rtl && source.layout == SkinLayout::kRightToLeft, tileWidth);
  if (rtl) std::reverse(columnMap_.begin(), columnMap_.end());
  if (source.mirroredColumns)
    for (int32_t& c : columnMap_)
      if (c >= 0) c = source.width - 1 - c;
  rowMap_.resize(size_t(rows));
  MapAxis(rowMap_.data(), int64_t(y0) - dest.top, rows, int64_t(dest.bottom) - dest.top, sourceRect.top,
          int64_t(sourceRect.bottom) - sourceRect.top, source.height, (tileFlags & kTileVertically) != 0, false,
          tileHeight);

  // Runs of destination columns as (offset, first source column or -1 to gather, length).
  // Where the columns mostly advance one by one (unscaled copies, tiles) the kernels read
  // the source row directly; otherwise each source row is gathered once into a buffer.
  std::vector<int32_t>& runs = spans_;
  runs.clear();
  int32_t contiguousRuns = 0, valid = 0;
  for (int32_t c = 0; c < columns; ++c) {
    if (columnMap_[c] < 0) continue;
    ++valid;
    if (c == 0 || columnMap_[c - 1] < 0 || columnMap_[c] != columnMap_[c - 1] + 1) ++contiguousRuns;
  }
  const bool direct = contiguousRuns * 8 <= valid;
  for (int32_t c = 0; c < columns;) {
    if (columnMap_[c] < 0) {
      ++c;
      continue;
    }
    int32_t end = c + 1;
    if (direct) {
      while (end < columns && columnMap_[end] >= 0 && columnMap_[end] == columnMap_[end - 1] + 1) ++end;
      runs.insert(runs.end(), {c, columnMap_[c], end - c});
    } else {
      while (end < columns && columnMap_[end] >= 0) ++end;
      runs.insert(runs.end(), {c, -1, end - c});
    }
    c = end;
  }
  if (runs.empty()) return;
  if (!direct) rowBuffer_.resize(size_t(columns));
  const RowKernels& k = Kernels();

  int32_t gatheredRow = -1;
  uint32_t* previousDest = nullptr;
  int32_t previousSource = -1;
  for (int32_t y = 0; y < rows; ++y) {
    const int32_t sy = rowMap_[y];
    if (sy < 0) continue;
    uint32_t* d = Row(y0 + y) + x0;
    // A stretched copy repeats whole rows: copy the row drawn for the same source row.
    if (op == Op::kCopy && sy == previousSource) {
      for (size_t r = 0; r < runs.size(); r += 3)
        std::memcpy(d + runs[r], previousDest + runs[r], size_t(runs[r + 2]) * sizeof(uint32_t));
      previousDest = d;
      continue;
    }
    const uint32_t* sourceRow = source.Row(sy);
    const uint32_t* s = nullptr;
    // A blended row whose source row is not needed again blends straight from the
    // source columns; repeated rows are gathered once into the buffer.
    if (!direct && op == Op::kOver && sy != gatheredRow && (y + 1 == rows || rowMap_[y + 1] != sy)) {
      const int32_t* map = columnMap_.data();
      for (size_t r = 0; r < runs.size(); r += 3)
        k.overGather(d + runs[r], sourceRow, map + runs[r], runs[r + 2]);
      continue;
    }
    if (direct) {
      s = sourceRow;
    } else {
      uint32_t* buffer = rowBuffer_.data();
      if (sy != gatheredRow) {
        const int32_t* map = columnMap_.data();
        for (size_t r = 0; r < runs.size(); r += 3)
          for (int32_t c = runs[r], e = runs[r] + runs[r + 2]; c < e; ++c) buffer[c] = sourceRow[map[c]];
        gatheredRow = sy;
      }
      s = buffer;
    }
    for (size_t r = 0; r < runs.size(); r += 3) {
      const int32_t offset = runs[r], length = runs[r + 2];
      const uint32_t* from = direct ? s + runs[r + 1] : s + offset;
      switch (op) {
        case Op::kCopy:
          k.copyOpaque(d + offset, from, length);
          break;
        case Op::kOver:
          k.over(d + offset, from, length);
          break;
        case Op::kKey:
          KeyRow(d + offset, from, length, keyPixel);
          break;
      }
    }
    previousDest = d;
    previousSource = sy;
  }
}

// The common case of a same-size copy onto a left-to-right surface: every destination
// pixel takes the source pixel at the same offset, so no column or row maps are needed.
// (Tiling an unscaled piece gives the same pixels, whatever the tile flags.)
void SkinSurface::UnscaledComposite(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect,
                                    int32_t x0, int32_t y0, int32_t x1, int32_t y1, Op op, uint32_t keyPixel) {
  const int32_t dx = sourceRect.left - dest.left, dy = sourceRect.top - dest.top;
  // Keep to destination pixels whose source pixel exists.
  x0 = std::max(x0, -dx);
  x1 = std::min<int64_t>(x1, int64_t(source.width) - dx);
  y0 = std::max(y0, -dy);
  y1 = std::min<int64_t>(y1, int64_t(source.height) - dy);
  if (x0 >= x1 || y0 >= y1) return;
  const int32_t n = x1 - x0;
  const RowKernels& k = Kernels();
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* d = Row(y) + x0;
    const uint32_t* s = source.Row(y + dy) + (x0 + dx);
    switch (op) {
      case Op::kCopy:
        k.copyOpaque(d, s, n);
        break;
      case Op::kOver:
        k.over(d, s, n);
        break;
      case Op::kKey:
        KeyRow(d, s, n, keyPixel);
        break;
    }
  }
}
