#include "skin_check.h"

#include <algorithm>

#include "byte_view.h"
#include "definition_check.h"
#include "image_check.h"
#include "resource_file.h"
#include "schema.h"
#include "skin_load.h"
#include "skin_text.h"

namespace {

constexpr std::u16string_view kThemesIni = u"THEMES_INI";

const FixedScreen kCheckScreen(96, 1);

// The whole units of a UTF-16LE text (an odd last byte is not part of it).
std::u16string TextUnits(SkinBytes text) {
  const SkinByteView view(text);
  std::u16string units;
  uint16_t unit = 0;
  for (size_t at = 0; view.U16(at, unit); at += 2) units.push_back(char16_t(unit));
  return units;
}

// Line (1-based) and column of a unit of a text whose lines end in CR, LF or CR LF, as
// an editor counts them.
std::pair<size_t, size_t> PlaceOfUnit(std::u16string_view units, size_t unit) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < unit && i < units.size(); ++i) {
    const char16_t c = units[i];
    const bool crBeforeLf = c == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n';
    if ((c == u'\r' && !crBeforeLf) || c == u'\n') {
      ++line;
      column = 1;
    } else if (!crBeforeLf && !(i == 0 && c == 0xFEFF)) {
      ++column;
    }
  }
  return {line, column};
}

// Whether the text holds "[file." in another letter case: the search wants "[File.".
bool HasFileSectionInOtherCase(std::u16string units) {
  for (char16_t& unit : units) unit = ToUpperAscii(unit);
  return units.find(u"[FILE.") != units.npos;
}

// The theme selection's findings: which definition was chosen and why, or why none was.
void CheckThemeSelection(const CSkinManagerResourceFile& file, std::u16string_view theme,
                         std::vector<SkinFinding>& out) {
  const std::string definition = SkinToUtf8(file.DefinitionName());
  const std::string themes = SkinToUtf8(kThemesIni);
  if (!theme.empty()) {
    if (file.HasText())
      out.push_back(MakeSkinFinding(SkinCheckCode::kThemeSelection, definition, 0, 1,
                                    "definition " + definition + " chosen by the theme name given"));
    else
      out.push_back(MakeSkinFinding(SkinCheckCode::kNoDefinition, definition, 0, 1,
                                    "the theme name given selects " + definition + ", which is not in the skin"));
    return;
  }
  SkinBytes text = file.FindByTypeName(u"TEXTFILE", kThemesIni);
  if (text.size > kMaxTextResourceBytes) {
    // Read as the container reads it: up to the bound.
    const std::u16string whole = TextUnits(text);
    const auto [line, column] = PlaceOfUnit(whole, kMaxTextResourceBytes / 2);
    out.push_back(MakeSkinFinding(SkinCheckCode::kUnreadText, themes, line, column,
                                  "THEMES_INI is " + std::to_string(text.size) + " bytes as UTF-16: only its first " +
                                      std::to_string(kMaxTextResourceBytes) +
                                      " bytes are read, so the text from here on is dropped",
                                  "keep themes.ini under " + std::to_string(kMaxTextResourceBytes / 2) + " characters"));
    text.size = kMaxTextResourceBytes;
  }
  if (!text) {
    out.push_back(MakeSkinFinding(SkinCheckCode::kNoDefinition, themes, 0, 1,
                                  "no THEMES_INI text (themes.ini): nothing selects a definition, "
                                  "so the skin never loads"));
    return;
  }
  size_t marker = 0;
  SelectDefinitionName(text, &marker);
  const std::u16string units = TextUnits(text);
  if (file.DefinitionName().empty()) {
    const bool otherCase = HasFileSectionInOtherCase(units);
    out.push_back(MakeSkinFinding(SkinCheckCode::kNoDefinition, themes, 0, 1,
                                  otherCase ? "no \"[File.\" in THEMES_INI (the letter case must be exactly "
                                              "[File.), or no \"]\" after it: the skin never loads"
                                            : "no \"[File.NAME]\" in THEMES_INI, or no \"]\" after it: "
                                              "the skin never loads",
                                  "write [File.Normal] to use normal.ini"));
    return;
  }
  const auto [line, column] = PlaceOfUnit(units, marker);
  if (!file.HasText()) {
    out.push_back(MakeSkinFinding(SkinCheckCode::kNoDefinition, themes, line, column,
                                  "the first [File. section selects " + definition +
                                      ", which is not in the skin: the skin never loads"));
    return;
  }
  // The choice needs explaining only where the text suggests another: more "[File."
  // sections, or the chosen one in a comment.
  size_t others = 0;
  for (size_t at = units.find(u"[File.", marker + 1); at != units.npos; at = units.find(u"[File.", at + 1)) ++others;
  const size_t lineStart = units.find_last_of(u"\r\n", marker == 0 ? 0 : marker - 1);
  const size_t firstOnLine = units.find_first_not_of(u" \t", lineStart == units.npos ? 0 : lineStart + 1);
  const bool inComment = marker > 0 && firstOnLine != units.npos && firstOnLine < marker && units[firstOnLine] == u';';
  if (others == 0 && !inComment) return;
  std::string why = "definition " + definition + " chosen by the first \"[File.\" of THEMES_INI";
  if (inComment) why += ", which stands in a comment: the search does not know comments";
  if (others > 0) why += "; the " + std::to_string(others) + " later one" + (others == 1 ? " does" : "s do") + " not count";
  out.push_back(MakeSkinFinding(SkinCheckCode::kThemeSelection, themes, line, column, why));
}

}  // namespace

