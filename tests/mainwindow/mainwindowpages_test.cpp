// The main window's page table against the view table, row by row, as the user reaches each page:
// the page's button reads the page's name, the page shown through the page bar (or the access
// codes) is the row's window, a page class that names its page names the row's, and the page shows
// what the document holds when it is made, when the bar shows it, after the tool strip's side
// buttons, EQ reset and EQ bypass, and after a band notice of the graph; after the reset the graph
// selects the first band again. A row that makes another page's class, or a page that leaves out
// one of these, fails. Every page shown after any other is the only page up.
#include "app/mainwindowpages.h"

#include <gtest/gtest.h>

#include <vector>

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
// now: on the page itself or on the child a container shows; and what the user sees of the page
// elsewhere: its page-bar button's caption, the band the graph selects after the strip's EQ reset,
// whether the strip's EQ bypass acts on it.
struct ShownBand {
  ViewPage page;
  CWnd* (*shown)(CDialog& page);  // null: the page itself
  UINT gainSlider;                // 0: the graph edits nothing this page shows
  const char* button = nullptr;   // the caption at start (Chinese); null: no page-bar button
  bool resetSelectsFirstBand = false;
  bool bypass = false;
};

const ShownBand kShownBands[] = {
    {kPageMusic, nullptr, kMusicIds.bands.gainSlider, "音乐", true, true},
    {kPageDynamicEQ, nullptr, kDynamicEQIds.bands.gainSlider, "动态均衡"},
    {kPageMicA, nullptr, kMicAIds.bands.gainSlider, "麦克1", true, true},
    {kPageMicB, nullptr, kMicBIds.bands.gainSlider, "麦克2", true, true},
    {kPageEffect,
     [](CDialog& page) -> CWnd* {
       auto* effect = dynamic_cast<CEffectDlg*>(&page);
       return effect ? effect->ChildPage(g_CurEffectPage) : nullptr;
     },
     kEchoIds.bands.gainSlider, "效果", false, true},
    {kPageMainOut, nullptr, kMainOutIds.bands.gainSlider, "主输出", true, true},
    {kPageAround, nullptr, kAroundIds.bands.gainSlider, "环绕", true, true},
    {kPageCen, nullptr, kCenIds.bands.gainSlider, "中置", true, true},
    {kPageSub, nullptr, kSubIds.bands.gainSlider, "超低", true, true},
    {kPageRecordScore, nullptr, kRecordScoreIds.bands.gainSlider, "录音评分", true, true},
    // It shows the user EQs; the graph edits them on the Aux page only.
    {kPageSoundEnhance, nullptr, 0, "辅助功能"},
    {kPageAux, nullptr, kUserMusicBandIds.gainSlider},
    {kPageHidden,
     [](CDialog& page) -> CWnd* {
       auto* hidden = dynamic_cast<CHideDlg*>(&page);
       return hidden ? hidden->EQPage(g_CurHidePage) : nullptr;
     },
     HideEQBandIds(kHideMusicBase).gainSlider, nullptr, true, true},
};

const ShownBand* ShownBandOf(int page) {
  for (const ShownBand& b : kShownBands)
    if (b.page == page) return &b;
  return nullptr;
}

// An EQ a page shows, its channel, and the first band of that EQ in the document.
struct PageBand {
  const ViewRoute* route = nullptr;
  int channel = 0;
  CFilter* band = nullptr;
};

// `shown`: the EQ the view state says the page shows now; else its first child's, the one it shows
// when the bar first shows it.
PageBand BandOf(CAudioData& doc, int page, bool shown = true) {
  PageBand b;
  if (shown) b.route = ShownRoute(page, &b.channel);
  if (b.route == nullptr) b.route = PageRoute(page, 0, &b.channel);
  if (b.route) b.band = b.route->Module(doc, b.channel)->GetBandSet(b.route->set).m_EQ.GetFilter(0);
  return b;
}

