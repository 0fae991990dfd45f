#include <gtest/gtest.h>

#include <set>
#include <string>

#include "skin_error.h"

namespace {

struct ErrorRow {
  SkinError error;
  SkinErrorArea area;
};

// Every code with its area, written out here rather than taken from the code.
const ErrorRow kErrorRows[] = {
    {SkinError::kNone, SkinErrorArea::kNone},
    {SkinError::kNoPath, SkinErrorArea::kOpen},
    {SkinError::kFileUnreadable, SkinErrorArea::kOpen},
    {SkinError::kFileTooLarge, SkinErrorArea::kOpen},
    {SkinError::kNotModule, SkinErrorArea::kOpen},
    {SkinError::kNoThemesIni, SkinErrorArea::kOpen},
    {SkinError::kNoFileSection, SkinErrorArea::kOpen},
    {SkinError::kNoDefinition, SkinErrorArea::kOpen},
    {SkinError::kNoSuchResource, SkinErrorArea::kResource},
    {SkinError::kResourceOutside, SkinErrorArea::kResource},
    {SkinError::kImageTruncated, SkinErrorArea::kDecode},
    {SkinError::kImageUnsupported, SkinErrorArea::kDecode},
    {SkinError::kImageSizeRefused, SkinErrorArea::kDecode},
    {SkinError::kImageCorrupt, SkinErrorArea::kDecode},
    {SkinError::kOutOfMemory, SkinErrorArea::kDecode},
    {SkinError::kImageBudgetSpent, SkinErrorArea::kLimit},
    {SkinError::kDefinitionLine, SkinErrorArea::kDefinition},
};

// Each code has its area and a text of its own: two codes with one text could not be
// told apart in a message.
TEST(SkinError, AreaAndOwnTextOfEveryCode) {
  const std::string unknown = SkinErrorText(SkinError(200));
  std::set<int> seen;
  std::set<std::string> texts;
  for (const ErrorRow& row : kErrorRows) {
    const std::string text = SkinErrorText(row.error);
    EXPECT_TRUE(seen.insert(int(row.error)).second) << text;
    EXPECT_EQ(row.area, SkinErrorAreaOf(row.error)) << text;
    EXPECT_FALSE(text.empty());
    EXPECT_NE(unknown, text);
    EXPECT_TRUE(texts.insert(text).second) << text;
  }
  // The rows cover every code: the codes run from 0 without gaps.
  EXPECT_EQ(int(SkinError::kDefinitionLine) + 1, int(seen.size()));
}

}  // namespace
