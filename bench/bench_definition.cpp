// Reading a skin definition, against inih reading the same text into a hash map, and the
// cost of a cached class-accessor lookup.
//
// The definition is generated: 100,000 lines of section headers drawn from the
// vocabulary (class, class.part and class.part(state), in mixed letter case), property
// lines of every stored kind, comments and blank lines. ReadProperties does the whole job
// (trim, comments, upper case, section keys, property lookup, value parsing, storage);
// inih splits the same text into section, name and value and the handler stores
// "SECTION=NAME" -> value in a std::unordered_map, the way its INIReader does.
#include <benchmark/benchmark.h>
#include <ini.h>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "definition_check.h"
#include "schema.h"
#include "skin_text.h"

namespace {

constexpr int kLines = 100000;

std::vector<std::string> SectionHeaders() {
  std::vector<std::string> out;
  for (int c = 1; c <= 30; ++c) {
    const std::string cls(SkinClassName(c));
    out.push_back("[" + cls + "]");
    for (int s = 1; !SkinStateName(c, 0, s).empty(); ++s)
      out.push_back("[" + cls + "(" + std::string(SkinStateName(c, 0, s)) + ")]");
    for (int p = 1; !SkinPartName(c, p).empty(); ++p) {
      const std::string part = cls + "." + std::string(SkinPartName(c, p));
      out.push_back("[" + part + "]");
      for (int s = 1; !SkinStateName(c, p, s).empty(); ++s)
        out.push_back("[" + part + "(" + std::string(SkinStateName(c, p, s)) + ")]");
    }
  }
  return out;
}

const char* const kPropertyLines[] = {
    "TextColor = 255 128 0",
    "FillColor = 0 0 255",
    "BorderColor=32 32 32",
    "BorderSize = 2",
    "ImageCount = 5",
    "SizingMargins = 4, 4, 3, 3",
    "ContentMargins = 1, 1, 1, 1",
    "ImageFile = images\\button_normal.bmp",
    "ImageFile1 = images\\button_pressed.bmp ; pressed look",
    "BgType = ImageFile",
    "SizingType = Stretch",
    "ImageLayout = Vertical",
    "Transparent = true",
    "MirrorImage = false",
    "Offset = 5, 7",
    "MinSize = 16, 16",
    "GlyphFont = Tahoma, 8, Bold",
    "Text = Velkaris",
};

struct Definition {
  std::u16string utf16;  // CR LF line ends, as the container stores it
  std::string utf8;      // LF line ends, for inih
};

const Definition& GeneratedDefinition() {
  static const Definition def = [] {
    const std::vector<std::string> headers = SectionHeaders();
    std::mt19937 rng(12345);
    Definition d;
    std::string text;
    for (int i = 0; i < kLines; ++i) {
      std::string line;
      const unsigned r = rng() % 100;
      if (i == 0 || r < 8) {
        line = headers[rng() % headers.size()];
        // Mixed letter case, which both readers must accept.
        if (rng() % 2)
          for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
      } else if (r < 11) {
        line = "; a comment line";
      } else if (r < 13) {
        line = "";
      } else {
        line = kPropertyLines[rng() % std::size(kPropertyLines)];
      }
      text += line;
      text += '\n';
    }
    d.utf8 = text;
    for (char c : text) {
      if (c == '\n') d.utf16 += u'\r';
      d.utf16 += char16_t(static_cast<unsigned char>(c));
    }
    return d;
  }();
  return def;
}

// Hands out the lines of a UTF-16 text ending in CR or CR LF, like the container.
class TextSource : public SkinSource {
 public:
  explicit TextSource(const std::u16string& text) : p_(text.data()), end_(p_ + text.size()) {}
  bool ReadLine(std::u16string& line) override {
    const char16_t* q = p_;
    while (q != end_ && *q != u'\r') ++q;
    if (q == end_) return false;
    line.assign(p_, size_t(q - p_));
    p_ = q + 1;
    if (p_ != end_ && *p_ == u'\n') ++p_;
    return true;
  }
  std::shared_ptr<CSkinImage> LoadImage(std::u16string_view) override { return nullptr; }

