// The page bar: page selection and the route it sets, the Aux / Hide matrix of the access levels,
// the status label's clicks, and the connect button with its hold timer.
#include "app/switchchdlg.h"

#include "link/linkport.h"
#include "link/linkstate.h"
#include "tests/app/barsfixture.h"

namespace {

using apptest::Bars;

class PageBar : public Bars {};

TEST_F(PageBar, EveryPageButtonShowsItsPageAloneAndSetsItsRoute) {
  struct Case {
    int page;
    int route;
    int soundEnhance;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 2, 0}, {5, 5, 0},   {6, 6, 0},
               {7, 7, 0}, {8, 8, 0}, {9, 9, 0}, {4, 3, 0}, {10, 14, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    g_CurRouteKind = 99;  // the effect page sets the route of its child (echo A at start)
    Click(bar.m_btnPage[BarButtonOfPage(c.page)]);
    EXPECT_EQ(g_CurPage, c.page);
    EXPECT_EQ(g_CurRouteKind, c.route);
    EXPECT_EQ(g_SoundEnhancePage, c.soundEnhance);
    for (const MainWindowPage& row : g_MainWindowPages)
      EXPECT_EQ(Visible(Page(row.page)), row.page == c.page) << "page " << row.page;
    for (int k = 0; k < CSwitchChDlg::kPageButtons; ++k)
      EXPECT_EQ(bar.m_btnPage[k].GetCheck(), PageOfBarButton(k) == c.page) << "button " << k;
    EXPECT_FALSE(Visible(hide));
    EXPECT_FALSE(Visible(hideOne));
    if (c.page == 2 || c.page == 3) {
      EXPECT_EQ(g_CurMicChannel, c.page - 2);
    }
  }
}

TEST_F(PageBar, SelectMicPageMessageTakesMicBOnlyForOne) {
  for (WPARAM w : {1, 0, 7}) {
    bar.SendMessage(WM_SELECT_MIC_PAGE, w, 0);
    EXPECT_EQ(g_CurPage, w == 1 ? 3 : 2) << w;
    EXPECT_EQ(g_CurMicChannel, w == 1 ? 1 : 0) << w;
    EXPECT_TRUE(Visible(w == 1 ? static_cast<CWnd&>(micB) : static_cast<CWnd&>(micA)));
  }
}

// Which of the Hide button, the Aux button, the hidden container and the hidden general page show,
// by the access state and the page asked for.
TEST_F(PageBar, HiddenAndAuxVisibilityFollowsTheAccessState) {
  struct Case {
    int access1, access2, level, page;
    bool hideButton, auxButton, hidePages, hideOne;
    int route;  // -1: not set by the selection
  } cases[] = {
      // A module page with the flags or a level: the buttons show as the access allows.
      {1, 1, 0, 0, true, true, false, false, 0},
      {0, 1, 2, 0, true, false, false, false, 0},
      {0, 1, 3, 5, true, false, false, false, 5},
      {1, 0, 1, 0, false, true, false, false, 0},
      // The Aux page at level 1: the hidden general page; Hide only with both flags.
      {1, 0, 1, 11, false, true, false, true, 14},
      {1, 1, 1, 11, true, true, false, true, 14},
      // The hidden pages: below level 2 the container does not show itself; at levels 2 and 3 it
      // points the graph at the child it shows (the hidden music EQ here).
      {1, 0, 1, 12, false, true, false, false, 16},
      {1, 1, 1, 12, true, true, false, false, 16},
      {0, 1, 2, 12, true, false, true, false, 12},
      {1, 1, 3, 11, true, true, true, false, 12},
      // Level 0: nothing hidden shows and no module page is left.
      {0, 0, 0, 12, false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.access1 << c.access2 << " level " << c.level << " page " << c.page);
    hideButton.ShowWindow(SW_SHOW);
    bar.m_btnAux.ShowWindow(SW_SHOW);
    g_HiddenAccess1 = c.access1;
    g_HiddenAccess2 = c.access2;
    g_HiddenAccessLevel = c.level;
    g_CurRouteKind = -1;
    bar.SelectPage(c.page);
    EXPECT_EQ(Visible(hideButton), c.hideButton);
    EXPECT_EQ(Visible(bar.m_btnAux), c.auxButton);
    EXPECT_EQ(Visible(hide), c.hidePages);
    EXPECT_EQ(Visible(hideOne), c.hideOne);
    EXPECT_EQ(g_CurRouteKind, c.route);
    for (int k = 0; k < CSwitchChDlg::kPageButtons && c.page >= 11; ++k) {
      EXPECT_FALSE(Visible(*ButtonPage(k))) << k;
    }
  }
}

TEST_F(PageBar, AuxButtonAlwaysOpensTheHiddenGeneralPage) {
  g_HiddenAccess1 = g_HiddenAccess2 = 1;
  g_HiddenAccessLevel = 3;
  bar.m_btnAux.ShowWindow(SW_SHOW);
  Click(bar.m_btnPage[BarButtonOfPage(kPageSoundEnhance)]);
  ASSERT_EQ(g_SoundEnhancePage, 1);
  Click(bar.m_btnAux);
  EXPECT_EQ(g_HiddenAccessLevel, 1);
  EXPECT_EQ(g_CurPage, CSwitchChDlg::kAuxPage);
  EXPECT_EQ(g_CurRouteKind, 14);
  EXPECT_EQ(g_SoundEnhancePage, 0);  // the limits page's flag goes with its page
  EXPECT_TRUE(Visible(hideOne));
  EXPECT_TRUE(bar.m_btnAux.GetCheck());
}

TEST_F(PageBar, ShowAuxButtonMessageSetsLevelOneWithoutChangingThePage) {
  for (int access2 : {0, 1}) {
    g_HiddenAccess2 = access2;
    bar.SendMessage(WM_SHOW_AUX_BUTTON, 0, 0);
    EXPECT_EQ(g_HiddenAccessLevel, 1);
    EXPECT_TRUE(Visible(bar.m_btnAux));
    EXPECT_EQ(bar.m_btnAux.GetCheck(), access2);
    EXPECT_EQ(Visible(hideButton), access2 == 1);
    EXPECT_EQ(g_CurPage, 0);
  }
}

TEST_F(PageBar, EverySecondStatusLabelClickShowsTheCodeField) {
  for (int clicks = 1; clicks <= 4; ++clicks) {
    Click(bar.m_stcStatus);
    EXPECT_EQ(main.Count(WM_SHOW_CODE_ENTRY), clicks / 2) << clicks;
  }
}

TEST_F(PageBar, ConnectWhileLinkedAsksForTheUnlinkAndHoldsTheButtonForSixTicks) {
  g_Connected = 1;
  Click(bar.m_btnConnect);
  EXPECT_EQ(main.Count(WM_REQUEST_DISCONNECT), 1);
  EXPECT_FALSE(bar.m_btnConnect.IsWindowEnabled());
  g_Connected = 0;  // the link may drop at once; the button stays held
  env.RunFor(5 * 1000 * 1000 + 500 * 1000);
  EXPECT_FALSE(bar.m_btnConnect.IsWindowEnabled()) << "five ticks";
  env.RunFor(1000 * 1000);
  EXPECT_TRUE(bar.m_btnConnect.IsWindowEnabled()) << "the sixth tick";
  env.RunFor(3 * 1000 * 1000);
  EXPECT_EQ(main.Count(WM_REQUEST_DISCONNECT), 1);
  EXPECT_EQ(main.Count(WM_START_CONNECT), 0);
}

TEST_F(PageBar, ConnectWhileUnlinkedWithoutAUsbDeviceSkipsUsbAndStillSearches) {
  Click(bar.m_btnConnect);
  EXPECT_EQ(g_LinkStage.Port(), &LinkPortOf(kTransportSerial));
  EXPECT_EQ(main.Count(WM_START_CONNECT), 1);
  EXPECT_TRUE(bar.m_btnConnect.IsWindowEnabled());
}

}  // namespace
