// The system menu of a skinned dialog and tooltips drawn after the skin's MENU and
// TOOLTIP parts: what the skin gives shows in their pixels, what it lacks leaves the
// system's look; the menu's mnemonics still work and its items come back as they were.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "skin_manager.h"
#include "skin_test_util.h"
#include "skinned_window.h"
#include "skinned_windows_fixture.h"
#include "window_dpi.h"

namespace {

using skintest::DibTarget;

// RunProc masks WM_SYSCOMMAND with 0xFFF0 because the system uses the low four bits itself, so
// this id must keep them clear: 0x0010 & 0xFFF0 is still 0x0010, while 0x0011 would never compare
// equal.
constexpr UINT kAboutId = 0x0010;
// Written 0xRRGGBB, the order DibTarget::At answers in; it is the FillColor 255 0 0 of the red
// skin.
constexpr uint32_t kRed = 0xFF0000;

// A skin with a red popup background and a red tooltip, one whose popup items are one
// colour per state, and one with neither class.
constexpr char kRedSkin[] =
    "[Menu.PopupBackground]\nBgType = BorderFill\nBorderSize = 0\nFillColor = 255 0 0\n\n"
    "[Tooltip.Standard]\nBgType = BorderFill\nBorderSize = 0\nFillColor = 255 0 0\n";
// The four frames of item.bmp stand one above another, one flat colour each, so a single pixel
// tells which state was drawn.
constexpr char kItemStatesSkin[] =
    "[SysMetrics]\nMenu = 0 0 9\n\n"
    "[Menu.PopupItem]\nImageFile = item.bmp\nImageCount = 4\nImageLayout = Vertical\nSizingMargins = 0, 0, 0, 0\n";
// A skin that loads but has neither a Menu nor a Tooltip class, for the cases that expect the
// system's look.
constexpr char kPlainSkin[] = "[SysMetrics]\nCaptionBarHeight = 30\n";

// Gives an empty string both when the variable is unset and when its value does not fit. On
// success the call returns the length without the terminator; when the buffer is too small it
// returns the size needed. With 1040 characters of room, a value of 1039 is taken, while one of
// 1040 returns 1041 and is refused.
std::wstring HouseSkin() {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = ::GetEnvironmentVariableW(L"VELKARIS_PACKED_SKIN", buffer, DWORD(std::size(buffer)));
  return length > 0 && length < std::size(buffer) ? std::wstring(buffer, length) : std::wstring();
}

// One item as Items records it, so that lists taken before, during and after the menu is open can
// be compared.
struct MenuItemState {
  UINT type;
  std::wstring text;
};

class PopupLook : public testing::Test {
 protected:
  // Packs the three skins but loads none: each test calls Load itself, before it makes its window.
  void SetUp() override {
    dir = skintest::TestFolder("vk-popup-look-test");
    ASSERT_TRUE(skintest::PackSkin(dir / "red", dir / "red.style", kRedSkin));
    ASSERT_TRUE(
        skintest::PackSkin(dir / "states", dir / "states.style", kItemStatesSkin,
                           {{"item.bmp", skintest::StackedBmp(8, 24, {0x000011, 0x000022, 0x000033, 0x000044})}}));
    ASSERT_TRUE(skintest::PackSkin(dir / "plain", dir / "plain.style", kPlainSkin));
  }
  // The windows go first, while the manager still has its skin; then the skin is unloaded, and
  // only then is the folder it came from removed.
  void TearDown() override {
    for (HWND w : windows) ::DestroyWindow(w);
    manager.LoadSkinFile(nullptr, nullptr);
    std::filesystem::remove_all(dir);
  }
  // Loads a skin of the folder by name, or the house skin as the build packs it ("house").
  void Load(const std::string& name) {
    // A skip or a failed assertion here leaves only this function, not the test that called it. A
    // test that may pass "house" therefore checks IsSkipped() right after the call.
    std::wstring path = (dir / (name + ".style")).wstring();
    if (name == "house") {
      path = HouseSkin();
      if (path.empty()) GTEST_SKIP() << "VELKARIS_PACKED_SKIN names no packed skin";
    }
    ASSERT_TRUE(manager.LoadSkinFile(path.c_str(), nullptr));
  }
  // A captioned dialog whose system menu ends with the program's About item, as the main
  // dialog's does.
  HWND MakeDialog() {
    HWND hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Test", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100,
                                  240, 160, nullptr, nullptr, nullptr, nullptr);
    // Listed at once so that TearDown destroys it even when an assertion ends the test early.
    windows.push_back(hwnd);
    // With FALSE the system hands out this window's own copy of the menu, so the items added here
    // show up in no other window.
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kAboutId, L"关于 (&A)...");
    return hwnd;
  }
  // Sends what the menu loop sends before it shows a popup, without showing one; the TRUE in the
  // high word marks the system menu. Tests can thus look at the items in their open state without
  // a modal loop.
  static void Open(HWND hwnd) {
    ::SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(::GetSystemMenu(hwnd, FALSE)), MAKELPARAM(0, TRUE));
  }
  // The counterpart of Open: the message that tells the window its popup is gone, upon which the
  // items must be as they were.
  static void Close(HWND hwnd) {
    ::SendMessageW(hwnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(::GetSystemMenu(hwnd, FALSE)),
                   MAKELPARAM(0, TRUE));
  }
  // Reads type and text by position, since separators have no id of their own to be found by.
  static std::vector<MenuItemState> Items(HMENU menu) {
    std::vector<MenuItemState> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      wchar_t text[128] = {};
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STRING;
      info.dwTypeData = text;
      // The call overwrites cch with the text's length, so the structure is set up afresh for each
      // item.
      info.cch = 128;
      ::GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
      // An owner-drawn item is recorded with empty text. A comparison of texts therefore also
      // fails for a captioned item that was left owner-drawn.
      items.push_back({info.fType, (info.fType & MFT_OWNERDRAW) ? std::wstring() : std::wstring(text)});
    }
    return items;
  }
  // Returns -1 when no item has the id; callers that index with the result check for that first.
  static int Position(HMENU menu, UINT id) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
      if (::GetMenuItemID(menu, i) == id) return i;
    return -1;
  }
  // The item at `position` drawn as the menu asks its owner to, 160 x 24, in `state`.
  static uint32_t DrawnPixel(HWND hwnd, int position, UINT state, POINT at) {
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    // The item's data is read back from the menu and passed on in itemData, as the menu does when
    // it asks its owner to draw.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_ID;
    ::GetMenuItemInfoW(menu, UINT(position), TRUE, &info);
    // The target starts in a colour that no case expects, so an item left undrawn cannot match an
    // expected colour.
    DibTarget target(160, 24, 0x123456);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = info.wID;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    // For a menu this field carries the menu's handle, not a window's.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = target.Dc();
    draw.rcItem = RECT{0, 0, 160, 24};
    draw.itemData = info.dwItemData;
    ::SendMessageW(hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    return target.At(at.x, at.y);
  }
  static SIZE Measured(HWND hwnd, int position) {
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_ID;
    ::GetMenuItemInfoW(menu, UINT(position), TRUE, &info);
    // Width and height start at zero, so the size returned is what the handling of the message
    // wrote there.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, info.wID, 0, 0, info.dwItemData};
    ::SendMessageW(hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    return SIZE{LONG(measure.itemWidth), LONG(measure.itemHeight)};
  }

  std::filesystem::path dir;
  CSkinManager manager;
  std::vector<HWND> windows;
};

// ---- The system menu -----------------------------------------------------------------

struct MenuLookCase {
  const char* name;
  // Passed to Load: a packed skin's name, or "house".
  const char* skin;
  bool skinned;         // the items are the skin's to draw
  uint32_t background;  // an item's pixel away from its text, when skinned
};

class SystemMenuLook : public PopupLook, public testing::WithParamInterface<MenuLookCase> {};

// Compares the items before Open with those after Close, and in between checks who draws them. The
// last comparison runs for the plain skin too, whose menu must come through untouched.
TEST_P(SystemMenuLook, OpenMenuIsDrawnAfterTheSkinOrKeepsTheSystemsItems) {
  const MenuLookCase& c = GetParam();
  Load(c.skin);
  if (IsSkipped()) return;
  HWND hwnd = MakeDialog();
  HMENU menu = ::GetSystemMenu(hwnd, FALSE);
  // Must be taken before Open, which may turn the items into owner-drawn ones.
  const std::vector<MenuItemState> before = Items(menu);
  Open(hwnd);
  const int about = Position(menu, kAboutId);
  ASSERT_GE(about, 0);
  const bool ownerDrawn = (Items(menu)[size_t(about)].type & MFT_OWNERDRAW) != 0;
  ASSERT_EQ(c.skinned, ownerDrawn);
  if (c.skinned) {
    // In the 160 x 24 item the point (155, 2) lies near the top right corner, beyond the end of
    // the caption.
    EXPECT_EQ(c.background, DrawnPixel(hwnd, about, 0, POINT{155, 2}));
    EXPECT_NE(kRed, DrawnPixel(hwnd, about, ODS_SELECTED, POINT{80, 12})) << "the hot item shows the background";
  }
  Close(hwnd);
  const std::vector<MenuItemState> after = Items(menu);
  // Fatal, since the loop below indexes both lists by the same number.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].type, after[i].type) << "item " << i;
    EXPECT_EQ(before[i].text, after[i].text) << "item " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, SystemMenuLook,
                         testing::Values(MenuLookCase{"RedBackground", "red", true, kRed},
                                         MenuLookCase{"House", "house", true, 0xFFFFFF},
                                         MenuLookCase{"NoMenuParts", "plain", false, 0}),
                         [](const testing::TestParamInfo<MenuLookCase>& i) { return std::string(i.param.name); });

struct ItemStateCase {
  const char* name;
  // The ODS_ bits handed over in itemState; two may be set at once.
  UINT state;
  uint32_t color;
};

class SystemMenuItemState : public PopupLook, public testing::WithParamInterface<ItemStateCase> {};

// The state bits together choose the frame: ODS_GRAYED alone takes the third, 0x000033, but with
// ODS_SELECTED added the fourth, 0x000044, rather than the second or third.
TEST_P(SystemMenuItemState, EachStateDrawsItsFrame) {
  Load("states");
  HWND hwnd = MakeDialog();
  Open(hwnd);
  EXPECT_EQ(GetParam().color,
            DrawnPixel(hwnd, Position(::GetSystemMenu(hwnd, FALSE), kAboutId), GetParam().state, POINT{155, 2}));
}

INSTANTIATE_TEST_SUITE_P(States, SystemMenuItemState,
                         testing::Values(ItemStateCase{"Normal", 0, 0x000011},
                                         ItemStateCase{"Hot", ODS_SELECTED, 0x000022},
                                         ItemStateCase{"Disabled", ODS_GRAYED, 0x000033},
                                         ItemStateCase{"DisabledHot", ODS_GRAYED | ODS_SELECTED, 0x000044}),
                         [](const testing::TestParamInfo<ItemStateCase>& i) { return std::string(i.param.name); });

// Once the items are owner-drawn the system has no caption to search for a letter, so the window
// must answer WM_MENUCHAR itself. The test sends that message directly and reads the answer.
TEST_F(PopupLook, MnemonicsOfTheDrawnItemsAreFound) {
  Load("red");
  HWND hwnd = MakeDialog();
  HMENU menu = ::GetSystemMenu(hwnd, FALSE);
  // Only the About item answers A, as on Windows (Wine adds an "&About Wine" item).
  for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i) {
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, UINT(i), text, 128, MF_BYPOSITION);
    // Walking from the end keeps the positions still to be visited valid, as a deletion moves only
    // the items behind it.
    if (::GetMenuItemID(menu, i) != kAboutId && std::wstring(text).find(L"&A") != std::wstring::npos)
      ::DeleteMenu(menu, UINT(i), MF_BYPOSITION);
  }
  ::AppendMenuW(menu, MF_STRING | MF_GRAYED, 0x20, L"&Zed");
  ::AppendMenuW(menu, MF_STRING, 0x30, L"R&&D");
  ::AppendMenuW(menu, MF_STRING, 0x40, L"&Jay");
  ::AppendMenuW(menu, MF_STRING, 0x50, L"&Jog");
  // The extra items are added before this, so they are taken over with the rest. They cover a
  // grayed item, a doubled ampersand that is a plain character and gives no mnemonic, and two
  // items sharing J.
  Open(hwnd);
  // The expected answers: A has one enabled item, which is run; Z has only a grayed one, which is
  // selected but not run; J has two, so the first of them is selected and the user decides.
  const int about = Position(menu, kAboutId), zed = Position(menu, 0x20), jay = Position(menu, 0x40);
  // The system's answer for a letter no item has is whatever it does with a stray key;
  // ours never runs or selects an item for it.
  struct Key {
    wchar_t key;
    int position;  // -1: no item
    // Not looked at when position is -1.
    WORD action;
  };
  for (const Key& k : {Key{L'a', about, MNC_EXECUTE}, Key{L'A', about, MNC_EXECUTE}, Key{L'z', zed, MNC_SELECT},
                       Key{L'j', jay, MNC_SELECT}, Key{L'd', -1, 0}, Key{L'q', -1, 0}}) {
    const LRESULT result =
        ::SendMessageW(hwnd, WM_MENUCHAR, MAKEWPARAM(k.key, MF_SYSMENU), reinterpret_cast<LPARAM>(menu));
    if (k.position >= 0) {
      // The position goes in the low word and the action in the high one: were Jay at position 9,
      // the answer would be 9 with MNC_SELECT above it.
      EXPECT_EQ(MAKELRESULT(k.position, k.action), result) << "key " << char(k.key);
    } else {
      EXPECT_NE(MNC_EXECUTE, HIWORD(result)) << "key " << char(k.key);
      EXPECT_NE(MNC_SELECT, HIWORD(result)) << "key " << char(k.key);
    }
  }
  Close(hwnd);
}

