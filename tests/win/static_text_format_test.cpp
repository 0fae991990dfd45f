// The one mapping from static styles to text layout flags.
#include <gtest/gtest.h>

#include "static_text_format.h"

namespace {

struct FormatRow {
  const char* name;
  DWORD style;
  // UISF_ bits in the form WM_QUERYUISTATE returns them; 0 means keyboard cues are shown.
  LRESULT uiState;
  UINT format;
};

// SS_LEFT and DT_LEFT are both 0, so the first row shows the flags with no alignment bit.
// SS_CENTERIMAGE trades DT_WORDBREAK for DT_SINGLELINE, without which DT_VCENTER has no effect.
const FormatRow kFormatRows[] = {
    {"Left", SS_LEFT, 0, DT_EXPANDTABS | DT_WORDBREAK},
    {"Center", SS_CENTER, 0, DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER},
    {"Right", SS_RIGHT, 0, DT_EXPANDTABS | DT_WORDBREAK | DT_RIGHT},
    {"Simple", SS_SIMPLE, 0, DT_SINGLELINE},
    {"LeftNoWordWrap", SS_LEFTNOWORDWRAP, 0, DT_EXPANDTABS},
    {"CenterImage", SS_LEFT | SS_CENTERIMAGE, 0, DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER},
    {"NoPrefix", SS_RIGHT | SS_NOPREFIX, 0, DT_EXPANDTABS | DT_WORDBREAK | DT_RIGHT | DT_NOPREFIX},
    {"HiddenCues", SS_LEFT, UISF_HIDEACCEL, DT_EXPANDTABS | DT_WORDBREAK | DT_HIDEPREFIX},
    {"EndEllipsis", SS_LEFT | SS_ENDELLIPSIS, 0, DT_EXPANDTABS | DT_WORDBREAK | DT_END_ELLIPSIS},
    {"PathEllipsis", SS_LEFT | SS_PATHELLIPSIS, 0, DT_EXPANDTABS | DT_WORDBREAK | DT_PATH_ELLIPSIS},
    {"WordEllipsis", SS_LEFT | SS_WORDELLIPSIS, 0, DT_EXPANDTABS | DT_WORDBREAK | DT_WORD_ELLIPSIS},
    {"NotifyChangesNothing", SS_CENTER | SS_NOTIFY, 0, DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER},
};

class StaticTextFormatRows : public testing::TestWithParam<FormatRow> {};

TEST_P(StaticTextFormatRows, Flags) {
  // Compares the whole value, so a surplus flag fails like a missing one: SS_SIMPLE with
  // DT_EXPANDTABS added would not pass.
  EXPECT_EQ(GetParam().format, StaticTextFormat(GetParam().style, GetParam().uiState));
}

// The row's name ends the test's name, as in Rows/StaticTextFormatRows.Flags/HiddenCues, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, StaticTextFormatRows, testing::ValuesIn(kFormatRows),
                         [](const testing::TestParamInfo<FormatRow>& i) { return std::string(i.param.name); });

}  // namespace
