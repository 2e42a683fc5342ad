// What the main window shows after the link comes up and as the user moves between pages is, pixel
// for pixel, what it shows when painted afresh: no control is left hidden under a parent's paint,
// no label is drawn over its old self and no control covers a neighbour it should not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link/linkport.h"
#include "link/linkstate.h"
#include "model/accessstate.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/settings/hidedlg.h"
#include "platform/gfx/surface.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/input.h"
#include "platform/ui/windefs.h"
#include "platform/ui/window.h"
#include "platform/ui/wndtree.h"
#include "resources/settingsids.h"
#include "resources/switchchdlg.h"
#include "tests/boxsim/streambox.h"
#include "tests/contrastratio.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/mainwindow/textcontrast.h"

namespace apptest {
namespace {

using Pixels = std::vector<std::uint32_t>;

class WindowPictureTest : public MainWindowTest {
 protected:
  void TearDown() override {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    if (app.m_pClientSocket) app.m_pClientSocket->Close();
    MainWindowTest::TearDown();
  }

  // Opens the window and links.
  void LinkAndReadBack() {
    OpenWindow();
    CreatePagesNow();
    ASSERT_NO_FATAL_FAILURE(Link());
  }
  // Links the open window over TCP to the simulated box and reads it back.
  void Link() {
    g_LinkAnswered = TRUE;
    ASSERT_TRUE(tcp.ok()) << tcp.error();
    ASSERT_TRUE(app.m_pClientSocket->Create());
    ASSERT_TRUE(app.m_pClientSocket->Connect("127.0.0.1", tcp.Port()));
    dlg->ConnectVia(LinkPortOf(kTransportTcp).handOverCode);
    ASSERT_TRUE(TickUntilEmpty());
    ASSERT_EQ(g_Connected.load(), 1);
  }

  Pixels Picture() {
    Run(200000);
    std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(dlg->m_hWnd);
    if (!s) return {};
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
    Pixels p;
    for (int y = 0; y < s->Height(); ++y)
      p.insert(p.end(), s->Pixels() + y * s->StrideWords(), s->Pixels() + y * s->StrideWords() + s->Width());
    width = s->Width();
    return p;
  }

  // Empty when the window shows what a fresh paint of everything shows; else where it differs.
  std::string StaleArea(const std::string& what) {
    const Pixels shown = Picture();
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    const Pixels fresh = Picture();
    if (shown.empty() || shown.size() != fresh.size()) return what + ": no picture";
    int left = width, top = 1 << 20, right = -1, bottom = -1;
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == fresh[i]) continue;
      const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    if (right < 0) return "";
    std::ostringstream out;
    out << what << ": stale pixels in (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return out.str();
  }

  void ClickButton(CWnd& parent, UINT id) {
    CWnd* button = parent.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(button, nullptr) << id;
    CRect r;
    button->GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    zorbel::ui::Click(dlg->m_hWnd, r.CenterPoint());
  }

  // Every label and list row the window shows that reads at less than 4.5:1 (the labels:
  // FaintTexts).
  void FaintLabels(const std::string& where, std::vector<std::string>& found) {
    ASSERT_FALSE(Picture().empty());
    std::vector<HWND> todo = zorbel::ui::ChildWindows(dlg->m_hWnd);
    while (!todo.empty()) {
      const HWND h = todo.back();
      todo.pop_back();
      for (HWND child : zorbel::ui::ChildWindows(h)) todo.push_back(child);
      // A list's rows: its text on its rows' background.
      if (auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(h));
          list != nullptr && list->IsWindowVisible()) {
        const double ratio = contrast::Ratio(list->GetTextColor(), list->GetTextBkColor());
        if (ratio < contrast::kMinimum)
          found.push_back(where + ": rows of list " + std::to_string(list->GetDlgCtrlID()) + ": " +
                          std::to_string(ratio) + ":1");
      }
    }
    FaintTexts(dlg->m_hWnd, where, found);
  }

