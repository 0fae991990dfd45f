// The skin container: theme selection, the line reader and image name resolution, on
// modules built in memory by our own writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pe_writer.h"
#include "resource_file.h"
#include "schema.h"
#include "skin_load.h"
#include "skin_image.h"
#include "utf16_bytes.h"

using namespace std::literals;

namespace {

// Both arguments are taken by value and moved on, so callers can hand over temporaries or a moved
// vector without a copy at this step.
PeResource Text(std::u16string name, std::vector<uint8_t> bytes) {
  return {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(std::move(name)), 0, std::move(bytes)};
}

// A writer error is reported with EXPECT_EQ because the ASSERT macros return without a value and
// so cannot stand in a function that returns one. The caller therefore goes on with whatever image
// came back.
std::vector<uint8_t> Module(std::vector<PeResource> resources) {
  std::string error;
  std::vector<uint8_t> image = WritePeResourceModule(resources, PeMachine::kAmd64, error);
  EXPECT_EQ("", error);
  return image;
}

// A container whose THEMES_INI selects NORMAL_INI holding `definition`.
std::vector<uint8_t> DefinitionModule(std::vector<uint8_t> definition) {
  // The section [File.Normal] yields the name Normal_ini, which finds NORMAL_INI because resource
  // names are matched without regard to case.
  return Module({Text(u"THEMES_INI", Utf16Bytes(u"[File.Normal]\r\n")),
                 Text(u"NORMAL_INI", std::move(definition))});
}

// Reads from the current position until ReadLine returns false, which uses the lines up: a second
// call gives an empty list unless the container is opened again in between.
std::vector<std::u16string> AllLines(CSkinManagerResourceFile& file) {
  std::vector<std::u16string> lines;
  std::u16string line;
  while (file.ReadLine(line)) lines.push_back(line);
  return lines;
}

struct LineCase {
  const char* name;
  // Held as a string with its own length, not as a pointer, so that the rows with a NUL inside
  // keep the text behind it. Those rows need the s suffix for the same reason.
  std::u16string text;
  bool oddByte;  // one more byte after the text
  std::vector<std::u16string> lines;
};

// A CR ends a line and takes one directly following LF with it; an LF elsewhere is ordinary text,
// and whatever follows the last CR is dropped. For "a\r\r\nb\r" the first CR ends "a", the second
// CR with its LF ends an empty line, and the third ends "b". A NUL ends the whole text, so in
// "a\r\nb\0c\r\nd\r\n" the "b" never gets its CR and only "a" comes out.
const LineCase kLineCases[] = {
    {"CrLf", u"a\r\nb\r\n", false, {u"a", u"b"}},
    {"CrAlone", u"a\rb\r", false, {u"a", u"b"}},
    {"LastLineWithoutCr", u"a\r\nb", false, {u"a"}},
    {"LfAloneEndsNothing", u"a\nb\n", false, {}},
    {"LfStaysInTheLine", u"a\nb\r\n", false, {u"a\nb"}},
    {"CrCrLf", u"a\r\r\nb\r", false, {u"a", u"", u"b"}},
    {"EmptyLines", u"\r\n\r\n", false, {u"", u""}},
    {"ByteOrderMarkSkipped", u"\xFEFF[Button]\r\n", false, {u"[Button]"}},
    {"ByteOrderMarkOnlyFirst", u"a\r\n\xFEFF" u"b\r\n", false, {u"a", u"\xFEFF" u"b"}},
    {"ByteOrderMarkOnly", u"\xFEFF", false, {}},
    {"Empty", u"", false, {}},
    {"OddLastByteIgnored", u"a\r\n", true, {u"a"}},
    {"OddByteCannotEndALine", u"a", true, {}},
    {"NulStopsTheText", u"a\r\nb\0c\r\nd\r\n"s, false, {u"a"}},
    {"NulInFirstLine", u"\0\r\n"s, false, {}},
    {"CrAtTheVeryEnd", u"x = 1\r", false, {u"x = 1"}},
};

class ResourceFileLines : public testing::TestWithParam<LineCase> {};

TEST_P(ResourceFileLines, HandsOutExactlyTheCompleteLines) {
  std::vector<uint8_t> bytes = Utf16Bytes(GetParam().text);
  // In the row OddByteCannotEndALine the definition is thus three bytes long, one whole unit and
  // half of another, and must give no line at all.
  if (GetParam().oddByte) bytes.push_back(0x0D);  // would be a CR if it were a whole unit
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(DefinitionModule(bytes))) << file.StatusText();
  EXPECT_EQ(GetParam().lines, AllLines(file));
  std::u16string line;
  EXPECT_FALSE(file.ReadLine(line));  // stays at the end
}