 private:
  const char16_t* p_;
  const char16_t* end_;
};

const FixedScreen kScreen(96, 1);

void BM_ReadProperties(benchmark::State& state) {
  const Definition& def = GeneratedDefinition();
  size_t records = 0;
  for (auto _ : state) {
    CSkinManagerSchema schema(std::make_shared<TextSource>(def.utf16), kScreen);
    schema.ReadProperties();
    records = schema.PropertyCount();
    benchmark::DoNotOptimize(records);
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["records"] = double(records);
}
BENCHMARK(BM_ReadProperties)->Unit(benchmark::kMillisecond);

// The skin author's check of the same text: the same reader with the check listening,
// every skipped or partly used line found, and the image-naming lines gathered for the
// image check. The generated text sets each property many times, so nearly all of its
// findings are replaced values (about 78,000), kept compact until their text is asked for.
void BM_CheckDefinition(benchmark::State& state) {
  const Definition& def = GeneratedDefinition();
  size_t findings = 0;
  for (auto _ : state) {
    DefinitionCheckRun run = RunDefinitionCheck(std::make_shared<TextSource>(def.utf16), "NORMAL_INI", kScreen);
    findings = run.findings.size() + run.replaced.size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckDefinition)->Unit(benchmark::kMillisecond);

// The same with every finding given its text, as `vkskin check` prints them.
void BM_CheckDefinitionWithText(benchmark::State& state) {
  const Definition& def = GeneratedDefinition();
  size_t findings = 0;
  for (auto _ : state) {
    DefinitionCheckRun run = RunDefinitionCheck(std::make_shared<TextSource>(def.utf16), "NORMAL_INI", kScreen);
    findings = run.AllFindings().size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckDefinitionWithText)->Unit(benchmark::kMillisecond);

int InihHandler(void* user, const char* section, const char* name, const char* value) {
  auto& map = *static_cast<std::unordered_map<std::string, std::string>*>(user);
  std::string key = section;
  key += '=';
  key += name;
  map[std::move(key)] = value;
  return 1;
}

void BM_InihParse(benchmark::State& state) {
  const Definition& def = GeneratedDefinition();
  size_t entries = 0;
  for (auto _ : state) {
    std::unordered_map<std::string, std::string> map;
    ini_parse_string(def.utf8.c_str(), InihHandler, &map);
    entries = map.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["records"] = double(entries);
}
BENCHMARK(BM_InihParse)->Unit(benchmark::kMillisecond);

// A drawing loop asks one accessor for the same colours again and again: every call after
// the first of each key is a cache hit.
void BM_ClassGetColorCached(benchmark::State& state) {
  CSkinManagerSchema schema(
      std::make_shared<TextSource>(
          u"[Button]\r\nTextColor = 1 2 3\r\n[Button.PushButton]\r\nTextColor = 4 5 6\r\n"
          u"[Button.PushButton(Hot)]\r\nTextColor = 7 8 9\r\n"),
      kScreen);
  schema.ReadProperties();
  CSkinManagerClass& button = *schema.GetClass(u"BUTTON");
  static constexpr int kStates[8] = {1, 2, 3, 4, 5, 1, 2, 3};
  unsigned i = 0;
  for (auto _ : state) {
    const SkinColor c = button.GetColor(1, kStates[i++ & 7], 3803, kNoColor);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ClassGetColorCached);

// Keeps each benchmark's CPU time per iteration (steadier than wall time on a shared
// machine) so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.error_occurred == false)
        times[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto ours = reporter.times.find("BM_ReadProperties");
  const auto inih = reporter.times.find("BM_InihParse");
  if (ours != reporter.times.end() && inih != reporter.times.end() && ours->second > 0) {
    std::printf("ReadProperties vs inih on %d lines: %.2fx inih's speed (goal >= 1.00)\n",
                kLines, inih->second / ours->second);
  }
  const auto check = reporter.times.find("BM_CheckDefinition");
  if (ours != reporter.times.end() && check != reporter.times.end() && ours->second > 0) {
    std::printf("Checking vs ReadProperties on %d lines: %.2fx its time (goal <= 2.00)\n", kLines,
                check->second / ours->second);
  }
  const auto text = reporter.times.find("BM_CheckDefinitionWithText");
  if (ours != reporter.times.end() && text != reporter.times.end() && ours->second > 0) {
    std::printf("Checking with every finding's text vs ReadProperties: %.2fx its time\n",
                text->second / ours->second);
  }
  return 0;
}
