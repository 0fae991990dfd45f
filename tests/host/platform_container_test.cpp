// Containers and the platform's own tools: our reader reads resource modules made by
// mingw-w64's windres and ld, and binutils' objdump reads the modules our writer makes.
// Skipped where the tools are not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"
#include "pe_writer.h"
#include "resource_file.h"
#include "skin_image.h"

namespace fs = std::filesystem;

namespace {

// One cross toolchain under test. The triple serves both as the prefix of the tool names and as
// the name of the test's own folder; objdumpFormat is the text objdump is expected to print after
// "file format".
struct Toolchain {
  const char* triple;
  PeMachine machine;
  const char* objdumpFormat;
};

const Toolchain kToolchains[] = {
    {"x86_64-w64-mingw32", PeMachine::kAmd64, "pei-x86-64"},
    {"i686-w64-mingw32", PeMachine::kI386, "pei-i386"},
};

// The shell's command -v exits with 0 when it finds the tool. The name goes into the command
// unquoted, so pass a plain word without blanks.
bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Writes the low byte of each unit first, whatever the host's byte order. No byte-order mark is
// added: a caller that wants one starts the text with U+FEFF, which lands in the file as FF FE.
void WriteUtf16(const fs::path& p, std::u16string_view text) {
  std::ofstream out(p, std::ios::binary);
  for (char16_t c : text) out << char(c & 0xFF) << char(c >> 8);
}

// A 2x1 24-bit BMP file: left pixel red, right pixel blue.
void WriteBmp(const fs::path& p) {
  // File header 14, info header 40, one pixel row 8: two pixels of 3 bytes make 6, and BMP rows
  // are padded to a multiple of four. Everything not set below stays zero.
  std::vector<uint8_t> b(14 + 40 + 8, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, uint32_t(b.size()));
  // The pixel data starts right after both headers, 14 + 40 = 54.
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 1);
  // Planes and bits per pixel are 16-bit little-endian fields, so setting the low byte is enough.
  b[26] = 1, b[28] = 24;
  const uint8_t pixels[] = {0, 0, 255, 255, 0, 0};  // blue, green, red per pixel
  std::copy(pixels, pixels + 6, b.begin() + 54);
  // The temporary stream closes at the end of the statement, so the file is complete before any
  // tool opens it.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class PlatformContainer : public testing::TestWithParam<Toolchain> {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folders.
    dir_ = fs::path(testing::TempDir()) / ("vk_platform_" + std::to_string(getpid())) / GetParam().triple;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Deletes the folder of the whole process, one level above dir_. Tests in a process run one
  // after another and SetUp builds the path again, so nothing still in use is lost.
  void TearDown() override { fs::remove_all(dir_.parent_path()); }

  // Runs a shell command in the test folder; its output goes to the file "log".
  bool Shell(const std::string& command) {
    // The cd affects the child shell alone. The redirection belongs to the command after &&, and
    // each call overwrites the log, so read it before the next Shell call.
    const std::string line = "cd '" + dir_.string() + "' && " + command + " >log 2>&1";
    return std::system(line.c_str()) == 0;
  }
  std::string Tool(const char* name) const { return std::string(GetParam().triple) + "-" + name; }

  fs::path dir_;
};

