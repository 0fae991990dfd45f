// vkskin render, run as a skin author runs it, and the house skin drawn through it.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"
#include "image_test_util.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one run of the tool. The status is its exit code, or -1 if it did not exit
// normally or was not built.
struct ToolResult {
  int status;
  std::string out, err;
};

// An RGB picture read back from a PNG file; empty when it cannot be read.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // There is no range check, so x and y must lie inside the picture, and an empty picture has no
  // valid position. In a picture 3 wide, At(2, 1) starts at byte (1 * 3 + 2) * 3 = 15.
  uint32_t At(uint32_t x, uint32_t y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};

Picture ReadPicture(const fs::path& path) {
  Picture pic;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  // The format has to be chosen between the two read calls: PNG_IMAGE_SIZE and the final read both
  // depend on it.
  image.format = PNG_FORMAT_RGB;
  pic.rgb.resize(PNG_IMAGE_SIZE(image));
  // Returns a new empty picture, because pic already holds a buffer of full size.
  if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) return {};
  pic.width = image.width;
  pic.height = image.height;
  return pic;
}

// Inside single quotes the shell treats every character literally except the quote itself. That
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// RGBA rows of one pixel colour per column.
image_test::Bytes PngOfColumns(const std::vector<uint32_t>& argb, uint32_t height) {
  image_test::PngSpec spec;
  spec.width = uint32_t(argb.size());
  spec.height = height;
  spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (uint32_t y = 0; y < height; ++y) {
    image_test::Bytes row;
    for (uint32_t p : argb) {
      // The file wants red, green, blue, alpha, while the word holds alpha on top: 0x8000FF00 is
      // written as 00 FF 00 80.
      row.push_back(uint8_t(p >> 16));
      row.push_back(uint8_t(p >> 8));
      row.push_back(uint8_t(p));
      row.push_back(uint8_t(p >> 24));
    }
    spec.rows.push_back(row);
  }
  return image_test::WritePng(spec);
}

class RenderTest : public testing::Test {
 protected:
  static fs::path Dir() { return fs::path(testing::TempDir()) / ("vk_render_" + std::to_string(getpid())); }
  static fs::path Skin() { return Dir() / "test.style"; }

  // A skin of three push-button frames, red, green and blue (frame 2 is half
  // transparent), and a caption image that is red on the left and blue on the right.
  static void SetUpTestSuite() {
    // Runs once per suite, and RenderUsageTest is a suite of its own that inherits this, so the
    // same folder is built again in one process.
    fs::remove_all(Dir());
    const fs::path src = Dir() / "src";
    fs::create_directories(src);
    auto write = [&](const char* name, const std::string& bytes) { std::ofstream(src / name, std::ios::binary) << bytes; };
    write("themes.ini", "[File.Normal]\n");
    // missing.png is deliberately never written: the tests for failed drawings need a part whose
    // image cannot be loaded.
    write("normal.ini",
          "[Button.PushButton]\nImageFile = frames.png\nImageCount = 3\n"
          "[Window.Caption]\nImageFile = sides.png\n"
          "[Window.SysButton]\nImageFile = missing.png\n");
    const image_test::Bytes frames = PngOfColumns({0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu}, 1);
    const image_test::Bytes sides = PngOfColumns({0xFFFF0000u, 0xFF0000FFu}, 1);
    write("frames.png", std::string(frames.begin(), frames.end()));
    write("sides.png", std::string(sides.begin(), sides.end()));
    // Packing comes last, after all source files are written and closed.
    ASSERT_EQ(0, Exec({"pack", src.string(), Skin().string()}).status);
  }
  static void TearDownTestSuite() { fs::remove_all(Dir()); }

  static ToolResult Exec(const std::vector<std::string>& args) {
#ifndef VK_VKSKIN_PATH
    // Without the tool the status is -1, so the check in SetUpTestSuite fails.
    return {-1, "", "vkskin not built"};
#else
    std::string cmd = Quote(VK_VKSKIN_PATH);
    for (const std::string& a : args) cmd += " " + Quote(a);
    // Both files are overwritten by each run, and Dir() must already exist or the shell cannot
    // open them.
    const fs::path out = Dir() / "stdout", err = Dir() / "stderr";
    const int raw = std::system((cmd + " >" + Quote(out.string()) + " 2>" + Quote(err.string())).c_str());
    // std::system returns a wait status, not the exit code, which has to be extracted, and only
    // after a normal exit.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
#endif
  }

  // Renders one part into OUT.png and reads it back.
  static Picture Render(const std::vector<std::string>& words, int expectedStatus = 0) {
    const fs::path out = Dir() / "out.png";
    // A picture left by an earlier call would otherwise be read back as the result of a run that
    // wrote nothing.
    fs::remove(out);
    std::vector<std::string> args = {"render", Skin().string()};
    args.insert(args.end(), words.begin(), words.end());
    // The words are class, part, state and size, then options. After "render" and the skin they
    // fill places 2 to 5, so the output path goes in at 6, ahead of the options. Fewer than four
    // words would put this position past the end.
    args.insert(args.begin() + 6, out.string());
    const ToolResult r = Exec(args);
    EXPECT_EQ(expectedStatus, r.status) << r.err;
    return ReadPicture(out);
  }
};

