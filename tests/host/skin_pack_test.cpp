// The folder packer: text conversion, bitmap conversion, naming, and whole folders packed
// and read back through the container.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "resource_file.h"
#include "skin_image.h"
#include "skin_pack.h"

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

// Joins byte pairs low byte first. The loop stops while a whole pair is left, so an odd last byte
// is dropped and a comparison of the result would not notice it.
std::u16string FromUtf16Le(const std::vector<uint8_t>& b) {
  std::u16string s;
  for (size_t i = 0; i + 1 < b.size(); i += 2) s.push_back(char16_t(b[i] | (b[i + 1] << 8)));
  return s;
}

// One conversion: `utf8` goes in, and either `utf16` or `error` is expected. An empty `error`
// means the conversion must succeed.
struct TextCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;  // expected when error is empty
  std::string error;
};

// The offset in an error is that of the first byte of the bad sequence, counted from 0:
// "ab\xE2\x82" is cut short in the sequence that starts at byte 2, so the text says 2, not 4. In
// EmptyLinesKept a lone LF followed by CR LF counts as two line ends. The Nul row needs the `s`
// suffix: a plain literal would end at the zero and the string would hold just "a".
const TextCase kTextCases[] = {
    {"LfBecomesCrLf", "a\nb", u"a\r\nb\r\n", ""},
    {"CrLfStays", "a\r\nb\r\n", u"a\r\nb\r\n", ""},
    {"CrAloneBecomesCrLf", "a\rb\r", u"a\r\nb\r\n", ""},
    {"LastLineGetsItsEnd", "[File.Normal]", u"[File.Normal]\r\n", ""},
    {"EmptyLinesKept", "\n\r\n", u"\r\n\r\n", ""},
    {"Empty", "", u"", ""},
    {"ByteOrderMarkDropped", "\xEF\xBB\xBFx\n", u"x\r\n", ""},
    {"NonAsciiAndSurrogatePairs", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00E9\u4E2D\xD83D\xDE00\r\n", ""},
    {"Overlong", "a\xC0\xAF", u"", "malformed UTF-8 at byte 1"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"", "malformed UTF-8 at byte 0"},
    {"PastUnicode", "\xF4\x90\x80\x80", u"", "malformed UTF-8 at byte 0"},
    {"CutSequence", "ab\xE2\x82", u"", "malformed UTF-8 at byte 2"},
    {"StrayContinuation", "\x80", u"", "malformed UTF-8 at byte 0"},
    {"Nul", "a\0b"s, u"", "U+0000 at byte 1 would end the text there"},
};

class SkinPackText : public testing::TestWithParam<TextCase> {};

// Checks the return value and the error text for each row; a success must leave `error` empty. The
// output is compared for successes alone, so what a failed conversion leaves in `out` is not
// pinned down here.
TEST_P(SkinPackText, ConvertsToUtf16WithCrLf) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_EQ(GetParam().error.empty(), SkinTextToUtf16Le(GetParam().utf8, out, error));
  EXPECT_EQ(GetParam().error, error);
  if (GetParam().error.empty()) {
    EXPECT_EQ(GetParam().utf16, FromUtf16Le(out));
  }
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique in the table
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SkinPackText, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Folder separators and dots both turn into underscores, so different paths can end up with one
// name. The last line shows that upper-casing reaches beyond ASCII: U+00E4 becomes U+00C4.
TEST(SkinPackNames, PathsBecomeUpperCaseResourceNames) {
  EXPECT_EQ(u"THEMES_INI", SkinResourceNameForPath("themes.ini"));
  EXPECT_EQ(u"BLUE_BUTTON_PNG", SkinResourceNameForPath("blue/button.png"));
  EXPECT_EQ(u"A_B_LARGE_BACK_BMP", SkinResourceNameForPath("a.b/Large/back.bmp"));
  EXPECT_EQ(u"\u00C4_PNG", SkinResourceNameForPath(fs::u8path("\xC3\xA4.png")));
}

// A BMP file written in code: 14-byte file header, an info header of `headerSize` bytes,
// `gap` spare bytes, then the rows as given.
struct BmpSpec {
  // The defaults describe a valid 2 x 2 image of 24 bits, uncompressed, with a positive height,
  // meaning the bottom row is stored first. A negative height stores the top row first.
  int32_t width = 2, height = 2;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t headerSize = 40;
  uint32_t colorsUsed = 0;
  std::vector<uint8_t> table;  // colour table or masks, right after the header
  // Filler bytes between the colour table and the rows, which the file header's pixel offset
  // skips.
  size_t gap = 0;
  std::vector<uint8_t> rows;
};

// Overwrites four bytes in place, lowest first. It does not grow the vector, so `at + 4` must not
// pass its size.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Builds the header that follows the file header. It serves both for writing the input files and
// for the expected resources, which begin with the same structure.
std::vector<uint8_t> InfoHeader(const BmpSpec& s) {
  // At least 52 bytes while filling, so that the writes below stay inside the vector even for a
  // 12-byte header; the final resize cuts it to the size asked for.
  std::vector<uint8_t> h(std::max<size_t>(s.headerSize, 52), 0);
  Put32(h, 0, s.headerSize);
  Put32(h, 4, uint32_t(s.width));
  Put32(h, 8, uint32_t(s.height));
  h[12] = 1;
  h[14] = uint8_t(s.bits);
  Put32(h, 16, s.compression);
  Put32(h, 32, s.colorsUsed);
  // With a 40-byte header the masks are not part of the header; such a spec gives them in `table`,
  // which follows directly after it.
  if (s.headerSize >= 52 && s.compression == 3) {  // larger headers carry the masks
    Put32(h, 40, 0x00FF0000);
    Put32(h, 44, 0x0000FF00);
    Put32(h, 48, 0x000000FF);
  }
  h.resize(s.headerSize);  // a short header keeps only its first bytes
  return h;
}

// Puts the parts together in file order and fills in the two file header fields once the sizes are
// known. The plain spec gives 14 + 40 = 54 as pixel offset and 54 + 16 = 70 as file size.
std::vector<uint8_t> BmpFile(const BmpSpec& s) {
  std::vector<uint8_t> f = {'B', 'M'};
  f.resize(14, 0);
  const std::vector<uint8_t> h = InfoHeader(s);
  f.insert(f.end(), h.begin(), h.end());
  f.insert(f.end(), s.table.begin(), s.table.end());
  // A non-zero filler, so that gap bytes copied into a resource by mistake would show up in the
  // comparison.
  f.resize(f.size() + s.gap, 0xEE);
  // Must come before the rows are appended: at this point the file's length is the offset at which
  // the rows start.
  Put32(f, 10, uint32_t(f.size()));
  Put32(f, 2, uint32_t(f.size() + s.rows.size()));
  f.insert(f.end(), s.rows.begin(), s.rows.end());
  return f;
}

// Two rows of two 24-bit pixels, 8 bytes per padded row: row A then row B.
const std::vector<uint8_t> kRowA = {1, 2, 3, 4, 5, 6, 0, 0};
const std::vector<uint8_t> kRowB = {7, 8, 9, 10, 11, 12, 0, 0};
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One BMP file, described by `spec`, with either the resource it must become or the error it must
// give.
struct BmpCase {
  const char* name;
  BmpSpec spec;
  std::vector<uint8_t> expected;  // the resource; empty when an error is expected
  std::string error;
};

// Starts from the plain image with rows A and B, then lets `f` change what the case is about. A
// case that alters the row length has to set `rows` itself.
BmpSpec Spec(std::function<void(BmpSpec&)> f) {
  BmpSpec s;
  s.rows = Cat(kRowA, kRowB);
  f(s);
  return s;
}

// Expected resources are put together from a header, an optional colour table and rows, without
// the file header or the gap. A function is used because the cases share headers and specs built
// first.
std::vector<BmpCase> BmpCases() {
  const BmpSpec plain = Spec([](BmpSpec&) {});
  std::vector<uint8_t> plainHeader = InfoHeader(plain);
  // Stored top row first, so row A is the top row. The resource has to hold a positive height and
  // the rows in reverse, B then A.
  BmpSpec topDown = Spec([](BmpSpec& s) { s.height = -2; });
  // A 124-byte header with the masks inside it. They are the ordinary blue, green, red layout, so
  // the expected resource is a plain 40-byte header with compression 0 followed by the unchanged
  // pixels.
  BmpSpec v5 = Spec([](BmpSpec& s) {
    s.bits = 32, s.width = 1, s.headerSize = 124, s.compression = 3;
    s.rows = {1, 2, 3, 4, 5, 6, 7, 8};
  });
  std::vector<uint8_t> v5Header = InfoHeader(Spec([](BmpSpec& s) { s.bits = 32, s.width = 1; }));
  // The same pixels and masks, but with the masks as 12 bytes after a 40-byte header: 0x00FF0000,
  // 0x0000FF00 and 0x000000FF, each low byte first. The result must equal that of the larger
  // header.
  BmpSpec masks40 = Spec([](BmpSpec& s) {
    s.bits = 32, s.width = 1, s.compression = 3;
    s.table = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    s.rows = {1, 2, 3, 4, 5, 6, 7, 8};
  });
  // Two colours take 8 bytes, so the rows start at 14 + 40 + 8 + 6 = 68. The table has to be kept
  // and the 6 gap bytes dropped, which means its length must come from the colour count, not from
  // the pixel offset. Each row is 2 pixels padded to 4 bytes.
  BmpSpec paletted = Spec([](BmpSpec& s) {
    s.bits = 8, s.colorsUsed = 2, s.gap = 6;
    s.table = {1, 1, 1, 0, 2, 2, 2, 0};
    s.rows = {0, 1, 0, 0, 1, 0, 0, 0};
  });
  std::vector<uint8_t> palettedHeader = InfoHeader(paletted);

  // The failing rows are each short in one respect. PaletteCutShort declares 4 colours, 16 bytes,
  // but has 4 bytes before the pixels. TopDownRowsCutShort needs 3 rows of 8 bytes, 24, and has
  // 16. Os2Header gets extra row bytes so that the file is long enough for its header size to be
  // what is reported.
  std::vector<BmpCase> cases = {
      {"HeaderStripped", plain, Cat(plainHeader, Cat(kRowA, kRowB)), ""},
      {"GapClosed", Spec([](BmpSpec& s) { s.gap = 10; }), Cat(plainHeader, Cat(kRowA, kRowB)), ""},
      {"TopDownTurnedOver", topDown, Cat(plainHeader, Cat(kRowB, kRowA)), ""},
      {"V5HeaderWithPlainMasks", v5, Cat(v5Header, {1, 2, 3, 4, 5, 6, 7, 8}), ""},
      {"MasksAfterShortHeader", masks40, Cat(v5Header, {1, 2, 3, 4, 5, 6, 7, 8}), ""},
      {"PaletteKeptGapDropped", paletted,
       Cat(palettedHeader, Cat({1, 1, 1, 0, 2, 2, 2, 0}, {0, 1, 0, 0, 1, 0, 0, 0})), ""},
      {"Os2Header", Spec([](BmpSpec& s) { s.headerSize = 12; s.rows.resize(40); }), {},
       "BMP header of 12 bytes (OS/2 bitmaps are not supported)"},
      {"Rgb565Masks",
       Spec([](BmpSpec& s) {
         s.bits = 16, s.compression = 3;
         // The masks 0xF800, 0x07E0 and 0x001F, each as four bytes, low byte first.
         s.table = {0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0};
       }),
       {}, "BMP bit-field masks other than 32-bit blue, green, red are not supported"},
      {"PaletteCutShort", Spec([](BmpSpec& s) { s.bits = 8, s.colorsUsed = 4; s.table = {1, 2, 3, 4}; }),
       {}, "BMP colour table cut short"},
      {"TopDownRowsCutShort", Spec([](BmpSpec& s) { s.height = -3; }), {}, "BMP pixel data cut short"},
  };
  for (BmpCase& c : cases) {
    if (!c.expected.empty()) Put32(c.expected, 0, 40);
    if (std::string(c.name) == "TopDownTurnedOver") Put32(c.expected, 8, 2);
  }
  return cases;
}

class SkinPackBitmap : public testing::TestWithParam<BmpCase> {};

TEST_P(SkinPackBitmap, BecomesABitmapResource) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_EQ(GetParam().error.empty(), BmpFileToBitmapResource(BmpFile(GetParam().spec), out, error));
  EXPECT_EQ(GetParam().error, error);
  // Compared for failures too: their `expected` is empty, so a refused file must leave nothing in
  // `out`.
  EXPECT_EQ(GetParam().expected, out);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinPackBitmap, testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Three faults in the order a reader meets them: the mark, the length of the headers, then the
// pixel offset. The 30 bytes of the second file hold the file header and 16 bytes of the info
// header.
TEST(SkinPackBitmapFile, BrokenFilesAreRefused) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(BmpFileToBitmapResource({'P', 'K', 3, 4}, out, error));
  EXPECT_EQ("not a BMP file (no BM mark)", error);
  std::vector<uint8_t> file = BmpFile(Spec([](BmpSpec&) {}));
  EXPECT_FALSE(BmpFileToBitmapResource(std::vector<uint8_t>(file.begin(), file.begin() + 30), out, error));
  EXPECT_EQ("BMP file cut short", error);
  // The offset lies just below 2^32, so adding a row size to it in 32 bits would wrap to a small
  // number. The file itself has 70 bytes.
  Put32(file, 10, 0xFFFFFFF0);
  EXPECT_FALSE(BmpFileToBitmapResource(file, out, error));
  EXPECT_EQ("BMP pixel data offset outside the file", error);
}

