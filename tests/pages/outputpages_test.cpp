// The four output pages over one table of their descriptors: which channel each section
// addresses, the packet the next scan makes of an edit, the link copies, the labels, and bad
// group words from the box. Then the dynamic EQ page's level rows and work types.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/bitmapslider.h"
#include "controls/comboxbtn.h"
#include "controls/drawcurve.h"
#include "controls/numspin.h"
#include "controls/xpbutton.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/output/arounddlg.h"
#include "pages/output/cendlg.h"
#include "pages/output/dynamiceqdlg.h"
#include "pages/output/mainoutdlg.h"
#include "pages/output/subdlg.h"
#include "pages/pagedocument.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "tests/model/modelstate.h"
#include "tests/pages/pagecontrols.h"

using namespace pagetest;

namespace {

// Words of a channel block and the parameters the packets carry.
constexpr int kMusicLevel = 0, kMusicPolarity = 1, kMicLevel = 2, kReverbLevel = 8, kDelay = 10, kMute = 11,
              kThreshold = 12, kRatio = 15, kHPType = 16, kHPFreq = 17, kLPType = 18;
// Band words start at 21, five per band. In these tests k is 0 for type, 1 frequency, 2 gain, 3 Q
// and 4 slope, so band 2's gain is 21 + 10 + 2 = 33.
int BandWord(int band, int k) { return 21 + 5 * band + k; }

// One row per output page. It gives the page name, the packet module number of channel 0, and the
// first word of its block in g_ParamImage. It also gives the channel count, whether the channels
// pair left and right across groups, and the link flag for pairs (null for the single pages).
struct PageInfo {
  const char* name;
  int firstModule;
  int base;
  int channels;
  bool pair;
  int* link;
};

// All four output pages are created on one popup owner over a fresh document. Model state is reset
// before and after, so globals set by one test do not reach the next.
class OutputPages : public ::testing::Test {
 protected:
  void SetUp() override {
    modeltest::ResetModelState();
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 300, nullptr, nullptr));
    // Each page is created from the dialog id held in its own descriptor.
    for (COutputPage* page : Pages()) ASSERT_TRUE(page->Create(page->GetDesc().ids->dialog, &owner));
    zorbel::headless::RunUntilIdle();
  }
  void TearDown() override {
    for (COutputPage* page : Pages()) page->DestroyWindow();
    owner.DestroyWindow();
    SetPagesDocument(nullptr);
    modeltest::ResetModelState();
  }

  // The graph on the owner, bound to the document and published as the pages' graph.
  void ShowGraph(CDrawCurve& graph) {
    // The graph is created on the owner, bound to the document and laid out. It is then published
    // through g_pDrawCurve, the global the pages update.
    ASSERT_TRUE(graph.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 960, 267), &owner, 6506));
    graph.SetAudioData(doc.get());
    graph.InitLayout();
    g_pDrawCurve = &graph;
  }
  // The global is cleared before the window is destroyed, so nothing reaches the graph through it
  // while it goes.
  static void HideGraph(CDrawCurve& graph) {
    g_pDrawCurve = nullptr;
    graph.DestroyWindow();
  }
  // The order matches Info's rows, so index i names the same page in both.
  std::vector<COutputPage*> Pages() { return {&mainOut, &around, &cen, &sub}; }
  // Channel `ch` of the route the page's view-table row names.
  CAudioOutputModule* Channel(const COutputPage& page, int ch) {
    // The route is looked up from the page's view-table row, then its module for channel `ch`.
    // dynamic_cast yields null if that module is not an output module.
    return dynamic_cast<CAudioOutputModule*>(PageRoute(page.GetDesc().page, 0, nullptr)->Module(*doc, ch));
  }
  static PageInfo Info(int i) {
    const PageInfo infos[] = {{"main output", 8, 595, 4, true, &g_MainOutLink},
                              {"surround", 12, 879, 4, true, &g_AroundLink},
                              {"centre", 16, 1163, 2, false, nullptr},
                              {"subwoofer", 18, 1305, 2, false, nullptr}};
    return infos[i];
  }

 public:
  static void Click(CWnd& page, UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

 protected:
  std::vector<Packet> Scan() { return ScanPackets(*doc); }
  // Channel blocks sit 71 words apart from the page's base. For example, the surround page's
  // channel 2 mute is g_ParamImage[879 + 142 + 11], which is word 1032.
  short Word(const PageInfo& info, int channel, int word) {
    return g_ParamImage[info.base + 71 * channel + word];
  }

  zorbel::headless::TestEnvironment env;
  std::unique_ptr<CAudioData> doc;
  CWnd owner;
  CMainOutDlg mainOut{&owner};
  CAroundDlg around{&owner};
  CCenDlg cen{&owner};
  CSubDlg sub{&owner};
};

