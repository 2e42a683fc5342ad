// Every page shows the EQ its view-table row names: the graph draws it, the page's band columns
// edit it, and the graph's band notices reach the page. A row changed without its page, or a page
// left on another EQ than its row, fails here.
#include <gtest/gtest.h>

#include "controls/bitmapslider.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/filter.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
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

TEST_F(PageRoutes, EachPageEditsAndFollowsTheEQItsRowNames) {
  struct Case {
    int page;
    UINT child;  // the button on the page that picks its child; 0: none
    CWnd* (*window)(CZorbelDlg&);
    UINT gainSlider;  // the first band column's
  };
  const Case cases[] = {
      {kPageMusic, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_musicPage; }, kMusicIds.bands.gainSlider},
      {kPageDynamicEQ, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_dynamicEQPage; },
       kDynamicEQIds.bands.gainSlider},
      {kPageMicA, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_micAPage; }, kMicAIds.bands.gainSlider},
      {kPageMicB, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_micBPage; }, kMicBIds.bands.gainSlider},
      {kPageEffect, IDC_EFFECT_ECHO_B, [](CZorbelDlg& d) -> CWnd* { return d.m_effectPage.m_pEchoDlg; },
       kEchoIds.bands.gainSlider},
      {kPageEffect, IDC_EFFECT_REVERB, [](CZorbelDlg& d) -> CWnd* { return d.m_effectPage.m_pReverbDlg; },
       kReverbIds.bands.gainSlider},
      {kPageMainOut, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_mainOutPage; },
       kMainOutIds.bands.gainSlider},
      {kPageAround, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_aroundPage; }, kAroundIds.bands.gainSlider},
      {kPageCen, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_cenPage; }, kCenIds.bands.gainSlider},
      {kPageSub, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_subPage; }, kSubIds.bands.gainSlider},
      {kPageRecordScore, 0, [](CZorbelDlg& d) -> CWnd* { return &d.m_recordScorePage; },
       kRecordScoreIds.bands.gainSlider},
  };
  CAudioData& doc = *app.m_pAudioData;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " child button " << c.child);
    Click(dlg->m_pageBar.m_btnPage[c.page]);
    CWnd& page = *c.window(*dlg);
    if (c.child) Click(*dlg->m_effectPage.GetDlgItem(static_cast<int>(c.child)));
    ASSERT_TRUE(page.IsWindowVisible());

    // The graph draws the EQ the row says the page shows.
    int channel = 0;
    const ViewRoute* route = ShownRoute(c.page, &channel);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(g_CurRouteKind, route->kind);
    EXPECT_EQ(ShownRouteNumber(), route->base + channel);
    CFilter& band = *route->Module(doc, channel)->GetBandSet(route->set).m_EQ.GetFilter(0);

    // The page's first gain slider edits that EQ's first band.
    Slider(page, c.gainSlider).SetPos(kMaxGainIndex - 130);
    page.SendMessage(WM_SLIDER_MOVED, c.gainSlider, kMaxGainIndex - 130);
    EXPECT_EQ(band.GetGainIndex(), 130);

    // A drag of that band on the graph comes back to the page's column.
    band.SetGainIndex(100);
    band.UpdateGain();
    dlg->SendMessage(WM_CURVE_FILTER_MOVED, 0, route->base + channel);
    EXPECT_EQ(Slider(page, c.gainSlider).GetPos(), kMaxGainIndex - 100);
  }
}

}  // namespace
}  // namespace apptest