// A skin source folder under the test's temporary directory, made fresh for each test.
class SkinPackFolder : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test: other builds' test programs may run at the same time.
    root_ = fs::path(testing::TempDir()) / ("vk_pack_" + std::to_string(getpid()));
    // For a parameterised test this name contains a slash, as in "Test/Row", so the folder is
    // nested; create_directories makes both levels.
    dir_ = root_ / testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Removes the parent folder as well, because tests write their packed output there, beside the
  // source folder and not in it.
  void TearDown() override { fs::remove_all(root_); }
  // Writes one source file, making its folders first. Binary mode keeps line ends and other bytes
  // as given, and the stream is a temporary, so the file is closed when the statement ends.
  void Write(const std::string& relative, const std::string& content) {
    const fs::path p = dir_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  void WriteBytes(const std::string& relative, const std::vector<uint8_t>& b) {
    Write(relative, std::string(b.begin(), b.end()));
  }
  fs::path root_;
  fs::path dir_;
};

// Packs text, bitmap and PNG files, then opens the result with the engine's own container class
// and checks names, lines and pixels.
TEST_F(SkinPackFolder, PacksAFolderTheContainerReadsBack) {
  Write("themes.ini", "[File.Normal]\n");
  Write("normal.ini", "[Button]\nImageFile = blue\\back.bmp\n; last line without end");
  Write("blue/large.ini", "x\n");
  WriteBytes("blue/back.bmp", BmpFile(Spec([](BmpSpec& s) { s.height = -2; })));
  // Not a decodable PNG, yet packing must succeed: the packer takes such a file without decoding
  // it.
  Write("blue/button.png", "\x89PNG\r\n\x1a\n not really");
  Write("README.txt", "notes");
  // A file in a folder whose name starts with a dot must be neither packed nor listed among the
  // skipped ones.
  Write(".git/config.ini", "hidden");

  // Both machine types are packed from the same folder to the same path, so the second round also
  // overwrites an existing output file.
  for (PeMachine machine : {PeMachine::kAmd64, PeMachine::kI386}) {
    const fs::path out = root_ / "out.style";
    SkinPackResult result;
    ASSERT_TRUE(PackSkinFolder(dir_, out, machine, result)) << result.error;
    EXPECT_EQ(std::vector<std::string>{"README.txt"}, result.skipped);
    // themes.ini, normal.ini, blue/large.ini, blue/back.bmp and blue/button.png.
    ASSERT_EQ(5u, result.resources.size());

    CSkinManagerResourceFile file;
    ASSERT_TRUE(file.Open(out.u16string())) << file.StatusText();
    std::vector<std::u16string> lines;
    std::u16string line;
    while (file.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ((std::vector<std::u16string>{u"[Button]", u"ImageFile = blue\\back.bmp",
                                           u"; last line without end"}),
              lines);
    EXPECT_TRUE(file.FindByTypeName(u"TEXTFILE", u"BLUE_LARGE_INI"));
    EXPECT_TRUE(file.FindByTypeName(u"PNG", u"BLUE_BUTTON_PNG"));
    EXPECT_FALSE(file.FindByTypeName(u"TEXTFILE", u"_GIT_CONFIG_INI"));
    // The top-down bitmap was turned over: its top row (row A) is the image's top row.
    const std::shared_ptr<CSkinImage> image = file.LoadImage(u"BLUE\\BACK.BMP");
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(2, image->Width());
    ASSERT_EQ(2, image->Height());
    // Row A begins with the bytes 1, 2, 3 as blue, green, red, which reads as 0x030201. Index 2 is
    // the first pixel of the second row in a 2-pixel-wide image, so it comes from row B. The mask
    // leaves alpha out of the comparison.
    EXPECT_EQ(0x030201u, image->Pixels()[0] & 0xFFFFFF);
    EXPECT_EQ(0x090807u, image->Pixels()[2] & 0xFFFFFF);
  }
}

// Files to write as path and content, and the error that collecting them must give. An error that
// starts with a slash gets the folder's path put in front.
struct FolderErrorCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string error;  // after the folder's path
};

