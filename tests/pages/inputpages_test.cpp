// The input and effect pages: one table of edits per page (the control, the image word and value it
// writes, the packet the next scan makes of it), the link rules of the music and microphone pages,
// the labels after a model load, band selection and scrolling, and the effect page's children.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/bitmapslider.h"
#include "controls/drawcurve.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/xpbutton.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "pages/input/effectdlg.h"
#include "pages/input/micadlg.h"
#include "pages/input/micbdlg.h"
#include "pages/input/musicdlg.h"
#include "pages/input/recordscoredlg.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/valueformat.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "tests/model/modelstate.h"
#include "tests/pages/pagecontrols.h"

using zorbel::resources::kEchoIds;
using zorbel::resources::kMicAIds;
using zorbel::resources::kMicBIds;
using zorbel::resources::kMusicIds;
using zorbel::resources::kRecordScoreIds;
using zorbel::resources::kReverbIds;
using zorbel::resources::MicIds;
using zorbel::resources::MusicIds;

using namespace pagetest;

namespace {

// Drives the music, microphone, effect and recording pages through real control actions, then
// checks what lands in the global parameter image and what the next scan sends. The InputPages
// fixture resets the model state, binds a fresh CAudioData as the pages' document and creates
// every page under one popup owner. WithGraph adds a response graph bound to the same document and
// published to the pages. Each EditTable row runs a prepare step, clears the image and the changed
// flags with Quiet, applies one edit, then compares one image word and requires exactly one
// matching packet. The other tests check link copying, formatted labels after a load, band window
// scrolling and how the effect page picks its child.
class InputPages : public ::testing::Test {
 protected:
  // The model state is reset before the document is made, so no test starts from globals an
  // earlier test changed. The owner must exist before the pages because each page is created as
  // its child. Every page is then moved to one size and the headless loop is drained, so layout
  // has run before any control is touched.
  void SetUp() override {
    modeltest::ResetModelState();
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 300, nullptr, nullptr));
    ASSERT_TRUE(music.Create(CMusicDlg::IDD, &owner));
    ASSERT_TRUE(micA.Create(CMicADlg::IDD, &owner));
    ASSERT_TRUE(micB.Create(CMicBDlg::IDD, &owner));
    ASSERT_TRUE(effect.Create(CEffectDlg::IDD, &owner));
    ASSERT_TRUE(record.Create(CRecordScoreDlg::IDD, &owner));
    for (CWnd* page : Pages()) page->MoveWindow(0, 0, 1100, 220);
    zorbel::headless::RunUntilIdle();
  }
  // Pages are destroyed before their owner. The document is unbound before the unique_ptr member
  // frees it after TearDown returns, so no page is left bound to a freed document.
  void TearDown() override {
    for (CWnd* page : Pages()) page->DestroyWindow();
    owner.DestroyWindow();
    SetPagesDocument(nullptr);
    modeltest::ResetModelState();
  }
  // The five top-level pages in one fixed order, walked by SetUp, TearDown and ShowOnly. Pages
  // whose parent is the effect page are reached through it instead.
  std::vector<CWnd*> Pages() { return {&music, &micA, &micB, &effect, &record}; }

 public:
  // Sends the drop-list selection message with the list's notify id as wParam and the chosen index
  // as lParam. It is static so the table builders can call it without a fixture.
  static void Pick(CWnd& page, UINT notify, int index) {
    page.SendMessage(WM_DROPLIST_SELCHANGE, notify, index);
  }
  // A real click: the pointer pressed and released over the button's middle.
  void Press(CWnd& page, UINT id) {
    // The page is shown first so the button is on screen when the pointer event arrives.
    ShowOnly(page);
    CWnd* button = page.GetDlgItem(static_cast<int>(id));
    CRect rc;
    button->GetClientRect(&rc);
    zorbel::ui::Click(button->m_hWnd, rc.CenterPoint());
    // Draining the loop lets the click handler finish before the caller checks the image or the
    // scan.
    zorbel::headless::RunUntilIdle();
  }
  void ShowOnly(CWnd& page) {
    // A page whose parent is the effect page, such as echo or reverb, keeps the effect page as its
    // top. So ShowOnly(echo) shows the effect page and hides music, both microphone pages and
    // record; the page itself is then shown as well.
    CWnd* top = page.GetParent() == &effect ? &effect : &page;
    for (CWnd* p : Pages()) p->ShowWindow(p == top ? SW_SHOW : SW_HIDE);
    page.ShowWindow(SW_SHOW);
    zorbel::headless::RunUntilIdle();
  }

 protected:
  // The packets ScanPackets builds from the document at this moment. After Quiet and a single
  // edit, these are that edit's packets alone.
  std::vector<Packet> Scan() { return ScanPackets(*doc); }
  // Zeroes every image word and clears every changed flag, so the next image check and scan see
  // only the next edit. A row that expects 0 already meets its image check before the edit, so for
  // such rows the packet check carries the test.
  void Quiet() {
    std::fill(g_ParamImage, g_ParamImage + kParamImageWords, 0);
    doc->SetAllChanged(FALSE);
  }

  // Declared first, so it is built before and destroyed after every window member below, since
  // members are destroyed in reverse order.
  zorbel::headless::TestEnvironment env;
  // Owned here. SetUp binds it as the pages' document and TearDown unbinds it before it is freed.
  std::unique_ptr<CAudioData> doc;
  CWnd owner;
  // Each page is constructed with the owner as parent and created from its dialog template in
  // SetUp.
  CMusicDlg music{&owner};
  CMicADlg micA{&owner};
  CMicBDlg micB{&owner};
  CEffectDlg effect{&owner};
  CRecordScoreDlg record{&owner};
};

// One edit through a control and what it must write: image word `word` gets `value`, and the next
// scan sends exactly that packet.
struct Edit {
  std::string name;
  // Captures raw page and fixture pointers by value, so it stays valid only while the fixture
  // lives.
  std::function<void()> act;
  // Absolute index into g_ParamImage, including the module's block offset.
  int word;
  int value;
  // Module, parameter within the module, and value. For example, the music high-pass frequency row
  // is image word 0 + 5 and packet {0, 5, 100}.
  Packet packet;
};

