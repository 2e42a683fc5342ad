// The box's 16 modes in the drop-down lists of the system settings, user EQ limits and hidden
// system settings pages, opened with a click on the selector as a user opens them: the list shows
// whole rows, and the rows it cannot show are reached by scrolling, the last one whole at the bottom.
#include <gtest/gtest.h>

#include <memory>

#include "model/audiodata.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/settings/hidesystemsettingdlg.h"
#include "pages/settings/soundenhancedlg.h"
#include "pages/settings/volumedlg.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "resources/hidesystemsettingdlg.h"
#include "resources/settingsids.h"
#include "tests/model/modelstate.h"
#include "tests/pages/fakepagehost.h"
#include "tests/pages/pagetexts.h"

using namespace zorbel::resources;

namespace {

class ModeListDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    pagetest::FillDistinctTexts();
    modeltest::ResetModelState();
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    SetPageHost(&host);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 600, nullptr, nullptr));
  }
  void TearDown() override {
    owner.DestroyWindow();
    SetPageHost(nullptr);
    SetPagesDocument(nullptr);
  }

  static void Press(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    zorbel::headless::RunUntilIdle();
  }

  // Opens the selector with a click on it and checks the rows of the list that drops.
  void ExpectWholeRows(CWnd& page, UINT id) {
    auto* selector = static_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)));
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->GetCount(), 16);
    zorbel::ui::Click(selector->m_hWnd, CPoint(5, 5));
    zorbel::headless::RunUntilIdle();
    ASSERT_TRUE(selector->GetDroppedState());
    const HWND list = ::GetFocus();
    ASSERT_NE(list, selector->m_hWnd);
    CRect client;
    ::GetClientRect(list, &client);
    const int row = static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(row, 0);
    EXPECT_EQ(client.Height() % row, 0) << client.Height() << " pixels for rows of " << row;
    const int rows = client.Height() / row;
    EXPECT_GE(rows, 1);
    if (rows < 16) {
      // The keys take the list to its last mode, which then fills the bottom row.
      Press(VK_END);
      EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 15);
      EXPECT_EQ(::SendMessage(list, LB_GETTOPINDEX, 0, 0), 16 - rows);
      RECT last{};
      ::SendMessage(list, LB_GETITEMRECT, 15, reinterpret_cast<LPARAM>(&last));
      EXPECT_EQ(last.bottom, client.bottom);
    }
    Press(VK_ESCAPE);
    EXPECT_FALSE(selector->GetDroppedState());
  }

  // The same on a page of its own, shown and refreshed as the program shows it.
  template <class Page>
  void ExpectWholeRowsOn(const char* what, UINT id) {
    SCOPED_TRACE(what);
    Page page(&owner);
    ASSERT_TRUE(page.Create(Page::IDD, &owner));
    page.ShowWindow(SW_SHOW);
    page.RefreshFromData();
    zorbel::headless::RunUntilIdle();
    ExpectWholeRows(page, id);
    page.DestroyWindow();
  }

  zorbel::headless::TestEnvironment env;
  std::unique_ptr<CAudioData> doc;
  pagetest::FakePageHost host;
  CWnd owner;
};

TEST_F(ModeListDrop, EveryModeListShowsWholeRows) {
  {
    CVolumeDlg volume(&owner);
    ASSERT_TRUE(volume.Create(CVolumeDlg::IDD, &owner));
    volume.ShowWindow(SW_SHOW);
    volume.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VOLUME_SYSTEM_SETTING, BN_CLICKED), 0);
    zorbel::headless::RunUntilIdle();
    SCOPED_TRACE("system settings");
    ExpectWholeRows(volume.m_systemSettingDlg, IDC_SS_MODE_SELECT);
    volume.DestroyWindow();
  }
  ExpectWholeRowsOn<CSoundEnhanceDlg>("user EQ limits", IDC_SE_MODE_SELECT);
  ExpectWholeRowsOn<CHideSystemSettingDlg>("hidden system settings", IDC_HS_MODE_SELECT);
}

}  // namespace
