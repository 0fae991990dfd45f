#include <gtest/gtest.h>

#include <set>
#include <string>

#include "skin_error.h"

namespace {

struct ErrorRow {
  SkinError error;
  SkinErrorArea area;
  const char* text;
};

// Every code, with the area and text written out here rather than taken from the code.
const ErrorRow kErrorRows[] = {
    {SkinError::kNone, SkinErrorArea::kNone, "no error"},
    {SkinError::kNoPath, SkinErrorArea::kOpen, "no file given"},
    {SkinError::kFileUnreadable, SkinErrorArea::kOpen, "cannot read the file"},
    {SkinError::kFileTooLarge, SkinErrorArea::kOpen, "file larger than 256 MiB"},
    {SkinError::kNotModule, SkinErrorArea::kOpen, "not a readable PE module"},
    {SkinError::kNoThemesIni, SkinErrorArea::kOpen, "no TEXTFILE resource THEMES_INI"},
    {SkinError::kNoFileSection, SkinErrorArea::kOpen, "no [File.NAME] section in THEMES_INI"},
    {SkinError::kNoDefinition, SkinErrorArea::kOpen,
     "no TEXTFILE resource for the selected definition"},
    {SkinError::kNoSuchResource, SkinErrorArea::kResource, "no PNG or BITMAP resource of that name"},
    {SkinError::kResourceOutside, SkinErrorArea::kResource, "resource data past the end of the file"},
    {SkinError::kImageTruncated, SkinErrorArea::kDecode,
     "image data ends inside its header, colour table or rows"},
    {SkinError::kImageUnsupported, SkinErrorArea::kDecode, "image format variant not supported"},
    {SkinError::kImageSizeRefused, SkinErrorArea::kDecode,
     "image width or height is 0 or beyond the limits"},
    {SkinError::kImageCorrupt, SkinErrorArea::kDecode, "image data is corrupt"},
    {SkinError::kOutOfMemory, SkinErrorArea::kDecode, "not enough memory for the image"},
    {SkinError::kImageBudgetSpent, SkinErrorArea::kLimit, "the skin's image decoding budget is spent"},
    {SkinError::kDefinitionLine, SkinErrorArea::kDefinition, "definition line skipped or used in part"},
};

TEST(SkinError, AreaAndTextOfEveryCode) {
  std::set<int> seen;
  for (const ErrorRow& row : kErrorRows) {
    EXPECT_TRUE(seen.insert(int(row.error)).second);
    EXPECT_EQ(row.area, SkinErrorAreaOf(row.error)) << row.text;
    EXPECT_EQ(std::string(row.text), SkinErrorText(row.error));
  }
  // The rows cover every code: the codes run from 0 without gaps.
  EXPECT_EQ(int(SkinError::kDefinitionLine) + 1, int(seen.size()));
  EXPECT_EQ(std::string("unknown error"), SkinErrorText(SkinError(200)));
}

}  // namespace