// In the name clashes, the file later in byte order is the one reported: '.' sorts before '_' and
// 'A' before 'a'. SameName has no file for the selected section either, so the clash must be
// reported first. SameNameButCase needs a file system that tells case apart. In TextPastTheBound
// the extra unit and the added CR LF make 3 units, hence the 6 bytes over the bound.
const FolderErrorCase kFolderErrors[] = {
    {"NoThemesIni", {{"normal.ini", "x\n"}}, "/themes.ini: missing"},
    {"NoFileSection", {{"themes.ini", "[file.Normal]\n"}}, "/themes.ini: no [File.NAME] section selects a definition"},
    {"DefinitionMissing", {{"themes.ini", "[File.Blue.Large]\n"}, {"blue.ini", ""}},
     "/themes.ini: selects Blue_Large_ini but no .ini file has that name"},
    {"SameName", {{"themes.ini", "[File.A]\n"}, {"a.b.ini", ""}, {"a_b.ini", ""}},
     "a_b.ini: same resource name as a.b.ini"},
    {"SameNameButCase", {{"themes.ini", "[File.A]\n"}, {"A.ini", ""}, {"a.ini", ""}},
     "a.ini: same resource name as A.ini"},
    {"BadText", {{"themes.ini", "[File.A]\n"}, {"a.ini", "k = \xFF\n"}}, "a.ini: malformed UTF-8 at byte 4"},
    {"BadBitmap", {{"themes.ini", "[File.A]\n"}, {"a.ini", ""}, {"x/y.bmp", "GIF89a"}},
     "x/y.bmp: not a BMP file (no BM mark)"},
    // One unit more than the engine reads of a text, and the line end the packer adds.
    {"TextPastTheBound", {{"themes.ini", "[File.A]\n"}, {"a.ini", std::string(kMaxTextResourceBytes / 2 + 1, 'x')}},
     "a.ini: " + std::to_string(kMaxTextResourceBytes + 6) + " bytes as UTF-16, more than the " +
         std::to_string(kMaxTextResourceBytes) + " bytes of a text the skin engine reads"},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from SkinPackFolder.
class SkinPackFolderErrors : public SkinPackFolder,
                             public testing::WithParamInterface<FolderErrorCase> {};

TEST_P(SkinPackFolderErrors, NamesTheFileAndTheFault) {
  for (const auto& [path, content] : GetParam().files) Write(path, content);
  SkinPackResult result;
  // Collecting is enough to find these faults, so no output file is involved.
  EXPECT_FALSE(CollectSkinFolder(dir_, result));
  const std::string& e = GetParam().error;
  EXPECT_EQ(e[0] == '/' ? dir_.generic_string() + e : e, result.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinPackFolderErrors, testing::ValuesIn(kFolderErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinPackFolder, RefusesWhatIsNotAFolder) {
  SkinPackResult result;
  EXPECT_FALSE(CollectSkinFolder(dir_ / "missing", result));
  EXPECT_EQ((dir_ / "missing").generic_string() + ": not a folder", result.error);
}

// Skin files that add up to more than the largest skin file the engine opens are refused
// before any is read: a folder of 300 MiB (a sparse file, nothing written) at the
// engine's own limit, and small files against a smaller limit.
struct SizeLimitCase {
  const char* name;
  uint64_t sparseBytes;  // the size of big.png, a sparse file
  uint64_t limit;
  bool packs;
};

// The third row passes the check on the source files but not the one on the result: 100 + 9 + 29 =
// 138 bytes are within 200, while the texts as UTF-16 and the module's headers push the output
// past it.
const SizeLimitCase kSizeLimits[] = {
    {"SparseFolderOverTheEngineLimit", uint64_t(300) << 20, kMaxSkinFileBytes, false},
    {"SmallFilesOverASmallLimit", 600, 512, false},
    {"FilesWithinTheLimitButNotTheirModule", 100, 200, false},
    {"WithinTheLimit", 100, 65536, true},
};

class SkinPackSizeLimit : public SkinPackFolder, public testing::WithParamInterface<SizeLimitCase> {};

TEST_P(SkinPackSizeLimit, RefusesWhatTheEngineWouldNotOpen) {
  const SizeLimitCase& c = GetParam();
  Write("themes.ini", "[File.A]\n");
  Write("a.ini", "[Button]\nImageFile = big.png\n");
  Write("big.png", "");
  // Sets the length without writing data, so the 300 MiB case takes next to no disk space where
  // sparse files are supported.
  fs::resize_file(dir_ / "big.png", c.sparseBytes);
  SkinPackResult result;
  const bool packed = PackSkinFolder(dir_, root_ / "out.style", PeMachine::kI386, result, c.limit);
  EXPECT_EQ(c.packs, packed) << result.error;
  if (!packed) {
    // The message gives the limit in whole MiB, so the limits of 512 and 200 bytes appear as "0
    // MiB".
    EXPECT_NE(std::string::npos, result.error.find(std::to_string(c.limit >> 20) + " MiB")) << result.error;
    // A refused pack must not leave an output file behind, including when the module itself turned
    // out too large.
    EXPECT_FALSE(fs::exists(root_ / "out.style"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinPackSizeLimit, testing::ValuesIn(kSizeLimits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
