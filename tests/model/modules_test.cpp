// Module objects: their image words, flags, loads, stores, copies and curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "tests/model/modelstate.h"

namespace {

// Copies the whole global parameter image so that a later call can be diffed against it.
std::vector<short> SnapshotImage() {
  return std::vector<short>(g_ParamImage, g_ParamImage + kParamImageWords);
}

// Returns, in ascending order, the index of each word that differs from the snapshot, so a single
// expected word compares equal to a one-element vector.
std::vector<int> ChangedWords(const std::vector<short>& before) {
  std::vector<int> out;
  for (int w = 0; w < kParamImageWords; ++w)
    if (g_ParamImage[w] != before[w]) out.push_back(w);
  return out;
}

// One setter call, the one image word it must change and the flag it must raise.
struct SetterCase {
  const char* name;
  // Calls one setter on the document.
  std::function<void(CAudioData&)> set;
  // Index into g_ParamImage that the setter must write and that no other setter call in the case
  // may touch.
  int word;
  short value;
  // Reads the change flag that the setter must raise.
  std::function<BOOL(CAudioData&)> flag;
};

class ModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals are reset before the document is built because construction writes default words
    // into g_ParamImage, as ConstructionDefaults checks.
    modeltest::ResetModelState();
    g_CurRouteKind = 18;
    doc = std::make_unique<CAudioData>();
    // Every flag is cleared so that tests start with none raised.
    doc->SetAllChanged(FALSE);
  }
  std::unique_ptr<CAudioData> doc;
};

