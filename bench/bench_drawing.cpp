// Skin image drawing against pixman doing the same work in the same run, with a plain
// memcpy of the destination as the limit. Each row draws the same pixels both ways
// (the run checks that they agree) and the summary prints destination megapixels per
// second and the ratios. The machines are shared, so single runs are noisy: with
// --benchmark_repetitions=N (and --benchmark_enable_random_interleaving=true) the summary
// takes the best of the repetitions, the least disturbed, and gives the ratios of the
// medians beside. A second table sets the row kernels against each other: the widest
// the processor runs (AVX2 here), SSE2 (what the i686 release needs at least to run
// fast) and the portable ones.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "background.h"
#include "caching_source.h"
#include "premultiply.h"
#include "schema.h"
#include "skin_image.h"
#include "skin_text.h"
#include "surface.h"

namespace {

constexpr int32_t kDestWidth = 1024, kDestHeight = 768;
constexpr int kButtonDraws = 10000;

// A 64 x 64 frame (or 32 x 22 button): corners cut round and fully transparent, a
// half-transparent outer ring, a textured inside at alpha 0xE0 -- or all opaque.
SkinBitmap MakeFrame(int32_t width, int32_t height, bool opaque) {
  SkinBitmap b;
  b.width = width;
  b.height = height;
  b.pixels.resize(size_t(width) * size_t(height));
  uint32_t noise = 12345;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int32_t dx = std::min(x, width - 1 - x), dy = std::min(y, height - 1 - y);
      uint32_t alpha = 0xE0;
      if (dx < 3 && dy < 3 && dx + dy < 3) alpha = 0;
      else if (dx == 0 || dy == 0) alpha = 0x80;
      if (opaque) alpha = 0xFF;
      const uint32_t rgb = (0x204060u + ((noise >> 8) & 0x1F1F1Fu) + uint32_t(x) * 0x010000u) & 0xFFFFFFu;
      b.pixels[size_t(y) * size_t(width) + x] = alpha << 24 | rgb;
    }
  if (!opaque) PremultiplyAlpha(b);
  return b;
}

CSkinImage MakeImage(int32_t width, int32_t height, bool opaque) {
  CSkinImage image;
  SkinBitmap b = MakeFrame(width, height, opaque);
  image.SetBitmap(std::move(b), !opaque);
  return image;
}

// --- pixman: the same nine pieces ---

struct PixmanPiece {
  pixman_image_t* image = nullptr;  // the piece of the source, as its own image
  SkinRect source;
  SkinRect dest;
};

// The nine pieces of a frame drawn at margins m into dest, the destination margins
// equal to the source ones (the destinations here are larger than the margins).
class PixmanNine {
 public:
  PixmanNine(const SkinBitmap& frame, int32_t m, bool opaque, bool tile)
      : frame_(frame), m_(m), opaque_(opaque), tile_(tile) {
    const int32_t w = frame.width, h = frame.height;
    const int32_t xs[4] = {0, m, w - m, w}, ys[4] = {0, m, h - m, h};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        PixmanPiece& p = pieces_[r * 3 + c];
        p.source = {xs[c], ys[r], xs[c + 1], ys[r + 1]};
        p.image = pixman_image_create_bits(
            opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, p.source.Width(), p.source.Height(),
            const_cast<uint32_t*>(frame_.Row(p.source.top) + p.source.left), int(frame.width * 4));
        pixman_image_set_filter(p.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        if (tile && (r == 1 || c == 1)) pixman_image_set_repeat(p.image, PIXMAN_REPEAT_NORMAL);
      }
  }
  ~PixmanNine() {
    for (PixmanPiece& p : pieces_) pixman_image_unref(p.image);
  }

