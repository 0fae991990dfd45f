#include "surface.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Every operation funnels into Composite: it maps the clipped destination columns and
// rows to source columns and rows once per call (integer arithmetic only, so every
// build gives the same pixels), then runs one of three row kernels over runs of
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

void CopyOpaqueRow(uint32_t* d, const uint32_t* s, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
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
#endif
  for (; i < n; ++i) d[i] = s[i] | kOpaqueAlpha;
}

#if defined(__SSE2__)
// x * a / 255 rounded, on eight 16-bit lanes: t = x * a + 128, then (t * 257) >> 16,
// which equals (t + (t >> 8)) >> 8 for every t below 2^16 (pixman's pix_multiply).
inline __m128i MulUn8x8(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x0080));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// Over for four pixels; the same integers as Over().
inline __m128i Over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  // 255 - alpha of each pixel, broadcast to its four channels.
  const __m128i ia = _mm_xor_si128(s, _mm_set1_epi32(-1));
  __m128i alo = _mm_unpacklo_epi8(ia, zero), ahi = _mm_unpackhi_epi8(ia, zero);
  alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(alo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ahi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i lo = MulUn8x8(_mm_unpacklo_epi8(d, zero), alo);
  const __m128i hi = MulUn8x8(_mm_unpackhi_epi8(d, zero), ahi);
  return _mm_adds_epu8(_mm_packus_epi16(lo, hi), s);
}
#endif

// An opaque source pixel is copied, a zero one skipped, the rest blended (pixman's
// fast_composite_over_8888_8888). Source pixel i is s[i], or s[map[i]] when gathering
// the columns of a stretched row.
template <bool kGather>
void OverPixels(uint32_t* d, const uint32_t* s, const int32_t* map, int32_t n) {
  auto at = [&](int32_t i) { return kGather ? s[map[i]] : s[i]; };
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i alphaMask = _mm_set1_epi32(int(kOpaqueAlpha));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = kGather ? _mm_setr_epi32(int(at(i)), int(at(i + 1)), int(at(i + 2)), int(at(i + 3)))
                               : _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i alphas = _mm_and_si128(sv, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) != 0xFFFF) {
      __m128i* dp = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(dp, Over4(sv, _mm_loadu_si128(dp)));
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t sp = at(i);
    if (sp >= kOpaqueAlpha)
      d[i] = sp;
    else if (sp != 0)
      d[i] = Over(sp, d[i]);
  }
}

void FillRow(uint32_t* d, int32_t n, uint32_t pixel) {
  int32_t i = 0;
#if defined(__SSE2__)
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
#endif
  for (; i < n; ++i) d[i] = pixel;
}

void KeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key) {
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t sp = s[i];
    if ((sp & 0x00FFFFFFu) != key) d[i] = sp | kOpaqueAlpha;
  }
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
             int64_t sourceLength, int32_t sourceLimit, bool tiled, bool reversed) {
  auto put = [&](int32_t c, int64_t s) { out[c] = (s >= 0 && s < sourceLimit) ? int32_t(s) : -1; };
  if (tiled) {
    // Unscaled tiles, so the formula below is the identity within each tile.
    const int64_t step = std::min(sourceLength, destLength);
    int64_t tileStart = first / step * step;
    int64_t o = first - tileStart;
    for (int32_t c = 0; c < count; ++c) {
      const int64_t tileLength = std::min(step, destLength - tileStart);
      put(c, sourceStart + (reversed ? tileLength - 1 - o : o));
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
  for (int32_t y = y0; y < y1; ++y) FillRow(Row(y) + x0, x1 - x0, pixel);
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
                          unsigned tileFlags, bool blend) {
  Composite(dest, source, sourceRect, tileFlags, blend ? Op::kOver : Op::kCopy, 0);
}

void SkinSurface::Composite(const SkinRect& dest, const SkinPixmap& source, const SkinRect& sourceRect,
                            unsigned tileFlags, Op op, uint32_t keyPixel) {
  if (!source.pixels || sourceRect.IsEmpty() || !WithinLimits(sourceRect)) return;
  int32_t x0, y0, x1, y1;
  if (!DeviceClip(dest, x0, y0, x1, y1)) return;
  const bool rtl = layout_ == SkinLayout::kRightToLeft;
  if (!rtl && !source.mirroredColumns && ExtentX(dest) == ExtentX(sourceRect) &&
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
          rtl && source.layout == SkinLayout::kRightToLeft);
  if (rtl) std::reverse(columnMap_.begin(), columnMap_.end());
  if (source.mirroredColumns)
    for (int32_t& c : columnMap_)
      if (c >= 0) c = source.width - 1 - c;
  rowMap_.resize(size_t(rows));
  MapAxis(rowMap_.data(), int64_t(y0) - dest.top, rows, int64_t(dest.bottom) - dest.top, sourceRect.top,
          int64_t(sourceRect.bottom) - sourceRect.top, source.height, (tileFlags & kTileVertically) != 0, false);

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
        OverPixels<true>(d + runs[r], sourceRow, map + runs[r], runs[r + 2]);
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
          CopyOpaqueRow(d + offset, from, length);
          break;
        case Op::kOver:
          OverPixels<false>(d + offset, from, nullptr, length);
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
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* d = Row(y) + x0;
    const uint32_t* s = source.Row(y + dy) + (x0 + dx);
    switch (op) {
      case Op::kCopy:
        CopyOpaqueRow(d, s, n);
        break;
      case Op::kOver:
        OverPixels<false>(d, s, nullptr, n);
        break;
      case Op::kKey:
        KeyRow(d, s, n, keyPixel);
        break;
    }
  }
}
