// Edits on the response graph reach every copy a page keeps and the box's words however soon the
// user moves on: a drag or a wheel step on the graph with the mouse, then, before the graph's notice
// tick, a click on a page button or a tool strip button. The clock stands still meanwhile, so the
// tick never comes first.
#include <gtest/gtest.h>

#include <vector>

#include "controls/bitmapslider.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/filter.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "platform/ui/input.h"
#include "resources/inputpages.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/pages/pagecontrols.h"

namespace apptest {
namespace {

using pagetest::Packet;
using zorbel::resources::kMusicIds;

// The packet parameter of field k of band b of channel `channel`'s EQ of route kind `kind`.
int BandParam(int kind, int channel, int band, int k) {
  EQImageLayout layout;
  EXPECT_TRUE(GetEQImageLayout(kind, channel, layout));
  return layout.BandWord(band, k) - layout.block;
}

class GraphEdits : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    OpenWindow();
    CreatePagesNow();
    // A box whose music channels can be linked (system item 3 = 0), as its read-back leaves it:
    // the tool strip shows Sync, Left and Right on the music page.
    g_LRIndependent = 0;
  }
  CAudioData& Doc() { return *app.m_pAudioData; }
  CWnd& PageButton(int page) { return dlg->m_pageBar.m_btnPage[BarButtonOfPage(page)]; }

  void Click(CWnd& button) {
    CRect rc;
    button.GetClientRect(&rc);
    zorbel::ui::Click(button.m_hWnd, rc.CenterPoint());
    zorbel::headless::RunUntilIdle();
  }
  CPoint OnScreen(CPoint onGraph) {
    dlg->m_graph.ClientToScreen(&onGraph);
    return onGraph;
  }
  void MoveTo(CPoint screen) {
    zorbel::ui::MouseMove(screen);
    zorbel::headless::RunUntilIdle();
  }
  void Button(CPoint screen, UINT button, bool down) {
    zorbel::ui::MouseButton(screen, button, down);
    zorbel::headless::RunUntilIdle();
  }
  // Takes the filter's handle on the graph, drags it by `by` in four steps and lets it go.
  void Drag(const CFilter& filter, CPoint by) {
    const CPoint from = OnScreen(filter.m_rcHandle.CenterPoint());
    MoveTo(from);
    Button(from, VK_LBUTTON, true);
    for (int i = 1; i <= 4; ++i) MoveTo(from + CPoint(by.x * i / 4, by.y * i / 4));
    Button(from + by, VK_LBUTTON, false);
  }
  // Arms the band with the right button and steps its Q up with one notch of the wheel.
  void WheelUp(const CFilter& band) {
    const CPoint at = OnScreen(band.m_rcHandle.CenterPoint());
    MoveTo(at);
    Button(at, VK_RBUTTON, true);
    Button(at, VK_RBUTTON, false);
    zorbel::ui::MouseWheel(at, 120);
    zorbel::headless::RunUntilIdle();
  }
  // From here on only what the test does is sent.
  void Quiet() { Doc().SetAllChanged(FALSE); }
  std::vector<Packet> Sent() { return pagetest::ScanPackets(Doc()); }
  // After a drag of `dragged`: `copy` holds its frequency and gain, and they go to the box, once, as
  // band `band` of module `module`, channel 0 of the EQ of route kind `kind`.
  void ExpectDragCopiedAndSent(const CFilter& dragged, const CFilter& copy, int kind, int module, int band) {
    EXPECT_EQ(copy.GetFreqIndex(), dragged.GetFreqIndex());
    EXPECT_EQ(copy.GetGainIndex(), dragged.GetGainIndex());
    EXPECT_EQ(Sent(), (std::vector<Packet>{{module, BandParam(kind, 0, band, 1), dragged.GetFreqIndex()},
                                           {module, BandParam(kind, 0, band, 2), dragged.GetGainIndex()}}));
  }
};

