// The tool strip: which buttons each page shows, what the link, side, mode, group, reset and bypass
// buttons do to the model, the graph and the queue, and the spectrum from a test audio source
// into the graph's bars.
#include "app/otherdlg.h"

#include <chrono>
#include <thread>
#include <vector>

#include "app/okcanceldlg.h"
#include "app/spectrum.h"
#include "app/zorbel.h"
#include "app/zorbeldlg.h"
#include "link/linkstate.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"
#include "platform/audio/audiosource.h"
#include "tests/app/barsfixture.h"
#include "tests/app/noinput.h"

namespace {

using apptest::Bars;

// Adds to the Bars fixture helpers that drive the tool strip and read back the model, the command
// queue and the question box. `questions` counts the timer-77 firings that AnswerQuestion's
// handler takes, and tests that check it zero it themselves.
class ToolStrip : public Bars {
 protected:
  void SetUp() override {
    Bars::SetUp();
    // Texts are loaded before any page is shown. The spectrum tests compare the message box
    // against g_UIText entries.
    CZorbelApp::LoadTexts(FALSE);
  }
  // Shows the page as the page bar does (which also brings the strip up to date).
  void Show(int page) {
    // g_CurPage is set before the selection, as the page bar does. Run then handles what the
    // selection left queued, so the strip can be checked straight after Show returns.
    g_CurPage = page;
    bar.SelectPage(page);
    Run();
  }
  // Answers the next question box with OK (1) or Cancel (0) once it runs.
  void AnswerQuestion(int ok) {
    // Only timer 77 is taken. It is killed first, so the handler answers at most one box per
    // AnswerQuestion. The box runs its own modal loop, which still dispatches the owner's timer,
    // so the answer arrives while the click that opened the box is still inside DoModal. A
    // BN_CLICKED command stands in for a mouse click on OK or Cancel.
    main.handler = [ok, this](UINT m, WPARAM w, LPARAM, LRESULT*) {
      if (m != WM_TIMER || w != 77) return false;
      main.KillTimer(77);
      ++questions;
      CWnd* box = CWnd::GetFocus();  // the box opens with the focus on itself
      if (box && box->GetDlgItem(IDC_OKCANCEL_OK))
        box->SendMessage(WM_COMMAND, MAKEWPARAM(ok ? IDC_OKCANCEL_OK : IDC_OKCANCEL_CANCEL, BN_CLICKED), 0);
      return true;
    };
    main.SetTimer(77, 20);
  }
  // The reset numbers of the queued reset packets, in order; the queue is emptied.
  std::vector<int> TakeResets() {
    // Byte 4 is read as the packet's address and byte 5 as its reset number. Packets of any other
    // address are popped too, so the queue is always left empty. For example, a linked mic reset
    // yields {3, 4}.
    std::vector<int> numbers;
    while (command.GetQueueCount() > 0) {
      const BYTE* b = command.GetHead()->GetBytes();
      if (b[4] == kAddrEQReset) numbers.push_back(b[5]);
      command.PopHead();
    }
    return numbers;
  }
  static void Dirty(CAudioEQModule* m) {
    // Band i gets gain index 30 + i, so band 3 gets 33. Every band is then off the default of 120,
    // and AtDefaults fails until a reset runs.
    for (int i = 0; i < m->GetFilterCount(); ++i) m->GetFilter(i)->SetGainIndex(static_cast<short>(30 + i));
    // The change flags are cleared after the gains are set, so any flag seen later was set by the
    // code under test.
    for (int i = 0; i < m->GetFilterCount(); ++i) m->GetFilter(i)->SetAllChanged(FALSE);
  }
  // Only EQ bands are checked, against type 1, gain 120, Q and slope 16, and the frequency index
  // of `freqs` at the filter's own position. A band still marked gain-changed also fails, so a
  // reset must leave that flag clear.
  static bool AtDefaults(CAudioEQModule* m, const double* freqs) {
    for (int i = 0; i < m->GetFilterCount(); ++i) {
      const CFilter* f = m->GetFilter(i);
      if (!f->IsEQBand()) continue;
      if (f->GetType() != 1 || f->GetGainIndex() != 120 || f->GetQIndex() != 16 || f->GetSlopeIndex() != 16 ||
          f->GetFreqIndex() != FreqToIndex(freqs[i]) || f->IsGainChanged())
        return false;
    }
    return true;
  }
  // Reads the button's own WS_VISIBLE bit, so the result does not depend on whether the strip's
  // parents are visible, as IsWindowVisible's would.
  static bool Shown(CWnd& w) { return w.GetStyle() & WS_VISIBLE; }
  // Reset pressed, ready to confirm, on a bypassed EQ: no question, nothing queued.
  void ExpectResetIgnored() {
    questions = 0;
    // A handler ready to confirm is installed, so a question that did open would be answered
    // rather than left waiting.
    AnswerQuestion(1);
    Click(strip.m_btnEqReset);
    // The timer is killed right after the click, so an unfired timer cannot answer a box in a
    // later step.
    main.KillTimer(77);
    EXPECT_EQ(questions, 0) << "no question for a bypassed EQ";
    EXPECT_TRUE(TakeResets().empty());
  }