// One edit through a control: the word it writes, the value, and which channel it must land in.
struct Edit {
  const char* name;
  std::function<void(COutputPage&)> act;
  int word;
  int value;
  // kShown means the edit lands in the channel the page shows. On paired pages, kLimiter,
  // kLeftSide and kRightSide instead name a channel chosen by the group.
  enum Target { kShown, kLimiter, kLeftSide, kRightSide } target;
};

// For every page, group and shown channel, each edit must write exactly its word in exactly its
// channel. The next scan must then make one packet for that module, word and value.
TEST_F(OutputPages, EverySectionWritesItsChannelAndTheScanSendsIt) {
  // The gain slider runs against the stored index: position 30 stores 150, that is 180 minus the
  // position, as the clamped 180 giving position 0 also shows. type[2] + 3 is the type-2 button of
  // band column 3.
  const std::vector<Edit> edits = {
      {"music level", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->source[0].Slider(), 150); },
       kMusicLevel, 150, Edit::kShown},
      {"mic level", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->source[1].Slider(), 7); }, kMicLevel,
       7, Edit::kShown},
      {"reverb level", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->source[4].Slider(), 200); },
       kReverbLevel, 200, Edit::kShown},
      {"music polarity", [](COutputPage& p) { Click(p, p.GetDesc().ids->polarity[0]); }, kMusicPolarity, 1,
       Edit::kShown},
      {"threshold", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->limiter[0].Slider(), 30); },
       kThreshold, 30, Edit::kLimiter},
      {"ratio", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->limiter[3].Slider(), 40); }, kRatio, 40,
       Edit::kLimiter},
      {"left delay", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->delay[0].Slider(), 480); }, kDelay,
       480, Edit::kLeftSide},
      {"right delay", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->delay[1].Slider(), 3); }, kDelay, 3,
       Edit::kRightSide},
      {"left mute", [](COutputPage& p) { Click(p, p.GetDesc().ids->mute[0]); }, kMute, 1, Edit::kLeftSide},
      {"right mute", [](COutputPage& p) { Click(p, p.GetDesc().ids->mute[1]); }, kMute, 1, Edit::kRightSide},
      {"band gain edit", [](COutputPage& p) { Spin(p, p.GetDesc().ids->bands.gainSpin + 2, 150); },
       BandWord(2, 2), 150, Edit::kShown},
      {"band gain slider", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->bands.gainSlider, 30); },
       BandWord(0, 2), 150, Edit::kShown},
      {"band frequency", [](COutputPage& p) { Spin(p, p.GetDesc().ids->bands.freqSpin + 1, 200); },
       BandWord(1, 1), 200, Edit::kShown},
      {"band type LS", [](COutputPage& p) { Click(p, p.GetDesc().ids->bands.type[2] + 3); }, BandWord(3, 0),
       2, Edit::kShown},
      {"band slope of the LS band", [](COutputPage& p) { Spin(p, p.GetDesc().ids->bands.qSpin + 3, 10); },
       BandWord(3, 4), 10, Edit::kShown},
      {"band Q", [](COutputPage& p) { Spin(p, p.GetDesc().ids->bands.qSpin + 4, 60); }, BandWord(4, 3), 60,
       Edit::kShown},
      {"high-pass frequency", [](COutputPage& p) { MoveSlider(p, p.GetDesc().ids->hpFreq.Slider(), 100); },
       kHPFreq, 100, Edit::kShown},
      {"high-pass type",
       [](COutputPage& p) { p.SendMessage(WM_DROPLIST_SELCHANGE, p.GetDesc().ids->hpNotify, 4); }, kHPType, 4,
       Edit::kShown},
      {"low-pass type",
       [](COutputPage& p) { p.SendMessage(WM_DROPLIST_SELCHANGE, p.GetDesc().ids->lpNotify, 9); }, kLPType, 9,
       Edit::kShown},
  };
  for (int i = 0; i < 4; ++i) {
    const PageInfo info = Info(i);
    COutputPage& page = *Pages()[i];
    for (int group = 0; group < 2; ++group) {
      for (int shown = 0; shown < info.channels; ++shown) {
        for (const Edit& e : edits) {
          // The single pages have no right side, so right-side edits are skipped there.
          if (!info.pair && e.target == Edit::kRightSide) continue;
          g_OutputGroup = group;
          page.RefreshFromData(shown);
          // The image is zeroed and change flags cleared before each edit, so any written word and
          // any packet come from this edit alone.
          std::fill(g_ParamImage, g_ParamImage + kParamImageWords, 0);
          doc->SetAllChanged(FALSE);
          // On paired pages the limiter and left-side controls go to the group's left channel, and
          // right-side controls to group + 2. For example, group 1's right delay lands in channel
          // 3. On single pages every edit goes to the shown channel.
          int ch = shown;
          if (info.pair && e.target == Edit::kLimiter) ch = group;
          if (info.pair && e.target == Edit::kLeftSide) ch = group;
          if (info.pair && e.target == Edit::kRightSide) ch = group + 2;
          const std::string where = std::string(info.name) + " group " + std::to_string(group) + " shown " +
                                    std::to_string(shown) + ": " + e.name;
          // Mutes and polarities toggle what the channel holds.
          int value = e.value;
          // For toggles, the expected value is the opposite of what the channel holds, read before
          // the click.
          if (e.word == kMute || e.word == kMusicPolarity)
            value = Channel(page, ch)->GetParam(e.word) != 0 ? 0 : 1;
          e.act(page);
          EXPECT_EQ(Word(info, ch, e.word), value) << where;
          const std::vector<Packet> sent = Scan();
          // Exactly one packet means the edit changed nothing else, and the partner was not sent.
          ASSERT_EQ(sent.size(), 1u) << where;
          EXPECT_EQ(sent[0].module, info.firstModule + ch) << where;
          EXPECT_EQ(sent[0].param, e.word) << where;
          EXPECT_EQ(sent[0].value, value) << where;
        }
      }
    }
  }
}