TEST_F(ModulesTest, EachSetterWritesItsOwnImageWordAndRaisesItsFlag) {
  // Both "out of range" and "unclamped" cases expect the value to reach the image word unchanged,
  // so these setters store what they are given.
  const SetterCase cases[] = {
      {"mic B input level", [](CAudioData& d) { d.GetMICData(1)->SetInputLevel(20); }, 336, 20,
       [](CAudioData& d) { return d.GetMICData(1)->IsInputLevelChanged(); }},
      {"mic A link", [](CAudioData& d) { d.GetMICData(0)->SetMicLink(1); }, 234, 1,
       [](CAudioData& d) { return d.GetMICData(0)->IsMicLinkChanged(); }},
      {"mic B link", [](CAudioData& d) { d.GetMICData(1)->SetMicLink(1); }, 349, 1,
       [](CAudioData& d) { return d.GetMICData(1)->IsMicLinkChanged(); }},
      {"mic feedback out of range", [](CAudioData& d) { d.GetMICData(0)->SetFeedback(9); }, 222, 9,
       [](CAudioData& d) { return d.GetMICData(0)->IsFeedbackChanged(); }},
      {"music 0 Bluetooth volume", [](CAudioData& d) { d.GetMusicData(0)->SetBluetoothVolume(7); }, 93, 7,
       [](CAudioData& d) { return d.GetMusicData(0)->IsBluetoothVolumeChanged(); }},
      {"music 1 Bluetooth volume", [](CAudioData& d) { d.GetMusicData(1)->SetBluetoothVolume(7); }, 188, 7,
       [](CAudioData& d) { return d.GetMusicData(1)->IsBluetoothVolumeChanged(); }},
      {"music 0 key control", [](CAudioData& d) { d.GetMusicData(0)->SetKeyControl(9); }, 3, 9,
       [](CAudioData& d) { return d.GetMusicData(0)->IsKeyControlChanged(); }},
      {"music 0 HP frequency", [](CAudioData& d) { d.GetMusicData(0)->SetMusicToMainHPFreq(40); }, 92, 40,
       [](CAudioData& d) { return d.GetMusicData(0)->IsMusicToMainHPFreqChanged(); }},
      {"dynamic EQ band 2 threshold", [](CAudioData& d) { d.m_DynamicEQData.SetThreshold(30, 2); }, 217, 30,
       [](CAudioData& d) { return d.m_DynamicEQData.IsThresholdChanged(2); }},
      {"dynamic EQ band 0 work type", [](CAudioData& d) { d.m_DynamicEQData.SetWorkType(1, 0); }, 191, 1,
       [](CAudioData& d) { return d.m_DynamicEQData.IsWorkTypeChanged(0); }},
      {"dynamic EQ band 1 ratio", [](CAudioData& d) { d.m_DynamicEQData.SetRatio(5, 1); }, 210, 5,
       [](CAudioData& d) { return d.m_DynamicEQData.IsRatioChanged(1); }},
      {"echo B level", [](CAudioData& d) { d.GetEchoData(1)->SetEchoLevel(37); }, 500, 37,
       [](CAudioData& d) { return d.GetEchoData(1)->IsEchoLevelChanged(); }},
      {"echo A EQ bypass", [](CAudioData& d) { d.GetEchoData(0)->SetEQBypass(1); }, 464, 1,
       [](CAudioData& d) { return d.GetEchoData(0)->IsEQBypassChanged(); }},
      {"reverb EQ bypass", [](CAudioData& d) { d.m_ReverbData.SetEQBypass(1); }, 559, 1,
       [](CAudioData& d) { return d.m_ReverbData.IsEQBypassChanged(); }},
      {"reverb time", [](CAudioData& d) { d.m_ReverbData.SetReverbTime(80); }, 554, 80,
       [](CAudioData& d) { return d.m_ReverbData.IsReverbTimeChanged(); }},
      {"main out 2 EQ bypass", [](CAudioData& d) { d.GetMainOutData(2)->SetEQBypass(1); }, 757, 1,
       [](CAudioData& d) { return d.GetMainOutData(2)->IsEQBypassChanged(); }},
      {"surround 3 mute", [](CAudioData& d) { d.GetAroundData(3)->SetMute(1); }, 879 + 213 + 11, 1,
       [](CAudioData& d) { return d.GetAroundData(3)->IsMuteChanged(); }},
      {"centre 1 limiter ratio", [](CAudioData& d) { d.GetCenData(1)->SetLimiterRatio(12); }, 1249, 12,
       [](CAudioData& d) { return d.GetCenData(1)->IsLimiterRatioChanged(); }},
      {"subwoofer 1 delay", [](CAudioData& d) { d.GetSubData(1)->SetDelay(500); }, 1305 + 71 + 10, 500,
       [](CAudioData& d) { return d.GetSubData(1)->IsDelayChanged(); }},
      {"recording left mute", [](CAudioData& d) { d.m_RecordScoreData.SetLeftMute(1); }, 1457, 1,
       [](CAudioData& d) { return d.m_RecordScoreData.IsLeftMuteChanged(); }},
      {"recording EQ bypass", [](CAudioData& d) { d.m_RecordScoreData.SetEQBypass(1); }, 1463, 1,
       [](CAudioData& d) { return d.m_RecordScoreData.IsEQBypassChanged(); }},
      {"user limits gain step", [](CAudioData& d) { d.m_SoundEnhanceData.SetGainStep(3); }, 1479, 3,
       [](CAudioData& d) { return d.m_SoundEnhanceData.IsGainStepChanged(); }},
      {"user limits mic mid max cut", [](CAudioData& d) { d.m_SoundEnhanceData.SetMicMidMaxCut(90); }, 1519,
       90, [](CAudioData& d) { return d.m_SoundEnhanceData.IsMicMidMaxCutChanged(); }},
      {"hidden music bypass", [](CAudioData& d) { d.m_HideMusicData.SetEQBypass(1); }, 1522, 1,
       [](CAudioData& d) { return d.m_HideMusicData.IsEQBypassChanged(); }},
      {"hidden mic B bypass", [](CAudioData& d) { d.GetHideMICData(1)->SetEQBypass(1); }, 1574, 1,
       [](CAudioData& d) { return d.GetHideMICData(1)->IsEQBypassChanged(); }},
      {"music volume unclamped", [](CAudioData& d) { d.m_VolSettingData.SetMusicVolume(85); }, 1601, 85,
       [](CAudioData& d) { return d.m_VolSettingData.IsMusicVolumeChanged(); }},
      {"volume word 10", [](CAudioData& d) { d.m_VolSettingData.SetVolumeWord10(-3); }, 1610, -3,
       [](CAudioData& d) { return d.m_VolSettingData.IsVolumeWord10Changed(); }},
      {"save mode", [](CAudioData& d) { d.m_SystemData.SetSaveMode(4); }, 1790, 4,
       [](CAudioData& d) { return d.m_SystemData.IsSaveModeChanged(); }},
      {"panel lock", [](CAudioData& d) { d.m_SystemData.SetPanelLock(1); }, 1793, 1,
       [](CAudioData& d) { return d.m_SystemData.IsPanelLockChanged(); }},
      {"current hidden mode", [](CAudioData& d) { d.m_SystemData.SetCurrentHideMode(7); }, 1962, 7,
       [](CAudioData& d) { return d.m_SystemData.IsCurrentHideModeChanged(); }},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The word is seeded with a value that no case writes, so the setter's write always shows up
    // as a change, even when it writes 0 or a default.
    g_ParamImage[c.word] = 0x5555;
    // Flags raised by earlier cases are cleared so that only this setter can raise the one being
    // checked.
    doc->SetAllChanged(FALSE);
    const std::vector<short> before = SnapshotImage();
    c.set(*doc);
    // Exactly one word may differ: the setter must not spill into neighbouring words.
    EXPECT_EQ(ChangedWords(before), std::vector<int>{c.word});
    EXPECT_EQ(g_ParamImage[c.word], c.value);
    EXPECT_TRUE(c.flag(*doc));
  }
}

