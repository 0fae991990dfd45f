#include <gtest/gtest.h>

#include "skin_path.h"

TEST(SkinPath, BesideTheExecutable) {
  struct Case {
    const wchar_t* module;
    const wchar_t* skin;
  } const cases[] = {
      {L"C:\\Velkaris.exe", L"C:\\vk.style"},
      {L"C:\\Tools\\Velkaris.exe", L"C:\\Tools\\vk.style"},
      {L"C:\\a\\b\\c\\Velkaris.exe", L"C:\\a\\b\\c\\vk.style"},
      {L"Velkaris.exe", L"\\vk.style"},       // no backslash
      {L"\\Velkaris.exe", L"\\vk.style"},     // only one, at the start
      {L"", L"\\vk.style"},                   // the path could not be obtained
  };
  for (const Case& c : cases) EXPECT_EQ(c.skin, SkinPathBesideModule(c.module)) << c.module;
}