// The band edits every band block takes: module `module`, its bands' first image word and first
// packet parameter.
std::vector<Edit> BandEdits(InputPages& t, CWnd& page, const BandColumnIds& b, int module, int imageBand,
                            int paramBand) {
  // Each band takes five consecutive words, and k picks the field. In the rows below 0 is the
  // type, 1 the frequency, 2 the gain, 3 the Q and 4 the slope. For example, band 2's gain on
  // music channel 0 is image word 10 + 5*2 + 2 = 22 and packet {0, 22, 150}.
  auto edit = [&](std::string name, std::function<void()> act, int band, int k, int value) {
    return Edit{name, act, imageBand + 5 * band + k, value, {module, paramBand + 5 * band + k, value}};
  };
  // Copies of the pointers go into each lambda, so the table outlives this function's references.
  CWnd* p = &page;
  InputPages* f = &t;
  // Rows run in order on the same document. Band 1 is made LS before its slope is spun and band 2
  // is made BY before its Q is spun, because the Q field shows the slope for a shelf (see the Q
  // field test). Type buttons are type[kind] + column. Gain slider position 30 is written as gain
  // index 150, the same pair the Enter test sees for a typed 6.
  return {
      edit(
          "gain edit", [=] { Spin(*p, b.gainSpin + 2, 150); }, 2, 2, 150),
      edit(
          "gain slider", [=] { MoveSlider(*p, b.gainSlider, 30); }, 0, 2, 150),
      edit(
          "frequency", [=] { Spin(*p, b.freqSpin + 1, 200); }, 1, 1, 200),
      edit(
          "type LS", [=] { f->Press(*p, b.type[2] + 1); }, 1, 0, 2),
      edit(
          "slope of the LS band", [=] { Spin(*p, b.qSpin + 1, 10); }, 1, 4, 10),
      edit(
          "type BY", [=] { f->Press(*p, b.type[0] + 2); }, 2, 0, 0),
      edit(
          "Q of the BY band", [=] { Spin(*p, b.qSpin + 2, 70); }, 2, 3, 70),
      edit(
          "Q", [=] { Spin(*p, b.qSpin, 60); }, 0, 3, 60),
  };
}

// The crossover block: slope lists and frequency sliders at words hp type, hp freq, lp type, lp
// freq of the module's block.
std::vector<Edit> CrossoverEdits(CWnd& page, const CrossoverIds& x, int module, int block,
                                 const int words[4]) {
  // words gives four offsets within the module's block: the image word is block + offset and the
  // packet parameter is the offset alone. Mic A passes block 221 with {9, 10, 11, 12}, so its
  // high-pass frequency is image word 231 and packet {3, 10, 100}.
  CWnd* p = &page;
  return {
      {"high-pass type",
       [=] { InputPages::Pick(*p, x.hpNotify, 4); },
       block + words[0],
       4,
       {module, words[0], 4}},
      {"high-pass frequency",
       [=] { MoveSlider(*p, x.hpFreq.Slider(), 100); },
       block + words[1],
       100,
       {module, words[1], 100}},
      {"low-pass type",
       [=] { InputPages::Pick(*p, x.lpNotify, 9); },
       block + words[2],
       9,
       {module, words[2], 9}},
      {"low-pass frequency",
       [=] { MoveSlider(*p, x.lpFreq.Slider(), 300); },
       block + words[3],
       300,
       {module, words[3], 300}},
  };
}

// Rows and toggles of a module block: (word, edit) with the module number as packet module.
Edit RowEdit(std::string name, std::function<void()> act, int module, int block, int word, int value) {
  // Echo B's level, at block 500 and offset 0, is image word 500 and packet {6, 0, 100}; the
  // effect page test checks that word directly.
  return {name, act, block + word, value, {module, word, value}};
}

// Adds Run, which plays a table of edits against the fixture's pages.
class EditTable : public InputPages {
 protected:
  // where labels each failure together with the row name. An ASSERT on the packet count returns
  // from Run before sent[0] is read from an empty or longer list, so later rows are skipped.
  void Run(const std::string& where, const std::vector<Edit>& edits, std::function<void()> prepare) {
    for (const Edit& e : edits) {
      // prepare runs before Quiet, so anything it writes, such as the polarity resets, is not
      // counted as part of the edit.
      prepare();
      Quiet();
      e.act();
      zorbel::headless::RunUntilIdle();
      EXPECT_EQ(g_ParamImage[e.word], e.value) << where << ": " << e.name;
      const std::vector<Packet> sent = Scan();
      ASSERT_EQ(sent.size(), 1u) << where << ": " << e.name;
      EXPECT_EQ(sent[0], e.packet) << where << ": " << e.name;
    }
  }
};

TEST_F(EditTable, MusicPageEveryControlOnBothChannels) {
  const MusicIds& ids = kMusicIds;
  CWnd* p = &music;
  // Box-wide rows sit in module 0 at block 0, so the packet parameter equals the image word. The
  // Bluetooth and USB volumes are at 93 and 94 and the source is at 88.
  std::vector<Edit> edits = {
      RowEdit(
          "IN1 volume", [=] { Spin(*p, ids.volumeSpin[0], 30); }, 0, 0, 0, 30),
      RowEdit(
          "IN2 volume from its edit",
          [=] {
            // The spin is moved without a notification, and the edit's command then carries the
            // value in through the edit path. The expected 0 equals the cleared image, so this row
            // rests on its packet.
            Ctl<CNumSpin>(*p, ids.volumeSpin[1])->SetPos(0);
            p->SendMessage(WM_COMMAND, MAKEWPARAM(ids.volumeEdit[1], 0), 0);
          },
          0, 0, 1, 0),
      RowEdit(
          "OPTI volume", [=] { Spin(*p, ids.volumeSpin[2], 40); }, 0, 0, 2, 40),
      RowEdit(
          "Bluetooth volume", [=] { Spin(*p, ids.volumeSpin[3], 7); }, 0, 0, 93, 7),
      RowEdit(
          "USB volume", [=] { Spin(*p, ids.volumeSpin[4], 12); }, 0, 0, 94, 12),
      RowEdit(
          "key shift", [=] { MoveSlider(*p, ids.keyShift.Slider(), 14); }, 0, 0, 3, 14),
      RowEdit(
          "source", [=] { Pick(*p, ids.sourceNotify, 5); }, 0, 0, 88, 5),
  };
  // Crossover offsets for the music block: high-pass type, high-pass frequency, low-pass type,
  // low-pass frequency.
  const int crossover[4] = {4, 5, 6, 7};
  for (Edit& e : CrossoverEdits(music, ids.crossover, 0, 0, crossover)) edits.push_back(e);
  // Copied before any band rows are added, so right can start from the same shared rows.
  std::vector<Edit> left = edits;
  // Channel 0's bands start at 10 in both the image and the packet, so there the two numbers
  // match.
  for (Edit& e : BandEdits(*this, music, ids.bands, 0, 10, 10)) left.push_back(e);
  // Before each row the page is refreshed from channel 0.
  Run("music, left", left, [&] { music.RefreshFromData(0); });

  // Channel 1 unlinked: its bands are module 1, parameters from 0; the box-wide settings and the
  // crossover stay on channel 0 (the crossover's copy into channel 1 is not sent).
  std::vector<Edit> right = edits;
  // Channel 1's band words start at image word 95 + 10 = 105, and its packet parameters start at
  // 0. So band 1's frequency is image word 105 + 5 + 1 = 111 and packet {1, 6, 200}.
  for (Edit& e : BandEdits(*this, music, ids.bands, 1, 95 + 10, 0)) right.push_back(e);
  // Channel 1 is chosen both in the global and on the page before each row.
  Run("music, right", right, [&] {
    g_CurMusicChannel = 1;
    music.SelectChannel(1);
  });
  // The high-pass frequency row moved the crossover to 100, and channel 1 holds 100 as well.
  EXPECT_EQ(doc->GetMusicData(1)->GetHighPassFilter()->GetCrossoverFreqIndex(), 100);
}