// The setter raises the flag without comparing against the old value, and it raises only its own
// flag: the gate release flag stays down.
TEST_F(ModulesTest, SetterRaisesItsFlagEvenWhenTheValueIsUnchanged) {
  CAudioMICData* mic = doc->GetMICData(0);
  mic->SetGateAttack(3);
  mic->SetGateAttackChanged(FALSE);
  mic->SetGateAttack(3);
  EXPECT_TRUE(mic->IsGateAttackChanged());
  EXPECT_FALSE(mic->IsGateReleaseChanged());
}

// Word 1792 is shared: loading 0x0101 gives LR independent = 1, and clearing it rewrites only the
// low byte, leaving the high byte in 0x0100.
TEST_F(ModulesTest, SystemWordsWithTheirOwnRules) {
  g_ParamImage[1792] = 0x0101;
  doc->LoadFromImage(g_ParamImage);
  EXPECT_EQ(doc->m_SystemData.GetLRIndependent(), 1);
  doc->m_SystemData.SetLRIndependent(0);
  EXPECT_EQ(static_cast<WORD>(g_ParamImage[1792]), 0x0100);

  const std::vector<short> before = SnapshotImage();
  // The panel password lives only in the object: it writes no image word, yet it is stored and
  // flagged.
  doc->m_SystemData.SetPanelPassword(1234);
  EXPECT_TRUE(ChangedWords(before).empty());
  EXPECT_EQ(doc->m_SystemData.GetPanelPassword(), 1234);
  EXPECT_TRUE(doc->m_SystemData.IsPanelPasswordChanged());
}