// No Close is sent here: unloading the skin must by itself restore a menu that is still open.
TEST_F(PopupLook, TheSkinGoingOffWhileTheMenuIsOpenGivesTheItemsBack) {
  Load("red");
  HWND hwnd = MakeDialog();
  HMENU menu = ::GetSystemMenu(hwnd, FALSE);
  const std::vector<MenuItemState> before = Items(menu);
  Open(hwnd);
  // Makes sure the skin had taken the items over; otherwise the comparison below would prove
  // nothing.
  ASSERT_TRUE(Items(menu)[0].type & MFT_OWNERDRAW);
  manager.LoadSkinFile(nullptr, nullptr);
  const std::vector<MenuItemState> after = Items(menu);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].text, after[i].text) << "item " << i;
}

// Measures the same item at three DPIs and expects its height to grow in proportion, give or take
// 2 pixels for rounding.
TEST_F(PopupLook, ItemHeightFollowsTheDpi) {
  Load("house");
  if (IsSkipped()) return;
  int at96 = 0;
  for (int dpi : {96, 144, 192}) {
    // Holds for one pass of the loop, so the dialog is made, opened and measured under the same
    // DPI.
    ScopedDrawingDpi drawing(dpi);
    HWND hwnd = MakeDialog();
    Open(hwnd);
    const int height = Measured(hwnd, Position(::GetSystemMenu(hwnd, FALSE), kAboutId)).cy;
    // 96 must stay first in the list, as the later passes scale from it: a height of 22 here asks
    // for about 33 at 144 and 44 at 192.
    if (dpi == 96) at96 = height;
    EXPECT_NEAR(at96 * dpi / 96, height, 2) << dpi << " DPI";
    Close(hwnd);
  }
}

