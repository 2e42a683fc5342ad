// The EQ bypass as the user meets it against the box: the tool strip's EQ pass and EQ reset show the
// bypass of the EQ the page shows, also after the effect page's own buttons; a press sends the
// opposite of what the button shows; and the graph of either music channel shows and keeps the
// one bypass the box holds for the pair (module 0's word), as the button does.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/mainwindowpages.h"
#include "app/otherdlg.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/filter.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "platform/gfx/surface.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "platform/ui/wndtree.h"
#include "resources/inputpages.h"
#include "resources/settingsids.h"
#include "tests/mainwindow/linkedwindow.h"

namespace apptest {
namespace {

using boxsim::RequestKind;

struct Write {
  int module, param, value;
  bool operator==(const Write&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Write& w) {
  return os << "{module " << w.module << ", word " << w.param << ", " << w.value << "}";
}

const int kReverbBypass = CAudioReverbData::kParams[CAudioReverbData::kEQBypass].word;
const int kMusicBypass = CAudioMusicData::kParams[CAudioMusicData::kEQBypass].word;
const int kMainOutBypass = CAudioMainOutData::kParams[CAudioMainOutData::kEQBypass].word;
// Module 1 holds only the right channel's bands, five words each: band 3's frequency.
constexpr int kBandFreq = 5 * 3 + 1;

class ShownBypass : public LinkedWindowTest {
 protected:
  void Click(CWnd& button) {
    CRect rc;
    button.GetClientRect(&rc);
    zorbel::ui::Click(button.m_hWnd, rc.CenterPoint());
    zorbel::headless::RunUntilIdle();
  }
  void ShowPage(int page) { Click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(page)]); }
  void EffectButton(UINT id) { Click(*dlg->Page(kPageEffect).GetDlgItem(static_cast<int>(id))); }
  COtherDlg& Strip() { return dlg->m_toolStrip; }

  // The parameter writes the box takes over the next ticks.
  std::vector<Write> WritesOfTheNextTicks(int ticks = 60) {
    const size_t from = Count(RequestKind::kParamWrite);
    Ticks(ticks);
    std::vector<Write> out;
    const auto writes = box.LogOf(RequestKind::kParamWrite);
    for (size_t i = from; i < writes.size(); ++i) {
      const auto& b = writes[i].bytes;
      out.push_back({b[4], b[5], static_cast<short>(b[6] | (b[7] << 8))});
    }
    return out;
  }

  // EQ pass pressed and lit, EQ reset dimmed, for a bypassed EQ; both up and available for one
  // that is not.
  void ExpectStripShows(bool bypassed) {
    EXPECT_EQ(Strip().m_btnEqBypass.GetCheck(), bypassed ? 1 : 0);
    EXPECT_EQ(Strip().m_btnEqBypass.GetTextColor(),
              bypassed ? COtherDlg::kOnColor : COtherDlg::kAvailableColor);
    EXPECT_EQ(Strip().m_btnEqReset.GetTextColor(),
              bypassed ? COtherDlg::kResetBypassedColor : COtherDlg::kAvailableColor);
  }

  // Whether the graph shows its "Bypass" mark: the mark's grey, which nothing else on the graph
  // draws, over more than a few pixels.
  bool GraphShowsBypass() {
    zorbel::headless::RunUntilIdle();
    CRect r;
    dlg->m_graph.GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    auto s = zorbel::ui::WindowSurface(dlg->m_hWnd);
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
    r.IntersectRect(&r, CRect(0, 0, s->Width(), s->Height()));
    int grey = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) grey += (s->Pixel(x, y) & 0xFFFFFF) == 0xC8C8C8;
    return grey > 50;
  }

  // Takes the band's handle on the graph and drags it up and to the right.
  void Drag(const CFilter& band) {
    CPoint from = band.m_rcHandle.CenterPoint();
    dlg->m_graph.ClientToScreen(&from);
    zorbel::ui::MouseMove(from);
    zorbel::headless::RunUntilIdle();
    zorbel::ui::MouseButton(from, VK_LBUTTON, true);
    zorbel::headless::RunUntilIdle();
    for (int i = 1; i <= 4; ++i) {
      zorbel::ui::MouseMove(from + CPoint(10 * i, -8 * i));
      zorbel::headless::RunUntilIdle();
    }
    zorbel::ui::MouseButton(from + CPoint(40, -32), VK_LBUTTON, false);
    zorbel::headless::RunUntilIdle();
  }

  // A mode the user recalls on the main control page, answering the question with OK.
  void RecallMode(int index) {
    SetQuestionBoxRunner([](const CString&, const CString&) { g_ConfirmRecall = 1; });
    Click(*dlg->m_volumePanel.m_mainControlDlg.GetDlgItem(
        static_cast<int>(zorbel::resources::IDC_MC_MODE_FIRST) + index));
    SetQuestionBoxRunner(nullptr);
    ASSERT_TRUE(TickUntilEmpty());
  }
};

