// The load sequence's portable steps: the definition of an opened container read into a
// new schema, and the container told the alpha rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition_sink.h"
#include "pe_writer.h"
#include "skin_load.h"
#include "utf16_bytes.h"

namespace {

std::shared_ptr<CSkinManagerResourceFile> Opened(std::u16string_view definition) {
  const std::vector<PeResource> resources = {
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"THEMES_INI"), 0, Utf16Bytes(u"[File.Normal]\r\n")},
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"NORMAL_INI"), 0, Utf16Bytes(definition)},
  };
  std::string error;
  auto file = std::make_shared<CSkinManagerResourceFile>();
  EXPECT_TRUE(file->OpenBytes(WritePeResourceModule(resources, PeMachine::kAmd64, error)));
  return file;
}

const FixedScreen kScreen(96, 1);

TEST(SkinLoad, ReadsTheDefinitionAndHandsOverTheAlphaRule) {
  const auto file = Opened(u"[Documentation]\r\nALPHALEVEL=255\r\n[Button]\r\nBORDERSIZE=3\r\n");
  const auto schema = ReadSkinDefinition(file, kScreen);
  ASSERT_NE(nullptr, schema);
  EXPECT_EQ(file.get(), schema->Source());
  EXPECT_EQ(2u, schema->PropertyCount());
  EXPECT_FALSE(schema->PremultiplyAlpha());
  EXPECT_FALSE(file->PremultiplyAlpha());

  const auto plain = Opened(u"[Button]\r\nBORDERSIZE=3\r\n");
  plain->SetPremultiplyAlpha(false);  // a value left from elsewhere is replaced
  ReadSkinDefinition(plain, kScreen);
  EXPECT_TRUE(plain->PremultiplyAlpha());
}

// Hands on the container's lines and images, counting the lines, as the skin author's
// check does to quote them.
class WatchedLines : public SkinSource {
 public:
  explicit WatchedLines(std::shared_ptr<SkinSource> inner) : inner_(std::move(inner)) {}
  bool ReadLine(std::u16string& line) override {
    if (!inner_->ReadLine(line)) return false;
    ++count;
    return true;
  }
  std::shared_ptr<CSkinImage> LoadImage(std::u16string_view name) override { return inner_->LoadImage(name); }

  int count = 0;

 private:
  std::shared_ptr<SkinSource> inner_;
};

class LineNumbers : public SkinDefinitionSink {
 public:
  void OnLine(const SkinLineReport& report) override { numbers.push_back(report.number); }
  std::vector<size_t> numbers;
};

TEST(SkinLoad, ReadsThroughTheGivenLinesWithTheSinkListening) {
  const auto file = Opened(u"[Documentation]\r\nALPHALEVEL=255\r\n; a comment\r\n[Button]\r\nBORDERSIZE=3\r\n");
  const auto lines = std::make_shared<WatchedLines>(file);
  LineNumbers sink;
  const auto schema = ReadSkinDefinition(file, kScreen, &sink, lines);
  ASSERT_NE(nullptr, schema);
  EXPECT_EQ(lines.get(), schema->Source());
  EXPECT_EQ(5, lines->count);
  EXPECT_EQ((std::vector<size_t>{1, 2, 4, 5}), sink.numbers);  // headers and properties only
  EXPECT_EQ(2u, schema->PropertyCount());
  EXPECT_FALSE(file->PremultiplyAlpha()) << "the container is told the alpha rule all the same";
}

TEST(SkinLoad, NoContainerNoSchema) { EXPECT_EQ(nullptr, ReadSkinDefinition(nullptr, kScreen)); }

}  // namespace
