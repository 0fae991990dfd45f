// The main dialog offers the skin file beside the program to the skin manager from its
// constructor, and only when something of that name is there. The program's path and
// the file test go through the system-call seam; whether the manager was asked shows in
// its load count.
#include <gtest/gtest.h>

#include <string>

#include "fake_system_calls.h"
#include "skin_manager.h"
#include "velkaris_dlg.h"

namespace {

// A path of exactly `length` units, ending in "\Velkaris.exe".
std::wstring ModulePathOfLength(size_t length) {
  const std::wstring name = L"\\Velkaris.exe";
  std::wstring path = L"C:\\";
  path += std::wstring(length - path.size() - name.size(), L'd');
  return path + name;
}

struct OfferCase {
  const char* name;
  std::wstring modulePath;
  DWORD attributes;        // what the file test answers
  std::wstring skinPath;   // the path tested
  bool managerAsked;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

const std::wstring kFits = ModulePathOfLength(MAX_PATH - 1);  // with its terminator, the buffer is full

const OfferCase kOfferCases[] = {
    {"NoSkinFileAsksNothing", L"C:\\Tools\\Velkaris.exe", INVALID_FILE_ATTRIBUTES, L"C:\\Tools\\vk.style", false},
    {"ASkinFileIsOffered", L"C:\\Tools\\Velkaris.exe", FILE_ATTRIBUTE_ARCHIVE, L"C:\\Tools\\vk.style", true},
    {"AFolderOfThatNameIsOfferedToo", L"C:\\Tools\\Velkaris.exe", FILE_ATTRIBUTE_DIRECTORY, L"C:\\Tools\\vk.style",
     true},
    {"APathThatJustFits", kFits, INVALID_FILE_ATTRIBUTES, kFits.substr(0, kFits.rfind(L'\\')) + L"\\vk.style", false},
    // Cut short by the buffer: any folder taken from it could be the wrong one.
    {"APathThatFillsTheBufferCountsAsNone", ModulePathOfLength(MAX_PATH), INVALID_FILE_ATTRIBUTES, L"\\vk.style",
     false},
    {"AFarLongerPathCountsAsNone", ModulePathOfLength(MAX_PATH + 40), FILE_ATTRIBUTE_ARCHIVE, L"\\vk.style", true},
    {"NoPathAtAll", L"", INVALID_FILE_ATTRIBUTES, L"\\vk.style", false},
};

class SkinOfferTest : public testing::TestWithParam<OfferCase> {};

TEST_P(SkinOfferTest, AsksTheManagerOnlyWhenTheFileIsThere) {
  const OfferCase& c = GetParam();
  RecordingSystemCalls sys;
  sys.modulePath = c.modulePath;
  sys.fileAttributes = c.attributes;
  const uint32_t loadsBefore = GetSkinManager()->Generation();
  {
    CVelkarisDlg dlg;
  }
  ASSERT_EQ(1u, sys.attributeQueries.size());
  EXPECT_EQ(c.skinPath, sys.attributeQueries[0]);
  EXPECT_EQ(c.managerAsked ? loadsBefore + 1 : loadsBefore, GetSkinManager()->Generation());
  // None of these paths holds a skin: whatever was asked, the system's look stays.
  EXPECT_FALSE(GetSkinManager()->IsSkinning());
}

INSTANTIATE_TEST_SUITE_P(Paths, SkinOfferTest, testing::ValuesIn(kOfferCases),
                         [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

}  // namespace