class MainWindowPages : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Left and right coupled, so the strip offers its side buttons on every pair.
    app.m_pAudioData->m_SystemData.SetLRIndependent(0);
    OpenWindow();
    CreatePagesNow();
    ResetAccessState();
  }
  // The window of the page that shows the page's band columns now: the page or its child.
  CWnd* ShownWindow(int page) {
    const ShownBand* shown = ShownBandOf(page);
    CDialog& window = dlg->Page(page);
    return shown && shown->shown ? shown->shown(window) : &window;
  }
  // The position a gain slider shows for `gain`, and what the page's slider of band column
  // `column` shows now.
  static int PositionOf(int gain) { return kMaxGainIndex - gain; }
  int ShownPosition(int page, int column = 0) {
    CWnd* target = ShownWindow(page);
    CBitmapSlider* slider = target ? Slider(*target, ShownBandOf(page)->gainSlider + column) : nullptr;
    return slider ? slider->GetPos() : -1;
  }
  // The user drags the gain slider of the page's band column `column` to `gain`.
  void DragSlider(int page, int gain, int column = 0) {
    CWnd& target = *ShownWindow(page);
    const UINT id = ShownBandOf(page)->gainSlider + column;
    CBitmapSlider* slider = Slider(target, id);
    ASSERT_NE(slider, nullptr);
    slider->SetPos(PositionOf(gain));
    target.SendMessage(WM_SLIDER_MOVED, id, PositionOf(gain));
    zorbel::headless::RunUntilIdle();
  }
  static bool Shown(CWnd& w) { return w.IsWindowVisible() != FALSE; }

  void Click(CWnd& button) {
    zorbel::ui::Click(button.m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
  }
  static CBitmapSlider* Slider(CWnd& page, UINT id) {
    return dynamic_cast<CBitmapSlider*>(page.GetDlgItem(static_cast<int>(id)));
  }
};

TEST_F(MainWindowPages, EachRowIsTheWindowThatShowsItsPageAndWhatTheDocumentHolds) {
  CAudioData& doc = *app.m_pAudioData;
  for (int i = 0; i < kViewPages; ++i) {
    const MainWindowPage& row = g_MainWindowPages[i];
    SCOPED_TRACE(testing::Message() << "page " << i);
    ASSERT_EQ(row.page, i);
    CDialog& window = dlg->Page(row.page);
    ASSERT_NE(window.GetSafeHwnd(), nullptr);
    const ShownBand* shown = ShownBandOf(i);
    ASSERT_NE(shown, nullptr) << "a page of the table without its case here";

    // What the document holds meanwhile (a read-back, a file) shows once the bar shows the page.
    const PageBand before = BandOf(doc, i, false);
    ASSERT_NE(before.band, nullptr);
    const int loaded = before.band->GetGainIndex() == 90 ? 95 : 90;
    before.band->SetGainIndex(loaded);
    before.band->UpdateGain();

    if (const int button = BarButtonOfPage(i); shown->button) {
      ASSERT_GE(button, 0);
      CString caption;
      dlg->m_pageBar.m_btnPage[button].GetWindowText(caption);
      EXPECT_STREQ(caption.GetString(), shown->button) << "the caption of the page's button";
    } else {
      EXPECT_LT(button, 0) << "a page-bar button of a page without one";
    }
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

    if (shown->gainSlider == 0) continue;
    const PageBand now = BandOf(doc, i);
    ASSERT_EQ(now.band, before.band) << "the page shows another EQ than before it was shown";
    ASSERT_TRUE(PageOwns(i, *now.route, now.channel, nullptr));
    EXPECT_EQ(ShownPosition(i), PositionOf(loaded)) << "the bar's refresh";

    // The strip's EQ Reset (in manual mode on the output pages) puts the page's bands back, and
    // the graph, pointed at the page's EQ again, selects its first band.
    if (Shown(dlg->m_toolStrip.m_btnManual)) Click(dlg->m_toolStrip.m_btnManual);
    if (Shown(dlg->m_toolStrip.m_btnEqReset)) {
      DragSlider(i, 130);
      DragSlider(i, 130, 1);
      ASSERT_EQ(now.band->GetGainIndex(), 130);
      if (shown->resetSelectsFirstBand) {
        ASSERT_EQ(dlg->m_graph.m_nSelFilterIndex, 1) << "the band dragged";
      }
      ResetThroughTheStrip();
      EXPECT_EQ(now.band->GetGainIndex(), 120);
      EXPECT_EQ(ShownPosition(i), PositionOf(120)) << "the page after the strip's reset";
      EXPECT_EQ(ShownPosition(i, 1), PositionOf(120)) << "the page after the strip's reset";
      if (shown->resetSelectsFirstBand) {
        EXPECT_EQ(dlg->m_graph.m_nSelFilterIndex, 0) << "the graph after the reset";
      }
    }

    // The strip's EQ bypass shows the page anew: what the document holds meanwhile shows.
    EXPECT_EQ(Shown(dlg->m_toolStrip.m_btnEqBypass), shown->bypass);
    if (shown->bypass) {
      const int held = now.band->GetGainIndex() == 110 ? 111 : 110;
      now.band->SetGainIndex(held);
      now.band->UpdateGain();
      Click(dlg->m_toolStrip.m_btnEqBypass);
      EXPECT_TRUE(now.route->IsBypassed(doc, now.channel));
      EXPECT_EQ(ShownPosition(i), PositionOf(held)) << "the page after the strip's bypass";
      Click(dlg->m_toolStrip.m_btnEqBypass);
      EXPECT_FALSE(now.route->IsBypassed(doc, now.channel));
    }

    // A band notice on the EQ the page shows reaches the page's band column.
    const int gain = now.band->GetGainIndex() == 100 ? 120 : 100;
    now.band->SetGainIndex(gain);
    now.band->UpdateGain();
    dlg->SendMessage(WM_CURVE_FILTER_MOVED, 0, now.route->base + now.channel);
    EXPECT_EQ(ShownPosition(i), PositionOf(gain)) << "the graph's notice";

    // The strip's Right button shows the other side, on this page or on the page that owns it.
    if (!Shown(dlg->m_toolStrip.m_btnRight)) continue;
    for (int c = 0; c < now.route->channels; ++c) {
      CFilter& band = *now.route->Module(doc, c)->GetBandSet(now.route->set).m_EQ.GetFilter(0);
      band.SetGainIndex(80 + c);
      band.UpdateGain();
    }
    Click(dlg->m_toolStrip.m_btnRight);
    const PageBand right = BandOf(doc, g_CurPage);
    ASSERT_EQ(right.route, now.route);
    EXPECT_TRUE(Shown(dlg->Page(g_CurPage)));
    EXPECT_EQ(ShownPosition(g_CurPage), PositionOf(80 + right.channel)) << "the page after Right";
    Click(dlg->m_toolStrip.m_btnSync);
  }
}

