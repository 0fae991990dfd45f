// The skin check decodes images as a load does, through the container and within the
// skin's image budget: a skin of large images cheap to store costs the check no more
// memory than it costs the engine.
#include <gtest/gtest.h>

#include <string>

#include "image_test_util.h"
#include "packed_skin.h"
#include "skin_check.h"
#include "skin_image.h"

namespace {

using image_test::Bytes;
using image_test::PngSpec;
using image_test::WritePng;

// An opaque grey PNG of side x side: a few kilobytes stored, 4 bytes a pixel decoded.
Bytes GreyPng(uint32_t side) {
  PngSpec spec;
  spec.width = side;
  spec.height = side;
  spec.colorType = PNG_COLOR_TYPE_GRAY;
  spec.rows.assign(side, Bytes(side, 0x80));
  return WritePng(spec);
}

struct BudgetRow {
  const char* name;
  int images;          // named by parts, each 1024 x 1024
  int fitInBudget;     // how many of them the budget lets decode
};

const BudgetRow kBudgetRows[] = {
    {"AllFit", 3, 3},
    {"HalfFit", 6, 3},
    {"NoneFit", 4, 0},
};

class CheckBudgetTest : public testing::TestWithParam<BudgetRow> {};

TEST_P(CheckBudgetTest, DecodesWithinTheEngineBudget) {
  const BudgetRow& row = GetParam();
  constexpr uint32_t kSide = 1024;
  constexpr uint64_t kDecoded = uint64_t(kSide) * kSide * 4;
  static const char* const kParts[] = {"Button.PushButton", "Button.RadioButton", "Button.CheckBox",
                                       "Button.GroupBox",   "Button.UserButton",  "Window.Caption"};
  packed_skin::Skin skin;
  static const char* const kNames[] = {"IMAGES_A_PNG", "IMAGES_B_PNG", "IMAGES_C_PNG",
                                       "IMAGES_D_PNG", "IMAGES_E_PNG", "IMAGES_F_PNG"};
  const Bytes png = GreyPng(kSide);
  for (int i = 0; i < row.images; ++i) {
    skin.definition += std::string("[") + kParts[i] + "]\nImageFile = images\\" + char('a' + i) + ".png\n";
    skin.images.push_back({kNames[i], png});
  }
  auto file = packed_skin::Open(skin);
  // Room for the stored bytes and the pixels of `fitInBudget` images, not one more.
  const uint64_t budget = uint64_t(row.fitInBudget) * (kDecoded + png.size()) + kDecoded / 2;
  file->SetImageBudget(budget);

  const uint64_t before = SkinDecodedImageBytes();
  const SkinCheckResult result = CheckSkin(file, {});
  const uint64_t decoded = SkinDecodedImageBytes() - before;

  EXPECT_EQ(uint64_t(row.fitInBudget) * kDecoded, decoded);
  EXPECT_LE(decoded, budget);
  EXPECT_LE(file->ImageBudgetUsed(), budget);
  bool overBudget = false;
  for (const SkinFinding& f : result.findings) {
    overBudget = overBudget || f.code == SkinCheckCode::kImageBudgetExceeded;
    // An image the budget left undecoded is not a damaged one.
    EXPECT_NE(SkinCheckCode::kBadImage, f.code) << f.message;
  }
  EXPECT_EQ(row.fitInBudget < row.images, overBudget);
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckBudgetTest, testing::ValuesIn(kBudgetRows),
                         [](const testing::TestParamInfo<BudgetRow>& info) { return std::string(info.param.name); });

}  // namespace