  int questions = 0;
};

// Each row gives the page, the L/R-independent flag, and whether the side, output-mode, reset and
// bypass buttons show. Rows 12–14 show the flag hiding the sides on pages 0 and 5 but not on page
// 2.
TEST_F(ToolStrip, EachPageShowsItsButtons) {
  struct Case {
    int page;
    int lrIndependent;
    bool sides, outputs, reset, pass;
  } cases[] = {
      {0, 0, true, false, true, true},     {1, 0, false, false, true, false},
      {2, 0, true, false, true, true},     {3, 0, true, false, true, true},
      {4, 0, false, false, true, true},    {5, 0, true, true, true, true},
      {6, 0, true, true, true, true},      {7, 0, false, true, true, true},
      {8, 0, false, true, true, true},     {9, 0, false, false, true, true},
      {10, 0, false, false, false, false}, {11, 0, false, false, false, false},
      {0, 1, false, false, true, true},    {2, 1, true, false, true, true},
      {5, 1, false, true, true, true},     {12, 0, false, false, false, false},
  };
  // At level 1 the hidden pages (page 12) show no EQ, so they offer no reset or bypass.
  g_HiddenAccessLevel = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " independent " << c.lrIndependent);
    // The flag is set before Show, because Show is what refreshes the strip.
    g_LRIndependent = c.lrIndependent;
    Show(c.page);
    // Spectrum and Capture are expected shown on every row.
    EXPECT_TRUE(Shown(strip.m_btnSpectrum));
    EXPECT_TRUE(Shown(strip.m_btnCapture));
    for (CWnd* b : {&strip.m_btnSync, &strip.m_btnLeft, &strip.m_btnRight}) EXPECT_EQ(Shown(*b), c.sides);
    for (CWnd* b : {&strip.m_btnManual, &strip.m_btnAuto, &strip.m_btnSinging, &strip.m_btnDancing})
      EXPECT_EQ(Shown(*b), c.outputs);
    EXPECT_EQ(Shown(strip.m_btnEqReset), c.reset);
    EXPECT_EQ(Shown(strip.m_btnEqBypass), c.pass);
  }
}

TEST_F(ToolStrip, SyncCopiesTheEqInTheModelAndSendsOnlyTheLinkWord) {
  Show(0);
  // Channel 1 is chosen first, so Sync's move back to channel 0 is visible.
  Click(strip.m_btnRight);
  ASSERT_EQ(g_CurMusicChannel, 1);
  // Channel 0's bands are made different, so the copy to channel 1 shows in the gains.
  Dirty(audio.GetMusicData(0));
  Click(strip.m_btnSync);
  EXPECT_EQ(g_MusicLink, 1);
  EXPECT_EQ(g_CurMusicChannel, 0) << "linked music is edited, reset and bypassed on channel 0";
  EXPECT_EQ(audio.GetMusicData(0)->GetMusicLink(), 1);
  EXPECT_TRUE(audio.GetMusicData(0)->IsMusicLinkChanged());
  for (int i = 0; i < audio.GetMusicData(1)->GetFilterCount(); ++i) {
    EXPECT_EQ(audio.GetMusicData(1)->GetFilter(i)->GetGainIndex(),
              audio.GetMusicData(0)->GetFilter(i)->GetGainIndex());
    // The copy is made in the model only: channel 1's gain flags stay clear, and only the link
    // word is marked for sending.
    EXPECT_FALSE(audio.GetMusicData(1)->GetFilter(i)->IsGainChanged()) << "copied bands are not sent";
  }
  EXPECT_TRUE(strip.m_btnSync.GetCheck());

  // Pressing a side while linked unlinks and chooses that side in one click.
  Click(strip.m_btnRight);
  EXPECT_EQ(g_MusicLink, 0);
  EXPECT_EQ(g_CurMusicChannel, 1);
  EXPECT_EQ(audio.GetMusicData(0)->GetMusicLink(), 0);
  EXPECT_TRUE(strip.m_btnRight.GetCheck());
  EXPECT_FALSE(strip.m_btnSync.GetCheck());
}