// Each call gives the page an id or index it must ignore. They include slider notices from a
// caption id and a band number id, another page's drop-list id, and slope index 13. Also a click
// on a band number button and a curve Q update for index 10. The scan must then be empty.
TEST_F(OutputPages, NoticesFromIdsAPageDoesNotOwnChangeNothing) {
  for (COutputPage* page : Pages()) {
    const OutputPageIds& ids = *page->GetDesc().ids;
    page->RefreshFromData(0);
    doc->SetAllChanged(FALSE);
    page->SendMessage(WM_SLIDER_MOVED, ids.hpTypeCaption, 3);
    page->SendMessage(WM_SLIDER_MOVING, ids.bands.number, 3);
    // Another page's drop-list id, and an index past the slope list.
    page->SendMessage(WM_DROPLIST_SELCHANGE, ids.hpNotify == 3019 ? 3317 : 3019, 2);
    page->SendMessage(WM_DROPLIST_SELCHANGE, ids.hpNotify, 13);
    Click(*page, ids.bands.number + 1);
    page->UpdateFilterQFromCurve(10);
    EXPECT_TRUE(Scan().empty()) << page->GetDesc().page;
  }
}

TEST_F(OutputPages, LinkedPairsCopyIntoThePartnerAndOnlyALeftCopyIsSent) {
  for (int i = 0; i < 2; ++i) {
    const PageInfo info = Info(i);
    COutputPage& page = *Pages()[i];
    const OutputPageIds& ids = *page.GetDesc().ids;
    *info.link = 1;
    for (int shown = 0; shown < 4; ++shown) {
      // shown ^ 2 pairs 0 with 2 and 1 with 3, and shown % 2 is the group.
      const int partner = shown ^ 2;
      const std::string where = std::string(info.name) + " shown " + std::to_string(shown);
      g_OutputGroup = shown % 2;
      page.RefreshFromData(shown);
      doc->SetAllChanged(FALSE);
      MoveSlider(page, ids.source[1].Slider(), 77);
      Spin(page, ids.bands.gainSpin + 1, 111);
      page.SendMessage(WM_DROPLIST_SELCHANGE, ids.lpNotify, 5);
      for (int ch : {shown, partner}) {
        EXPECT_EQ(Word(info, ch, kMicLevel), 77) << where;
        EXPECT_EQ(Word(info, ch, BandWord(1, 2)), 111) << where;
        EXPECT_EQ(Word(info, ch, kLPType), 5) << where;
      }
      std::vector<Packet> sent = Scan();
      // From a left channel only the left one goes out; from a right one both do.
      const size_t perChannel = 3;
      // Each of the three edits makes one packet per channel sent: 3 from a left channel, 6 from a
      // right one.
      ASSERT_EQ(sent.size(), shown < 2 ? perChannel : 2 * perChannel) << where;
      for (const Packet& p : sent) {
        const bool own = p.module == info.firstModule + shown;
        EXPECT_TRUE(own || (shown >= 2 && p.module == info.firstModule + partner)) << where;
      }

      // The limiter copies from the group's left channel whichever channel is shown; delays and
      // mutes are never copied.
      const int g = shown % 2;
      // The right channel's mute and its change flag are cleared, so the click below sets mute to
      // 1 and is the only mute change.
      Channel(page, g + 2)->SetMute(0);
      Channel(page, g + 2)->SetMuteChanged(FALSE);
      std::fill(g_ParamImage, g_ParamImage + kParamImageWords, 0);
      MoveSlider(page, ids.limiter[1].Slider(), 9);
      MoveSlider(page, ids.delay[0].Slider(), 250);
      Click(page, ids.mute[1]);
      // Word 13 lies between threshold and ratio and is written by limiter[1]. It reaches both
      // channels, but the scan below must not send it for g + 2.
      EXPECT_EQ(Word(info, g, 13), 9) << where;
      EXPECT_EQ(Word(info, g + 2, 13), 9) << where;
      EXPECT_EQ(Word(info, g, kDelay), 250) << where;
      // The delay reaches only the left channel; a copy would have written 250 here.
      EXPECT_EQ(Word(info, g + 2, kDelay), 0) << where;
      EXPECT_EQ(Word(info, g + 2, kMute), 1) << where;
      EXPECT_EQ(Word(info, g, kMute), 0) << where;
      sent = Scan();
      // Three packets are sent: the left limiter word, the left delay and the right mute.
      ASSERT_EQ(sent.size(), 3u) << where;
      for (const Packet& p : sent)
        EXPECT_FALSE(p.module == info.firstModule + g + 2 && p.param == 13) << where;
    }
    *info.link = 0;
  }
  // The single pages never copy, whatever the pair pages' link flags say.
  g_MainOutLink = g_AroundLink = 1;
  // The centre and subwoofer pages show channel 1. Their edits land in channel 1 only, and just
  // two packets go out.
  for (int i = 2; i < 4; ++i) {
    const PageInfo info = Info(i);
    COutputPage& page = *Pages()[i];
    page.RefreshFromData(1);
    std::fill(g_ParamImage, g_ParamImage + kParamImageWords, 0);
    doc->SetAllChanged(FALSE);
    MoveSlider(page, page.GetDesc().ids->source[0].Slider(), 66);
    MoveSlider(page, page.GetDesc().ids->limiter[0].Slider(), 5);
    EXPECT_EQ(Word(info, 1, kMusicLevel), 66);
    EXPECT_EQ(Word(info, 0, kMusicLevel), 0);
    EXPECT_EQ(Word(info, 1, kThreshold), 5);
    EXPECT_EQ(Word(info, 0, kThreshold), 0);
    EXPECT_EQ(Scan().size(), 2u);
  }
}