// ---- Tooltips ------------------------------------------------------------------------

struct TooltipCase {
  const char* name;
  const char* skin;
  // False asks only that the pixel is not the red of the red skin, whatever the system draws
  // there.
  bool red;
};

class TooltipLook : public PopupLook, public testing::WithParamInterface<TooltipCase> {};

TEST_P(TooltipLook, TooltipShowsTheSkinsStandardPartOrTheSystemsLook) {
  Load(GetParam().skin);
  if (IsSkipped()) return;
  HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                               10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, tip);
  windows.push_back(tip);
  // Holds for each skin here, even the one without a tooltip part: the window is attached and only
  // its look differs.
  ASSERT_NE(nullptr, SkinnedWindow::FromHandle(tip));
  ::SetWindowPos(tip, nullptr, 0, 0, 120, 24, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  // The tooltip is never shown, so its pixels are got by printing it instead of reading the
  // screen. The point (60, 12) is the middle of its 120 x 24.
  const skintest::PrintedWindow printed = skintest::PrintWindowPixels(tip, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(GetParam().red, printed.At(60, 12) == kRed);
}

INSTANTIATE_TEST_SUITE_P(Skins, TooltipLook,
                         testing::Values(TooltipCase{"Red", "red", true}, TooltipCase{"House", "house", false},
                                         TooltipCase{"NoTooltipPart", "plain", false}),
                         [](const testing::TestParamInfo<TooltipCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// ---- The menu as the user opens and runs it --------------------------------------------

// The dialog's messages from the system menu's loop, seen by a subclass above the skin's.
struct MenuRun {
  WNDPROC previous = nullptr;
  HWND popup = nullptr;          // the menu's window, as the loop tells at its first idle moment
  std::vector<uint32_t> pixels;  // the popup window's pixels on the screen then
  SIZE size{};
  std::vector<UINT> keys;  // posted, one per idle moment
  // Index of the next key to post; once it equals the number of keys, nothing more is posted.
  size_t next = 0;
  UINT command = 0;  // the WM_SYSCOMMAND the menu sent
};
// A window procedure has no parameter for the test's own data, hence the global. RunProc uses it
// without a check for each message, so it must be set for as long as RunProc is installed.
MenuRun* g_run = nullptr;

// Works from inside the menu's modal loop, which keeps the test's own SendMessageW from returning:
// idle messages trigger the screen shot and the key presses, and the chosen command ends up here.
LRESULT CALLBACK RunProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The popup is still null only at the first idle moment, so the picture is taken once, before
  // any key has been posted.
  if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && g_run->popup == nullptr) {
    g_run->popup = reinterpret_cast<HWND>(lParam);
    ::UpdateWindow(g_run->popup);
    RECT r{};
    ::GetWindowRect(g_run->popup, &r);
    g_run->size = SIZE{r.right - r.left, r.bottom - r.top};
    // Copied from the screen itself, so the pixels are those the user would see and not a separate
    // drawing made for the test.
    DibTarget shot(g_run->size.cx, g_run->size.cy, 0);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(shot.Dc(), 0, 0, g_run->size.cx, g_run->size.cy, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    g_run->pixels = shot.Pixels();
  }
  // One key per idle moment lets the loop deal with each before the next comes. For Up and Enter,
  // the first moment posts Up and a later one posts Enter.
  if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && g_run->next < g_run->keys.size())
    ::PostMessageW(hwnd, WM_KEYDOWN, g_run->keys[g_run->next++], 0);
  // Swallows only the About command. Others, such as the SC_KEYMENU that opens the menu, must go
  // on to the previous procedure or no menu would appear.
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == kAboutId) {
    g_run->command = UINT(wParam & 0xFFF0);
    return 0;
  }
  return ::CallWindowProcW(g_run->previous, hwnd, msg, wParam, lParam);
}

}  // namespace