// The row name becomes part of the test's name, so it has to be unique within its table and made
// of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceFileLines, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 50000 rounds of two lines make 100000 complete lines. The tail has no CR, so it must neither be
// counted nor appear as the last line.
TEST(ResourceFileLinesLarge, ReadsATextOfManyLinesToItsEnd) {
  std::u16string text;
  for (int i = 0; i < 50000; ++i) text += u"[Button]\r\nTextColor = 1 2 3\r\n";
  text += u"unterminated";
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(DefinitionModule(Utf16Bytes(text))));
  const std::vector<std::u16string> lines = AllLines(file);
  // This has to stop the test on failure, since back() on an empty vector is undefined.
  ASSERT_EQ(100000u, lines.size());
  EXPECT_EQ(u"TextColor = 1 2 3", lines.back());
}

struct ThemeCase {
  const char* name;
  std::vector<uint8_t> themesIni;     // empty: no THEMES_INI resource at all
  std::u16string storedAs;            // the definition resource in the container
  // True in exactly those rows whose status is kOk.
  bool opens;
  // The name as built from the section, with its case kept. It is also set when the definition of
  // that name is absent, as with Gone_ini, but stays empty when no section was found.
  std::u16string definitionName;
  SkinOpenStatus status;
};

std::vector<uint8_t> T(std::u16string_view s) { return Utf16Bytes(s); }

// The first "[File." anywhere in the text counts, even inside a comment, and its case must match.
// What stands between it and the closing bracket is kept untrimmed, dots and backslashes become
// underscores, and _ini is added: [File.Blue.Large] gives Blue_Large_ini, and [File.a\b] gives
// a_b_ini, which finds A_B_INI.
const ThemeCase kThemeCases[] = {
    {"Normal", T(u"[File.Normal]\r\n"), u"NORMAL_INI", true, u"Normal_ini", SkinOpenStatus::kOk},
    {"DotsBecomeUnderscores", T(u"[File.Blue.Large]"), u"Blue_Large_ini", true, u"Blue_Large_ini",
     SkinOpenStatus::kOk},
    {"BackslashBecomesUnderscore", T(u"[File.a\\b]"), u"A_B_INI", true, u"a_b_ini", SkinOpenStatus::kOk},
    {"BareIni", T(u"[File.]"), u"_INI", true, u"_ini", SkinOpenStatus::kOk},
    {"NameNotTrimmed", T(u"[File. Blue ]"), u" BLUE _INI", true, u" Blue _ini", SkinOpenStatus::kOk},
    {"FirstOfTwo", T(u"[File.A]\r\n[File.Normal]\r\n"), u"A_INI", true, u"A_ini", SkinOpenStatus::kOk},
    {"FirstEvenInAComment", T(u"; [File.A]\r\n[File.Normal]\r\n"), u"A_INI", true, u"A_ini",
     SkinOpenStatus::kOk},
    {"AfterByteOrderMark", T(u"\xFEFF[File.Normal]"), u"NORMAL_INI", true, u"Normal_ini",
     SkinOpenStatus::kOk},
    {"LowerCaseFile", T(u"[file.Normal]\r\n"), u"NORMAL_INI", false, u"", SkinOpenStatus::kNoFileSection},
    {"NoFileSection", T(u"[Themes]\r\n"), u"NORMAL_INI", false, u"", SkinOpenStatus::kNoFileSection},
    {"NoClosingBracket", T(u"[File.Normal\r\n"), u"NORMAL_INI", false, u"", SkinOpenStatus::kNoFileSection},
    {"BracketOnlyInOddLastByte", [] { auto b = T(u"[File.Normal"); b.push_back(']'); return b; }(),
     u"NORMAL_INI", false, u"", SkinOpenStatus::kNoFileSection},
    {"MarkerCutByTheEnd", T(u"[File"), u"NORMAL_INI", false, u"", SkinOpenStatus::kNoFileSection},
    {"NoThemesIni", {}, u"NORMAL_INI", false, u"", SkinOpenStatus::kNoThemesIni},
    {"DefinitionMissing", T(u"[File.Gone]"), u"NORMAL_INI", false, u"Gone_ini",
     SkinOpenStatus::kNoDefinition},
};