// On every page the labels format slider positions. The subwoofer (i == 3) shows its music level
// doubled, so 100 reads "200%" there and "100%" elsewhere.
TEST_F(OutputPages, LabelsShowTheValuesAndTheSubwooferDoublesItsMusicLevel) {
  for (int i = 0; i < 4; ++i) {
    COutputPage& page = *Pages()[i];
    const OutputPageIds& ids = *page.GetDesc().ids;
    page.RefreshFromData(0);
    MoveSlider(page, ids.source[0].Slider(), 100);
    MoveSlider(page, ids.source[1].Slider(), 100);
    EXPECT_EQ(Text(page, ids.source[0].Label()), i == 3 ? "200%" : "100%") << i;
    EXPECT_EQ(Text(page, ids.source[1].Label()), "100%") << i;
    MoveSlider(page, ids.limiter[0].Slider(), 0);
    EXPECT_EQ(Text(page, ids.limiter[0].Label()), "-20.0dBu");
    MoveSlider(page, ids.limiter[2].Slider(), 7);
    EXPECT_EQ(Text(page, ids.limiter[2].Label()), "Atkx32");
    MoveSlider(page, ids.limiter[3].Slider(), 40);
    EXPECT_EQ(Text(page, ids.limiter[3].Label()), "100.0");
    MoveSlider(page, ids.delay[0].Slider(), 500);
    EXPECT_EQ(Text(page, ids.delay[0].Label()), "50.0ms");
    MoveSlider(page, ids.hpFreq.Slider(), 0);
    EXPECT_EQ(Text(page, ids.hpFreq.Label()), "19.7Hz");
    // A polarity word of 2 from the box shows "+"; the first click makes it "-" and 0.
    CAudioOutputModule* data = Channel(page, 0);
    data->SetMicPolarity(2);
    page.RefreshFromData(0);
    EXPECT_EQ(Text(page, ids.polarity[1]), "+");
    Click(page, ids.polarity[1]);
    EXPECT_EQ(Text(page, ids.polarity[1]), "-");
    EXPECT_EQ(data->GetMicPolarity(), 0);
    // An attack index past its table shows a placeholder, not a neighbour's time.
    Channel(page, 0)->SetLimiterAttack(25);
    page.RefreshFromData(0);
    EXPECT_EQ(Text(page, ids.limiter[1].Label()), "--");
    // The label shows "--" while the slider sits at position 19.
    EXPECT_EQ(Ctl<CBitmapSlider>(page, ids.limiter[1].Slider())->GetPos(), 19);
  }
}

