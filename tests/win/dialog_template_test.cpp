// The two dialog templates as compiled into the program, read back from its resources
// and compared field by field with the dialogs' tables: styles, extended styles,
// positions, sizes, ids, classes, texts and font. The resource compiler has its own
// ideas (it drops a statement's default styles once a style is given, and ignores the
// size of an ICON statement), so only the compiled bytes show what the program gets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "dialog_template.h"

namespace {

constexpr WORD kButton = 0x0080, kStatic = 0x0082;  // the predefined classes' ordinals
constexpr DWORD kNoId = 0xFFFFFFFF;                  // -1, a control nobody addresses

struct ItemRow {
  DWORD id;
  WORD windowClass;
  const wchar_t* text;  // null: the ordinal `resource`
  WORD resource;
  DWORD style;
  short x, y, cx, cy;
};

struct DialogRow {
  const char* name;
  WORD id;
  DWORD style, exStyle;
  short x, y, cx, cy;
  const wchar_t* caption;
  std::vector<ItemRow> items;
};

void PrintTo(const DialogRow& row, std::ostream* os) { *os << row.name; }

const DialogRow kDialogs[] = {
    {"MainDialog", 102,
     DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_APPWINDOW,
     0, 0, 151, 159, L"Velkaris",
     {
         {1000, kButton, L"仅关闭显示器(&M)", 0, BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 28, 17, 93, 25},
         {1001, kButton, L"关闭显示器并锁屏(&L)", 0, BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 28, 52, 93, 25},
         {1002, kButton, L"强行关机(&S)", 0, BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 28, 87, 93, 25},
         {1003, kButton, L"强行重启(&R)", 0, BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 28, 122, 93, 25},
         {kNoId, kStatic, L"Ctrl+Alt+Shift+F10", 0, SS_LEFT | WS_CHILD | WS_VISIBLE | WS_GROUP, 37, 8, 73, 8},
     }},
    {"AboutBox", 100, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 198, 53, L"关于",
     {
         {kNoId, kStatic, nullptr, 128, SS_ICON | WS_CHILD | WS_VISIBLE, 11, 16, 20, 20},
         {kNoId, kStatic, L"Velkaris V0.2", 0, SS_LEFT | SS_NOPREFIX | WS_CHILD | WS_VISIBLE | WS_GROUP, 44, 10, 61, 8},
         {kNoId, kStatic, L"© 2026 Velkaris 团队", 0, SS_LEFT | WS_CHILD | WS_VISIBLE | WS_GROUP, 44, 35, 93, 8},
         {IDOK, kButton, L"确定", 0, BS_DEFPUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 141, 7, 50, 38},
         {1001, kStatic, L"velkaris.dev", 0, SS_LEFT | WS_CHILD | WS_VISIBLE | WS_GROUP, 44, 25, 49, 8},
     }},
};

// The class of a control: a predefined class by its ordinal, or by its name, which the
// resource compiler writes for a CONTROL statement and the dialog manager reads alike.
bool IsClass(const TemplateName& name, WORD ordinal) {
  if (name.isOrdinal) return name.ordinal == ordinal;
  const wchar_t* expected = ordinal == kButton ? L"Button" : ordinal == kStatic ? L"Static" : L"";
  return _wcsicmp(name.text.c_str(), expected) == 0;
}

std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
  return text;
}

class DialogTemplateTest : public testing::TestWithParam<DialogRow> {};

TEST_P(DialogTemplateTest, MatchesItsTable) {
  const DialogRow& row = GetParam();
  HMODULE module = ::GetModuleHandleW(nullptr);
  // Chinese (Simplified, PRC), the language the templates are stored under.
  HRSRC found = ::FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(row.id),
                                  MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  ASSERT_NE(nullptr, found);
  const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
  ASSERT_NE(nullptr, bytes);
  DialogTemplate t;
  DialogTemplateReader reader(bytes, ::SizeofResource(module, found));
  ASSERT_TRUE(reader.Read(t)) << reader.error;

  EXPECT_EQ(Hex(row.style), Hex(t.style));
  EXPECT_EQ(Hex(row.exStyle), Hex(t.exStyle));
  EXPECT_EQ(0u, t.helpId);
  EXPECT_EQ(row.x, t.x);
  EXPECT_EQ(row.y, t.y);
  EXPECT_EQ(row.cx, t.cx);
  EXPECT_EQ(row.cy, t.cy);
  EXPECT_EQ(TemplateName{}, t.menu) << "no menu";
  EXPECT_EQ(TemplateName{}, t.windowClass) << "no class of its own";
  EXPECT_EQ(row.caption, t.caption);
  EXPECT_EQ(9, t.pointSize);
  EXPECT_EQ(0, t.weight);
  EXPECT_EQ(0, t.italic);
  EXPECT_EQ(DEFAULT_CHARSET, t.charset);
  EXPECT_EQ(L"宋体", t.typeface);

  ASSERT_EQ(row.items.size(), t.items.size());
  for (size_t i = 0; i < row.items.size(); ++i) {
    const ItemRow& want = row.items[i];
    const TemplateItem& got = t.items[i];
    SCOPED_TRACE("control " + std::to_string(i + 1));
    EXPECT_EQ(want.id, got.id);
    EXPECT_EQ(Hex(want.style), Hex(got.style));
    EXPECT_EQ(0u, got.exStyle);
    EXPECT_EQ(0u, got.helpId);
    EXPECT_EQ(want.x, got.x);
    EXPECT_EQ(want.y, got.y);
    EXPECT_EQ(want.cx, got.cx);
    EXPECT_EQ(want.cy, got.cy);
    EXPECT_TRUE(IsClass(got.windowClass, want.windowClass))
        << (got.windowClass.isOrdinal ? std::to_string(got.windowClass.ordinal) : std::string("a name"));
    if (want.text != nullptr) {
      EXPECT_FALSE(got.text.isOrdinal);
      EXPECT_EQ(want.text, got.text.text);
    } else {
      EXPECT_TRUE(got.text.isOrdinal);
      EXPECT_EQ(want.resource, got.text.ordinal);
    }
    EXPECT_EQ(0, got.extraBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Compiled, DialogTemplateTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogRow>& info) { return std::string(info.param.name); });

// The reader itself, on templates that end too early: it must say so, not read on.
TEST(DialogTemplateReader, RefusesTruncatedTemplates) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(100),
                                  MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  ASSERT_NE(nullptr, found);
  const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
  DialogTemplate whole;
  DialogTemplateReader first(bytes, ::SizeofResource(module, found));
  ASSERT_TRUE(first.Read(whole));
  const size_t size = first.Consumed();
  // In the header, in the font, in an item, in the last item's extra count.
  for (size_t cut : {size_t(0), size_t(3), size_t(26), size / 2, size - 1}) {
    std::vector<BYTE> copy(bytes, bytes + cut);
    DialogTemplate t;
    DialogTemplateReader reader(copy.data(), copy.size());
    EXPECT_FALSE(reader.Read(t)) << cut;
  }
}

}  // namespace
