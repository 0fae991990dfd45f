/*
 * Turns a skin, given as a source folder or a packed file, into findings and prints them. A folder
 * is collected, written to a module in memory and opened from those bytes, so both kinds of input
 * end in the same CheckSkin call. On the folder route a map from resource names to source files is
 * filled as well, and both printers look names up through it. They read only the finished
 * VkCheckedSkin, so a check must have succeeded first.
 */
#include "skin_checking.h"

#include <filesystem>

#include "pe_reader.h"
#include "resource_file.h"
#include "skin_text.h"

namespace fs = std::filesystem;

namespace {

// Gives forward slashes on every platform. Copying by iterators works whether the library's UTF-8
// string holds char or char8_t.
std::string Utf8(const fs::path& p) {
  const auto u8 = p.generic_u8string();
  return std::string(u8.begin(), u8.end());
}

// JSON string: quotes, backslashes and control characters escaped; UTF-8 passes through.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
    // control characters below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Resource names match without regard to letter case.
std::string UpperAscii(std::string s) {
  // Only a to z change, whatever the locale, so the bytes of multi-byte UTF-8 characters stay
  // intact.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string Counted(size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

std::string VkCheckedSkin::FileOf(const std::string& resource) const {
  // The key must be folded just as VkCheckCollected folds it when filling the map. With an empty
  // map, as for a packed file, the resource name itself comes back.
  const auto it = sourceFiles.find(UpperAscii(resource));
  return it != sourceFiles.end() ? it->second : resource;
}

bool VkCheckCollected(const std::string& folder, const SkinPackResult& files, PeMachine machine,
                      const std::u16string& theme, VkCheckedSkin& checked, std::string& error) {
  checked.input = folder;
  std::vector<uint8_t> module = WritePeSkinModule(files.resources, machine, error);
  if (module.empty()) return false;
  // A missing themes.ini is itself a finding; it points where the file belongs.
  checked.sourceFiles["THEMES_INI"] = Utf8(fs::path(folder) / "themes.ini");
  // Resources and sources pair up by index. This runs after the default entry above, so a
  // collected THEMES_INI replaces it with its real source.
  for (size_t i = 0; i < files.resources.size() && i < files.sources.size(); ++i)
    checked.sourceFiles[UpperAscii(SkinToUtf8(files.resources[i].name.name))] =
        Utf8(fs::path(folder) / files.sources[i]);
  auto file = std::make_shared<CSkinManagerResourceFile>();
  file->OpenBytes(std::move(module), theme);
  if (!file->IsModuleOpen()) {
    error = file->StatusText();
    return false;
  }
  checked.result = CheckSkin(file, theme);
  return true;
}

bool VkCheckPath(const std::string& command, const std::string& path, const std::u16string& theme,
                 VkCheckedSkin& checked, VkOutput& io) {
  std::error_code ec;
  // With the error code this overload does not throw; a path that is missing or unreadable counts
  // as no folder and fails in Open below.
  if (fs::is_directory(fs::path(path), ec)) {
    SkinPackResult files;
    if (!CollectSkinFiles(fs::path(path), files)) {
      VkError(io, command, files.error);
      return false;
    }
    std::string error;
    if (!VkCheckCollected(path, files, PeMachine::kI386, theme, checked, error)) {
      VkError(io, command, path + ": " + error);
      return false;
    }
    return true;
  }
  checked.input = path;
  auto file = std::make_shared<CSkinManagerResourceFile>();
  // The argument is in the platform's narrow encoding; the path converts from it.
  file->Open(fs::path(path).u16string(), theme);
  if (!file->IsModuleOpen()) {
    VkError(io, command, path + ": " + file->StatusText());
    return false;
  }
  checked.result = CheckSkin(file, theme);
  return true;
}

void VkPrintFindings(const VkCheckedSkin& checked, std::ostream& out, bool summary) {
  const SkinCheckResult& r = checked.result;
  for (const SkinFinding& f : r.findings) {
    out << checked.FileOf(f.resource) << ":";
    // A line of 0 means the finding has no position.
    if (f.line > 0) out << f.line << ":" << f.column << ":";
    out << " " << SkinSeverityName(f.Severity()) << ": " << f.message;
    if (!f.suggestion.empty()) out << "; " << f.suggestion;
    out << " [" << SkinCheckCodeInfoOf(f.code).name << "]\n";
  }
  if (!summary) return;
  out << checked.input << ": " << Counted(r.errors, "error") << ", " << Counted(r.warnings, "warning")
      << ", " << Counted(r.notes, "note");
  if (!r.definition.empty()) out << " (definition " << checked.FileOf(r.definition) << ")";
  out << "\n";
}

void VkPrintFindingsJson(const VkCheckedSkin& checked, std::ostream& out) {
  const SkinCheckResult& r = checked.result;
  out << "{\"file\": " << JsonString(checked.input) << ", \"definition\": "
      << (r.definition.empty() ? std::string("null") : JsonString(checked.FileOf(r.definition)))
      << ", \"findings\": [";
  for (size_t i = 0; i < r.findings.size(); ++i) {
    const SkinFinding& f = r.findings[i];
    // The separator goes before each element, so no comma trails the last one.
    out << (i ? ",\n  " : "\n  ") << "{\"file\": " << JsonString(checked.FileOf(f.resource))
        << ", \"line\": " << f.line << ", \"column\": " << f.column
        << ", \"severity\": " << JsonString(std::string(SkinSeverityName(f.Severity())))
        << ", \"code\": " << JsonString(std::string(SkinCheckCodeInfoOf(f.code).name))
        << ", \"message\": " << JsonString(f.message)
        << ", \"suggestion\": " << (f.suggestion.empty() ? std::string("null") : JsonString(f.suggestion)) << "}";
  }
  // Without findings the array closes on the same line, as [].
  out << (r.findings.empty() ? "" : "\n") << "], \"errors\": " << r.errors << ", \"warnings\": " << r.warnings
      << ", \"notes\": " << r.notes << "}\n";
}