class ResourceFileThemes : public testing::TestWithParam<ThemeCase> {};

TEST_P(ResourceFileThemes, SelectsTheDefinitionThroughThemesIni) {
  const ThemeCase& c = GetParam();
  // A definition is stored even in the rows that must not open, so that their failure comes from
  // the THEMES_INI text or the name it selects and not from a container without any definition.
  std::vector<PeResource> resources = {Text(c.storedAs, Utf16Bytes(u"line\r\n"))};
  // Since an empty vector means no resource, a row cannot describe a THEMES_INI that is present
  // but has no bytes.
  if (!c.themesIni.empty()) resources.push_back(Text(u"THEMES_INI", c.themesIni));
  CSkinManagerResourceFile file;
  EXPECT_EQ(c.opens, file.OpenBytes(Module(resources)));
  EXPECT_EQ(c.status, file.Status()) << file.StatusText();
  EXPECT_EQ(c.definitionName, file.DefinitionName());
  EXPECT_TRUE(file.IsModuleOpen());  // a module that read stays open either way
  // After a failed open the very first ReadLine must return false, hence the empty list.
  EXPECT_EQ(c.opens ? std::vector<std::u16string>{u"line"} : std::vector<std::u16string>{},
            AllLines(file));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceFileThemes, testing::ValuesIn(kThemeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The module holds no THEMES_INI, so the open can succeed only by building Blue_ini from the theme
// name itself.
TEST(ResourceFileOpen, ThemeNameSelectsItsDefinitionDirectly) {
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(Module({Text(u"BLUE_INI", T(u"b\r\n"))}), u"Blue"));
  EXPECT_EQ(u"Blue_ini", file.DefinitionName());
  EXPECT_EQ(std::vector<std::u16string>{u"b"}, AllLines(file));
}

TEST(ResourceFileOpen, FailsOnEmptyPathMissingFileAndNonModule) {
  // The process id in the directory name keeps test processes that run at the same time out of
  // each other's files.
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("vk_resource_file_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path text = dir / "not_a_module.style";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Open reads it.
  std::ofstream(text, std::ios::binary) << "[File.Normal]\r\n";
  const std::filesystem::path good = dir / "good.style";
  {
    const std::vector<uint8_t> image = DefinitionModule(T(u"a\r\n"));
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                std::streamsize(image.size()));
  }

  // One object goes through all the attempts, so each open also has to replace the status left by
  // the one before it.
  CSkinManagerResourceFile file;
  EXPECT_FALSE(file.Open(u""));
  EXPECT_EQ(SkinOpenStatus::kEmptyPath, file.Status());
  EXPECT_FALSE(file.Open((dir / "missing.style").u16string()));
  EXPECT_EQ(SkinOpenStatus::kUnreadable, file.Status());
  EXPECT_FALSE(file.Open(text.u16string()));
  EXPECT_EQ(SkinOpenStatus::kNotModule, file.Status());
  EXPECT_EQ("not a PE module (no MZ header)", file.StatusText());
  EXPECT_FALSE(file.IsModuleOpen());

  // Opening twice reads the definition from its start again.
  for (int i = 0; i < 2; ++i) {
    // There is no Close between the rounds, and the first round has read the text to its end. The
    // second finds "a" again only if Open resets the reading position.
    ASSERT_TRUE(file.Open(good.u16string()));
    EXPECT_EQ(good.u16string(), file.Path());
    EXPECT_EQ(std::vector<std::u16string>{u"a"}, AllLines(file));
  }
  // A failed open after a good one leaves nothing to read.
  EXPECT_FALSE(file.Open(text.u16string()));
  std::u16string line;
  EXPECT_FALSE(file.ReadLine(line));
  std::filesystem::remove_all(dir);
}

TEST(ResourceFileOpen, SchemaReadsTheDefinitionAndKeepsTheContainerAlive) {
  const FixedScreen screen;
  std::shared_ptr<CSkinManagerSchema> schema;
  {
    // The local share ends with this block, so the reads below work only if the schema holds a
    // share of the container itself.
    auto file = std::make_shared<CSkinManagerResourceFile>();
    ASSERT_TRUE(file->OpenBytes(DefinitionModule(T(u"[Button]\r\nTextColor = 1 2 3\r\n"))));
    schema = CreateSchema(*file, screen);
  }
  ASSERT_NE(nullptr, schema);
  EXPECT_EQ(kSkinOk, schema->ReadProperties());
  // Both lines count as read, but only TextColor is a property; the section header is not.
  EXPECT_EQ(2u, schema->LinesRead());
  EXPECT_EQ(1u, schema->PropertyCount());

  // This container lies on the stack, unopened and owned by no shared_ptr, so a schema could not
  // prolong its life. The result is null.
  CSkinManagerResourceFile unshared;
  EXPECT_EQ(nullptr, CreateSchema(unshared, screen));
}

// The definition decides the alpha rule and the container decodes by it, however the
// schema was made: reading the text tells the container.
TEST(ResourceFileOpen, ReadingTellsTheContainerTheAlphaRule) {
  // A level of 255 under either section gives false, while 254 gives true.
  const struct {
    const char16_t* text;
    bool premultiply;
  } cases[] = {
      {u"[Documentation]\r\nAlphaLevel = 255\r\n", false},
      {u"[Globals]\r\nAlphaLevel = 255\r\n", false},
      {u"[Documentation]\r\nAlphaLevel = 254\r\n", true},
  };
  const FixedScreen screen;
  for (const auto& c : cases) {
    auto file = std::make_shared<CSkinManagerResourceFile>();
    ASSERT_TRUE(file->OpenBytes(DefinitionModule(T(c.text))));
    const std::shared_ptr<CSkinManagerSchema> schema = CreateSchema(*file, screen);
    ASSERT_NE(nullptr, schema);
    // The read has to come before both checks, because it is what carries the rule from the
    // definition to the schema and on to the container.
    schema->ReadProperties();
    EXPECT_EQ(c.premultiply, schema->PremultiplyAlpha());
    EXPECT_EQ(c.premultiply, file->PremultiplyAlpha());
  }
}

TEST(ResourceFileOpen, CloseForgetsTextAndResources) {
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(DefinitionModule(T(u"a\r\n"))));
  file.Close();
  std::u16string line;
  // The line "a" was never read, so false here means that Close dropped the text, not that its end
  // had been reached.
  EXPECT_FALSE(file.ReadLine(line));
  EXPECT_FALSE(file.IsModuleOpen());
  EXPECT_FALSE(file.FindByTypeName(u"TEXTFILE", u"NORMAL_INI"));
}