  void Draw(pixman_image_t* dest, const SkinRect& d) {
    const int32_t xs[4] = {d.left, d.left + m_, d.right - m_, d.right};
    const int32_t ys[4] = {d.top, d.top + m_, d.bottom - m_, d.bottom};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        PixmanPiece& p = pieces_[r * 3 + c];
        const SkinRect to{xs[c], ys[r], xs[c + 1], ys[r + 1]};
        if (!tile_ && (to.Width() != p.source.Width() || to.Height() != p.source.Height())) {
          pixman_transform_t t;
          pixman_transform_init_scale(&t, pixman_int_to_fixed(p.source.Width()) / to.Width(),
                                      pixman_int_to_fixed(p.source.Height()) / to.Height());
          pixman_image_set_transform(p.image, &t);
        }
        pixman_image_composite32(opaque_ ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, p.image, nullptr, dest, 0, 0, 0, 0,
                                 to.left, to.top, to.Width(), to.Height());
      }
  }

 private:
  const SkinBitmap& frame_;
  int32_t m_;
  bool opaque_;
  bool tile_;
  PixmanPiece pieces_[9];
};

// --- the rows ---

struct Destination {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kDestWidth) * kDestHeight, 0xFF336699u);
  SkinSurface surface{pixels.data(), kDestWidth, kDestHeight, kDestWidth * 4};
  pixman_image_t* image =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kDestWidth, kDestHeight, pixels.data(), kDestWidth * 4);
  ~Destination() { pixman_image_unref(image); }
};

