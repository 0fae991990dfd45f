// vkskin render FILE CLASS PART STATE WIDTHxHEIGHT OUT.png [--rtl] [--background R,G,B] [--dpi N]
// vkskin render FILE --sheet OUT.png [--background R,G,B] [--dpi N]
#include <filesystem>
#include <string_view>

#include "background.h"
#include "render.h"
#include "resource_file.h"
#include "schema.h"
#include "schema_names.h"
#include "skin_text.h"
#include "section_words.h"
#include "vkskin.h"

namespace {

// Previews larger than this are a typing error, not a wish.
constexpr int kMaxSide = 4096;

// "75x23": both sides 1 to kMaxSide.
bool ParseSize(const std::string& s, int& width, int& height) {
  // The first x splits the word: "75x23" gives "75" and "23". A further x stays in the height,
  // which then fails to parse, as does an empty side in "75x".
  const size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  return VkParseNumber(std::string_view(s).substr(0, x), width) &&
         VkParseNumber(std::string_view(s).substr(x + 1), height) && width >= 1 && height >= 1 &&
         width <= kMaxSide && height <= kMaxSide;
}

// "R,G,B", each 0 to 255.
bool ParseColor(const std::string& s, SkinColor& color) {
  int c[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // The last round takes all the remaining text, so "1,2,3,4" leaves "3,4" for blue and is
    // refused at its comma. No test for negative values is needed, because VkParseNumber accepts
    // digits alone.
    const size_t end = i < 2 ? s.find(',', start) : s.size();
    if (end == std::string::npos || !VkParseNumber(std::string_view(s).substr(start, end - start), c[i]) ||
        c[i] > 255)
      return false;
    start = end + 1;
  }
  color = SkinRgb(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
  return true;
}

// The words are kept uncounted, since how many are needed depends on `sheet`: two with it, six
// without.
struct Options {
  std::vector<std::string> words;  // the positional arguments
  bool rtl = false;
  bool sheet = false;
  SkinColor background = kNoColor;
  int dpi = kSkinBaseDpi;  // the DPI of the window drawn for
};

// Options may stand before, between or after the words, which keep their own order. When an option
// is repeated, the later value wins. On false, `o` may be half filled and must not be used.
bool ParseOptions(const std::vector<std::string>& args, Options& o, VkOutput& io) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--rtl") {
      o.rtl = true;
    } else if (args[i] == "--sheet") {
      o.sheet = true;
    } else if (args[i] == "--background") {
      if (i + 1 >= args.size() || !ParseColor(args[i + 1], o.background)) {
        VkError(io, "render", "--background expects R,G,B with each 0 to 255");
        return false;
      }
      // Steps over the value, which would otherwise be taken as a positional word in the next
      // round.
      ++i;
    } else if (args[i] == "--dpi") {
      if (i + 1 >= args.size() || !VkParseNumber(args[i + 1], o.dpi) || o.dpi < 24 || o.dpi > 960) {
        VkError(io, "render", "--dpi expects a number from 24 to 960");
        return false;
      }
      ++i;
    } else if (args[i].size() > 2 && args[i].compare(0, 2, "--") == 0) {
      // A lone "-" does not come here: it has to stay a word, because it stands for no part or no
      // state.
      VkError(io, "render", "unknown option '" + args[i] + "'");
      return false;
    } else {
      o.words.push_back(args[i]);
    }
  }
  return true;
}

int RenderSheet(const Options& o, VkOutput& io) {
  // The sheet has no right-to-left form, so --rtl is refused rather than ignored.
  if (o.words.size() != 2 || o.rtl) {
    VkError(io, "render", "expects FILE --sheet OUT.png [--background R,G,B] [--dpi N] (vkskin render --help)");
    return kVkExitUsage;
  }
  const FixedScreen screen;
  VkLoadedSkin skin;
  if (!VkLoadSkin("render", o.words[0], screen, skin, io)) return kVkExitFile;
  const std::string title = std::filesystem::path(o.words[0]).filename().string();
  // The surface needs its size before anything can be drawn, so the layout runs twice. Title and
  // DPI must be the same in both calls, or the drawing would not fit the measured surface.
  const VkSheet size = MeasureSheet(*skin.schema, title, o.dpi);
  SkinSurface surface(size.width, size.height);
  surface.FillSolidRect({0, 0, size.width, size.height}, SkinRgb(255, 255, 255));
  // The counts printed below come from this pass, because measuring draws nothing and leaves
  // `drawings` and `failures` at 0. The background colour fills the preview cells; the rest of the
  // sheet stays white.
  const VkSheet drawn = DrawSheet(*skin.schema, surface, title, o.background, o.dpi);
  if (!WriteSurfacePng(surface, o.words[1])) {
    VkError(io, "render", o.words[1] + ": cannot write the file");
    return kVkExitFile;
  }
  io.out << "sheet of " << drawn.parts << " parts, " << drawn.drawings << " drawings";
  if (drawn.failures) io.out << ", " << drawn.failures << " FAILED (marked on the sheet)";
  io.out << ": " << o.words[1] << " (" << size.width << "x" << size.height << ")\n";
  // Failed drawings still leave a written sheet; the exit code is what tells a script about them.
  return drawn.failures ? kVkExitAbsent : kVkExitOk;
}