TEST_F(ToolStrip, MicSidesSwitchTheMicPageThroughThePageBar) {
  Show(3);
  // Band 3 of mic A gets gain 33, which the Sync must copy to mic B.
  Dirty(audio.GetMICData(0));
  Click(strip.m_btnSync);
  EXPECT_EQ(g_MicLink, 1);
  EXPECT_EQ(audio.GetMICData(0)->GetMicLink(), 1);
  EXPECT_EQ(audio.GetMICData(1)->GetFilter(3)->GetGainIndex(),
            audio.GetMICData(0)->GetFilter(3)->GetGainIndex());
  // On the mic pages the sides switch pages, not just channels: 2 is mic A and 3 is mic B.
  EXPECT_EQ(g_CurPage, 2) << "Sync shows mic A";
  Click(strip.m_btnRight);
  EXPECT_EQ(g_MicLink, 0);
  EXPECT_EQ(g_CurMicChannel, 1);
  EXPECT_EQ(g_CurPage, 3);
  EXPECT_TRUE(Visible(micB));
}

TEST_F(ToolStrip, OutputSidesAndGroupsPickTheChannelInManualModeOnly) {
  // Manual mode and group 1 are set in the model before the page is shown.
  audio.GetMusicData(0)->SetManualMode(1);
  audio.GetMusicData(0)->SetOutputGroup(1);
  Show(5);
  Click(strip.m_btnRight);
  // Group 1 with the right side gives channel 3. Switching to group 0 below gives channel 2, so
  // the side is kept across the group change.
  EXPECT_EQ(g_CurMainOutChannel, 3);
  EXPECT_EQ(g_MainOutLeft, 0);
  Click(strip.m_btnSinging);
  EXPECT_EQ(g_OutputGroup, 0);
  EXPECT_EQ(audio.GetMusicData(0)->GetOutputGroup(), 0);
  EXPECT_EQ(g_CurMainOutChannel, 2) << "the right side is remembered";

  // Auto mode turns off output editing in the graph and disables the main-out page.
  Click(strip.m_btnAuto);
  EXPECT_EQ(g_ManualMode, 0);
  EXPECT_EQ(audio.GetMusicData(0)->GetManualMode(), 0);
  EXPECT_FALSE(graph.m_bOutputEditable);
  EXPECT_FALSE(mainOut.IsWindowEnabled());
  EXPECT_TRUE(strip.m_btnAuto.GetCheck());
  // In auto mode the sides, the groups and the reset do nothing.
  Click(strip.m_btnLeft);
  Click(strip.m_btnDancing);
  // No handler is installed here, so the zero count rests on the reset not asking at all in auto
  // mode.
  Click(strip.m_btnEqReset);
  EXPECT_EQ(g_CurMainOutChannel, 2);
  EXPECT_EQ(g_OutputGroup, 0);
  EXPECT_EQ(questions, 0);
  // The bypass still toggles the current channel.
  Click(strip.m_btnEqBypass);
  // Channel 2 is the one still chosen from the manual steps above.
  EXPECT_EQ(audio.GetMainOutData(2)->GetEQBypass(), 1);

  Click(strip.m_btnManual);
  EXPECT_EQ(g_ManualMode, 1);
  EXPECT_TRUE(graph.m_bOutputEditable);
  EXPECT_TRUE(mainOut.IsWindowEnabled());
  // Returning to manual sets the route of page 5 again.
  EXPECT_EQ(g_CurRouteKind, 5);
}