// Adds nothing to CSkinImage; the loader below only needs some non-null image to return. Calls are
// counted by the size of `asked`, not by this class.
class CountingImage : public CSkinImage {};

TEST(ResourceFileImages, NamesAreNormalisedAndFoundWithoutRegardToCase) {
  std::vector<uint8_t> module = Module({
      Text(u"THEMES_INI", T(u"[File.Normal]")),
      Text(u"NORMAL_INI", T(u"\r\n")),
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"BLUE_BUTTON_PNG"), 0, {1, 2, 3}},
      {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"BLUE_BUTTON_BMP"), 0, {4, 5}},
  });
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(module));
  EXPECT_EQ(nullptr, file.LoadImage(u"BLUE\\BUTTON.PNG"));  // no decoder installed yet

  std::vector<std::u16string> asked;
  // The loader receives the normalised name and looks under both types, the named PNG and the
  // numbered bitmap type; a hit in either gives an image. It captures `asked` by reference, so no
  // load may happen after that vector is gone.
  file.SetImageLoader([&](const SkinResources& resources, std::u16string_view name) {
    asked.emplace_back(name);
    const SkinBytes png = resources.FindByTypeName(u"png", name);
    const SkinBytes bmp = resources.FindByTypeId(kPeResourceTypeBitmap, name);
    return (png || bmp) ? std::make_unique<CountingImage>() : nullptr;
  });
  EXPECT_NE(nullptr, file.LoadImage(u"BLUE\\BUTTON.PNG"));
  EXPECT_NE(nullptr, file.LoadImage(u"blue.button.bmp"));
  EXPECT_EQ(nullptr, file.LoadImage(u"BLUE\\MISSING.PNG"));
  // Backslashes and dots have become underscores, while the case stays as the caller wrote it. The
  // missing image is in the list too: the container asks the loader without first checking that
  // such a resource exists.
  EXPECT_EQ((std::vector<std::u16string>{u"BLUE_BUTTON_PNG", u"blue_button_bmp", u"BLUE_MISSING_PNG"}),
            asked);
  EXPECT_EQ(3u, file.FindByTypeName(u"Png", u"blue_button_png").size);
  EXPECT_EQ(2u, file.FindByTypeId(2, u"Blue_Button_Bmp").size);

  file.Close();
  EXPECT_EQ(nullptr, file.LoadImage(u"BLUE\\BUTTON.PNG"));
  EXPECT_EQ(3u, asked.size());  // a closed container asks nobody
}