// The command's words are checked before the skin is loaded, so a mistyped class, part, state or
// size is reported as a usage error without the file being opened.
int RenderPart(const Options& o, VkOutput& io) {
  if (o.words.size() != 6) {
    VkError(io, "render", "expects FILE CLASS PART STATE WIDTHxHEIGHT OUT.png (vkskin render --help)");
    return kVkExitUsage;
  }
  const std::string& classWord = o.words[1];
  const std::string& partWord = o.words[2];
  const std::string& stateWord = o.words[3];

  int classId = 0, partId = 0;
  if (!VkResolveClassAndPart("render", classWord, partWord, io, classId, partId)) return kVkExitUsage;
  const std::u16string className = SkinFromAscii(SkinClassName(classId));
  // A state is a name of the part's state set, or any number: a part without a state
  // set (the window frames) still selects its image frames by number.
  int stateId = 0;
  if (!VkIsNone(stateWord) && !VkParseNumber(stateWord, stateId)) {
    // Without a part, the state is looked up in the set named after the class.
    const std::u16string setName = partId ? SkinFromAscii(SkinPartName(classId, partId)) : className;
    stateId = LookupStateId(setName, SkinFromAscii(stateWord));
    // Here 0 can only mean a failed lookup, since a typed "0" or "-" was handled above and leaves
    // stateId at 0.
    if (stateId == 0) {
      VkError(io, "render", "unknown state '" + stateWord + "' of " + SkinToUtf8(setName));
      return kVkExitUsage;
    }
  }
  int width = 0, height = 0;
  if (!ParseSize(o.words[4], width, height)) {
    VkError(io, "render", "size '" + o.words[4] + "' is not WIDTHxHEIGHT, each 1 to 4096");
    return kVkExitUsage;
  }

  const FixedScreen screen;
  VkLoadedSkin skin;
  if (!VkLoadSkin("render", o.words[0], screen, skin, io)) return kVkExitFile;
  CSkinManagerClass* cls = skin.schema->GetClass(className);
  SkinSurface surface(width, height);
  // Without --background the picture gets plain white, not the checkerboard that the sheet puts
  // behind its previews.
  surface.FillSolidRect({0, 0, width, height},
                        o.background == kNoColor ? SkinRgb(255, 255, 255) : o.background);
  if (o.rtl) surface.SetLayout(SkinLayout::kRightToLeft);
  const bool drawn = DrawThemeBackground(surface, *cls, partId, stateId, {0, 0, width, height}, nullptr, o.dpi);
  // The picture is written before `drawn` is looked at, so a failed drawing still leaves a file to
  // inspect, and a failed write is the error reported when both go wrong.
  if (!WriteSurfacePng(surface, o.words[5])) {
    VkError(io, "render", o.words[5] + ": cannot write the file");
    return kVkExitFile;
  }
  if (!drawn) {
    // The container keeps why the image failed; without a failure no image was named.
    const CSkinManagerResourceFile::ImageFailure& failure = skin.file->LastImageFailure();
    const std::string why = failure.error == SkinError::kNone
                                ? "no image file named"
                                : "image " + SkinToUtf8(failure.name) + ": " + SkinErrorText(failure.error);
    VkError(io, "render", SkinSectionName(classId, partId, stateId) + ": no usable image (" + why + ")");
    return kVkExitAbsent;
  }
  return kVkExitOk;
}

}  // namespace

int RunRender(const std::vector<std::string>& args, VkOutput& io) {
  Options o;
  if (!ParseOptions(args, o, io)) return kVkExitUsage;
  // The mode is chosen after all arguments are read, so --sheet works at any position.
  return o.sheet ? RenderSheet(o, io) : RenderPart(o, io);
}