// Reverb bypassed, then echo B, another page, the effect page and the reverb again, all by their
// buttons: the strip shows each unit's own bypass, and EQ pass undoes the reverb's as it shows.
TEST_F(ShownBypass, TheEffectPagesButtonsShowTheirUnitsBypassOnTheStrip) {
  using namespace zorbel::resources;
  LinkAndReadBack(Via::kUsb);
  ShowPage(kPageEffect);
  EffectButton(IDC_EFFECT_REVERB);
  ExpectStripShows(false);
  Click(Strip().m_btnEqBypass);
  EXPECT_EQ(WritesOfTheNextTicks(), (std::vector<Write>{{7, kReverbBypass, 1}}));
  ExpectStripShows(true);
  ASSERT_TRUE(GraphShowsBypass());

  EffectButton(IDC_EFFECT_ECHO_B);
  ExpectStripShows(false);
  ShowPage(kPageMusic);
  ShowPage(kPageEffect);
  ExpectStripShows(false);
  EffectButton(IDC_EFFECT_REVERB);
  EXPECT_TRUE(GraphShowsBypass());
  ExpectStripShows(true);

  Click(Strip().m_btnEqBypass);
  EXPECT_EQ(WritesOfTheNextTicks(), (std::vector<Write>{{7, kReverbBypass, 0}}));
  ExpectStripShows(false);
  EXPECT_FALSE(GraphShowsBypass());
  EXPECT_EQ(box.Word(7, kReverbBypass), 0);
}

// In automatic mode the strip shows EQ pass dimmed and up whatever the output's bypass: a press
// bypasses the EQ, as the button showed it was not, and shows it so.
TEST_F(ShownBypass, EQPassSendsTheOppositeOfWhatItShowsNotOfTheHiddenWord) {
  for (int m = 8; m <= 11; ++m) box.SetWord(m, kMainOutBypass, 1);
  LinkAndReadBack(Via::kUsb);
  ASSERT_EQ(g_ManualMode, 0);
  ShowPage(kPageMainOut);
  ASSERT_EQ(Strip().m_btnEqBypass.GetCheck(), 0);
  int channel = 0;
  ASSERT_NE(ShownRoute(kPageMainOut, &channel), nullptr);

  Click(Strip().m_btnEqBypass);
  EXPECT_EQ(WritesOfTheNextTicks(), (std::vector<Write>{{8 + channel, kMainOutBypass, 1}}));
  EXPECT_EQ(Strip().m_btnEqBypass.GetCheck(), 1);
  Click(Strip().m_btnEqBypass);
  EXPECT_EQ(WritesOfTheNextTicks(), (std::vector<Write>{{8 + channel, kMainOutBypass, 0}}));
  EXPECT_EQ(Strip().m_btnEqBypass.GetCheck(), 0);
}

// The right music channel shown: the graph shows "Bypass" and refuses a drag exactly when the
// box's word for the pair (module 0) bypasses it, as the strip's EQ pass shows, however that word
// came: the read-back, or the strip's press undone by a recall.
struct MusicBypass {
  const char* name;
  short boxWord;         // the box's word at the link-up
  bool pressThenRecall;  // EQ pass pressed, then a mode recalled whose word is 0
  bool bypassed;         // what the box holds in the end
};
void PrintTo(const MusicBypass& c, std::ostream* os) { *os << c.name; }
class RightMusicChannel : public ShownBypass, public ::testing::WithParamInterface<MusicBypass> {};

TEST_P(RightMusicChannel, TheGraphFollowsThePairsOneBypassWord) {
  const MusicBypass& c = GetParam();
  box.SetWord(0, kMusicBypass, c.boxWord);
  // Band 3 of the right channel stands apart from the others, at 0 dB.
  box.SetWord(1, kBandFreq, 200);
  box.SetWord(1, kBandFreq + 1, 120);
  box.SetStoredSet(2, box.State().blocks);
  LinkAndReadBack(Via::kUsb);
  ASSERT_EQ(g_CurPage, kPageMusic);
  Click(Strip().m_btnRight);
  ASSERT_EQ(ShownRouteNumber(), 1);
  WritesOfTheNextTicks();  // the side button's link word
  if (c.pressThenRecall) {
    Click(Strip().m_btnEqBypass);
    ASSERT_EQ(WritesOfTheNextTicks(), (std::vector<Write>{{0, kMusicBypass, 1}}));
    RecallMode(2);
    ASSERT_EQ(box.Word(0, kMusicBypass), 0);
    ShowPage(kPageMusic);
    ASSERT_EQ(ShownRouteNumber(), 1);
  }
  EXPECT_EQ(Strip().m_btnEqBypass.GetCheck(), c.bypassed ? 1 : 0);
  EXPECT_EQ(GraphShowsBypass(), c.bypassed);

  const CFilter& band = *app.m_pAudioData->GetMusicData(1)->GetFilter(3);
  const short freq = band.GetFreqIndex(), gain = band.GetGainIndex();
  Drag(band);
  const std::vector<Write> sent = WritesOfTheNextTicks();
  if (c.bypassed) {
    EXPECT_EQ(sent, std::vector<Write>{});
    EXPECT_EQ(band.GetFreqIndex(), freq);
    EXPECT_EQ(band.GetGainIndex(), gain);
  } else {
    ASSERT_NE(band.GetFreqIndex(), freq);
    ASSERT_NE(band.GetGainIndex(), gain);
    std::map<int, int> last;
    for (const Write& w : sent) {
      EXPECT_EQ(w.module, 1) << w;
      last[w.param] = w.value;
    }
    EXPECT_EQ(last,
              (std::map<int, int>{{kBandFreq, band.GetFreqIndex()}, {kBandFreq + 1, band.GetGainIndex()}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Words, RightMusicChannel,
                         ::testing::Values(MusicBypass{"BypassedByTheBox", 1, false, true},
                                           MusicBypass{"PressedThenRecalled", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