struct KeyRunCase {
  const char* name;
  // Virtual-key codes, as WM_KEYDOWN takes them; for a letter that is its upper case character.
  std::vector<UINT> keys;
};

class SystemMenuKeys : public PopupLook, public testing::WithParamInterface<KeyRunCase> {};

// Runs the real menu loop, where the tests above only send its messages, and so covers opening,
// drawing, choosing by key and closing together.
TEST_P(SystemMenuKeys, TheKeyboardRunsTheAboutItemOfTheOpenSkinnedMenu) {
  Load("red");
  HWND hwnd = MakeDialog();
  HMENU menu = ::GetSystemMenu(hwnd, FALSE);
  // Only the About item answers A, as on Windows (Wine adds an "&About Wine" item).
  for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i) {
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, UINT(i), text, 128, MF_BYPOSITION);
    // A second item answering A would make the mnemonic select instead of run, and the About
    // command would not arrive.
    if (::GetMenuItemID(menu, i) != kAboutId && std::wstring(text).find(L"&A") != std::wstring::npos)
      ::DeleteMenu(menu, UINT(i), MF_BYPOSITION);
  }
  ::ShowWindow(hwnd, SW_SHOW);
  ::SetForegroundWindow(hwnd);
  MenuRun run;
  run.keys = GetParam().keys;
  // Set before the subclass goes on, as RunProc reads it from its first message.
  g_run = &run;
  run.previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RunProc)));
  // Alt+Space.
  ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, L' ');
  // The chosen item's command is posted once the menu has closed.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(run.previous));
  // Cleared only after the old procedure is back. The assertions follow this, so a failing one
  // cannot leave the window with a procedure that points to a dead MenuRun.
  g_run = nullptr;
  ASSERT_NE(nullptr, run.popup) << "the menu did not open";
  EXPECT_EQ(kAboutId, run.command);
  // The popup on the screen: the skin's red under its items.
  int red = 0;
  for (uint32_t p : run.pixels) red += p == kRed;
  // A third leaves room for captions, separators, borders and the hot item: a popup of 200 x 150
  // has 30000 pixels and needs more than 10000 red ones.
  EXPECT_GT(red, int(run.pixels.size()) / 3) << run.size.cx << " x " << run.size.cy;
  // Nothing here calls Close; the loop's own closing message must have restored the items.
  EXPECT_FALSE(Items(menu)[0].type & MFT_OWNERDRAW) << "the items are given back when the menu closes";
}

INSTANTIATE_TEST_SUITE_P(Keys, SystemMenuKeys,
                         testing::Values(KeyRunCase{"UpToTheLastItemAndEnter", {VK_UP, VK_RETURN}},
                                         KeyRunCase{"Mnemonic", {'A'}}),
                         [](const testing::TestParamInfo<KeyRunCase>& i) { return std::string(i.param.name); });