TEST_F(ModulesTest, ConstructionDefaults) {
  CAudioData fresh;
  EXPECT_EQ(fresh.GetMusicData(0)->GetManualMode(), 1);
  EXPECT_EQ(fresh.GetMusicData(0)->GetInputSelect(), 0);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(fresh.m_DynamicEQData.GetWorkType(b), 0);
    EXPECT_EQ(fresh.m_DynamicEQData.GetThreshold(b), 20);
    EXPECT_EQ(fresh.m_DynamicEQData.GetAttack(b), 6);
    EXPECT_EQ(fresh.m_DynamicEQData.GetRelease(b), 0);
    EXPECT_EQ(fresh.m_DynamicEQData.GetRatio(b), 1);
  }
  // Construction fills words 1510..1521 alternately: even words get 120 and odd words get 60. The
  // treble getters below read 120 and 60.
  for (int w = 1510; w <= 1521; ++w) EXPECT_EQ(g_ParamImage[w], (w % 2 == 0) ? 120 : 60) << w;
  EXPECT_EQ(fresh.m_SoundEnhanceData.GetMicTrebleMaxGain(), 120);
  EXPECT_EQ(fresh.m_SoundEnhanceData.GetMicTrebleMaxCut(), 60);
  EXPECT_EQ(fresh.m_SystemData.GetLRIndependent(), 1);
  EXPECT_EQ(fresh.m_HideMusicData.GetEQBypass(), 0);
  EXPECT_FALSE(fresh.m_HideMusicData.IsEQBypassChanged());

  // Shapes of the band sets, crossover filters last.
  struct Shape {
    CAudioEQModule* module;
    int filters;
    BOOL crossover;
  };
  const Shape shapes[] = {{fresh.GetMusicData(1), 17, TRUE},   {&fresh.m_DynamicEQData, 3, FALSE},
                          {fresh.GetMICData(1), 22, TRUE},     {fresh.GetEchoData(1), 9, TRUE},
                          {&fresh.m_ReverbData, 9, TRUE},      {fresh.GetSubData(1), 12, TRUE},
                          {&fresh.m_RecordScoreData, 5, TRUE}, {fresh.GetHideMICData(1), 5, FALSE}};
  // ASSERT on the count stops the loop before GetFilter(filters - 1) could index past a shorter
  // band set.
  for (const Shape& s : shapes) {
    ASSERT_EQ(s.module->GetFilterCount(), s.filters);
    // Modules with a crossover end in a high-pass of type 4 and a low-pass of type 5. The others
    // end in an ordinary band, type 3 or lower.
    if (s.crossover) {
      EXPECT_EQ(s.module->GetHighPassFilter()->GetType(), 4);
      EXPECT_EQ(s.module->GetLowPassFilter()->GetType(), 5);
    } else {
      EXPECT_LE(s.module->GetFilter(s.filters - 1)->GetType(), 3);
    }
  }
  EXPECT_EQ(fresh.m_SoundEnhanceData.GetMusicFilterCount(), 3);
  EXPECT_EQ(fresh.m_SoundEnhanceData.GetMicFilterCount(), 3);
}

// The output pages address channels g and g + 2: a group word from the box other than 0 or 1
// must never reach them. The load leaves what is shown alone; the view table points the output
// pages at the loaded group.
TEST_F(ModulesTest, MusicLoadTakesAnOutOfRangeGroupAsGroup0AndTheViewPointsCentreAndSubAtIt) {
  std::vector<short> image(kParamImageWords, 0);
  // Only the word 1 yields group 1. The values 2 and -1 fall back to group 0, just as 0 does.
  for (short word : {short(2), short(-1), short(1), short(0)}) {
    image[86] = word;
    // 7 is not a valid group, so it shows whether the load touched the selectors (it must not) and
    // whether the view table rewrote them (it must).
    g_CurCenChannel = g_CurSubChannel = 7;
    doc->LoadFromImage(image.data());
    const int group = word == 1 ? 1 : 0;
    EXPECT_EQ(g_OutputGroup, group) << word;
    EXPECT_EQ(g_CurCenChannel, 7) << word;
    ShowOutputGroupChannels();
    EXPECT_EQ(g_CurCenChannel, group) << word;
    EXPECT_EQ(g_CurSubChannel, group) << word;
  }
  // Even a group set directly out of range is forced to 0 by the view table. All four channel
  // selectors then follow it, and both Left flags are set to 1.
  g_OutputGroup = 5;
  g_CurMainOutChannel = g_CurAroundChannel = 3;
  g_MainOutLeft = g_AroundLeft = 0;
  ShowOutputGroupChannels();
  EXPECT_EQ(g_OutputGroup, 0);
  for (int ch : {g_CurMainOutChannel, g_CurAroundChannel, g_CurCenChannel, g_CurSubChannel}) EXPECT_EQ(ch, 0);
  EXPECT_EQ(g_MainOutLeft, 1);
  EXPECT_EQ(g_AroundLeft, 1);
}