TEST_F(OutputPages, AGroupWordOfTwoFromTheBoxReachesNoChannelBeyondThePages) {
  std::vector<short> image(kParamImageWords, 0);
  // LoadFromImage is given 2 in the word this test treats as the output group, and the model keeps
  // group 0.
  image[86] = 2;
  doc->LoadFromImage(image.data());
  EXPECT_EQ(g_OutputGroup, 0);
  // Even a group word set behind the model's back addresses group 0.
  g_OutputGroup = 2;
  for (int i = 0; i < 4; ++i) {
    const PageInfo info = Info(i);
    COutputPage& page = *Pages()[i];
    const OutputPageIds& ids = *page.GetDesc().ids;
    page.RefreshFromData(0);
    std::fill(g_ParamImage, g_ParamImage + kParamImageWords, 0);
    doc->SetAllChanged(FALSE);
    MoveSlider(page, ids.limiter[0].Slider(), 11);
    Click(page, ids.mute[0]);
    if (info.pair) {
      MoveSlider(page, ids.delay[1].Slider(), 12);
      // On a paired page in group 0, the right delay lands in channel 0 + 2.
      EXPECT_EQ(Word(info, 2, kDelay), 12) << info.name;
    }
    EXPECT_EQ(Word(info, 0, kThreshold), 11) << info.name;
    EXPECT_EQ(Word(info, 0, kMute), 1) << info.name;
    page.RefreshFromData(7);  // a channel no caller passes is ignored
    EXPECT_EQ(page.GetChannel(), 0);
  }
}

TEST_F(OutputPages, AfterConnectingInDiscoTheSingleMuteTogglesTheShownChannel) {
  std::vector<short> image(kParamImageWords, 0);
  image[86] = 1;
  // The main window's load: the document, then the view follows the loaded group.
  doc->LoadFromImage(image.data());
  // ShowOutputGroupChannels moves the centre and subwoofer view channels to the loaded group 1.
  ShowOutputGroupChannels();
  EXPECT_EQ(g_CurCenChannel, 1);
  EXPECT_EQ(g_CurSubChannel, 1);
  for (int i = 2; i < 4; ++i) {
    const PageInfo info = Info(i);
    COutputPage& page = *Pages()[i];
    const UINT mute = page.GetDesc().ids->mute[0];
    // For each shown channel, the single mute toggles only that channel's word (shown ^ 1 is the
    // other channel), and the button check follows.
    for (int shown : {1, 0}) {
      page.RefreshFromData(shown);
      std::fill(g_ParamImage, g_ParamImage + kParamImageWords, 0);
      Click(page, mute);
      EXPECT_EQ(Word(info, shown, kMute), 1) << info.name << shown;
      EXPECT_EQ(Word(info, shown ^ 1, kMute), 0) << info.name << shown;
      EXPECT_EQ(Ctl<CXPButton>(page, mute)->GetCheck(), 1);
      Click(page, mute);
      EXPECT_EQ(Word(info, shown, kMute), 0) << info.name << shown;
      EXPECT_EQ(Ctl<CXPButton>(page, mute)->GetCheck(), 0);
    }
  }
}