TEST_F(EditTable, MicrophonePagesEveryControl) {
  struct Mic {
    CMicPage* page;
    const MicIds* ids;
    int module, block;
  };
  // Mic A is module 3 at block 221; mic B is module 4 at block 336.
  for (const Mic& m : {Mic{&micA, &kMicAIds, 3, 221}, Mic{&micB, &kMicBIds, 4, 336}}) {
    CWnd* p = m.page;
    std::vector<Edit> edits;
    const int maxima[9] = {40, 4, 60, 19, 7, 34, 19, 7, 40};
    for (int r = 0; r < 9; ++r) {
      const UINT slider = m.ids->rows[r].Slider();
      // Each row is driven to one below its maxima entry, e.g. 39 for row 0 and 3 for row 1, so no
      // row expects the cleared value 0.
      const int value = maxima[r] - 1;
      edits.push_back(RowEdit(
          "row " + std::to_string(r), [=] { MoveSlider(*p, slider, value); }, m.module, m.block, r, value));
    }
    const int crossover[4] = {9, 10, 11, 12};
    for (Edit& e : CrossoverEdits(*m.page, m.ids->crossover, m.module, m.block, crossover))
      edits.push_back(e);
    // Bands start 15 words into the block, in the image and in the packet alike.
    for (Edit& e : BandEdits(*this, *m.page, m.ids->bands, m.module, m.block + 15, 15)) edits.push_back(e);
    // prepare sets the route kind to 2 and refreshes the page from the document.
    Run(m.module == 3 ? "mic A" : "mic B", edits, [&] {
      g_CurRouteKind = 2;
      m.page->RefreshFromData();
    });
  }
}

TEST_F(EditTable, EchoReverbAndRecordingPagesEveryControl) {
  CEchoDlg& echo = *effect.m_pEchoDlg;
  CReverbDlg& reverb = *effect.m_pReverbDlg;
  for (int unit = 0; unit < 2; ++unit) {
    // Echo A is module 5 at block 451; echo B is module 6 at block 451 + 49 = 500.
    const int module = 5 + unit, block = 451 + 49 * unit;
    // Both units are edited through the one echo page; the unit it writes follows g_CurEffectPage,
    // which prepare sets.
    CWnd* p = &echo;
    std::vector<Edit> edits = {
        RowEdit(
            "echo level", [=] { MoveSlider(*p, kEchoIds.level[0].Slider(), 100); }, module, block, 0, 100),
        RowEdit(
            "echo polarity", [=, this] { Press(*p, kEchoIds.polarity[0]); }, module, block, 1, 1),
        RowEdit(
            "direct level", [=] { MoveSlider(*p, kEchoIds.level[1].Slider(), 55); }, module, block, 2, 55),
        RowEdit(
            "direct polarity", [=, this] { Press(*p, kEchoIds.polarity[1]); }, module, block, 3, 1),
    };
    // These rows go to the maxima values themselves, at block offsets 4 to 8.
    const int maxima[5] = {250, 250, 90, 50, 100};
    for (int r = 0; r < 5; ++r) {
      const UINT slider = kEchoIds.rows[r].Slider();
      const int value = maxima[r];
      edits.push_back(RowEdit(
          "row " + std::to_string(r), [=] { MoveSlider(*p, slider, value); }, module, block, 4 + r, value));
    }
    const int crossover[4] = {9, 10, 11, 12};
    for (Edit& e : CrossoverEdits(echo, kEchoIds.crossover, module, block, crossover)) edits.push_back(e);
    // The echo crossover uses offsets 9 to 12 and the bands start 14 words in.
    for (Edit& e : BandEdits(*this, echo, kEchoIds.bands, module, block + 14, 14)) edits.push_back(e);
    // Both polarities are reset to 0 before each row, so every polarity press writes 1. The unit
    // is then chosen and shown.
    Run(unit ? "echo B" : "echo A", edits, [&] {
      doc->GetEchoData(unit)->SetEchoPolarity(0);
      doc->GetEchoData(unit)->SetDirectPolarity(0);
      g_CurEffectPage = unit;
      effect.ShowCurrentPage();
    });
  }

  // Reverb is module 7 at block 549. Its crossover sits at offsets 6 to 9 and its bands start 11
  // words in.
  CWnd* r = &reverb;
  std::vector<Edit> reverbEdits = {
      RowEdit(
          "reverb level", [=] { MoveSlider(*r, kReverbIds.level[0].Slider(), 100); }, 7, 549, 0, 100),
      RowEdit(
          "reverb polarity", [=, this] { Press(*r, kReverbIds.polarity[0]); }, 7, 549, 1, 1),
      RowEdit(
          "direct level", [=] { MoveSlider(*r, kReverbIds.level[1].Slider(), 3); }, 7, 549, 2, 3),
      RowEdit(
          "direct polarity", [=, this] { Press(*r, kReverbIds.polarity[1]); }, 7, 549, 3, 1),
      RowEdit(
          "pre-delay", [=] { MoveSlider(*r, kReverbIds.rows[0].Slider(), 100); }, 7, 549, 4, 100),
      RowEdit(
          "reverb time", [=] { MoveSlider(*r, kReverbIds.rows[1].Slider(), 80); }, 7, 549, 5, 80),
  };
  const int reverbCrossover[4] = {6, 7, 8, 9};
  for (Edit& e : CrossoverEdits(reverb, kReverbIds.crossover, 7, 549, reverbCrossover))
    reverbEdits.push_back(e);
  for (Edit& e : BandEdits(*this, reverb, kReverbIds.bands, 7, 549 + 11, 11)) reverbEdits.push_back(e);
  // The reverb's polarities are reset before each row for the same reason as the echo's.
  Run("reverb", reverbEdits, [&] {
    doc->m_ReverbData.SetReverbPolarity(0);
    doc->m_ReverbData.SetDirectPolarity(0);
    g_CurEffectPage = 2;
    effect.ShowCurrentPage();
  });

  CWnd* s = &record;
  std::vector<Edit> recordEdits;
  // Recording output is module 20 at block 1447. Row i has its level at offset 2i and its polarity
  // at 2i + 1. Levels of 150 + i give each row a distinct value.
  for (int i = 0; i < 5; ++i) {
    const UINT slider = kRecordScoreIds.level[i].Slider(), polarity = kRecordScoreIds.polarity[i];
    recordEdits.push_back(RowEdit(
        "level " + std::to_string(i), [=] { MoveSlider(*s, slider, 150 + i); }, 20, 1447, 2 * i, 150 + i));
    recordEdits.push_back(RowEdit(
        "polarity " + std::to_string(i), [=, this] { Press(*s, polarity); }, 20, 1447, 2 * i + 1, 1));
  }
  // The mutes follow the five rows at offsets 10 and 11, the crossover at 12 to 15 and the bands
  // 17 words in.
  recordEdits.push_back(RowEdit(
      "left mute", [=, this] { Press(*s, kRecordScoreIds.mute[0]); }, 20, 1447, 10, 1));
  recordEdits.push_back(RowEdit(
      "right mute", [=, this] { Press(*s, kRecordScoreIds.mute[1]); }, 20, 1447, 11, 1));
  const int recordCrossover[4] = {12, 13, 14, 15};
  for (Edit& e : CrossoverEdits(record, kRecordScoreIds.crossover, 20, 1447, recordCrossover))
    recordEdits.push_back(e);
  for (Edit& e : BandEdits(*this, record, kRecordScoreIds.bands, 20, 1447 + 17, 17)) recordEdits.push_back(e);
  Run("recording output", recordEdits, [&] {
    doc->m_RecordScoreData.SetLeftMute(0);
    doc->m_RecordScoreData.SetRightMute(0);
    // Parameters 1, 3, 5, 7 and 9, the offsets the polarity rows expect to turn to 1, are cleared
    // along with the mutes.
    for (int k : {1, 3, 5, 7, 9}) doc->m_RecordScoreData.SetParam(k, 0);
    // prepare sets the route kind to 9 before the page refreshes.
    g_CurRouteKind = 9;
    record.RefreshFromData();
  });
}

}  // namespace