// Words 4..7 hold the box's crossover, which the load gives to both channels' filters. Words 85,
// 86, 8, 89 and 90 feed the manual mode, output group and link globals.
TEST_F(ModulesTest, MusicLoadSetsTheLinkGlobalsAndSharesChannel0Crossover) {
  std::vector<short> image(kParamImageWords, 0);
  image[85] = 0;
  image[86] = 1;
  image[8] = 1;
  image[89] = 1;
  image[90] = 0;
  image[4] = 3;
  image[5] = 10;
  image[6] = 5;
  image[7] = 300;
  image[99] = 7;  // channel 1's own crossover words are not the box's
  image[100] = 77;
  // 95 + 93 = 188 is music channel 1's Bluetooth volume word, as in the setter table. The load
  // must ignore 33 there and keep the 12 set beforehand.
  image[95 + 93] = 33;
  CAudioMusicData* ch1 = doc->GetMusicData(1);
  ch1->SetBluetoothVolume(12);
  doc->LoadFromImage(image.data());

  CAudioMusicData* ch0 = doc->GetMusicData(0);
  EXPECT_EQ(ch0->GetManualMode(), 0);
  EXPECT_EQ(ch0->GetOutputGroup(), 1);
  EXPECT_EQ(g_ManualMode, 0);
  EXPECT_EQ(g_OutputGroup, 1);
  EXPECT_EQ(g_MusicLink, 1);
  EXPECT_EQ(g_MainOutLink, 1);
  EXPECT_EQ(g_AroundLink, 0);
  EXPECT_EQ(ch1->GetBluetoothVolume(), 12);  // channel 1's words are the PC's own
  for (CAudioMusicData* ch : {ch0, ch1}) {
    EXPECT_EQ(ch->GetHighPassFilter()->GetCrossoverType(), 3);
    EXPECT_EQ(ch->GetHighPassFilter()->GetCrossoverFreqIndex(), 10);
    EXPECT_EQ(ch->GetLowPassFilter()->GetCrossoverType(), 5);
    EXPECT_EQ(ch->GetLowPassFilter()->GetCrossoverFreqIndex(), 300);
  }

  // A whole store leaves channel 1's copy of the crossover in words 4..7.
  ch1->GetHighPassFilter()->SetCrossoverFreqIndex(20);
  std::vector<short> out(kParamImageWords, 0);
  // The store writes channel 1's high-pass index 20 into word 5 and its Bluetooth volume 12 into
  // word 188.
  doc->StoreToImage(out.data());
  EXPECT_EQ(out[5], 20);
  EXPECT_EQ(out[95 + 93], 12);
}

// Loading leaves parameter flags raised but clears band flags. The band gain comes back as 100
// because the setter already wrote 100 into the image being loaded.
TEST_F(ModulesTest, LoadKeepsParameterFlagsAndClearsBandFlags) {
  CAudioMICData* mic = doc->GetMICData(0);
  mic->SetGateThreshold(5);
  mic->GetFilter(3)->SetGainIndex(100);
  doc->LoadFromImage(g_ParamImage);
  EXPECT_TRUE(mic->IsGateThresholdChanged());
  EXPECT_FALSE(mic->GetFilter(3)->IsGainChanged());
  EXPECT_EQ(mic->GetFilter(3)->GetGainIndex(), 100);
}

TEST_F(ModulesTest, LoadAndStoreLeaveTheWordsTheyDoNotOwn) {
  std::vector<short> image(kParamImageWords, 0);
  image[190] = 99;  // the dynamic EQ's unused first word
  // Word 1791 sets both the system data's current mode and g_CurModeIndex. Words 1962, 1799 and
  // 1800 feed the hidden-mode, music-source and recall globals.
  image[1791] = 5;
  image[1962] = 9;
  image[1799] = 3;
  image[1800] = 1;
  doc->LoadFromImage(image.data());
  EXPECT_EQ(doc->m_SystemData.GetCurrentMode(), 5);
  EXPECT_EQ(g_CurModeIndex, 5);
  EXPECT_EQ(g_CurHiddenModeIndex, 9);
  EXPECT_EQ(g_MusicSourceMax, 3);
  EXPECT_EQ(g_ModeRecallHidden, 1);

  // Filling the output with 0x7777 shows every word that the store skips: word 190 and every word
  // from 1611 on, which includes 1962 even though it was loaded.
  std::vector<short> out(kParamImageWords, 0x7777);
  doc->StoreToImage(out.data());
  EXPECT_EQ(out[190], 0x7777);
  for (int w = 1611; w < kParamImageWords; ++w) ASSERT_EQ(out[w], 0x7777) << w;

  // A stored limit ends up in its word.
  doc->m_SoundEnhanceData.SetMusicBassMaxGain(150);
  doc->StoreToImage(out.data());
  EXPECT_EQ(out[1510], 150);
}