TEST_F(OutputPages, TheBandColumnsFollowTheGraphAndShowStoredValuesClamped) {
  COutputPage& page = mainOut;
  const BandColumnIds& b = page.GetDesc().ids->bands;
  page.RefreshFromData(0);
  // Band 10 dragged while bands 1..5 show: the window moves to 6..10, band 10 highlighted.
  page.UpdateFilterFromCurve(9);
  EXPECT_EQ(page.GetBandColumns().m_nFirstBand, 5);
  EXPECT_EQ(page.GetBandColumns().m_nSelBand, 9);
  EXPECT_EQ(Text(page, b.number), "6");
  EXPECT_EQ(Text(page, b.number + 4), "10");
  EXPECT_EQ(Ctl<CXPButton>(page, b.number + 4)->GetCheck(), 1);
  EXPECT_EQ(Ctl<CBitmapSlider>(page, b.scroller)->GetPos(), 5);
  // Band 3 dragged while 6..10 show: the window starts at band 1, not at 3.
  page.UpdateFilterFromCurve(2);
  EXPECT_EQ(page.GetBandColumns().m_nFirstBand, 0);
  EXPECT_EQ(Ctl<CXPButton>(page, b.number + 2)->GetCheck(), 1);
  // The scroller moves the window and keeps the selection.
  MoveSlider(page, b.scroller, 5);
  EXPECT_EQ(Text(page, b.number), "6");
  EXPECT_EQ(page.GetBandColumns().m_nSelBand, 2);
  MoveSlider(page, b.scroller, 0);

  // A gain index the box sent beyond the range shows clamped, and the next step starts there.
  CFilter* band0 = doc->GetMainOutData(0)->GetFilter(0);
  CFilter* band1 = doc->GetMainOutData(0)->GetFilter(1);
  band1->SetGainIndex(40);
  // Index 250 lies past the range. It shows as "12.0dB", the spin clamps to 180, and the slider
  // reads 180 - 180 = 0.
  band0->SetGainIndex(250);
  page.RefreshFromData(0);
  EXPECT_EQ(Text(page, b.gainEdit), "12.0dB");
  EXPECT_EQ(Ctl<CNumSpin>(page, b.gainSpin)->GetPos(), 180);
  EXPECT_EQ(Ctl<CBitmapSlider>(page, b.gainSlider)->GetPos(), 0);

  // A peak band switched to LS shows its slope index in the Q field, and back to P its Q index.
  band1->SetQIndex(50);
  band1->SetSlopeIndex(7);
  page.RefreshFromData(0);
  // type[2] + 1 switches column 1 to LS, and type[1] + 1 back to P.
  Click(page, b.type[2] + 1);
  EXPECT_EQ(Ctl<CNumSpin>(page, b.qSpin + 1)->GetPos(), 7);
  Click(page, b.type[1] + 1);
  EXPECT_EQ(Ctl<CNumSpin>(page, b.qSpin + 1)->GetPos(), 50);
  // A Q change from the graph on band 2.
  band1->SetQIndex(33);
  page.UpdateFilterQFromCurve(1);
  EXPECT_EQ(Ctl<CNumSpin>(page, b.qSpin + 1)->GetPos(), 33);
}

TEST_F(OutputPages, EnterInAValueEditCommitsTheTypedValueAndTheGraphDragIsCopiedWhenLinked) {
  COutputPage& page = mainOut;
  const BandColumnIds& b = page.GetDesc().ids->bands;
  page.RefreshFromData(0);
  page.ShowWindow(SW_SHOW);
  // "6" stores index 150 and reads back "6.0dB". Focus returns to the page, and the page stays
  // visible, so Enter was not taken as closing the dialog.
  TypeAndEnter(Ctl<CEdit>(page, b.gainEdit + 1), "6");
  EXPECT_EQ(CWnd::GetFocus(), &page);
  EXPECT_TRUE(page.IsWindowVisible());
  EXPECT_EQ(doc->GetMainOutData(0)->GetFilter(1)->GetGainIndex(), 150);
  EXPECT_EQ(Text(page, b.gainEdit + 1), "6.0dB");

  // A band dragged on the graph while linked: the partner takes gain and frequency unsent.
  g_MainOutLink = 1;
  doc->SetAllChanged(FALSE);
  CFilter* band = doc->GetMainOutData(0)->GetFilter(3);
  band->SetGainIndex(90);
  band->SetFreqIndex(222);
  // Main output channel 0's partner is channel 2. It takes the band's gain and frequency with its
  // change flags left clear, so nothing is sent for it.
  page.UpdateFilterFromCurve(3);
  const CFilter* partner = doc->GetMainOutData(2)->GetFilter(3);
  EXPECT_EQ(partner->GetGainIndex(), 90);
  EXPECT_EQ(partner->GetFreqIndex(), 222);
  EXPECT_FALSE(partner->IsGainChanged());
  EXPECT_FALSE(partner->IsFreqChanged());
  EXPECT_EQ(Ctl<CNumSpin>(page, b.freqSpin + 3)->GetPos(), 222);
  EXPECT_EQ(page.GetBandColumns().m_nSelBand, 3);
  // The crossover from the graph: slider and label follow, the partner takes it.
  doc->GetMainOutData(0)->GetLowPassFilter()->SetCrossoverFreqIndex(300);
  // Index 11 brings the crossover. The slider takes position 300 to match the stored index, and
  // channel 2 takes the same value.
  page.UpdateFilterFromCurve(11);
  EXPECT_EQ(Ctl<CBitmapSlider>(page, page.GetDesc().ids->lpFreq.Slider())->GetPos(), 300);
  EXPECT_EQ(doc->GetMainOutData(2)->GetLowPassFilter()->GetCrossoverFreqIndex(), 300);
}