// The music crossover, one on the box (module 0, words 4..7), dragged on either channel: the next
// click shows another page or channel at once, and still both channels hold the drag and module 0's
// word goes out, once.
TEST_F(GraphEdits, ACrossoverDragReachesModule0AndBothChannelsHoweverSoonTheViewChanges) {
  struct Case {
    const char* what;
    int channel;  // the music channel shown and dragged on
    CWnd& (*then)(CZorbelDlg&);
    bool sideButton;  // a side button also sends the unlinked music link (word 8)
  };
  const Case cases[] = {
      {"left, then the mic A page", 0,
       [](CZorbelDlg& d) -> CWnd& { return d.m_pageBar.m_btnPage[BarButtonOfPage(kPageMicA)]; }, false},
      {"right, then the mic A page", 1,
       [](CZorbelDlg& d) -> CWnd& { return d.m_pageBar.m_btnPage[BarButtonOfPage(kPageMicA)]; }, false},
      {"left, then the right channel", 0, [](CZorbelDlg& d) -> CWnd& { return d.m_toolStrip.m_btnRight; },
       true},
      {"right, then the left channel", 1, [](CZorbelDlg& d) -> CWnd& { return d.m_toolStrip.m_btnLeft; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(PageButton(kPageMusic));
    Click(c.channel == 0 ? dlg->m_toolStrip.m_btnLeft : dlg->m_toolStrip.m_btnRight);
    ASSERT_EQ(ShownRouteNumber(), c.channel);
    Quiet();
    const CFilter& dragged = *Doc().GetMusicData(c.channel)->GetLowPassFilter();
    const short before = dragged.GetCrossoverFreqIndex();
    Drag(dragged, CPoint(-70, 0));
    const short moved = dragged.GetCrossoverFreqIndex();
    ASSERT_NE(moved, before);

    Click(c.then(*dlg));
    for (int ch : {0, 1})
      EXPECT_EQ(Doc().GetMusicData(ch)->GetLowPassFilter()->GetCrossoverFreqIndex(), moved)
          << "channel " << ch;
    EXPECT_EQ(
        pagetest::Ctl<CBitmapSlider>(dlg->Page(kPageMusic), kMusicIds.crossover.lpFreq.Slider())->GetPos(),
        moved);
    std::vector<Packet> expected = {{0, 7, moved}};
    if (c.sideButton) expected.push_back({0, 8, 0});
    EXPECT_EQ(Sent(), expected);
    // The tick that comes later neither sends it again nor undoes a copy.
    Run(500'000);
    EXPECT_EQ(Sent(), std::vector<Packet>{});
    EXPECT_EQ(Doc().GetMusicData(0)->GetLowPassFilter()->GetCrossoverFreqIndex(), moved);
    EXPECT_EQ(Doc().GetMusicData(1)->GetLowPassFilter()->GetCrossoverFreqIndex(), moved);
  }
}

// With Sync on the music page edits channel 0 and keeps channel 1 an equal copy that is not sent:
// a drag and a wheel step each keep their copy when another page is shown at once.
TEST_F(GraphEdits, WithSyncOnTheChannel1CopyOfADragAndAWheelStepSurvivesAPageChange) {
  Click(PageButton(kPageMusic));
  Click(dlg->m_toolStrip.m_btnSync);
  ASSERT_EQ(g_MusicLink, 1);
  ASSERT_EQ(ShownRouteNumber(), 0);
  Quiet();
  const CFilter& left = *Doc().GetMusicData(0)->GetFilter(3);
  const CFilter& right = *Doc().GetMusicData(1)->GetFilter(3);
  Drag(left, CPoint(40, -30));
  ASSERT_NE(left.GetFreqIndex(), right.GetFreqIndex());
  Click(PageButton(kPageMicA));
  ExpectDragCopiedAndSent(left, right, kRouteMusic, 0, 3);

  Click(PageButton(kPageMusic));
  const CFilter& leftQ = *Doc().GetMusicData(0)->GetFilter(5);
  const CFilter& rightQ = *Doc().GetMusicData(1)->GetFilter(5);
  WheelUp(leftQ);
  ASSERT_NE(leftQ.GetQIndex(), rightQ.GetQIndex());
  Click(PageButton(kPageMicA));
  EXPECT_EQ(rightQ.GetQIndex(), leftQ.GetQIndex());
  EXPECT_EQ(Sent(), (std::vector<Packet>{{0, BandParam(kRouteMusic, 0, 5, 3), leftQ.GetQIndex()}}));
}

// Linked microphones: mic B's own bands are not sent, its drag reaches the box as mic A's copy. A
// click on another page right after the drag still sends it.
TEST_F(GraphEdits, WithTheMicrophonesLinkedADragOnMicBReachesMicAWhenThePageChangesAtOnce) {
  Click(PageButton(kPageMicB));
  Click(dlg->m_toolStrip.m_btnSync);
  ASSERT_EQ(g_MicLink, 1);
  Click(PageButton(kPageMicB));
  ASSERT_EQ(ShownRouteNumber(), 4);
  Quiet();
  const CFilter& b = *Doc().GetMICData(1)->GetFilter(2);
  const CFilter& a = *Doc().GetMICData(0)->GetFilter(2);
  Drag(b, CPoint(30, -25));
  ASSERT_NE(b.GetFreqIndex(), a.GetFreqIndex());
  ASSERT_FALSE(b.IsFreqChanged());
  Click(PageButton(kPageMusic));
  ExpectDragCopiedAndSent(b, a, kRouteMic, 3, 2);
}

}  // namespace
}  // namespace apptest