void SkinCheckResult::Finish() {
  const auto rank = [this](const SkinFinding& f) {
    if (f.resource == "THEMES_INI") return 0;
    if (f.resource == definition) return 1;
    return 2;
  };
  std::stable_sort(findings.begin(), findings.end(), [&](const SkinFinding& a, const SkinFinding& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    if (ra == 2 && a.resource != b.resource) return a.resource < b.resource;
    if (a.line != b.line) return a.line < b.line;
    // On one line the fault comes before what follows from it (an ignored section).
    if (a.Severity() != b.Severity()) return a.Severity() < b.Severity();
    return a.column < b.column;
  });
  errors = warnings = notes = 0;
  for (const SkinFinding& f : findings) {
    switch (f.Severity()) {
      case SkinSeverity::kError: ++errors; break;
      case SkinSeverity::kWarning: ++warnings; break;
      case SkinSeverity::kNote: ++notes; break;
    }
  }
}

SkinCheckResult CheckSkin(const std::shared_ptr<CSkinManagerResourceFile>& file, std::u16string_view theme) {
  SkinCheckResult result;
  CheckThemeSelection(*file, theme, result.findings);

  DefinitionCheckRun run;
  if (file->HasText()) {
    result.definition = SkinToUtf8(file->DefinitionName());
    // The program's own load with the check listening; the recording source keeps each
    // line as the author wrote it, for the quotes.
    auto recorded = std::make_shared<RecordingLineSource>(file);
    DefinitionCheck check(result.definition, recorded.get());
    run = check.Finish(ReadSkinDefinition(file, kCheckScreen, &check, recorded));
    // Called after the read: what the line reader could not reach is left in the text.
    // A text past the bound is cut there, wherever the cut falls.
    const size_t wholeBytes = file->FindByTypeName(u"TEXTFILE", file->DefinitionName()).size;
    if (wholeBytes > kMaxTextResourceBytes) {
      result.findings.push_back(MakeSkinFinding(
          SkinCheckCode::kUnreadText, result.definition, run.schema->LinesRead() + 1, 1,
          "the definition is " + std::to_string(wholeBytes) + " bytes as UTF-16: only its first " +
              std::to_string(kMaxTextResourceBytes) + " bytes are read, so the text from here on is dropped",
          "keep the definition under " + std::to_string(kMaxTextResourceBytes / 2) + " characters"));
    } else if (file->HasUnreadableText()) {
      result.findings.push_back(MakeSkinFinding(SkinCheckCode::kUnreadText, result.definition,
                                                run.schema->LinesRead() + 1, 1,
                                                "text after the last line end (or after a U+0000 character) is never "
                                                "read: a line is read only when a carriage return ends it",
                                                "end the last line with a line break"));
    }
    std::vector<SkinFinding> lines = run.AllFindings();
    result.findings.insert(result.findings.end(), std::make_move_iterator(lines.begin()),
                           std::make_move_iterator(lines.end()));
  }
  std::vector<SkinFinding> images = CheckSkinImages(*file, run.schema.get(), result.definition, run.imageUses);
  result.findings.insert(result.findings.end(), std::make_move_iterator(images.begin()),
                         std::make_move_iterator(images.end()));
  result.Finish();
  return result;
}