TEST_F(ToolStrip, EqResetSetsTheBandsAndQueuesOneResetPerTarget) {
  // Each case gives a page, a `prepare` run after the state reset, the reset numbers expected in
  // the queue in order, and a predicate over the targets.
  struct Case {
    const char* what;
    int page;
    std::function<void(ToolStrip&)> prepare;
    std::vector<int> resets;
    std::function<bool(ToolStrip&)> reset;  // the targets are at their defaults
  } cases[] = {
      {"linked mics",
       2,
       [](ToolStrip& t) { t.audio.GetMICData(0)->SetMicLink(1); },
       {3, 4},
       [](ToolStrip& t) {
         return AtDefaults(t.audio.GetMICData(0), g_MicEQFreq) &&
                AtDefaults(t.audio.GetMICData(1), g_MicEQFreq);
       }},
      // Linked, the page shows and edits channel 0 whatever channel was chosen: that one is reset.
      {"linked music, channel 1 chosen",
       0,
       [](ToolStrip& t) {
         t.audio.GetMusicData(0)->SetMusicLink(1);
         g_CurMusicChannel = 1;
       },
       {0},
       [](ToolStrip& t) {
         return AtDefaults(t.audio.GetMusicData(0), g_MusicEQFreq) &&
                !AtDefaults(t.audio.GetMusicData(1), g_MusicEQFreq);
       }},
      {"main output channel 1",
       5,
       [](ToolStrip& t) {
         t.audio.GetMusicData(0)->SetManualMode(1);
         g_CurMainOutChannel = 1;
       },
       {8},
       [](ToolStrip& t) {
         // A single packet, number 8, resets both main outputs 0 and 1 while channel 2 is left
         // alone.
         return AtDefaults(t.audio.GetMainOutData(0), g_MainOutEQFreq) &&
                AtDefaults(t.audio.GetMainOutData(1), g_MainOutEQFreq) &&
                !AtDefaults(t.audio.GetMainOutData(2), g_MainOutEQFreq);
       }},
      {"surround channel 3",
       6,
       [](ToolStrip& t) {
         t.audio.GetMusicData(0)->SetManualMode(1);
         // Surround channel 3 is held in GetAroundData(2), and the expected reset number is 11.
         g_CurAroundChannel = 3;
       },
       {11},
       [](ToolStrip& t) { return AtDefaults(t.audio.GetAroundData(2), g_AroundEQFreq); }},
      {"reverb",
       4,
       [](ToolStrip&) { g_CurEffectPage = 2; },
       {7},
       [](ToolStrip& t) { return AtDefaults(&t.audio.m_ReverbData, g_ReverbEQFreq); }},
      {"recording output",
       9,
       [](ToolStrip&) {},
       {14},
       [](ToolStrip& t) { return AtDefaults(&t.audio.m_RecordScoreData, g_RecordScoreEQFreq); }},
      {"hidden mic B",
       12,
       [](ToolStrip&) {
         g_CurHidePage = 2;
         g_HiddenAccessLevel = 2;
       },
       {17},
       [](ToolStrip& t) { return AtDefaults(t.audio.GetHideMICData(1), g_HideEQFreq); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every possible target is dirtied before each case, so a reset left from an earlier case
    // cannot make a predicate pass.
    CAudioEQModule* all[] = {audio.GetMusicData(0),    audio.GetMusicData(1),   audio.GetMICData(0),
                             audio.GetMICData(1),      audio.GetMainOutData(0), audio.GetMainOutData(1),
                             audio.GetMainOutData(2),  audio.GetAroundData(2),  &audio.m_ReverbData,
                             &audio.m_RecordScoreData, audio.GetHideMICData(1)};
    for (CAudioEQModule* m : all) Dirty(m);
    // `prepare` runs after ResetProgramState, so the case's settings are the last ones written
    // before the page is shown.
    ResetProgramState();
    c.prepare(*this);
    Show(c.page);
    AnswerQuestion(1);
    // The link is up only around the click. Reset packets are queued only while connected, as the
    // next test shows.
    g_Connected = 1;
    Click(strip.m_btnEqReset);
    g_Connected = 0;
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(TakeResets(), c.resets);
    EXPECT_TRUE(c.reset(*this));
    questions = 0;
    // The links are cleared by hand, so the next case starts unlinked unless its own `prepare`
    // links.
    audio.GetMICData(0)->SetMicLink(0);
    audio.GetMusicData(0)->SetMusicLink(0);
  }
}

// Without a link the bands are reset on the PC only; nothing is queued for a box met later.
TEST_F(ToolStrip, EqResetWhileUnlinkedResetsTheBandsAndQueuesNothing) {
  // Unlinked: the question is still asked, the bands are reset on the PC, and the queue stays
  // empty.
  g_Connected = 0;
  Show(2);
  Dirty(audio.GetMICData(0));
  AnswerQuestion(1);
  Click(strip.m_btnEqReset);
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(AtDefaults(audio.GetMICData(0), g_MicEQFreq));
  EXPECT_TRUE(TakeResets().empty());
}

TEST_F(ToolStrip, EqResetAsksFirstAndIgnoresABypassedEq) {
  Show(2);
  Dirty(audio.GetMICData(0));
  // Cancel: nothing is queued and the bands keep their dirty gains.
  AnswerQuestion(0);
  Click(strip.m_btnEqReset);
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(TakeResets().empty());
  EXPECT_FALSE(AtDefaults(audio.GetMICData(0), g_MicEQFreq));

  // With the EQ bypassed, the same press neither asks nor queues.
  audio.GetMICData(0)->SetEQBypass(1);
  ExpectResetIgnored();
}

// Any bypass word but 0 (the box's image may hold another) reads as bypassed wherever it is shown:
// the strip's bypass pressed for the page and again for the hidden child chosen, its reset ignored.
TEST_F(ToolStrip, AnyBypassWordButZeroReadsAsBypassedEverywhere) {
  g_HiddenAccessLevel = 2;
  // 2 is neither 0 nor 1, and 0x100 has a zero low byte. Both must still read as bypassed.
  for (const short word : {short{2}, short{0x100}}) {
    SCOPED_TRACE(word);
    audio.m_HideMusicData.SetEQBypass(word);
    Show(kPageHidden);
    EXPECT_TRUE(strip.m_btnEqBypass.GetCheck());
    // Choosing mic A and then music makes the hidden container refresh the strip for a newly
    // chosen child.
    Click(hide.m_btnMicA);
    Click(hide.m_btnMusic);
    EXPECT_TRUE(strip.m_btnEqBypass.GetCheck()) << "after choosing the child";
    ExpectResetIgnored();
  }
}

TEST_F(ToolStrip, EqBypassOnTheMusicPageSetsBothChannelsFromChannelZero) {
  // Channel 1 is chosen and already bypassed, while channel 0 is not. The press goes by channel
  // 0's word: it sets 1 and copies it to channel 1.
  g_CurMusicChannel = 1;
  audio.GetMusicData(1)->SetEQBypass(1);
  Show(0);
  Click(strip.m_btnEqBypass);
  EXPECT_EQ(audio.GetMusicData(0)->GetEQBypass(), 1);
  EXPECT_EQ(audio.GetMusicData(1)->GetEQBypass(), 1);
  EXPECT_TRUE(audio.GetMusicData(0)->IsEQBypassChanged());
  EXPECT_TRUE(strip.m_btnEqBypass.GetCheck());
  // The bypass press leaves the reset button unchecked.
  EXPECT_EQ(strip.m_btnEqReset.GetCheck(), 0);
  Click(strip.m_btnEqBypass);
  // A second press clears channel 0, and the copy clears channel 1 too.
  EXPECT_EQ(audio.GetMusicData(1)->GetEQBypass(), 0);
}

// ---- Spectrum ------------------------------------------------------------------------------------

class Spectrum : public ToolStrip {
 protected:
  void SetUp() override {
    ToolStrip::SetUp();
    // The callback gets &g_pDrawCurve as its context. g_pRecorder is pointed at this fixture's
    // recorder.
    recorder.SetCallback(&g_pDrawCurve, SpectrumCallback);
    g_pRecorder = &recorder;
  }
  void TearDown() override {
    // The recorder is closed before the capture source is cleared and before the base fixture
    // tears down.
    recorder.Close();
    zorbel::SetAudioCaptureSource(nullptr);
    ToolStrip::TearDown();
  }
  // Handles messages until the graph holds a spectrum (the bars are painted on its own thread).
  bool WaitForBars() {
    // Up to 4000 rounds of handling messages and sleeping 1 ms, so at least 4 s before it gives
    // up.
    for (int i = 0; i < 4000; ++i) {
      Run();
      if (graph.GetSpectrumCount() == kSpectrumBins) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  CRecorder recorder{CZorbelDlg::kRecorderFrames};
};

TEST_F(Spectrum, WithoutAnInputDeviceItSaysSoAndStaysOff) {
  // NoInput fails every Open, as an absent device would.
  apptest::NoInput none;
  zorbel::SetAudioCaptureSource(&none);
  Click(strip.m_btnSpectrum);
  // Exactly one message box is shown, with text entry [13][19] and caption [13][3].
  ASSERT_EQ(env.boxes.Shown().size(), 1u);
  EXPECT_EQ(env.boxes.Shown()[0].text, g_UIText[13][19]);
  EXPECT_EQ(env.boxes.Shown()[0].caption, g_UIText[13][3]);
  EXPECT_EQ(g_SpectrumState, 0);
  EXPECT_FALSE(Shown(strip.m_btnCapture));
  EXPECT_FALSE(strip.m_btnSpectrum.GetCheck());
}

TEST_F(Spectrum, RunsFromTheAudioSourceIntoTheGraphFreezesResumesAndStops) {
  // A 1000 Hz sine of amplitude 20000 at 44100 Hz.
  zorbel::GeneratedAudioSource source(zorbel::GeneratedAudioSource::Sine(1000, 20000, 44100), {});
  zorbel::SetAudioCaptureSource(&source);
  // Capture is pressed before the spectrum is on and must leave the state at 0.
  Click(strip.m_btnCapture);
  EXPECT_EQ(g_SpectrumState, 0) << "capture while off does nothing";

  Click(strip.m_btnSpectrum);
  EXPECT_EQ(g_SpectrumState, COtherDlg::kSpectrumRunning);
  EXPECT_TRUE(recorder.IsRecording());
  EXPECT_TRUE(graph.m_bShowSpectrum);
  EXPECT_TRUE(Shown(strip.m_btnCapture));
  // The bars are painted on another thread, so the test waits for a full spectrum rather than
  // checking at once.
  ASSERT_TRUE(WaitForBars());
  EXPECT_EQ(graph.GetBarCount(), 128);

  // Freezing closes the device but keeps the graph's last spectrum.
  Click(strip.m_btnCapture);
  EXPECT_EQ(g_SpectrumState, COtherDlg::kSpectrumFrozen);
  EXPECT_FALSE(recorder.IsOpen());
  EXPECT_TRUE(graph.m_bShowSpectrum);
  EXPECT_EQ(graph.GetSpectrumCount(), kSpectrumBins) << "the last bars stay";

  // A second press resumes capture on a reopened device.
  Click(strip.m_btnCapture);
  EXPECT_EQ(g_SpectrumState, COtherDlg::kSpectrumRunning);
  EXPECT_TRUE(recorder.IsRecording());

  Click(strip.m_btnCapture);  // frozen again, then the spectrum button turns it off
  Click(strip.m_btnSpectrum);
  EXPECT_EQ(g_SpectrumState, COtherDlg::kSpectrumOff);
  EXPECT_FALSE(recorder.IsOpen());
  EXPECT_FALSE(graph.m_bShowSpectrum);
  // Turning the spectrum off clears the graph's bars and hides Capture again.
  EXPECT_EQ(graph.GetSpectrumCount(), 0);
  EXPECT_FALSE(strip.m_btnSpectrum.GetCheck());
  EXPECT_FALSE(Shown(strip.m_btnCapture));
}

}  // namespace
