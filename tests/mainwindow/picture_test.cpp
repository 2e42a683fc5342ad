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

#include "link/linkstate.h"
#include "model/viewstate.h"
#include "platform/gfx/surface.h"
#include "platform/ui/input.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wndtree.h"
#include "resources/settingsids.h"
#include "resources/switchchdlg.h"
#include "tests/boxsim/streambox.h"
#include "tests/mainwindow/mainwindowfixture.h"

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

  // Opens the window, links over TCP to the simulated box and reads it back.
  void LinkAndReadBack() {
    OpenWindow();
    CreatePagesNow();
    g_LinkAnswered = TRUE;
    ASSERT_TRUE(tcp.ok()) << tcp.error();
    ASSERT_TRUE(app.m_pClientSocket->Create());
    ASSERT_TRUE(app.m_pClientSocket->Connect("127.0.0.1", tcp.Port()));
    dlg->ConnectVia(kConnectViaTcp);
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

  boxsim::BoxEngine box;
  boxsim::TcpBox tcp{box};
  int width = 0;
};

TEST_F(WindowPictureTest, TheLinkUpAndEveryPageLeaveNoControlPaintedOver) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack());
  // The link-up refreshes the music page and the main control page at once: their band-type
  // buttons, mode and lock buttons lie between labels that repaint and must show.
  EXPECT_EQ(StaleArea("link up"), "");
  for (int page = 0; page < 11; ++page) {
    ClickButton(dlg->m_pageBar, IDC_PAGE_FIRST + static_cast<UINT>(page));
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