namespace {

// A response graph bound to the document, as the main window has one.
class WithGraph : public InputPages {
 protected:
  // The graph is a child of the owner, is bound to the same document and laid out, and is
  // published through g_pDrawCurve so the pages can reach it.
  void SetUp() override {
    InputPages::SetUp();
    ASSERT_TRUE(graph.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 960, 267), &owner, 6506));
    graph.SetAudioData(doc.get());
    graph.InitLayout();
    g_pDrawCurve = &graph;
  }
  // The global pointer is cleared before the graph is destroyed, and the base tear-down runs last.
  void TearDown() override {
    g_pDrawCurve = nullptr;
    graph.DestroyWindow();
    InputPages::TearDown();
  }
  CDrawCurve graph;
};

TEST_F(WithGraph, LinkedMusicEditsChannel0AndKeepsChannel1AnUnsentCopy) {
  const BandColumnIds& b = kMusicIds.bands;
  // Linked with the right channel chosen before: the page and the graph go to channel 0.
  g_MusicLink = 1;
  // Choosing channel 1 while the channels are linked still shows route 0.
  g_CurMusicChannel = 1;
  music.SelectChannel(1);
  EXPECT_EQ(ShownRouteNumber(), 0);
  Quiet();
  // A band 3 gain edit moves the page's channel global back to 0.
  Spin(music, b.gainSpin + 3, 140);
  EXPECT_EQ(g_CurMusicChannel, 0);
  const CFilter* left = doc->GetMusicData(0)->GetFilter(3);
  const CFilter* right = doc->GetMusicData(1)->GetFilter(3);
  EXPECT_EQ(left->GetGainIndex(), 140);
  EXPECT_EQ(right->GetGainIndex(), 140);
  // Both channels hold 140 but only channel 0 is flagged, so the one packet is module 0, word 10 +
  // 15 + 2 = 27.
  EXPECT_TRUE(left->IsGainChanged());
  EXPECT_FALSE(right->IsGainChanged());
  EXPECT_EQ(Scan(), (std::vector<Packet>{{0, 10 + 15 + 2, 140}}));

  // The right channel chosen again: the graph still drags channel 0, which is sent, and channel 1
  // takes an unsent copy.
  ShowPageChannel(kPageMusic, 1);
  ASSERT_EQ(graph.GetRouteEQ(kRouteMusic), &doc->GetMusicData(0)->GetEQ());
  Quiet();
  // A drag is stood in for by writing filter 5 of the graph's EQ, which is channel 0's, and then
  // calling the page's curve hook.
  CFilter* dragged = graph.GetRouteEQ(kRouteMusic)->GetFilter(5);
  dragged->SetGainIndex(60);
  dragged->SetFreqIndex(222);
  music.UpdateFilterFromCurve(5);
  EXPECT_EQ(doc->GetMusicData(1)->GetFilter(5)->GetGainIndex(), 60);
  EXPECT_EQ(doc->GetMusicData(1)->GetFilter(5)->GetFreqIndex(), 222);
  EXPECT_EQ(Ctl<CNumSpin>(music, b.freqSpin + 5)->GetPos(), 222);
  // The frequency at word 36 comes before the gain at 37. Channel 1 gets both values and the
  // frequency spin shows 222.
  EXPECT_EQ(Scan(), (std::vector<Packet>{{0, 10 + 25 + 1, 222}, {0, 10 + 25 + 2, 60}}));

  // Unlinked, channel 1 edits reach channel 1 only.
  g_MusicLink = 0;
  g_CurMusicChannel = 1;
  music.SelectChannel(1);
  EXPECT_EQ(ShownRouteNumber(), 1);
  Quiet();
  // A band 0 gain edit on channel 1 leaves channel 0 at 120 and sends {1, 2, 100}: module 1,
  // parameter 0*5 + 2.
  Spin(music, b.gainSpin, 100);
  EXPECT_EQ(doc->GetMusicData(0)->GetFilter(0)->GetGainIndex(), 120);
  EXPECT_EQ(Scan(), (std::vector<Packet>{{1, 2, 100}}));
}