// Every page after every page, as the user goes from one to the next once both codes are given:
// the page-bar buttons, the Aux button and the hide button. The page gone to is the only page up,
// whatever page it follows (a walk in row order never shows a page-bar page after the pages the
// codes open).
TEST_F(MainWindowPages, EveryPageShownAfterAnyPageIsTheOnlyPageUp) {
  EnterAccessCode(kAuxCode);
  EnterAccessCode(kHiddenPagesCode);
  ASSERT_TRUE(Shown(dlg->m_pageBar.m_btnAux));
  ASSERT_TRUE(Shown(*dlg->GetDlgItem(IDC_MAIN_HIDE)));
  const auto pagesUp = [&] {
    std::vector<int> up;
    for (const MainWindowPage& row : g_MainWindowPages)
      if (Shown(dlg->Page(row.page))) up.push_back(row.page);
    return up;
  };
  for (int from = 0; from < kViewPages; ++from) {
    for (int to = 0; to < kViewPages; ++to) {
      ShowByItsButton(from);
      ShowByItsButton(to);
      EXPECT_EQ(g_CurPage, to) << "page " << from << " then page " << to;
      EXPECT_EQ(pagesUp(), std::vector<int>{to}) << "page " << from << " then page " << to;
    }
  }
}

// The pages as the main window makes them: the music page, shown at start, and the first child of
// the effect page and of the hidden pages show what the document holds from their making; the
// others read it when they are first shown.
class MainWindowPagesMade : public MainWindowPages {
 protected:
  void SetUp() override { MainWindowTest::SetUp(); }
};

TEST_F(MainWindowPagesMade, ThePagesThatShowFromTheirMakingShowTheDocument) {
  CAudioData& doc = *app.m_pAudioData;
  for (int i = 0; i < kViewPages; ++i) {
    if (const PageBand own = BandOf(doc, i, false); own.band) {
      own.band->SetGainIndex(70 + i);
      own.band->UpdateGain();
    }
  }
  OpenWindow();
  CreatePagesNow();
  for (int page : {kPageMusic, kPageEffect, kPageHidden}) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    EXPECT_EQ(ShownPosition(page), PositionOf(BandOf(doc, page, false).band->GetGainIndex()));
  }
}

}  // namespace
}  // namespace apptest
