// The main dialog's initialisation as seen from inside the process: the About entry at
// the end of the system menu and the icons.
#include <gtest/gtest.h>

#include "velkaris_dlg.h"

namespace {

class InspectedDialog : public CVelkarisDlg {
 public:
  int menuCount = 0;
  UINT lastId = 0;
  UINT separatorType = 0;
  std::wstring lastText;
  LRESULT bigIcon = 0, smallIcon = 0;
  HICON loadedBig = nullptr, loadedSmall = nullptr;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CVelkarisDlg::OnInitDialog();
    HMENU menu = GetSystemMenu(FALSE);
    menuCount = ::GetMenuItemCount(menu);
    lastId = ::GetMenuItemID(menu, menuCount - 1);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(menu, menuCount - 2, TRUE, &info);
    separatorType = info.fType;
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, menuCount - 1, text, 64, MF_BYPOSITION);
    lastText = text;
    bigIcon = SendMessage(WM_GETICON, ICON_BIG);
    smallIcon = SendMessage(WM_GETICON, ICON_SMALL);
    loadedBig = m_icons.Big();
    loadedSmall = m_icons.Small();
    EndDialog(IDCANCEL);
    return result;
  }
};

TEST(MainDialogInit, AppendsTheAboutEntryAndSetsBothIcons) {
  InspectedDialog dlg;
  dlg.DoModal();
  EXPECT_EQ(UINT(IDM_ABOUTBOX), dlg.lastId);
  EXPECT_EQ(L"关于 (&A)...", dlg.lastText);
  EXPECT_TRUE(dlg.separatorType & MFT_SEPARATOR);
  // Each of its own size (window_icons_test.cpp checks the sizes).
  ASSERT_NE(nullptr, dlg.loadedBig);
  ASSERT_NE(nullptr, dlg.loadedSmall);
  EXPECT_NE(dlg.loadedBig, dlg.loadedSmall);
  EXPECT_EQ(reinterpret_cast<LRESULT>(dlg.loadedBig), dlg.bigIcon);
  EXPECT_EQ(reinterpret_cast<LRESULT>(dlg.loadedSmall), dlg.smallIcon);
}

}  // namespace