// The microphone a microphone page shows lives in the view state only: when the tool strip writes
// it, the graph, the page's next band edit and the packet the scan makes follow at once.
TEST_F(WithGraph, TheGraphThePageAndTheScanFollowTheMicrophoneTheViewStateShows) {
  struct Case {
    CMicPage* page;
    const MicIds* ids;
    int viewPage;
    int other;  // the microphone the view state turns to
  };
  // Each page is turned to the other microphone: mic A's page to microphone 1 and mic B's to
  // microphone 0. The shown route is then 3 + other, and the gain edit's packet goes to module 3 +
  // other.
  for (const Case& c : {Case{&micA, &kMicAIds, kPageMicA, 1}, Case{&micB, &kMicBIds, kPageMicB, 0}}) {
    SetViewPage(c.viewPage);
    c.page->RefreshFromData();
    ShowPageChannel(c.viewPage, c.other);
    EXPECT_EQ(ShownRouteNumber(), 3 + c.other) << c.viewPage;
    EXPECT_EQ(graph.GetRouteEQ(kRouteMic), &doc->GetMICData(c.other)->GetEQ()) << c.viewPage;
    Quiet();
    Spin(*c.page, c.ids->bands.gainSpin + 2, 150);
    EXPECT_EQ(doc->GetMICData(c.other)->GetFilter(2)->GetGainIndex(), 150) << c.viewPage;
    const std::vector<Packet> sent = Scan();
    ASSERT_EQ(sent.size(), 1u) << c.viewPage;
    EXPECT_EQ(sent[0].module, 3 + c.other) << c.viewPage;
  }
}

TEST_F(WithGraph, MusicCrossoverIsOneForBothChannelsAndOnlyChannel0IsSent) {
  // The page shows channel 1 before the graph changes channel 1's high-pass value.
  g_CurMusicChannel = 1;
  music.RefreshFromData(1);
  Quiet();
  // The graph drags channel 1's high-pass handle.
  doc->GetMusicData(1)->GetHighPassFilter()->SetCrossoverFreqIndex(77);
  // The hook is called with index 15 after the high-pass value changed. The slider and formatted
  // label follow, the value goes to channel 0, and only channel 0 is flagged, so only {0, 5, 77}
  // is sent.
  music.UpdateFilterFromCurve(15);
  EXPECT_EQ(Ctl<CBitmapSlider>(music, kMusicIds.crossover.hpFreq.Slider())->GetPos(), 77);
  EXPECT_EQ(Text(music, kMusicIds.crossover.hpFreq.Label()),
            zorbel::pages::FormatValue(zorbel::pages::ValueFormat::kFreq, 77));
  EXPECT_EQ(doc->GetMusicData(0)->GetHighPassFilter()->GetCrossoverFreqIndex(), 77);
  EXPECT_TRUE(doc->GetMusicData(0)->GetHighPassFilter()->IsCrossoverFreqChanged());
  EXPECT_FALSE(doc->GetMusicData(1)->GetHighPassFilter()->IsCrossoverFreqChanged());
  EXPECT_EQ(Scan(), (std::vector<Packet>{{0, 5, 77}}));
  // The low-pass list writes channel 0 and copies to channel 1 unsent.
  Pick(music, kMusicIds.crossover.lpNotify, 3);
  EXPECT_EQ(doc->GetMusicData(1)->GetLowPassFilter()->GetCrossoverType(), 3);
  EXPECT_EQ(Scan(), (std::vector<Packet>{{0, 6, 3}}));
  EXPECT_EQ(graph.m_nSelFilterIndex, 16);
}

TEST_F(InputPages, MusicSourcePanelSourceListKeyShiftAndRefreshOfTheRightChannel) {
  const MusicIds& ids = kMusicIds;
  music.RefreshFromData(0);
  ShowOnly(music);
  // Auto greys and disables the shown volume and leaves it shown.
  Pick(music, ids.sourceNotify, 0);
  CNumEdit* in1 = Ctl<CNumEdit>(music, ids.volumeEdit[0]);
  EXPECT_TRUE(in1->IsWindowVisible());
  EXPECT_FALSE(in1->IsWindowEnabled());
  // USB shows only the USB volume, enabled.
  Pick(music, ids.sourceNotify, 5);
  // With source 5, only volume index 4 and its caption are shown, while all five edits stay
  // enabled.
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(Ctl<CWnd>(music, ids.volumeEdit[s])->IsWindowVisible(), s == 4) << s;
    EXPECT_EQ(Ctl<CWnd>(music, ids.volumeCaption[s])->IsWindowVisible(), s == 4) << s;
    EXPECT_TRUE(Ctl<CWnd>(music, ids.volumeEdit[s])->IsWindowEnabled()) << s;
  }
  EXPECT_EQ(Ctl<CStaticTrans>(music, ids.volumeCaption[4])->GetTextColor(), zorbel::pages::kCaptionText);

  // Volumes: position 0 is -10.0dB, 40 is 10.0dB.
  CAudioMusicData* box = doc->GetMusicData(0);
  box->SetUSBVolume(0);
  music.RefreshFromData(0);
  EXPECT_EQ(Text(music, ids.volumeEdit[4]), "-10.0dB");
  box->SetUSBVolume(40);
  music.RefreshFromData(0);
  EXPECT_EQ(Text(music, ids.volumeEdit[4]), "10.0dB");

  // Key shift: 0 "-7", 7 "0", 14 "7"; the box's report moves label and slider only.
  for (auto [pos, text] : {std::pair{0, "-7"}, {7, "0"}, {14, "7"}}) {
    MoveSlider(music, ids.keyShift.Slider(), pos);
    EXPECT_EQ(Text(music, ids.keyShift.Label()), text);
    EXPECT_EQ(box->GetKeyControl(), pos);
  }
  Quiet();
  // ShowKeyShift moves the label and slider without setting the changed flag; 10 reads "3", as a
  // slider at 10 would.
  music.ShowKeyShift(10);
  EXPECT_EQ(Text(music, ids.keyShift.Label()), "3");
  EXPECT_EQ(Ctl<CBitmapSlider>(music, ids.keyShift.Slider())->GetPos(), 10);
  EXPECT_FALSE(box->IsKeyControlChanged());

  // The box offers three sources: the list is rebuilt; a count out of range leaves it.
  CComboxBtn* list = Ctl<CComboxBtn>(music, ids.sourceCombo);
  // A maximum of 3 gives a four-entry list, with input index 2 shown as IN2.
  g_MusicSourceMax = 3;
  box->SetInputSelect(2);
  music.RefreshFromData(0);
  EXPECT_EQ(list->GetDropWnd()->m_pList->GetCount(), 4);
  EXPECT_EQ(Text(music, ids.sourceCombo), "IN2");
  // A maximum of 7 is out of range, so the four-entry list is kept.
  g_MusicSourceMax = 7;
  music.RefreshFromData(0);
  EXPECT_EQ(list->GetDropWnd()->m_pList->GetCount(), 4);

  // The right channel's bands and crossover, channel 0's box-wide settings.
  doc->GetMusicData(1)->GetFilter(0)->SetGainIndex(33);
  doc->GetMusicData(1)->GetHighPassFilter()->SetCrossoverFreqIndex(9);
  box->SetIn1Volume(21);
  // The band spin and the high-pass slider show channel 1, while the volume spin shows channel 0's
  // 21.
  music.RefreshFromData(1);
  EXPECT_EQ(Ctl<CNumSpin>(music, ids.bands.gainSpin)->GetPos(), 33);
  EXPECT_EQ(Ctl<CBitmapSlider>(music, ids.crossover.hpFreq.Slider())->GetPos(), 9);
  EXPECT_EQ(Ctl<CNumSpin>(music, ids.volumeSpin[0])->GetPos(), 21);
}

