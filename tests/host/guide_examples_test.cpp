// Every definition example of the skin guide (docs/skins.md) packed with the house skin's
// images and checked as the engine reads it: the guide cannot drift from the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pe_writer.h"
#include "resource_file.h"
#include "skin_check.h"
#include "skin_pack.h"

namespace fs = std::filesystem;

namespace {

struct Example {
  size_t line;  // of the opening fence in the guide
  std::string text;
};

// The ```ini blocks of the guide.
std::vector<Example> IniExamples() {
  std::ifstream in(fs::path(VK_SOURCE_DIR) / "docs" / "skins.md");
  std::vector<Example> out;
  std::string line;
  size_t number = 0;
  bool inside = false;
  while (std::getline(in, line)) {
    ++number;
    const size_t indent = line.find_first_not_of(' ');
    const std::string trimmed = indent == std::string::npos ? "" : line.substr(indent);
    if (!inside && trimmed == "```ini") {
      inside = true;
      out.push_back({number, ""});
    } else if (inside && trimmed == "```") {
      inside = false;
    } else if (inside) {
      out.back().text += (indent == std::string::npos ? "" : line.substr(std::min(indent, line.size()))) + "\n";
    }
  }
  return out;
}

PeResource Resource(PeResourceKey type, std::u16string name, std::vector<uint8_t> data) {
  PeResource r;
  r.type = std::move(type);
  r.name = PeResourceKey::Name(std::move(name));
  r.data = std::move(data);
  return r;
}

PeResource Text(std::u16string name, const std::string& utf8) {
  std::vector<uint8_t> data;
  std::string error;
  EXPECT_TRUE(SkinTextToUtf16Le(utf8, data, error)) << error;
  return Resource(PeResourceKey::Name(u"TEXTFILE"), std::move(name), std::move(data));
}

// A skin of the themes text, the definition and the house skin's images.
SkinCheckResult CheckWithHouseImages(const std::string& themes, const std::string& definition) {
  std::vector<PeResource> resources = {Text(u"THEMES_INI", themes), Text(u"NORMAL_INI", definition)};
  const fs::path images = fs::path(VK_SOURCE_DIR) / "skins" / "house" / "images";
  for (const auto& entry : fs::directory_iterator(images)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    resources.push_back(Resource(PeResourceKey::Name(u"PNG"),
                                 SkinResourceNameForPath(fs::path("images") / entry.path().filename()),
                                 std::move(bytes)));
  }
  std::string error;
  std::vector<uint8_t> module = WritePeResourceModule(resources, PeMachine::kI386, error);
  EXPECT_FALSE(module.empty()) << error;
  auto file = std::make_shared<CSkinManagerResourceFile>();
  file->OpenBytes(std::move(module));
  return CheckSkin(file, {});
}

std::string Describe(const SkinCheckResult& r) {
  std::string out;
  for (const SkinFinding& f : r.findings)
    out += "  " + std::to_string(f.line) + ":" + std::to_string(f.column) + " " +
           std::string(SkinCheckCodeInfoOf(f.code).name) + ": " + f.message + "\n";
  return out;
}

TEST(SkinGuide, EveryDefinitionExamplePassesTheStrictCheck) {
  const std::vector<Example> examples = IniExamples();
  // The guide has a dozen examples; far fewer means the fences were not found.
  ASSERT_GE(examples.size(), 8u);
  for (const Example& example : examples) {
    SCOPED_TRACE("docs/skins.md example at line " + std::to_string(example.line) + ":\n" + example.text);
    // The themes.ini example selects a definition; the others are definitions.
    const bool themes = example.text.find("[File.") != std::string::npos;
    const SkinCheckResult r = themes ? CheckWithHouseImages(example.text, "[Globals]\n")
                                     : CheckWithHouseImages("[File.Normal]\n", example.text);
    EXPECT_TRUE(r.Passes(true)) << Describe(r);
    if (!themes) {
      // Lines that hold a property must all be kept: a note about an ignored section
      // would mean the example teaches something the engine does not do.
      for (const SkinFinding& f : r.findings) EXPECT_NE(SkinCheckCode::kIgnoredSection, f.code) << Describe(r);
    }
  }
}

}  // namespace
