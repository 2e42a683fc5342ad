// Every page shows the EQ its view-table row names: the graph draws it, the page's band columns
// edit it, and the graph's band notices reach the page. A row changed without its page, or a page
// left on another EQ than its row, fails here.
#include <gtest/gtest.h>

#include "app/mainwindowpages.h"
#include "controls/bitmapslider.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/filter.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/input/effectdlg.h"
#include "platform/ui/input.h"
#include "resources/inputpages.h"
#include "resources/outputpages.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace apptest {
namespace {

using namespace zorbel::resources;

class PageRoutes : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Manual mode, so the output pages take edits as the user makes them.
    app.m_pAudioData->GetMusicData(0)->SetManualMode(1);
    OpenWindow();
    CreatePagesNow();
  }
  void Click(CWnd& button) {
    zorbel::ui::Click(button.m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
  }
  static CBitmapSlider& Slider(CWnd& page, UINT id) {
    return *static_cast<CBitmapSlider*>(page.GetDlgItem(static_cast<int>(id)));
  }
};

// How the test reaches each page's window and its first band column, by page. A row of the view
// table with a page bar button and no entry here fails: every page is checked against its row.
struct PageControls {
  ViewPage page;
  // The window of child `child`; null: the page itself.
  CWnd* (*window)(CZorbelDlg&, int child);
  UINT gainSlider;       // the first band column's, for child `child`; 0: the page has no band columns
  UINT childButtons[3];  // the buttons on the page that pick its children; 0: none
};

UINT EffectSlider(int child) { return child == 2 ? kReverbIds.bands.gainSlider : kEchoIds.bands.gainSlider; }

const PageControls kPageControls[] = {
    {kPageMusic, nullptr, kMusicIds.bands.gainSlider, {}},
    {kPageDynamicEQ, nullptr, kDynamicEQIds.bands.gainSlider, {}},
    {kPageMicA, nullptr, kMicAIds.bands.gainSlider, {}},
    {kPageMicB, nullptr, kMicBIds.bands.gainSlider, {}},
    {kPageEffect,
     [](CZorbelDlg& d, int child) -> CWnd* {
       return child == 2 ? static_cast<CWnd*>(d.PageAs<CEffectDlg>(kPageEffect).m_pReverbDlg)
                         : d.PageAs<CEffectDlg>(kPageEffect).m_pEchoDlg;
     },
     0,
     {IDC_EFFECT_ECHO_A, IDC_EFFECT_ECHO_B, IDC_EFFECT_REVERB}},
    {kPageMainOut, nullptr, kMainOutIds.bands.gainSlider, {}},
    {kPageAround, nullptr, kAroundIds.bands.gainSlider, {}},
    {kPageCen, nullptr, kCenIds.bands.gainSlider, {}},
    {kPageSub, nullptr, kSubIds.bands.gainSlider, {}},
    {kPageRecordScore, nullptr, kRecordScoreIds.bands.gainSlider, {}},
    // The user EQ limits edit limits, not bands: the page shows the music user EQ.
    {kPageSoundEnhance, nullptr, 0, {}},
};

const PageControls* ControlsOf(int page) {
  for (const PageControls& c : kPageControls)
    if (c.page == page) return &c;
  return nullptr;
}

TEST_F(PageRoutes, EachPageEditsAndFollowsTheEQItsRowNames) {
  CAudioData& doc = *app.m_pAudioData;
  for (const ViewPageRow& row : g_ViewPages) {
    const int button = BarButtonOfPage(row.page);
    if (button < 0) continue;  // reached through the access levels, not the bar
    SCOPED_TRACE(testing::Message() << "page " << row.page);
    const PageControls* controls = ControlsOf(row.page);
    ASSERT_NE(controls, nullptr) << "a page of the view table without its case here";
    Click(dlg->m_pageBar.m_btnPage[button]);
    EXPECT_EQ(g_CurPage, row.page);
    const int children = controls->childButtons[0] ? static_cast<int>(row.children.size()) : 1;
    for (int child = 0; child < children; ++child) {
      SCOPED_TRACE(testing::Message() << "child " << child);
      if (controls->childButtons[0]) {
        ASSERT_LT(child, 3);
        Click(*dlg->PageAs<CEffectDlg>(kPageEffect)
                   .GetDlgItem(static_cast<int>(controls->childButtons[child])));
      }
      CWnd& page = controls->window ? *controls->window(*dlg, child) : dlg->Page(row.page);
      ASSERT_TRUE(page.IsWindowVisible());

      // The graph draws the EQ the row says the page shows: the route the row gives the page bar
      // (or the child's), on the channel the row's channel getter names.
      int channel = 0;
      const ViewRoute* route = PageRoute(row.page, row.children.empty() ? 0 : child, &channel);
      ASSERT_NE(route, nullptr);
      EXPECT_EQ(g_CurRouteKind, route->kind);
      const ViewRoute* edited = ShownRoute(row.page, &channel);
      if (edited == nullptr) {  // the user EQ limits: no EQ the strip edits, the row's own route
        EXPECT_EQ(g_CurRouteKind, row.route);
        continue;
      }
      EXPECT_EQ(edited, route);
      EXPECT_EQ(ShownRouteNumber(), route->base + channel);
      CFilter& band = *route->Module(doc, channel)->GetBandSet(route->set).m_EQ.GetFilter(0);

      // The page's first gain slider edits that EQ's first band.
      const UINT slider = controls->gainSlider ? controls->gainSlider : EffectSlider(child);
      Slider(page, slider).SetPos(kMaxGainIndex - 130);
      page.SendMessage(WM_SLIDER_MOVED, slider, kMaxGainIndex - 130);
      EXPECT_EQ(band.GetGainIndex(), 130);

      // A drag of that band on the graph comes back to the page's column.
      band.SetGainIndex(100);
      band.UpdateGain();
      dlg->SendMessage(WM_CURVE_FILTER_MOVED, 0, route->base + channel);
      EXPECT_EQ(Slider(page, slider).GetPos(), kMaxGainIndex - 100);
    }
  }
}

}  // namespace
}  // namespace apptest