// Link on: which microphone's flags are raised after each kind of edit, on either page.
TEST_F(InputPages, LinkedMicrophonesCopyEveryEditAndSendAsThePagesSay) {
  g_MicLink = 1;
  g_CurRouteKind = 2;
  struct Case {
    const char* name;
    CMicPage* page;
    const MicIds* ids;
    std::function<void(CMicPage&, const MicIds&)> act;
    std::vector<Packet> sent;
  };
  // Every case refreshes its page, clears, edits and compares the whole packet list. Most edits on
  // either page send one module 3 packet. The B high-pass slope and B's graph Q change send to
  // modules 3 and 4, and the A crossover drag reaches only microphone 0.
  const std::vector<Case> cases = {
      {"A input level",
       &micA,
       &kMicAIds,
       [](CMicPage& p, const MicIds& i) { MoveSlider(p, i.rows[0].Slider(), 20); },
       {{3, 0, 20}}},
      {"B input level",
       &micB,
       &kMicBIds,
       [](CMicPage& p, const MicIds& i) { MoveSlider(p, i.rows[0].Slider(), 20); },
       {{3, 0, 20}}},
      {"A band gain",
       &micA,
       &kMicAIds,
       [](CMicPage& p, const MicIds& i) { Spin(p, i.bands.gainSpin + 1, 90); },
       {{3, 15 + 5 + 2, 90}}},
      {"B band gain",
       &micB,
       &kMicBIds,
       [](CMicPage& p, const MicIds& i) { Spin(p, i.bands.gainSpin + 1, 90); },
       {{3, 15 + 5 + 2, 90}}},
      {"B band Q",
       &micB,
       &kMicBIds,
       [](CMicPage& p, const MicIds& i) { Spin(p, i.bands.qSpin + 1, 44); },
       {{3, 15 + 5 + 3, 44}}},
      {"B high-pass frequency",
       &micB,
       &kMicBIds,
       [](CMicPage& p, const MicIds& i) { MoveSlider(p, i.crossover.hpFreq.Slider(), 50); },
       {{3, 10, 50}}},
      {"A high-pass slope",
       &micA,
       &kMicAIds,
       [](CMicPage& p, const MicIds& i) { Pick(p, i.crossover.hpNotify, 6); },
       {{3, 9, 6}}},
      {"B high-pass slope: both sent",
       &micB,
       &kMicBIds,
       [](CMicPage& p, const MicIds& i) { Pick(p, i.crossover.hpNotify, 6); },
       {{3, 9, 6}, {4, 9, 6}}},
      {"B band Q on the graph: both sent",
       &micB,
       &kMicBIds,
       [this](CMicPage& p, const MicIds&) {
         // Band 2's Q on microphone 1 is written directly, as a graph drag would, and then the
         // page's Q hook is told.
         doc->GetMICData(1)->GetFilter(2)->SetQIndex(30);
         p.UpdateFilterQFromCurve(2);
       },
       {{3, 15 + 10 + 3, 30}, {4, 15 + 10 + 3, 30}}},
      {"A crossover drag: not copied",
       &micA,
       &kMicAIds,
       [this](CMicPage& p, const MicIds&) {
         // Microphone 0's low-pass value is changed first, and the page's curve hook is then
         // called with index 21.
         doc->GetMICData(0)->GetLowPassFilter()->SetCrossoverFreqIndex(300);
         p.UpdateFilterFromCurve(21);
       },
       {{3, 12, 300}}},
  };
  for (const Case& c : cases) {
    c.page->RefreshFromData();
    Quiet();
    c.act(*c.page, *c.ids);
    EXPECT_EQ(Scan(), c.sent) << c.name;
  }
  // After the cases both microphones hold input level 20, and microphone 1's low-pass frequency is
  // not 300.
  EXPECT_EQ(doc->GetMICData(0)->GetInputLevel(), 20);
  EXPECT_EQ(doc->GetMICData(1)->GetInputLevel(), 20);
  EXPECT_NE(doc->GetMICData(1)->GetLowPassFilter()->GetCrossoverFreqIndex(), 300);

  // Unlinked nothing is copied.
  g_MicLink = 0;
  micA.RefreshFromData();
  Quiet();
  // Row 1 set to 3 on A leaves microphone 1's value at 0 and sends only {3, 1, 3}.
  MoveSlider(micA, kMicAIds.rows[1].Slider(), 3);
  EXPECT_EQ(doc->GetMICData(1)->GetFeedback(), 0);
  EXPECT_EQ(Scan(), (std::vector<Packet>{{3, 1, 3}}));
}

// The band window: scrolling, graph notices outside the window, and the checked number that
// follows the selected band on both microphone pages.
TEST_F(InputPages, BandWindowScrollsAndTheCheckedNumberFollowsTheSelectedBand) {
  for (CMicPage* page : std::vector<CMicPage*>{&micA, &micB}) {
    const MicIds& ids = page == &micA ? kMicAIds : kMicBIds;
    const BandColumnIds& b = ids.bands;
    CEQBandColumns& bands = page->GetBandColumns();
    page->RefreshFromData();
    Spin(*page, b.gainSpin + 2, 100);  // selects band 2
    auto number = [&](int c) { return Ctl<CXPButton>(*page, b.number + c); };
    EXPECT_EQ(number(2)->GetCheck(), 1);
    EXPECT_EQ(number(2)->GetTextColor(), zorbel::pages::kSelectedText);
    // Scrolling to 12 shows bands 13 to 20 in the eight columns. Band 2 is out of view, so no
    // column is checked or coloured, while the selection stays 2.
    MoveSlider(*page, b.scroller, 12);
    EXPECT_EQ(Text(*page, b.number), "13");
    EXPECT_EQ(Text(*page, b.number + 7), "20");
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(number(c)->GetCheck(), 0) << c;
      EXPECT_EQ(number(c)->GetTextColor(), zorbel::pages::kButtonText) << c;
    }
    EXPECT_EQ(bands.m_nSelBand, 2);
    // Back at 0, the check returns to column 2.
    MoveSlider(*page, b.scroller, 0);
    EXPECT_EQ(number(2)->GetCheck(), 1);

    // Band 20 moved on the graph while 1..8 show: 13..20 show, band 20 selected in column 8.
    page->UpdateFilterFromCurve(19);
    EXPECT_EQ(bands.m_nFirstBand, 12);
    EXPECT_EQ(Ctl<CBitmapSlider>(*page, b.scroller)->GetPos(), 12);
    EXPECT_EQ(number(7)->GetCheck(), 1);
    // Band 3 while 11..18 show: the window starts at band 1.
    MoveSlider(*page, b.scroller, 10);
    // Band index 2 lies outside 10..17; the window moves to start at 0 and column 2 is checked.
    page->UpdateFilterFromCurve(2);
    EXPECT_EQ(bands.m_nFirstBand, 0);
    EXPECT_EQ(number(2)->GetCheck(), 1);
  }
}

