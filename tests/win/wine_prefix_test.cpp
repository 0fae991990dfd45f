// The Wine prefix the tests run in, as the set-up leaves it: the dialogs ask for the font
// "宋体" (SimSun), which the prefix maps to the CJK font the machine has. The mapping's
// name passes through the locale of the shell that made the prefix; stored garbled, it
// maps nothing and every Chinese text is drawn as boxes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "wine_only.h"

namespace {

std::wstring FontReplacement(const wchar_t* name) {
  wchar_t value[128] = {};
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Wine\\Fonts\\Replacements", name, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
    return L"";
  return value;
}

TEST(WinePrefix, MapsTheDialogFontsByTheirOwnNames) {
  if (!RunningUnderWine()) GTEST_SKIP() << "the font mapping is the Wine prefix's";
  for (const wchar_t* name : {L"宋体", L"SimSun", L"NSimSun"})
    EXPECT_EQ(L"WenQuanYi Micro Hei", FontReplacement(name)) << testing::PrintToString(std::wstring(name));
}

}  // namespace
