// The load sequence's portable steps: the definition of an opened container read into a
// new schema, the container told the alpha rule, and the container as the one cache of
// the images the schema's classes and their drawing use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition_sink.h"
#include "image_test_util.h"
#include "part_record.h"
#include "pe_writer.h"
#include "skin_load.h"
#include "utf16_bytes.h"

namespace {

std::vector<uint8_t> Module(std::u16string_view definition, std::vector<PeResource> images = {}) {
  std::vector<PeResource> resources = {
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"THEMES_INI"), 0, Utf16Bytes(u"[File.Normal]\r\n")},
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"NORMAL_INI"), 0, Utf16Bytes(definition)},
  };
  resources.insert(resources.end(), images.begin(), images.end());
  std::string error;
  return WritePeResourceModule(resources, PeMachine::kAmd64, error);
}

std::shared_ptr<CSkinManagerResourceFile> Opened(std::u16string_view definition) {
  auto file = std::make_shared<CSkinManagerResourceFile>();
  EXPECT_TRUE(file->OpenBytes(Module(definition)));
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
  uint64_t ImageGeneration() const override { return inner_->ImageGeneration(); }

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

// A skin whose BUTTON draws IMG.BMP, a BITMAP resource `width` x 1 pixels.
std::vector<uint8_t> SkinWithImage(int32_t width) {
  image_test::DibSpec dib;
  dib.width = width;
  dib.pixelData.assign(size_t(3 * width + 3) / 4 * 4, 0x80);
  return Module(u"[Button]\r\nIMAGEFILE=img.bmp\r\n",
                {{PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"IMG_BMP"), 0,
                  image_test::BuildDib(dib)}});
}

// What makes the container's images of a name change under a read schema, and the width
// of the image it gives after that.
struct ImageChangeRow {
  const char* name;
  void (*change)(CSkinManagerResourceFile& file);
  int32_t widthAfter;
};

class SkinImagesFollowTheContainer : public testing::TestWithParam<ImageChangeRow> {};

// The container is the one cache: two classes naming one resource get its image object,
// and once it is opened on another skin (or decodes anew) they and the part they draw
// get the container's new image, never one kept from before.
TEST_P(SkinImagesFollowTheContainer, ClassesAndPartsGiveTheContainersImage) {
  constexpr int kPushButton = 1;
  auto file = std::make_shared<CSkinManagerResourceFile>();
  ASSERT_TRUE(file->OpenBytes(SkinWithImage(2)));
  const auto schema = ReadSkinDefinition(file, kScreen);
  CSkinManagerClass& button = *schema->GetClass(u"BUTTON");
  CSkinManagerClass& edit = *schema->GetClass(u"EDIT");
  CSkinImage* before = button.GetImage(u"img.bmp");
  ASSERT_NE(nullptr, before);
  EXPECT_EQ(before, edit.GetImage(u"IMG_BMP"));
  EXPECT_EQ(before, ResolvePart(button, kPushButton, 1, 96).background.image);

  GetParam().change(*file);
  CSkinImage* after = file->LoadImage(u"IMG.BMP").get();
  ASSERT_NE(nullptr, after);
  EXPECT_EQ(GetParam().widthAfter, after->Width());
  EXPECT_EQ(after, button.GetImage(u"img.bmp"));
  EXPECT_EQ(after, edit.GetImage(u"IMG_BMP"));
  const SkinPartAtDpi& part = ResolvePart(button, kPushButton, 1, 96);
  EXPECT_EQ(after, part.background.image);
  EXPECT_EQ(GetParam().widthAfter, part.frameWidth);
}

const ImageChangeRow kImageChangeRows[] = {
    {"OpenedOnAnotherSkin", [](CSkinManagerResourceFile& file) { file.OpenBytes(SkinWithImage(3)); }, 3},
    {"ToldTheOtherAlphaRule", [](CSkinManagerResourceFile& file) { file.SetPremultiplyAlpha(false); }, 2},
    {"GivenAnotherDecoder",
     [](CSkinManagerResourceFile& file) {
       file.SetImageLoader([](const SkinResources&, std::u16string_view) {
         auto image = std::make_unique<CSkinImage>();
         SkinBitmap pixels;
         pixels.width = 5;
         pixels.height = 1;
         pixels.pixels.assign(5, 0xFF000000u);
         image->SetBitmap(std::move(pixels), false);
         return image;
       });
     },
     5},
};
INSTANTIATE_TEST_SUITE_P(Rows, SkinImagesFollowTheContainer, testing::ValuesIn(kImageChangeRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