TEST_F(InputPages, QFieldFollowsTheTypeAndABypassedBandEditsItsQIndex) {
  const BandColumnIds& b = kEchoIds.bands;
  CEchoDlg& echo = *effect.m_pEchoDlg;
  CFilter* band = doc->GetEchoData(0)->GetFilter(1);
  // Q index 60 and slope index 7 differ, so the field shows which one it reads.
  band->SetQIndex(60);
  band->SetSlopeIndex(7);
  echo.RefreshFromData(0);
  CNumSpin* q = Ctl<CNumSpin>(echo, b.qSpin + 1);
  Press(echo, b.type[2] + 1);  // LS
  EXPECT_EQ(q->GetPos(), 7);
  Press(echo, b.type[0] + 1);  // BY after a shelf: the Q index, in the Q range
  EXPECT_EQ(q->GetPos(), 60);
  // After BY, the top of the field's range is kMaxQIndex.
  int lo = 0, hi = 0;
  q->GetRange32(lo, hi);
  EXPECT_EQ(hi, kMaxQIndex);
  // Spinning the field on a BY band writes the Q index and leaves the slope at 7.
  Spin(echo, b.qSpin + 1, 61);
  EXPECT_EQ(band->GetQIndex(), 61);
  EXPECT_EQ(band->GetSlopeIndex(), 7);
  // A Q change from the graph on a peak band.
  Press(echo, b.type[1] + 1);
  band->SetQIndex(33);
  echo.UpdateFilterQFromCurve(1);
  EXPECT_EQ(q->GetPos(), 33);
  echo.UpdateFilterQFromCurve(7);  // the high-pass filter: nothing
  EXPECT_EQ(q->GetPos(), 33);
}

TEST_F(InputPages, EnterInAValueEditCommitsTheTypedValueAndThePageStays) {
  const BandColumnIds& b = kMusicIds.bands;
  music.RefreshFromData(0);
  ShowOnly(music);
  // Typing 6 and pressing Enter stores gain index 150 and moves the slider to 30. Focus goes back
  // to the page and the page stays visible.
  TypeAndEnter(Ctl<CEdit>(music, b.gainEdit + 1), "6");
  EXPECT_EQ(CWnd::GetFocus(), &music);
  EXPECT_TRUE(music.IsWindowVisible());
  EXPECT_EQ(doc->GetMusicData(0)->GetFilter(1)->GetGainIndex(), 150);
  EXPECT_EQ(Ctl<CBitmapSlider>(music, b.gainSlider + 1)->GetPos(), 30);
}