TEST_F(ModulesTest, HiddenLoadTouchesOnlyTheHiddenEQs) {
  std::vector<short> image(kParamImageWords, 0);
  image[1522] = 1;
  image[1574] = 1;
  // 1574 + 1 + 5 * 4 + 2 = 1597: past mic B's bypass word, four bands of five words, then two
  // more.
  image[1574 + 1 + 5 * 4 + 2] = 90;  // mic B's hidden band 4 gain
  // 221 sits outside the hidden blocks, so the mic A input level must stay 0 after a hidden load.
  image[221] = 33;                   // mic A input level
  doc->LoadHideFromImage(image.data());
  EXPECT_EQ(doc->m_HideMusicData.GetEQBypass(), 1);
  EXPECT_EQ(doc->GetHideMICData(0)->GetEQBypass(), 0);
  EXPECT_EQ(doc->GetHideMICData(1)->GetEQBypass(), 1);
  EXPECT_EQ(doc->GetHideMICData(1)->GetFilter(4)->GetGainIndex(), 90);
  EXPECT_EQ(doc->GetMICData(0)->GetInputLevel(), 0);
}

TEST_F(ModulesTest, ImageRoundTripKeepsEveryBlockWord) {
  // Words the box holds for every block, filled with values valid for their slot.
  std::vector<short> image(kParamImageWords, 0);
  // w % 3 gives only 0, 1 or 2, values each word up to 1610 accepts. Word 190 is zeroed because
  // the load does not own it.
  for (int w = 0; w < 1611; ++w) image[w] = static_cast<short>(w % 3);
  image[190] = 0;
  doc->LoadFromImage(image.data());
  std::vector<short> out(kParamImageWords, 0);
  doc->StoreToImage(out.data());
  for (int w = 0; w < 1611; ++w) {
    // Words 95..104 and 180..189 are skipped along with 190. Words 188 and 189 show, via Bluetooth
    // volume, that the store writes object values there rather than what was loaded.
    if (w == 190 || (w >= 95 && w < 105) || (w >= 180 && w < 190)) continue;  // not owned, or PC-only
    if (w >= 4 && w < 8) continue;  // channel 1's crossover copy, checked elsewhere
    ASSERT_EQ(out[w], image[w]) << "word " << w;
  }
}

TEST_F(ModulesTest, CopyFromTakesTheCopySetOnly) {
  CAudioMICData* a = doc->GetMICData(0);
  CAudioMICData* b = doc->GetMICData(1);
  a->SetInputLevel(30);
  a->SetMicLink(1);
  a->SetEQBypass(1);
  a->GetFilter(2)->SetGainIndex(150);
  doc->SetAllChanged(FALSE);
  b->SetMicLink(0);
  b->SetMicLinkChanged(FALSE);
  std::vector<short> before = SnapshotImage();
  // The mic copy takes the input level, EQ bypass and band gains, but not the link. It raises no
  // flag and writes no image word.
  b->CopyFrom(a);
  EXPECT_EQ(b->GetInputLevel(), 30);
  EXPECT_EQ(b->GetEQBypass(), 1);
  EXPECT_EQ(b->GetMicLink(), 0);
  EXPECT_EQ(b->GetFilter(2)->GetGainIndex(), 150);
  EXPECT_FALSE(b->IsInputLevelChanged());
  EXPECT_TRUE(ChangedWords(before).empty());

  CAudioMainOutData* left = doc->GetMainOutData(0);
  CAudioMainOutData* right = doc->GetMainOutData(2);
  left->SetReverbLevel(150);
  left->SetDelay(100);
  left->SetLimiterRatio(7);
  left->SetEQBypass(1);
  right->SetDelay(3);
  doc->SetAllChanged(FALSE);
  before = SnapshotImage();
  // Reverb level and EQ bypass are copied. Delay stays 3 and limiter ratio stays 0, so neither is
  // in the copy set, and the image stays untouched.
  right->CopyFrom(left);
  EXPECT_EQ(right->GetReverbLevel(), 150);
  EXPECT_EQ(right->GetEQBypass(), 1);
  EXPECT_EQ(right->GetDelay(), 3);
  EXPECT_EQ(right->GetLimiterRatio(), 0);
  EXPECT_TRUE(ChangedWords(before).empty());
  // The copied filters still write their own channel's words.
  right->GetFilter(0)->SetGainIndex(130);
  // After the copy, band 0 of output 2 writes 130 into output 2's word, not output 0's.
  EXPECT_EQ(g_ParamImage[595 + 2 * 71 + 21 + 2], 130);

  CAudioMusicData* m0 = doc->GetMusicData(0);
  CAudioMusicData* m1 = doc->GetMusicData(1);
  m0->SetIn1Volume(20);
  m0->GetFilter(4)->SetQIndex(40);
  // The music copy takes the band Q but not In1 volume, which stays 0.
  m1->CopyFrom(m0);
  EXPECT_EQ(m1->GetIn1Volume(), 0);
  EXPECT_EQ(m1->GetFilter(4)->GetQIndex(), 40);
}

