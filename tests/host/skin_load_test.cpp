// The load sequence's portable steps: the definition of an opened container read into a
// new schema, and the container told the alpha rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(SkinLoad, NoContainerNoSchema) { EXPECT_EQ(nullptr, ReadSkinDefinition(nullptr, kScreen)); }

}  // namespace
