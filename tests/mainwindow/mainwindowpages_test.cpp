// The main window's page table against the view table, row by row: the page shown through the
// page bar (or the access codes) is the row's window, a page class that names its page names the
// row's, and a band notice of the graph on the EQ the page shows reaches that window. A row that
// names another page's window, or a page added to one table and not the other, fails here.
#include "app/mainwindowpages.h"

#include <gtest/gtest.h>

#include "controls/bitmapslider.h"
#include "model/accessstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/filter.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/input/effectdlg.h"
#include "pages/input/inputpage.h"
#include "pages/output/outputpage.h"
#include "pages/settings/hidedlg.h"
#include "platform/ui/input.h"
#include "resources/hideeqdlg.h"
#include "resources/hideonedlg.h"
#include "resources/inputpages.h"
#include "resources/outputpages.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace apptest {
namespace {

using namespace zorbel::resources;

// Where the test finds, on a page's window, the first band's gain slider of the EQ the page shows
// now: on the page itself or on the child a container shows.
struct ShownBand {
  ViewPage page;
  CWnd* (*shown)(CDialog& page);  // null: the page itself
  UINT gainSlider;                // 0: the graph edits nothing this page shows
};

const ShownBand kShownBands[] = {
    {kPageMusic, nullptr, kMusicIds.bands.gainSlider},
    {kPageDynamicEQ, nullptr, kDynamicEQIds.bands.gainSlider},
    {kPageMicA, nullptr, kMicAIds.bands.gainSlider},
    {kPageMicB, nullptr, kMicBIds.bands.gainSlider},
    {kPageEffect,
     [](CDialog& page) -> CWnd* {
       auto* effect = dynamic_cast<CEffectDlg*>(&page);
       return effect ? effect->ChildPage(g_CurEffectPage) : nullptr;
     },
     kEchoIds.bands.gainSlider},
    {kPageMainOut, nullptr, kMainOutIds.bands.gainSlider},
    {kPageAround, nullptr, kAroundIds.bands.gainSlider},
    {kPageCen, nullptr, kCenIds.bands.gainSlider},
    {kPageSub, nullptr, kSubIds.bands.gainSlider},
    {kPageRecordScore, nullptr, kRecordScoreIds.bands.gainSlider},
    // It shows the user EQs; the graph edits them on the Aux page only.
    {kPageSoundEnhance, nullptr, 0},
    {kPageAux, nullptr, kUserMusicBandIds.gainSlider},
    {kPageHidden,
     [](CDialog& page) -> CWnd* {
       auto* hidden = dynamic_cast<CHideDlg*>(&page);
       return hidden ? hidden->EQPage(g_CurHidePage) : nullptr;
     },
     HideEQBandIds(kHideMusicBase).gainSlider},
};

const ShownBand* ShownBandOf(int page) {
  for (const ShownBand& b : kShownBands)
    if (b.page == page) return &b;
  return nullptr;
}

class MainWindowPages : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    OpenWindow();
    CreatePagesNow();
    ResetAccessState();
  }
  void Click(CWnd& button) {
    zorbel::ui::Click(button.m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
  }
  // Shows the page as the user does: its page bar button, the Aux button after the first code,
  // the hide button after the second.
  void ShowThroughTheBar(int page) {
    if (page < kPageBarPages) return Click(dlg->m_pageBar.m_btnPage[page]);
    if (page == kPageAux) {
      EnterAccessCode("352407");
      return Click(dlg->m_pageBar.m_btnAux);
    }
    EnterAccessCode("QT714KW2051");
    Click(*dlg->GetDlgItem(IDC_MAIN_HIDE));
  }
  static CBitmapSlider* Slider(CWnd& page, UINT id) {
    return dynamic_cast<CBitmapSlider*>(page.GetDlgItem(static_cast<int>(id)));
  }
};

TEST_F(MainWindowPages, EachRowIsTheWindowThatShowsItsPageAndTakesItsNotices) {
  CAudioData& doc = *app.m_pAudioData;
  for (int i = 0; i < kViewPages; ++i) {
    const MainWindowPage& row = g_MainWindowPages[i];
    SCOPED_TRACE(testing::Message() << "page " << i);
    ASSERT_EQ(row.page, i);
    CDialog& window = dlg->Page(row.page);
    ASSERT_NE(window.GetSafeHwnd(), nullptr);

    ShowThroughTheBar(i);
    ASSERT_EQ(g_CurPage, i);
    for (const MainWindowPage& other : g_MainWindowPages)
      EXPECT_EQ(dlg->Page(other.page).IsWindowVisible() != FALSE, other.page == i)
          << "window of page " << other.page;

    // The page classes that name their page name this one.
    if (auto* input = dynamic_cast<CInputPage*>(&window)) {
      EXPECT_EQ(input->GetLayout().page, i);
    }
    if (auto* output = dynamic_cast<COutputPage*>(&window)) {
      EXPECT_EQ(output->GetDesc().page, i);
    }

    // A band notice on the EQ the page shows reaches the page's band column.
    const ShownBand* shown = ShownBandOf(i);
    ASSERT_NE(shown, nullptr) << "a page of the table without its case here";
    if (shown->gainSlider == 0) continue;
    int channel = 0;
    const ViewRoute* route = ShownRoute(i, &channel);
    if (route == nullptr) route = PageRoute(i, 0, &channel);
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(PageOwns(i, *route, channel, nullptr));
    CWnd* target = shown->shown ? shown->shown(window) : &window;
    ASSERT_NE(target, nullptr);
    CBitmapSlider* slider = Slider(*target, shown->gainSlider);
    ASSERT_NE(slider, nullptr);
    CFilter& band = *route->Module(doc, channel)->GetBandSet(route->set).m_EQ.GetFilter(0);
    const int gain = band.GetGainIndex() == 100 ? 120 : 100;
    band.SetGainIndex(gain);
    band.UpdateGain();
    dlg->SendMessage(WM_CURVE_FILTER_MOVED, 0, route->base + channel);
    EXPECT_EQ(slider->GetPos(), kMaxGainIndex - gain);
  }
}

}  // namespace
}  // namespace apptest