void SetRate(benchmark::State& state, double pixelsPerIteration) {
  state.counters["Mpix/s"] = benchmark::Counter(pixelsPerIteration / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Draws with the given row kernels for the life of a benchmark.
class KernelsFor {
 public:
  explicit KernelsFor(PixelKernels kernels) { SetPixelKernels(kernels); }
  ~KernelsFor() { SetPixelKernels(PixelKernels::kAuto); }
};

// One full-destination nine-piece draw of the 64 x 64 frame with margins 8.
struct FrameRow {
  bool opaque;
  bool tile;
  PixelKernels kernels = PixelKernels::kAuto;
};

void OursFrame(benchmark::State& state, FrameRow row) {
  KernelsFor kernels(row.kernels);
  Destination dest;
  CSkinImage image = MakeImage(64, 64, row.opaque);
  for (auto _ : state) {
    image.DrawImage(dest.surface, {0, 0, kDestWidth, kDestHeight}, {0, 0, 64, 64}, {8, 8, 8, 8}, kNoColor,
                    row.tile ? kSizingTile : kSizingStretch, false);
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  SetRate(state, double(kDestWidth) * kDestHeight);
}

void PixmanFrame(benchmark::State& state, FrameRow row) {
  Destination dest;
  const SkinBitmap frame = MakeFrame(64, 64, row.opaque);
  PixmanNine nine(frame, 8, row.opaque, row.tile);
  for (auto _ : state) {
    nine.Draw(dest.image, {0, 0, kDestWidth, kDestHeight});
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  SetRate(state, double(kDestWidth) * kDestHeight);
}

SkinRect ButtonAt(int i) {
  const int32_t x = (i % 13) * 78, y = ((i / 13) % 33) * 23;
  return {x, y, x + 75, y + 23};
}

void OursButtons(benchmark::State& state) {
  Destination dest;
  CSkinImage image = MakeImage(32, 22, false);
  for (auto _ : state) {
    for (int i = 0; i < kButtonDraws; ++i)
      image.DrawImage(dest.surface, ButtonAt(i), {0, 0, 32, 22}, {4, 4, 4, 4}, kNoColor, kSizingStretch, false);
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  SetRate(state, double(kButtonDraws) * 75 * 23);
}

void PixmanButtons(benchmark::State& state) {
  Destination dest;
  const SkinBitmap frame = MakeFrame(32, 22, false);
  PixmanNine nine(frame, 4, false, false);
  for (auto _ : state) {
    for (int i = 0; i < kButtonDraws; ++i) nine.Draw(dest.image, ButtonAt(i));
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  SetRate(state, double(kButtonDraws) * 75 * 23);
}

// --- Whole part draws: what a window's repaint asks of the engine, part by part ---

// A skin in memory: its definition's lines and its images by name, each made once and
// kept, as the container keeps what it decodes.
class BenchSkin : public CachingSkinSource {
 public:
  explicit BenchSkin(std::vector<std::u16string> lines) : lines_(std::move(lines)) {}
  void AddImage(std::u16string name, SkinBitmap bitmap, bool alpha) { images_[name] = {std::move(bitmap), alpha}; }
  bool ReadLine(std::u16string& line) override {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 protected:
  std::shared_ptr<CSkinImage> DecodeImage(std::u16string_view name) override {
    const auto it = images_.find(std::u16string(name));
    if (it == images_.end()) return nullptr;
    auto image = std::make_shared<CSkinImage>();
    image->SetBitmap(it->second.first, it->second.second);
    return image;
  }

 private:
  std::vector<std::u16string> lines_;
  size_t next_ = 0;
  std::map<std::u16string, std::pair<SkinBitmap, bool>> images_;
};

// A push button: a plain stretched image part, and a check box whose glyph is chosen by
// DPI from three images (the button's background under it).
std::unique_ptr<CSkinManagerSchema> ReadBenchSkin(const SkinScreen& screen) {
  auto source = std::make_shared<BenchSkin>(std::vector<std::u16string>{
      u"[Button.PushButton]", u"ImageFile = button.png", u"ImageCount = 5", u"ImageLayout = vertical",
      u"SizingMargins = 4, 4, 4, 4", u"[Button.CheckBox]", u"ImageFile = button.png", u"ImageCount = 5",
      u"ImageLayout = vertical", u"SizingMargins = 4, 4, 4, 4", u"GlyphType = ImageGlyph",
      u"ImageSelectType = Dpi", u"GlyphImageFile = glyph.png", u"ImageFile1 = glyph.png", u"MinDpi1 = 96",
      u"ImageFile2 = glyph144.png", u"MinDpi2 = 144", u"ImageFile3 = glyph192.png", u"MinDpi3 = 192",
      u"ContentMargins = 2, 2, 2, 2", u"GlyphTransparent = true"});
  source->AddImage(u"BUTTON.PNG", MakeFrame(32, 22 * 5, false), true);
  source->AddImage(u"GLYPH.PNG", MakeFrame(13, 13 * 5, true), false);
  source->AddImage(u"GLYPH144.PNG", MakeFrame(20, 20 * 5, true), false);
  source->AddImage(u"GLYPH192.PNG", MakeFrame(26, 26 * 5, true), false);
  auto schema = std::make_unique<CSkinManagerSchema>(std::move(source), screen);
  schema->ReadProperties();
  return schema;
}

// One warm draw of a part (its images loaded, its properties read once before): the
// engine's own cost per part, which every repaint pays for every part it shows.
void WarmPartDraw(benchmark::State& state, int part, int32_t dpi) {
  static const FixedScreen screen(96, 1);
  const std::unique_ptr<CSkinManagerSchema> schema = ReadBenchSkin(screen);
  CSkinManagerClass& button = *schema->GetClass(u"BUTTON");
  // Large enough for the part at 192 DPI, so that no row compares a clipped draw.
  std::vector<uint32_t> pixels(size_t(160) * 48, 0xFF336699u);
  SkinSurface surface(pixels.data(), 160, 48, 160 * 4);
  const SkinRect rect = dpi == kSkinBaseDpi ? SkinRect{0, 0, 75, 23} : SkinRect{0, 0, 75 * dpi / 96, 23 * dpi / 96};
  DrawThemeBackground(surface, button, part, 2, rect, dpi);
  for (auto _ : state) {
    DrawThemeBackground(surface, button, part, 2, rect, dpi);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void OursFill(benchmark::State& state, PixelKernels kernels) {
  KernelsFor use(kernels);
  Destination dest;
  for (auto _ : state) {
    dest.surface.FillSolidRect({0, 0, kDestWidth, kDestHeight}, SkinRgb(0x12, 0x34, 0x56));
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  SetRate(state, double(kDestWidth) * kDestHeight);
}

void PixmanFill(benchmark::State& state) {
  Destination dest;
  for (auto _ : state) {
    pixman_fill(dest.pixels.data(), kDestWidth, 32, 0, 0, kDestWidth, kDestHeight, 0xFF123456u);
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  SetRate(state, double(kDestWidth) * kDestHeight);
}

// The whole destination drawn 1:1 from a frame of its size: an opaque copy (BitBlt), or
// source-over (AlphaBlend) from a source of the frame's kind, a half-covered outer ring
// and alpha 0xE0 inside, so that nearly every pixel blends.
void OursWhole(benchmark::State& state, PixelKernels kernels, bool opaque) {
  KernelsFor use(kernels);
  Destination dest;
  const SkinBitmap frame = MakeFrame(kDestWidth, kDestHeight, opaque);
  const SkinPixmap source{frame.pixels.data(), kDestWidth, kDestHeight, kDestWidth, SkinLayout::kLeftToRight, false};
  const SkinRect whole{0, 0, kDestWidth, kDestHeight};
  for (auto _ : state) {
    if (opaque)
      dest.surface.BitBlt(whole, source, {0, 0});
    else
      dest.surface.AlphaBlend(whole, source, whole);
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  SetRate(state, double(kDestWidth) * kDestHeight);
}

void PixmanWhole(benchmark::State& state, bool opaque) {
  Destination dest;
  SkinBitmap frame = MakeFrame(kDestWidth, kDestHeight, opaque);
  pixman_image_t* source = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, kDestWidth,
                                                    kDestHeight, frame.pixels.data(), kDestWidth * 4);
  for (auto _ : state) {
    pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source, nullptr, dest.image, 0, 0, 0, 0, 0, 0,
                             kDestWidth, kDestHeight);
    benchmark::DoNotOptimize(dest.pixels.data());
  }
  pixman_image_unref(source);
  SetRate(state, double(kDestWidth) * kDestHeight);
}

void OursCopy(benchmark::State& state, PixelKernels kernels) { OursWhole(state, kernels, true); }
void PixmanCopy(benchmark::State& state) { PixmanWhole(state, true); }
void OursOver(benchmark::State& state, PixelKernels kernels) { OursWhole(state, kernels, false); }
void PixmanOver(benchmark::State& state) { PixmanWhole(state, false); }

void Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kDestWidth) * kDestHeight, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
  }
  SetRate(state, double(kDestWidth) * kDestHeight);
}

// Both libraries draw each frame row once onto the same background; the counts of
// differing pixels go into the summary (pixman's fixed-point scale can pick the
// neighbouring source pixel where ours is exact).
size_t DifferingPixels(const Destination& ours, const Destination& theirs) {
  size_t differing = 0;
  for (size_t i = 0; i < ours.pixels.size(); ++i) differing += ours.pixels[i] != theirs.pixels[i];
  return differing;
}

size_t DifferingFramePixels(FrameRow row) {
  Destination ours, theirs;
  CSkinImage image = MakeImage(64, 64, row.opaque);
  image.DrawImage(ours.surface, {0, 0, kDestWidth, kDestHeight}, {0, 0, 64, 64}, {8, 8, 8, 8}, kNoColor,
                  row.tile ? kSizingTile : kSizingStretch, false);
  const SkinBitmap frame = MakeFrame(64, 64, row.opaque);
  PixmanNine nine(frame, 8, row.opaque, row.tile);
  nine.Draw(theirs.image, {0, 0, kDestWidth, kDestHeight});
  return DifferingPixels(ours, theirs);
}

// The 1:1 source-over twice over the same destination, so that the second pass blends
// onto pixels that are not opaque everywhere.
size_t DifferingOverPixels() {
  Destination ours, theirs;
  SkinBitmap frame = MakeFrame(kDestWidth, kDestHeight, false);
  const SkinPixmap source{frame.pixels.data(), kDestWidth, kDestHeight, kDestWidth, SkinLayout::kLeftToRight, false};
  pixman_image_t* image =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kDestWidth, kDestHeight, frame.pixels.data(), kDestWidth * 4);
  for (int pass = 0; pass < 2; ++pass) {
    ours.surface.AlphaBlend({0, 0, kDestWidth, kDestHeight}, source, {0, 0, kDestWidth, kDestHeight});
    pixman_image_composite32(PIXMAN_OP_OVER, image, nullptr, theirs.image, 0, 0, 0, 0, 0, 0, kDestWidth, kDestHeight);
  }
  pixman_image_unref(image);
  return DifferingPixels(ours, theirs);
}

// Collects each repetition's rate for the summary while the console shows the usual
// table. With only aggregates reported, the median aggregate stands for both figures.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("Mpix/s");
      if (it == run.counters.end()) continue;
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        rates_[run.run_name.str()].push_back(it->second);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Best(const std::string& name) const {
    auto it = rates_.find(name);
    return it == rates_.end() ? 0 : *std::max_element(it->second.begin(), it->second.end());
  }
  double Median(const std::string& name) const {
    auto it = rates_.find(name);
    if (it == rates_.end()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }

 private:
  std::map<std::string, std::vector<double>> rates_;
};

}  // namespace

BENCHMARK_CAPTURE(OursFrame, AlphaStretch, FrameRow{false, false});
BENCHMARK_CAPTURE(PixmanFrame, AlphaStretch, FrameRow{false, false});
BENCHMARK_CAPTURE(OursFrame, OpaqueStretch, FrameRow{true, false});
BENCHMARK_CAPTURE(PixmanFrame, OpaqueStretch, FrameRow{true, false});
BENCHMARK_CAPTURE(OursFrame, AlphaTile, FrameRow{false, true});
BENCHMARK_CAPTURE(PixmanFrame, AlphaTile, FrameRow{false, true});
BENCHMARK(OursButtons);
BENCHMARK(PixmanButtons);
BENCHMARK_CAPTURE(OursFill, Fastest, PixelKernels::kAuto);
BENCHMARK(PixmanFill);
BENCHMARK_CAPTURE(OursOver, Fastest, PixelKernels::kAuto);
BENCHMARK(PixmanOver);
BENCHMARK_CAPTURE(OursCopy, Fastest, PixelKernels::kAuto);
BENCHMARK(PixmanCopy);
BENCHMARK(Memcpy);
BENCHMARK_CAPTURE(WarmPartDraw, PlainPart96Dpi, 1, kSkinBaseDpi);
BENCHMARK_CAPTURE(WarmPartDraw, PlainPart192Dpi, 1, 192);
BENCHMARK_CAPTURE(WarmPartDraw, DpiGlyphPart144Dpi, 3, 144);
// SSE2 at most and the portable kernels, for the second table.
BENCHMARK_CAPTURE(OursFrame, AlphaStretchSse2, FrameRow{false, false, PixelKernels::kSse2AtMost});
BENCHMARK_CAPTURE(OursFrame, AlphaTileSse2, FrameRow{false, true, PixelKernels::kSse2AtMost});
BENCHMARK_CAPTURE(OursFill, Sse2, PixelKernels::kSse2AtMost);
BENCHMARK_CAPTURE(OursOver, Sse2, PixelKernels::kSse2AtMost);
BENCHMARK_CAPTURE(OursCopy, Sse2, PixelKernels::kSse2AtMost);
BENCHMARK_CAPTURE(OursFrame, AlphaStretchPortable, FrameRow{false, false, PixelKernels::kScalar});
BENCHMARK_CAPTURE(OursFrame, AlphaTilePortable, FrameRow{false, true, PixelKernels::kScalar});
BENCHMARK_CAPTURE(OursFill, Portable, PixelKernels::kScalar);
BENCHMARK_CAPTURE(OursOver, Portable, PixelKernels::kScalar);
BENCHMARK_CAPTURE(OursCopy, Portable, PixelKernels::kScalar);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  struct {
    const char* row;
    const char* ours;
    const char* pixman;
  } rows[] = {
      {"64x64 frame, margins 8, stretch, over", "OursFrame/AlphaStretch", "PixmanFrame/AlphaStretch"},
      {"64x64 frame, margins 8, stretch, copy", "OursFrame/OpaqueStretch", "PixmanFrame/OpaqueStretch"},
      {"64x64 frame, margins 8, tile, over", "OursFrame/AlphaTile", "PixmanFrame/AlphaTile"},
      {"10,000 buttons 75x23 from 32x22", "OursButtons", "PixmanButtons"},
      {"solid fill", "OursFill/Fastest", "PixmanFill"},
      {"source-over 1:1", "OursOver/Fastest", "PixmanOver"},
      {"opaque copy 1:1", "OursCopy/Fastest", "PixmanCopy"},
  };
  const auto rate = [&](const char* name) { return reporter.Best(name); };
  const auto ratioOfMedians = [&](const char* a, const char* b) {
    const double d = reporter.Median(b);
    return d > 0 ? reporter.Median(a) / d : 0.0;
  };
  const double limit = rate("Memcpy");
  std::printf("\n%-40s %10s %10s %10s %10s %10s %10s\n", "destination Mpix/s, best", "ours", "pixman", "vs pixman",
              "(medians)", "vs memcpy", "(medians)");
  for (const auto& row : rows) {
    const double ours = rate(row.ours), pixman = rate(row.pixman);
    if (ours == 0 || pixman == 0) continue;  // filtered out
    std::printf("%-40s %10.0f %10.0f %9.2fx %9.2fx %9.2fx %9.2fx\n", row.row, ours, pixman, ours / pixman,
                ratioOfMedians(row.ours, row.pixman), limit > 0 ? ours / limit : 0.0,
                ratioOfMedians(row.ours, "Memcpy"));
  }
  if (limit > 0) std::printf("%-40s %10.0f\n", "memcpy of the destination (the limit)", limit);

  struct {
    const char* row;
    const char* widest;
    const char* sse2;
    const char* portable;
  } kernelRows[] = {
      {"64x64 frame, margins 8, stretch, over", "OursFrame/AlphaStretch", "OursFrame/AlphaStretchSse2",
       "OursFrame/AlphaStretchPortable"},
      {"64x64 frame, margins 8, tile, over", "OursFrame/AlphaTile", "OursFrame/AlphaTileSse2",
       "OursFrame/AlphaTilePortable"},
      {"solid fill", "OursFill/Fastest", "OursFill/Sse2", "OursFill/Portable"},
      {"source-over 1:1", "OursOver/Fastest", "OursOver/Sse2", "OursOver/Portable"},
      {"opaque copy 1:1", "OursCopy/Fastest", "OursCopy/Sse2", "OursCopy/Portable"},
  };
  std::printf("\n%-40s %10s %10s %10s %10s %10s %10s\n", "row kernels, Mpix/s, best", "widest", "SSE2", "portable",
              "SSE2/port.", "(medians)", "widest/SSE2");
  for (const auto& row : kernelRows) {
    const double widest = rate(row.widest), sse2 = rate(row.sse2), portable = rate(row.portable);
    if (widest == 0 || sse2 == 0 || portable == 0) continue;
    std::printf("%-40s %10.0f %10.0f %10.0f %9.2fx %9.2fx %9.2fx\n", row.row, widest, sse2, portable,
                sse2 / portable, ratioOfMedians(row.sse2, row.portable), widest / sse2);
  }

  std::printf("\npixels differing from pixman: stretch over %zu, stretch copy %zu, tile over %zu, over 1:1 %zu (of %d)\n",
              DifferingFramePixels({false, false}), DifferingFramePixels({true, false}),
              DifferingFramePixels({false, true}), DifferingOverPixels(), kDestWidth * kDestHeight);
  return 0;
}