TEST_F(RenderTest, DrawsTheStatesFrameOverTheBackground) {
  // The state hot selects frame 2, the half-transparent green one.
  const Picture hot = Render({"button", "pushbutton", "hot", "3x2"});
  ASSERT_EQ(3u, hot.width);
  ASSERT_EQ(2u, hot.height);
  // Half-covered green over white: 0 + 255 * 127 / 255 = 127 for red and blue.
  EXPECT_EQ(0x7FFF7Fu, hot.At(0, 0));
  EXPECT_EQ(0x7FFF7Fu, hot.At(2, 1));
  // Part and state may also be given as numbers, and the class name in upper case; state 3 selects
  // the blue frame.
  EXPECT_EQ(0x0000FFu, Render({"BUTTON", "1", "3", "1x1"}).At(0, 0));
  // Over 10, 0, 10: 10 * 127 / 255 = 5 for red and blue, green 128 + 0.
  EXPECT_EQ(0x058005u,
            Render({"button", "pushbutton", "hot", "1x1", "--background", "10,0,10"}).At(0, 0));
}

TEST_F(RenderTest, RightToLeftMirrorsTheImage) {
  const Picture ltr = Render({"window", "caption", "active", "2x1"});
  const Picture rtl = Render({"window", "caption", "active", "2x1", "--rtl"});
  ASSERT_EQ(2u, rtl.width);
  EXPECT_EQ(0xFF0000u, ltr.At(0, 0));
  EXPECT_EQ(0x0000FFu, rtl.At(0, 0));
  EXPECT_EQ(0xFF0000u, rtl.At(1, 0));
}

TEST_F(RenderTest, NoUsableImageWritesTheBackgroundAndSaysSo) {
  // Status 1 means the picture was written but the drawing failed, unlike the 2 for wrong usage,
  // where the arguments are refused.
  const Picture p = Render({"window", "sysbutton", "normal", "2x2", "--background", "1,2,3"}, 1);
  ASSERT_EQ(2u, p.width);
  EXPECT_EQ(0x010203u, p.At(1, 1));
}

struct UsageRow {
  const char* name;
  std::vector<std::string> args;  // after "render FILE"
};

// Inherits the packed skin and the Exec helper, so that the arguments under test, and not a
// missing skin, cause the refusal.
class RenderUsageTest : public RenderTest, public testing::WithParamInterface<UsageRow> {};

TEST_P(RenderUsageTest, RefusedWithStatus2) {
  std::vector<std::string> args = {"render", Skin().string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ToolResult r = Exec(args);
  EXPECT_EQ(2, r.status) << r.err;
  // The prefix shows that the render command itself reported the error, not the shell or another
  // command.
  EXPECT_NE(std::string::npos, r.err.find("vkskin render:")) << r.err;
}

const UsageRow kUsageRows[] = {
    {"ZeroSize", {"button", "pushbutton", "hot", "0x5", "o.png"}},
    {"HugeSize", {"button", "pushbutton", "hot", "5000x5", "o.png"}},
    {"NotASize", {"button", "pushbutton", "hot", "5y5", "o.png"}},
    {"UnknownClass", {"knob", "pushbutton", "hot", "5x5", "o.png"}},
    {"UnknownPart", {"button", "knob", "hot", "5x5", "o.png"}},
    {"UnknownState", {"button", "pushbutton", "pushed", "5x5", "o.png"}},
    {"BadBackground", {"button", "pushbutton", "hot", "5x5", "o.png", "--background", "1,2,256"}},
    {"MissingWords", {"button", "pushbutton", "hot"}},
    {"SheetWithRtl", {"--sheet", "o.png", "--rtl"}},
    {"UnknownOption", {"--sheet", "o.png", "--zoom"}},
};
INSTANTIATE_TEST_SUITE_P(Rows, RenderUsageTest, testing::ValuesIn(kUsageRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, SheetMarksTheFailedDrawings) {
  const fs::path out = Dir() / "sheet.png";
  const ToolResult r = Exec({"render", Skin().string(), "--sheet", out.string()});
  // A failed part gives status 1 but does not stop the sheet: the picture is still written and
  // must be readable.
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("3 parts")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("4 FAILED")) << r.out;  // SYSBUTTON in its four states
  EXPECT_GT(ReadPicture(out).width, 0u);
}

// The house skin as the build packs it: every part it defines draws in every state.
TEST_F(RenderTest, HouseSkinDrawsEveryPart) {
  const fs::path house = Dir() / "house.style";
  ASSERT_EQ(0, Exec({"pack", std::string(VK_SOURCE_DIR) + "/skins/house", house.string()}).status);
  const fs::path out = Dir() / "house.png";
  const ToolResult r = Exec({"render", house.string(), "--sheet", out.string()});
  EXPECT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ(std::string::npos, r.out.find("FAILED")) << r.out;
  const Picture sheet = ReadPicture(out);
  // An unreadable file comes back as a picture of size 0, so these checks also prove that the
  // sheet was written.
  EXPECT_GT(sheet.width, 100u);
  EXPECT_GT(sheet.height, 100u);
}

}  // namespace
