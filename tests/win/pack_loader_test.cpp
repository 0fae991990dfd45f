// The platform's loader reads the skin containers we write: LoadLibraryExW with
// LOAD_LIBRARY_AS_DATAFILE, then FindResourceW, LoadResource and SizeofResource find every
// resource our own reader lists, byte for byte.
//
// Two sources of containers: modules written here by the writer (PE32 and PE32+), and
// the file named by the environment variable VELKARIS_PACKED_SKIN or VK_PACKED_SKIN (a
// skin packed by vkskin pack at build time); the latter is skipped when neither is set.
// Wine does not hand Unix variables whose names start with "VK_" on to Windows programs,
// so runs under Wine must use the first name.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pe_reader.h"
#include "pe_writer.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name + std::to_wstring(GetCurrentProcessId()) + L".style";
}

// The key as FindResourceW takes it: a string, or MAKEINTRESOURCEW of the number.
struct LoaderKey {
  std::wstring text;
  WORD id = 0;
  explicit LoaderKey(const PeResourceKey& key)
      : text(key.name.begin(), key.name.end()), id(key.isName ? 0 : key.id) {}
  LPCWSTR Get() const { return id ? MAKEINTRESOURCEW(id) : text.c_str(); }
};

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
  return s;
}

// Opens `path` as a data file and checks every resource our reader finds in it.
void ExpectLoaderFindsEveryResource(const std::wstring& path, size_t expectedCount) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  PeResourceReader reader;
  ASSERT_EQ(PeReadError::kNone, reader.Read(bytes.data(), bytes.size()));
  ASSERT_EQ(expectedCount, reader.Entries().size());

  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, module) << "LoadLibraryExW failed, error " << GetLastError();
  for (const PeResourceEntry& entry : reader.Entries()) {
    const LoaderKey type(entry.type), name(entry.name);
    SCOPED_TRACE(std::string(name.text.begin(), name.text.end()));
    HRSRC found = FindResourceW(module, name.Get(), type.Get());
    ASSERT_NE(nullptr, found) << "error " << GetLastError();
    EXPECT_EQ(entry.data.size, SizeofResource(module, found));
    HGLOBAL loaded = LoadResource(module, found);
    ASSERT_NE(nullptr, loaded);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(std::vector<uint8_t>(entry.data.data, entry.data.data + entry.data.size),
              std::vector<uint8_t>(data, data + SizeofResource(module, found)));
    // The loader matches string names without regard to case, as our reader does.
    if (entry.name.isName) {
      const std::wstring lowerName = Lower(name.text), lowerType = Lower(type.text);
      EXPECT_EQ(found, FindResourceW(module, lowerName.c_str(), entry.type.isName ? lowerType.c_str() : type.Get()));
    }
  }
  EXPECT_EQ(nullptr, FindResourceW(module, L"NO_SUCH_NAME", L"TEXTFILE"));
  FreeLibrary(module);
}

class PackLoaderWriter : public testing::TestWithParam<PeMachine> {};

TEST_P(PackLoaderWriter, LoaderFindsEveryResourceWeWrite) {
  std::vector<PeResource> resources = {
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"THEMES_INI"), 0, {'[', 0, 'F', 0}},
      {PeResourceKey::Name(u"TEXTFILE"), PeResourceKey::Name(u"NORMAL_INI"), 0, {'x', 0, '\r', 0}},
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"BLUE_BUTTON_PNG"), 0, {0x89, 'P', 'N', 'G'}},
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"A"), 0, {}},
      {PeResourceKey::Id(2), PeResourceKey::Name(u"BLUE_BACK_BMP"), 0, {40, 0, 0, 0, 1}},
      {PeResourceKey::Id(2), PeResourceKey::Name(u"ABC"), 0, {7}},
      {PeResourceKey::Id(2), PeResourceKey::Id(5), 0, {5, 5}},
      {PeResourceKey::Name(u"PNG"), PeResourceKey::Name(u"\u00E4_\u00E9_\u0436_PNG"), 0, {9}},
  };
  // Enough names that the loader's binary search must rely on the order we store.
  for (int i = 0; i < 40; ++i) {
    std::u16string name = u"IMAGE_";
    for (char c : std::to_string(i * 7919 % 1000)) name.push_back(char16_t(c));
    resources.push_back({PeResourceKey::Name(u"PNG"), PeResourceKey::Name(name + u"_PNG"), 0,
                         std::vector<uint8_t>(size_t(i + 1), uint8_t(i))});
  }
  std::string error;
  const std::vector<uint8_t> image = WritePeResourceModule(resources, GetParam(), error);
  ASSERT_EQ("", error);
  const std::wstring path = TempPath(GetParam() == PeMachine::kAmd64 ? L"vk_pack64_" : L"vk_pack32_");
  {
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  }
  ExpectLoaderFindsEveryResource(path, resources.size());
  // Letters beyond ASCII fold as the loader folds them: stored upper case, found from lower.
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, module);
  EXPECT_NE(nullptr, FindResourceW(module, L"\u00E4_\u00E9_\u0436_png", L"png"));
  EXPECT_NE(nullptr, FindResourceW(module, L"\u00C4_\u00C9_\u0416_PNG", L"PNG"));
  FreeLibrary(module);
  DeleteFileW(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Machines, PackLoaderWriter,
                         testing::Values(PeMachine::kAmd64, PeMachine::kI386),
                         [](const auto& info) {
                           return info.param == PeMachine::kAmd64 ? "Pe32Plus" : "Pe32";
                         });

TEST(PackLoaderPackedSkin, LoaderFindsEveryResourceOfThePackedSkin) {
  std::wstring path;
  for (const wchar_t* name : {L"VELKARIS_PACKED_SKIN", L"VK_PACKED_SKIN"}) {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetEnvironmentVariableW(name, buffer, DWORD(std::size(buffer)));
    if (length > 0 && length < std::size(buffer)) {
      path.assign(buffer, length);
      break;
    }
  }
  if (path.empty()) GTEST_SKIP() << "VELKARIS_PACKED_SKIN names no packed skin";
  const std::vector<uint8_t> bytes = ReadBytes(path);
  PeResourceReader reader;
  ASSERT_EQ(PeReadError::kNone, reader.Read(bytes.data(), bytes.size()));
  ASSERT_FALSE(reader.Entries().empty());
  ExpectLoaderFindsEveryResource(path, reader.Entries().size());
}

}  // namespace