// The checks pick targets deep in the tree: a crossover filter of subwoofer 1, a sound enhance mic
// band, per-band dynamic EQ flags and the system words.
TEST_F(ModulesTest, SetAllChangedReachesEveryFilter) {
  doc->SetAllChanged(TRUE);
  EXPECT_TRUE(doc->GetSubData(1)->IsMuteChanged());
  EXPECT_TRUE(doc->GetSubData(1)->GetLowPassFilter()->IsCrossoverFreqChanged());
  EXPECT_TRUE(doc->m_SoundEnhanceData.GetMicFilter(2)->IsSlopeChanged());
  EXPECT_TRUE(doc->m_SystemData.IsCurrentHideModeChanged());
  doc->SetAllChanged(FALSE);
  EXPECT_FALSE(doc->GetEchoData(0)->GetFilter(6)->IsTypeChanged());
  EXPECT_FALSE(doc->m_DynamicEQData.IsReleaseChanged(2));
  EXPECT_FALSE(doc->m_VolSettingData.IsVolumeWord10Changed());
}

TEST_F(ModulesTest, CurvesSitOnTheWholePixelZeroLine) {
  // The document's plot rect sets its width and height. For a height of 300, the sound enhance mic
  // zero line lands at 110.
  doc->SetPlotRect(CRect(0, 0, 700, 300));
  EXPECT_EQ(doc->m_nPlotHeight, 300);
  EXPECT_EQ(doc->m_nPlotWidth, 700);
  EXPECT_EQ(doc->m_SoundEnhanceData.CalcMicZeroLine(), 110);

  CAudioReverbData& rev = doc->m_ReverbData;
  rev.SetPlotRect(CRect(0, 0, 600, 360));
  EXPECT_EQ(rev.CalcZeroLine(), 130);
  const EQCurvePoint* pts = rev.GetCurvePoints();
  // With every band flat, each point lies on the zero line of 130 for a height of 360.
  for (int i = 0; i < g_FreqCount; ++i) ASSERT_FLOAT_EQ(pts[i].y, 130.0f) << i;  // all bands flat
  // The first and last x values sit near 35 and 35 + 600, just left and just right of them.
  EXPECT_NEAR(pts[0].x, 35 - 1.3, 0.1);
  EXPECT_NEAR(pts[g_FreqCount - 1].x, 635 + 0.9, 0.1);

  // The curve follows the band set, shifted onto the zero line.
  CFilter* band = rev.GetFilter(3);
  band->SetGainIndex(150);  // +6 dB
  // UpdateGain must run before UpdateCurve, or the curve would be built from the band's old gain.
  band->UpdateGain();
  rev.UpdateCurve();
  const CEQ& eq = rev.GetEQ();
  // The EQ curve is drawn against its own zero line, GainToY(0.0, 360) + 10. The shift moves it
  // onto the module's line at 130.
  const float shift = 130.0f - (GainToY(0.0, 360) + 10);
  float top = 1e9f;
  for (int i = 0; i < g_FreqCount; ++i) {
    ASSERT_FLOAT_EQ(pts[i].y, eq.m_ptCurve[i].y + shift);
    top = std::min(top, pts[i].y);
  }
  // +6 dB lifts the peak about 60 pixels above the zero line at 130, to about 70.
  EXPECT_NEAR(top, 70.0f, 0.5f);
}

}  // namespace