TEST_F(OutputPages, TheGraphShowsThePagesRouteAndTheEditedBand) {
  CDrawCurve graph;
  ASSERT_NO_FATAL_FAILURE(ShowGraph(graph));
  struct Case {
    COutputPage* page;
    int channel, routeKind, indexRoute;
  };
  // Each row gives the page, the channel it shows, the route kind it is expected to keep, and the
  // route number shown (mainOut channel 2 shows 10).
  for (const Case& c :
       {Case{&mainOut, 2, 5, 10}, Case{&around, 3, 6, 15}, Case{&cen, 1, 7, 17}, Case{&sub, 0, 8, 18}}) {
    // The page bar shows the page's route before the page refreshes.
    g_CurRouteKind = c.routeKind;
    c.page->RefreshFromData(c.channel);
    EXPECT_EQ(g_CurRouteKind, c.routeKind);
    EXPECT_EQ(ShownRouteNumber(), c.indexRoute);
    Spin(*c.page, c.page->GetDesc().ids->bands.gainSpin + 2, 130);
    // A band edit selects the graph filter at the window's first band plus the column.
    EXPECT_EQ(graph.m_nSelFilterIndex, c.page->GetBandColumns().m_nFirstBand + 2);
    c.page->SendMessage(WM_DROPLIST_SELCHANGE, c.page->GetDesc().ids->hpNotify, 9);
    // A high-pass type change selects graph filter 10.
    EXPECT_EQ(graph.m_nSelFilterIndex, 10);
  }
  HideGraph(graph);
}

// The channel an output page shows lives in the view state only: when a preset load or the tool
// strip's side and group buttons write it, the graph, the page's next band edit and the packet the
// scan makes all follow at once, before anything tells the page.
TEST_F(OutputPages, TheGraphThePageAndTheScanFollowTheChannelTheViewStateShows) {
  CDrawCurve graph;
  ASSERT_NO_FATAL_FAILURE(ShowGraph(graph));
  for (int i = 0; i < 4; ++i) {
    const PageInfo info = Info(i);
    COutputPage& page = *Pages()[i];
    const int shownPage = page.GetDesc().page;
    const ViewRoute& route = *PageRoute(shownPage, 0, nullptr);
    SetViewPage(shownPage);
    page.RefreshFromData(0);
    // Channels run from the last down to 1, so each differs from the channel 0 the page was
    // refreshed with. Only the view state tells the page.
    for (int ch = info.channels - 1; ch > 0; --ch) {
      const std::string where = std::string(info.name) + " channel " + std::to_string(ch);
      ShowPageChannel(shownPage, ch);
      EXPECT_EQ(ShownRouteNumber(), route.base + ch) << where;
      // The graph shows this channel's EQ for the page's route kind, through the view state alone.
      EXPECT_EQ(graph.GetRouteEQ(route.kind), &Channel(page, ch)->GetEQ()) << where;
      std::fill(g_ParamImage, g_ParamImage + kParamImageWords, 0);
      doc->SetAllChanged(FALSE);
      Spin(page, page.GetDesc().ids->bands.gainSpin + 2, 150);
      EXPECT_EQ(Channel(page, ch)->GetFilter(2)->GetGainIndex(), 150) << where;
      const std::vector<Packet> sent = Scan();
      ASSERT_EQ(sent.size(), 1u) << where;
      EXPECT_EQ(sent[0].module, info.firstModule + ch) << where;
      EXPECT_EQ(sent[0].param, BandWord(2, 2)) << where;
    }
  }
  HideGraph(graph);
}