// After a load every field shows its value with the page's formatting.
TEST_F(InputPages, RefreshAfterALoadShowsEveryValueFormatted) {
  CAudioMICData* mic = doc->GetMICData(0);
  const short micValues[9] = {0, 4, 0, 19, 7, 34, 0, 0, 40};
  // Microphone 0's rows are set by index, with its high-pass and band 0 gain after them.
  for (int r = 0; r < 9; ++r) mic->SetParam(r, micValues[r]);
  mic->GetHighPassFilter()->SetCrossoverFreqIndex(360);
  mic->GetHighPassFilter()->SetCrossoverType(9);
  mic->GetFilter(0)->SetGainIndex(180);
  CAudioEchoData* echoB = doc->GetEchoData(1);
  echoB->SetPreDelay(0);
  echoB->SetDelay(250);
  echoB->SetRightDelay(50);
  echoB->SetRepeat(90);
  echoB->SetEchoPolarity(1);
  doc->m_ReverbData.SetReverbTime(3);
  doc->m_ReverbData.SetPreDelay(100);
  doc->m_RecordScoreData.SetMusicLevel(150);
  doc->m_RecordScoreData.SetLeftMute(1);
  doc->m_RecordScoreData.GetLowPassFilter()->SetCrossoverFreqIndex(0);
  doc->GetMusicData(0)->SetKeyControl(10);
  // The image now holds what the box would have sent; load it as a read-back does.
  doc->LoadFromImage(g_ParamImage);

  // Each page refreshes from the loaded document. The echo page is shown with unit 1, so its
  // labels read echo B.
  micA.RefreshFromData();
  g_CurEffectPage = 1;
  effect.ShowCurrentPage();
  CEchoDlg& echo = *effect.m_pEchoDlg;
  CReverbDlg& reverb = *effect.m_pReverbDlg;
  reverb.RefreshFromData();
  record.RefreshFromData();
  music.RefreshFromData(0);
  struct Case {
    CWnd* page;
    UINT id;
    const char* text;
  };
  // Each text is what the page's format makes of a loaded value. Mic row 8 at 40 reads "100.0",
  // and key shift 10 reads "3" as in the music test.
  const Case cases[] = {
      {&micA, kMicAIds.rows[0].Label(), "-10.0dBu"},
      {&micA, kMicAIds.rows[1].Label(), "4"},
      {&micA, kMicAIds.rows[2].Label(), "-90.0dBu"},
      {&micA, kMicAIds.rows[3].Label(), "400.0ms"},
      {&micA, kMicAIds.rows[4].Label(), "Atkx32"},
      {&micA, kMicAIds.rows[5].Label(), "0.0dBu"},
      {&micA, kMicAIds.rows[6].Label(), "0.5ms"},
      {&micA, kMicAIds.rows[7].Label(), "Atkx2"},
      {&micA, kMicAIds.rows[8].Label(), "100.0"},
      {&micA, kMicAIds.crossover.hpFreq.Label(), "20200.0Hz"},
      {&micA, kMicAIds.crossover.hpCombo, "24dB Link-Riley"},
      {&micA, kMicAIds.bands.gainEdit, "12.0dB"},
      {&echo, kEchoIds.rows[0].Label(), "-100ms"},
      {&echo, kEchoIds.rows[1].Label(), "500ms"},
      {&echo, kEchoIds.rows[2].Label(), "90%"},
      {&echo, kEchoIds.rows[4].Label(), "0%"},
      {&echo, kEchoIds.polarity[0], "+"},
      {&echo, kEchoIds.polarity[1], "-"},
      {&reverb, kReverbIds.rows[0].Label(), "200ms"},
      {&reverb, kReverbIds.rows[1].Label(), "188.0ms"},
      {&record, kRecordScoreIds.level[0].Label(), "150%"},
      {&record, kRecordScoreIds.crossover.lpFreq.Label(), "19.7Hz"},
      {&music, kMusicIds.keyShift.Label(), "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(*c.page, c.id), c.text) << c.id;
  // The left mute, loaded as 1, is checked and drawn in the selected text colour; the right mute
  // is not checked.
  EXPECT_EQ(Ctl<CXPButton>(record, kRecordScoreIds.mute[0])->GetTextColor(), zorbel::pages::kSelectedText);
  EXPECT_EQ(Ctl<CXPButton>(record, kRecordScoreIds.mute[0])->GetCheck(), 1);
  EXPECT_EQ(Ctl<CXPButton>(record, kRecordScoreIds.mute[1])->GetCheck(), 0);
}

TEST_F(InputPages, RecordingBandNumbersShowTheSelectionInColourAndKeepTheirChecks) {
  const BandColumnIds& b = kRecordScoreIds.bands;
  record.RefreshFromData();
  auto number = [&](int c) { return Ctl<CXPButton>(record, b.number + c); };
  EXPECT_EQ(number(0)->GetTextColor(), zorbel::pages::kButtonText);  // until the first selection
  // Selecting band 1 colours its number and turns column 0 to the caption colour. The checks are
  // left as they were: column 0 stays checked and column 1 stays unchecked.
  Spin(record, b.gainSpin + 1, 100);
  EXPECT_EQ(number(1)->GetTextColor(), RGB(6, 255, 255));
  EXPECT_EQ(number(0)->GetTextColor(), zorbel::pages::kCaptionText);
  EXPECT_EQ(number(0)->GetCheck(), 1);
  EXPECT_EQ(number(1)->GetCheck(), 0);
  // The low-pass handle from the graph: its slider and label follow, no band changes.
  doc->m_RecordScoreData.GetLowPassFilter()->SetCrossoverFreqIndex(200);
  // The selected band is still 1 after the hook.
  record.UpdateFilterFromCurve(4);
  EXPECT_EQ(Ctl<CBitmapSlider>(record, kRecordScoreIds.crossover.lpFreq.Slider())->GetPos(), 200);
  EXPECT_EQ(record.GetBandColumns().m_nSelBand, 1);
}

TEST_F(WithGraph, EffectPageShowsOneChildAndSetsTheRouteOfIt) {
  CEchoDlg& echo = *effect.m_pEchoDlg;
  CReverbDlg& reverb = *effect.m_pReverbDlg;
  ShowOnly(effect);
  // At first the echo child is shown and the Echo A button is checked.
  EXPECT_TRUE(echo.IsWindowVisible());
  EXPECT_FALSE(reverb.IsWindowVisible());
  EXPECT_EQ(Ctl<CXPButton>(effect, zorbel::resources::IDC_EFFECT_ECHO_A)->GetCheck(), 1);
  struct Case {
    UINT button;
    int page, route, indexRoute;
  };
  // Each press sets the effect page, the route kind and the route number: echo B gives 1, 3, 6;
  // reverb gives 2, 4, 7; echo A gives 0, 3, 5. Only the pressed button stays checked.
  for (const Case& c : {Case{zorbel::resources::IDC_EFFECT_ECHO_B, 1, 3, 6},
                        Case{zorbel::resources::IDC_EFFECT_REVERB, 2, 4, 7},
                        Case{zorbel::resources::IDC_EFFECT_ECHO_A, 0, 3, 5}}) {
    Press(effect, c.button);
    EXPECT_EQ(g_CurEffectPage, c.page);
    EXPECT_EQ(g_CurRouteKind, c.route);
    EXPECT_EQ(ShownRouteNumber(), c.indexRoute);
    EXPECT_EQ(reverb.IsWindowVisible(), c.page == 2);
    EXPECT_EQ(echo.IsWindowVisible(), c.page != 2);
    for (UINT id : {zorbel::resources::IDC_EFFECT_ECHO_A, zorbel::resources::IDC_EFFECT_ECHO_B,
                    zorbel::resources::IDC_EFFECT_REVERB})
      EXPECT_EQ(Ctl<CXPButton>(effect, id)->GetCheck(), id == c.button);
  }
  // Echo B stays chosen across a visit elsewhere; a value outside 0..2 changes nothing.
  Press(effect, zorbel::resources::IDC_EFFECT_ECHO_B);
  // With the route kind cleared, ShowCurrentPage restores kind 3 and route 6 from the kept page 1.
  g_CurRouteKind = 0;
  effect.ShowCurrentPage();
  EXPECT_EQ(g_CurRouteKind, 3);
  EXPECT_EQ(ShownRouteNumber(), 6);
  // Page 5 leaves the route kind at 0 and Echo B checked.
  g_CurEffectPage = 5;
  g_CurRouteKind = 0;
  effect.ShowCurrentPage();
  EXPECT_EQ(g_CurRouteKind, 0);
  EXPECT_EQ(Ctl<CXPButton>(effect, zorbel::resources::IDC_EFFECT_ECHO_B)->GetCheck(), 1);
  // Echo B's level writes echo B only.
  g_CurEffectPage = 1;
  effect.ShowCurrentPage();
  Quiet();
  // Echo B's level lands at image word 500 (451 + 49), and echo A's level stays 0.
  MoveSlider(echo, kEchoIds.level[0].Slider(), 42);
  EXPECT_EQ(g_ParamImage[500], 42);
  EXPECT_EQ(doc->GetEchoData(0)->GetEchoLevel(), 0);
  // The frequency sliders redraw the graph on the crossover filter, the level rows leave it.
  graph.m_nSelFilterIndex = 2;
  MoveSlider(echo, kEchoIds.crossover.lpFreq.Slider(), 42);
  EXPECT_EQ(graph.m_nSelFilterIndex, 8);
  EXPECT_EQ(echo.GetBandColumns().m_nSelBand, 0);
}

}  // namespace