  boxsim::BoxEngine box;
  boxsim::TcpBox tcp{box};
  int width = 0;
};

// Every label and list row of every page, the bars and the panels, in the states a user meets
// them in.
TEST_F(WindowPictureTest, EveryLabelReadsOnWhatIsBehindIt) {
  std::vector<std::string> found;
  OpenWindow();
  CreatePagesNow();
  FaintLabels("unlinked", found);
  ASSERT_NO_FATAL_FAILURE(Link());
  for (int button = 0; button < CSwitchChDlg::kPageButtons; ++button) {
    ClickButton(dlg->m_pageBar, IDC_PAGE_FIRST + static_cast<UINT>(button));
    FaintLabels("page " + std::to_string(PageOfBarButton(button)), found);
  }
  ClickButton(dlg->m_volumePanel, zorbel::resources::IDC_VOLUME_SYSTEM_SETTING);
  FaintLabels("system settings", found);
  ClickButton(dlg->m_volumePanel, zorbel::resources::IDC_VOLUME_MAIN_CONTROL);
  // A volume key writes its new value into the main control page's label.
  CAudioVolSettingData& volumes = app.m_pAudioData->m_VolSettingData;
  volumes.SetMusicVolume(10);
  volumes.SetMaxMusicVolume(84);
  dlg->SetFocus();
  zorbel::ui::Key(VK_CONTROL, true);
  zorbel::ui::Key('Q', true);
  zorbel::headless::RunUntilIdle();
  zorbel::ui::Key('Q', false);
  zorbel::ui::Key(VK_CONTROL, false);
  ASSERT_EQ(volumes.GetMusicVolume(), 11);
  FaintLabels("main control after a volume key", found);
  g_HiddenAccessLevel = 1;
  g_CurPage = kPageAux;
  dlg->m_pageBar.SelectPage(kPageAux);
  FaintLabels("hidden general page", found);
  g_HiddenAccessLevel = 2;
  g_CurPage = kPageHidden;
  dlg->m_pageBar.SelectPage(kPageHidden);
  for (int child = 0; child < 4; ++child) {
    g_CurHidePage = child;
    dlg->PageAs<CHideDlg>(kPageHidden).ShowCurrentPage();
    FaintLabels("hidden page " + std::to_string(child), found);
  }
  g_HiddenAccessLevel = 0;
  g_CurHidePage = 0;
  std::ostringstream all;
  for (const std::string& f : found) all << "\n  " << f;
  EXPECT_TRUE(found.empty()) << found.size() << " labels read at less than 4.5:1:" << all.str();
}

TEST_F(WindowPictureTest, TheLinkUpAndEveryPageLeaveNoControlPaintedOver) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack());
  // The link-up refreshes the music page and the main control page at once: their band-type
  // buttons, mode and lock buttons lie between labels that repaint and must show.
  EXPECT_EQ(StaleArea("link up"), "");
  for (int button = 0; button < CSwitchChDlg::kPageButtons; ++button) {
    const int page = PageOfBarButton(button);
    ClickButton(dlg->m_pageBar, IDC_PAGE_FIRST + static_cast<UINT>(button));
    EXPECT_EQ(StaleArea("page " + std::to_string(page)), "");
    EXPECT_EQ(g_CurPage, page) << "the click reached the page button";
  }
  ClickButton(dlg->m_volumePanel, zorbel::resources::IDC_VOLUME_SYSTEM_SETTING);
  EXPECT_EQ(StaleArea("system settings"), "");
  EXPECT_TRUE(dlg->m_volumePanel.m_systemSettingDlg.IsWindowVisible());
  ClickButton(dlg->m_volumePanel, zorbel::resources::IDC_VOLUME_MAIN_CONTROL);
  EXPECT_EQ(StaleArea("main control"), "");
  EXPECT_TRUE(dlg->m_volumePanel.m_mainControlDlg.IsWindowVisible());
}

}  // namespace
}  // namespace apptest
