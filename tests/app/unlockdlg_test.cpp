// The panel-lock dialog: right, wrong and short codes, Enter and Escape in the code field, what the
// field accepts, and that it stays one dialog and goes away when it ends.
#include "app/unlockdlg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/zorbel.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/msgboxwnd.h"
#include "tests/platform/ui/uitest.h"

namespace {

TEST(UnlockCode, TypedDigitsMatchTheFourBytesAsCharactersOrPlainValues) {
  struct Case {
    const char* typed;
    BYTE code[4];
    bool match;
  } cases[] = {
      {"1234", {'1', '2', '3', '4'}, true},
      {"1235", {'1', '2', '3', '4'}, false},
      {"0000", {'0', '0', '0', '0'}, true},
      {"1204", {'1', '2', 0, '4'}, true},  // a zero byte is the digit 0, not the end of the code
      {"1234", {1, 2, 3, 4}, true},
      {"0000", {0, 0, 0, 0}, true},
      {"123", {'1', '2', '3', 0}, false},  // the code is always four characters
      {"12345", {'1', '2', '3', '4'}, false},
      {"12a4", {'1', '2', 'a', '4'}, false},  // the field takes digits only
      {"", {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CUnlockDlg::CodeMatches(c.typed, c.code), c.match) << c.typed;
}

class UnlockDialog : public uitest::Fixture {
 protected:
  void SetUp() override {
    uitest::Fixture::SetUp();
    CZorbelApp::LoadTexts(FALSE);
    std::memcpy(g_PanelPassword, "2580", 4);
    ASSERT_TRUE(main.MakeTop(CRect(0, 0, 1200, 607)));
    main.EnableWindow(FALSE);  // as the main window does before it shows the dialog
    dlg = CUnlockDlg::ShowFor(&main);
    ASSERT_NE(dlg, nullptr);
    Run();
  }
  void TearDown() override {
    if (CUnlockDlg* open = CUnlockDlg::Current()) open->DestroyWindow();
    if (main.GetSafeHwnd()) main.DestroyWindow();
    std::memset(g_PanelPassword, 0, 4);
    uitest::Fixture::TearDown();
  }
  CWnd& Code() { return *dlg->GetDlgItem(IDC_UNLOCK_CODE); }
  void Type(const char* text) {
    Code().SetFocus();
    for (const char* p = text; *p; ++p) zorbel::ui::Char(static_cast<BYTE>(*p));
    Run();
  }
  void Press(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    Run();
  }
  CString CodeText() {
    CString s;
    Code().GetWindowText(s);
    return s;
  }
  CString LastBox() {
    auto shown = env.boxes.Shown();
    return shown.empty() ? CString() : shown.back().text;
  }

  uitest::Probe main;
  CUnlockDlg* dlg = nullptr;
};

TEST_F(UnlockDialog, ShortAndWrongCodesKeepItLockedAndEmptyTheField) {
  struct Case {
    const char* typed;
    int textItem;
  } cases[] = {{"258", 6}, {"2581", 5}, {"", 6}};
  int boxes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    zorbel::ui::Click(dlg->GetDlgItem(IDC_UNLOCK_OK)->m_hWnd, CPoint(3, 3));
    Run();
    ASSERT_EQ(env.boxes.Shown().size(), static_cast<size_t>(++boxes));
    EXPECT_EQ(LastBox(), g_UIText[13][c.textItem]);
    EXPECT_EQ(env.boxes.Shown().back().caption, g_UIText[13][3]);
    EXPECT_EQ(CodeText(), "");
    EXPECT_EQ(CUnlockDlg::Current(), dlg);
    EXPECT_FALSE(main.IsWindowEnabled());
  }
}

TEST_F(UnlockDialog, EnterOrEscapeInTheFieldChecksTheCode) {
  Type("1111");
  Press(VK_ESCAPE);
  EXPECT_EQ(LastBox(), g_UIText[13][5]);
  EXPECT_EQ(CUnlockDlg::Current(), dlg) << "Escape never closes it";

  Type("2580");
  Press(VK_RETURN);
  EXPECT_EQ(LastBox(), g_UIText[13][26]);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(CUnlockDlg::Current(), nullptr) << "gone, window and object";
}

// The dialog's own message boxes, drawn as on a display and answered from the keyboard: the dialog
// takes Enter and Escape for its code field, never for a box it owns.
TEST_F(UnlockDialog, ItsMessageBoxesCloseByReturnEscapeOrSpace) {
  zorbel::ui::DrawnMessageBoxes drawn;
  zorbel::SetMessageBoxImpl(&drawn);
  constexpr UINT_PTR kKeyTimer = 1, kRescueTimer = 2;
  for (UINT vk : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
    SCOPED_TRACE(vk);
    HWND box = nullptr;
    bool rescued = false;
    main.handler = [&](UINT m, WPARAM id, LPARAM, LRESULT*) {
      if (m != WM_TIMER) return false;
      if (id == kKeyTimer) {
        main.KillTimer(id);
        box = ::GetFocus();
        zorbel::ui::Key(vk, true);
        zorbel::ui::Key(vk, false);
      } else if (::IsWindow(box)) {
        rescued = true;  // the key left it up: close it so that the test goes on
        ::PostMessage(box, WM_CLOSE, 0, 0);
      }
      return true;
    };
    main.SetTimer(kKeyTimer, 50);
    main.SetTimer(kRescueTimer, 2000);
    Type("258");
    Press(VK_RETURN);  // checks the short code: the length message comes up
    main.KillTimer(kRescueTimer);
    EXPECT_NE(box, dlg->m_hWnd);
    EXPECT_NE(box, nullptr);
    EXPECT_FALSE(rescued) << "the box stayed up";
    EXPECT_EQ(CUnlockDlg::Current(), dlg);
  }
  zorbel::SetMessageBoxImpl(&env.boxes);
}

TEST_F(UnlockDialog, TheFieldTakesFourDigitsAndNothingElse) {
  Type("1a2B-34567");
  EXPECT_EQ(CodeText(), "1234");
}

TEST_F(UnlockDialog, ALockedLinkUpAgainFindsTheSameDialog) {
  EXPECT_EQ(CUnlockDlg::ShowFor(&main), dlg);
  EXPECT_EQ(CUnlockDlg::Current(), dlg);
}

TEST_F(UnlockDialog, CancelEndsTheMainWindowAndTheDialogWithIt) {
  zorbel::ui::Click(dlg->GetDlgItem(IDC_UNLOCK_CANCEL)->m_hWnd, CPoint(3, 3));
  Run();
  EXPECT_EQ(main.GetSafeHwnd(), nullptr);
  EXPECT_EQ(CUnlockDlg::Current(), nullptr);
}

}  // namespace