// A device-independent bitmap as a BITMAP resource holds it: header, then rows.
std::vector<uint8_t> Bitmap24(int32_t width, int32_t height) {
  // The first 40 bytes are the bitmap header. Fields not set below stay zero, which for the
  // compression field means plain uncompressed rows.
  std::vector<uint8_t> b(40, 0);
  // Writes the value with its lowest byte first, as the header stores its fields, whatever the
  // byte order of the host.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, uint32_t(width));
  put32(8, uint32_t(height));
  b[12] = 1;   // planes
  b[14] = 24;  // bits per pixel
  // Each row is padded to a multiple of four bytes. For a width of 3 that is (9 + 3) / 4 * 4 = 12,
  // so two rows take 24 bytes and the whole resource 64. The fill value reaches only the added
  // bytes, so the header stays intact. The height must not be negative, as the conversion to
  // size_t would make it huge.
  b.resize(40 + size_t(height) * ((3 * size_t(width) + 3) / 4 * 4), 0x80);
  return b;
}

TEST(ResourceFileImages, DecodesBitmapResourcesUnderTheNormalisedName) {
  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.OpenBytes(Module({
      Text(u"THEMES_INI", T(u"[File.Normal]")),
      Text(u"NORMAL_INI", T(u"\r\n")),
      {PeResourceKey::Id(kPeResourceTypeBitmap), PeResourceKey::Name(u"IMAGES_BACK_BMP"), 0,
       Bitmap24(3, 2)},
  })));
  // No loader was set on this container, so the bitmap is decoded by what it does on its own.
  const std::shared_ptr<CSkinImage> image = file.LoadImage(u"IMAGES\\BACK.BMP");
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(3, image->Width());
  EXPECT_EQ(2, image->Height());
  // Pixels of 24 bits have no room for an alpha channel.
  EXPECT_FALSE(image->IsAlphaImage());
  EXPECT_EQ(nullptr, file.LoadImage(u"IMAGES\\FRONT.BMP"));
}

TEST(ResourceFileHostile, TruncatedContainersNeverOpen) {
  const std::vector<uint8_t> image = DefinitionModule(T(u"a\r\nb\r\n"));
  // The bound leaves out the full image, and n = 0 tries an empty one. A step of 7 is odd, so the
  // cuts fall at every offset within a four-byte field and not just on its borders.
  for (size_t n = 0; n + 1 < image.size(); n += 7) {
    CSkinManagerResourceFile file;
    if (file.OpenBytes(std::vector<uint8_t>(image.begin(), image.begin() + ptrdiff_t(n)))) {
      // Only the padding after the last resource may go; the text must be whole.
      EXPECT_EQ((std::vector<std::u16string>{u"a", u"b"}), AllLines(file));
    }
  }
}

}  // namespace