TEST_P(PlatformContainer, ReadsAResourceModuleMadeByWindresAndLd) {
  if (!HaveTool(Tool("windres")) || !HaveTool(Tool("ld"))) GTEST_SKIP() << "no " << Tool("windres");
  WriteUtf16(dir_ / "themes.txt", u"\xFEFF; themes\r\n[File.Blue.Large]\r\n");
  // The last line has no line end, and the expected list below has just two lines: the reader must
  // drop an unterminated line. This text also has no byte-order mark, while themes.txt has one.
  WriteUtf16(dir_ / "definition.txt", u"[Button]\r\nTextColor = 1 2 3\r\nnot read");
  WriteBmp(dir_ / "back.bmp");
  // The section File.Blue.Large must lead to the resource Blue_Large_ini, and the path
  // IMAGES\BACK.BMP to IMAGES_BACK_BMP, so these names have to stay in step with the texts and the
  // lookups below.
  std::ofstream(dir_ / "skin.rc") << "THEMES_INI TEXTFILE \"themes.txt\"\n"
                                     "Blue_Large_ini TEXTFILE \"definition.txt\"\n"
                                     "IMAGES_BACK_BMP BITMAP \"back.bmp\"\n";
  ASSERT_TRUE(Shell(Tool("windres") + " -i skin.rc -o skin.o")) << Slurp(dir_ / "log");
  // A module of resources only: no entry point (ld warns about that, rightly).
  ASSERT_TRUE(Shell(Tool("ld") + " --dll -e 0 -o skin.dll skin.o")) << Slurp(dir_ / "log");

  CSkinManagerResourceFile file;
  ASSERT_TRUE(file.Open((dir_ / "skin.dll").u16string())) << file.StatusText();
  EXPECT_EQ(u"Blue_Large_ini", file.DefinitionName());
  std::vector<std::u16string> lines;
  std::u16string line;
  while (file.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ((std::vector<std::u16string>{u"[Button]", u"TextColor = 1 2 3"}), lines);

  // windres stores the bitmap without its file header, as the format wants.
  const std::shared_ptr<CSkinImage> image = file.LoadImage(u"IMAGES\\BACK.BMP");
  ASSERT_NE(nullptr, image);
  ASSERT_EQ(2, image->Width());
  ASSERT_EQ(1, image->Height());
  // The mask drops the top byte, so this checks colour and not alpha. The file's first pixel is 0,
  // 0, 255 in blue, green, red order, which gives 0xFF0000.
  EXPECT_EQ(0xFF0000u, image->Pixels()[0] & 0xFFFFFF);
  EXPECT_EQ(0x0000FFu, image->Pixels()[1] & 0xFFFFFF);
}

TEST_P(PlatformContainer, ObjdumpReadsTheModulesWeWrite) {
  if (!HaveTool(Tool("objdump"))) GTEST_SKIP() << "no " << Tool("objdump");
  std::string error;
  // The names go in partly in lower case, as themes_ini, and are looked for below in upper case.
  // The PNG entry is the one with three bytes of data, which the size check relies on.
  const std::vector<uint8_t> image = WritePeResourceModule(
      {{PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"themes_ini"), 0, {'a', 0}},
       {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"BLUE_BUTTON_PNG"), 0, {1, 2, 3}},
       {PeResourceKey::Id(2), PeResourceKey::Name(u"BACK_BMP"), 0, {4}}},
      GetParam().machine, error);
  ASSERT_EQ("", error);
  std::ofstream(dir_ / "ours.style", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  ASSERT_TRUE(Shell(Tool("objdump") + " -p ours.style")) << Slurp(dir_ / "log");
  const std::string dump = Slurp(dir_ / "log");
  EXPECT_NE(std::string::npos, dump.find(std::string("file format ") + GetParam().objdumpFormat)) << dump;
  // A leaf address is printed with six hex digits, so the prefix 0x001 accepts data at 0x1000 to
  // 0x1FFF.
  for (const char* name : {"]: TEXTFILE", "]: THEMES_INI", "]: PNG", "]: BLUE_BUTTON_PNG", "]: BACK_BMP",
                           "Leaf: Addr: 0x001", "Size: 0x000003"}) {
    EXPECT_NE(std::string::npos, dump.find(name)) << name << "\n" << dump;
  }
}

INSTANTIATE_TEST_SUITE_P(Toolchains, PlatformContainer, testing::ValuesIn(kToolchains),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // triple with its hyphens cannot be used here.
                           return info.param.machine == PeMachine::kAmd64 ? "X86_64" : "I686";
                         });

}  // namespace