// One dynamic EQ page is created on its own owner over a fresh document and refreshed before each
// test.
class DynamicEQPage : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1300, 400, nullptr, nullptr));
    ASSERT_TRUE(page.Create(CDynamicEQDlg::IDD, &owner));
    page.RefreshFromData();
    zorbel::headless::RunUntilIdle();
  }
  void TearDown() override {
    page.DestroyWindow();
    owner.DestroyWindow();
    SetPagesDocument(nullptr);
  }
  zorbel::headless::TestEnvironment env;
  std::unique_ptr<CAudioData> doc;
  CWnd owner;
  CDynamicEQDlg page{&owner};
};

TEST_F(DynamicEQPage, LevelRowsAndWorkTypesWriteTheirBand) {
  using T = OutputPages;
  const zorbel::resources::DynamicEQIds& ids = zorbel::resources::kDynamicEQIds;
  // Defaults: threshold 20, attack 6, release 0, ratio 1.
  EXPECT_EQ(Text(page, ids.rowLabel[0]), "-40.0dBu");
  EXPECT_EQ(Text(page, ids.rowLabel[1] + 1), "4.0ms");
  EXPECT_EQ(Text(page, ids.rowLabel[2] + 2), "Atkx2");
  EXPECT_EQ(Text(page, ids.rowLabel[3]), "1.2");
  for (int b = 0; b < 3; ++b) {
    // Band b's block starts at 191 + 10b. The work type is at +0, the EQ column's gain at +3, and
    // the four level rows at +6..+9.
    const int block = 191 + 10 * b;
    const UINT k = static_cast<UINT>(b);
    struct Row {
      int row, pos, word;
      const char* text;
    };
    // Each row gives the slider position, the word it writes within the block, and the label that
    // position shows.
    for (const Row& r : {Row{0, 60, 6, "0.0dBu"}, Row{1, 19, 7, "400.0ms"}, Row{2, 7, 8, "Atkx32"},
                         Row{3, 40, 9, "100.0"}}) {
      doc->SetAllChanged(FALSE);
      MoveSlider(page, ids.rowSlider[r.row] + k, r.pos);
      EXPECT_EQ(g_ParamImage[block + r.word], r.pos) << b << " row " << r.row;
      EXPECT_EQ(Text(page, ids.rowLabel[r.row] + k), r.text);
      // The first scan returns one send with 2 at byte 4. The second returns nothing, so one
      // slider move yields exactly one send.
      std::unique_ptr<CSendData> d{doc->ScanChangedParameter()};
      ASSERT_TRUE(d);
      EXPECT_EQ(d->GetBytes()[4], 2);
      std::unique_ptr<CSendData> none{doc->ScanChangedParameter()};
      EXPECT_FALSE(none);
    }
    // "高启动" (above) checks itself and unchecks the band's other two; other bands keep theirs.
    T::Click(page, ids.workAbove + k);
    EXPECT_EQ(g_ParamImage[block], 2);
    EXPECT_EQ(doc->m_DynamicEQData.GetWorkType(b), 2);
    EXPECT_EQ(Ctl<CXPButton>(page, ids.workAbove + k)->GetCheck(), 1);
    EXPECT_EQ(Ctl<CXPButton>(page, ids.workBelow + k)->GetCheck(), 0);
    EXPECT_EQ(Ctl<CXPButton>(page, ids.workOff + k)->GetCheck(), 0);
    T::Click(page, ids.workOff + k);
    EXPECT_EQ(doc->m_DynamicEQData.GetWorkType(b), 0);
    // The band's EQ column edits that band's filter.
    Spin(page, ids.bands.gainSpin + k, 100);
    EXPECT_EQ(g_ParamImage[block + 1 + 2], 100);
  }
  // With band 1 set to work type 1 behind the page, a refresh checks its "below" button, while
  // band 0 stays at off.
  doc->m_DynamicEQData.SetWorkType(1, 1);
  page.RefreshFromData();
  EXPECT_EQ(Ctl<CXPButton>(page, ids.workBelow + 1)->GetCheck(), 1);
  EXPECT_EQ(Ctl<CXPButton>(page, ids.workOff + 0)->GetCheck(), 1);
  // Curve notices for bands beyond the three change nothing.
  page.UpdateFilterFromCurve(3);
  page.UpdateFilterQFromCurve(7);
}

}  // namespace
