// The changed-parameter scan: one packet per call, in the fixed module order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "tests/model/modelstate.h"

namespace {

std::vector<BYTE> Hex(const std::string& s) {
  std::vector<BYTE> out;
  for (size_t i = 0; i + 1 < s.size(); i += 3)
    out.push_back(static_cast<BYTE>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return out;
}

// The next packet's bytes; empty when the scan returned none.
std::vector<BYTE> Next(CAudioData& doc) {
  std::unique_ptr<CSendData> d(doc.ScanChangedParameter());
  if (!d) return {};
  return std::vector<BYTE>(d->GetBytes(), d->GetBytes() + d->GetLength());
}

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modeltest::ResetModelState();
    g_CurRouteKind = 18;
    g_ModeNamesKnown = g_HideModeNamesKnown = 0xFFFF;  // every name is the box's
    doc = std::make_unique<CAudioData>();
    doc->SetAllChanged(FALSE);
  }
  std::unique_ptr<CAudioData> doc;
};

// Edits, then the packets the following scans return ("" = none), in order.
struct ScanCase {
  const char* name;
  std::function<void(CAudioData&)> edit;
  std::vector<std::string> packets;
};

TEST_F(ScanTest, SequencesOfPackets) {
  const ScanCase cases[] = {
      {"nothing changed", [](CAudioData&) {}, {"", ""}},
      {"gain then Q of mic A band 0",
       [](CAudioData& d) {
         d.GetMICData(0)->GetFilter(0)->SetQIndex(20);
         d.GetMICData(0)->GetFilter(0)->SetGainIndex(120);
       },
       {"F5 C0 06 B7 03 11 78 00 38", "F5 C0 06 B7 03 12 14 00 D5", ""}},
      {"three edits of one value",
       [](CAudioData& d) {
         for (short v : {3, 9, 12}) d.GetEchoData(1)->SetRepeat(v);
       },
       {"F5 C0 06 B7 06 06 0C 00 C4", ""}},
      {"main out 2 EQ bypass",
       [](CAudioData& d) { d.GetMainOutData(2)->SetEQBypass(1); },
       {"F5 C0 06 B7 0A 14 01 00 CB", ""}},
      {"main out 2 reverb level and polarity",
       [](CAudioData& d) {
         d.GetMainOutData(2)->SetReverbPolarity(1);
         d.GetMainOutData(2)->SetReverbLevel(150);
       },
       {"F5 C0 06 B7 0A 08 96 00 54", "F5 C0 06 B7 0A 09 01 00 C0", ""}},
      {"byte-wide parameters drop the high byte",
       [](CAudioData& d) {
         d.GetMainOutData(0)->SetReverbLevel(0x0234);
         d.m_RecordScoreData.SetReverbPolarity(0x0101);
         d.m_RecordScoreData.SetMusicLevel(0x0101);
       },
       {"F5 C0 06 B7 08 08 34 00 F0", "F5 C0 06 B7 14 00 01 01 C2", "F5 C0 06 B7 14 09 01 00 CA", ""}},
      {"music channel 1 before the recording output",
       [](CAudioData& d) {
         d.m_RecordScoreData.SetLeftMute(1);
         d.GetMusicData(1)->GetFilter(0)->SetFreqIndex(5);
       },
       {"F5 C0 06 B7 01 01 05 00 B3", "F5 C0 06 B7 14 0A 01 00 CB", ""}},
      {"music channel 0 band 0 frequency",
       [](CAudioData& d) { d.GetMusicData(0)->GetFilter(0)->SetFreqIndex(5); },
       {"F5 C0 06 B7 00 0B 05 00 BC", ""}},
      {"dynamic EQ band 2 threshold",
       [](CAudioData& d) { d.m_DynamicEQData.SetThreshold(30, 2); },
       {"F5 C0 06 B7 02 1B 1E 00 E7", ""}},
      {"user limit",
       [](CAudioData& d) { d.m_SoundEnhanceData.SetMicMidMaxCut(90); },
       {"F5 C0 06 B7 15 28 5A 00 43", ""}},
      {"current mode alone", [](CAudioData& d) { d.m_SystemData.SetCurrentMode(3); }, {"", ""}},
      {"current hidden mode is never sent",
       [](CAudioData& d) { d.m_SystemData.SetCurrentHideMode(3); },
       {"", ""}},
      {"left/right independence and panel lock",
       [](CAudioData& d) {
         d.m_SystemData.SetPanelLock(1);
         d.m_SystemData.SetLRIndependent(0);
       },
       {"F5 C0 06 B7 1E 03 00 00 CD", "F5 C0 06 B7 1E 04 01 00 CF", ""}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    doc->SetAllChanged(FALSE);
    c.edit(*doc);
    for (const std::string& expected : c.packets) EXPECT_EQ(Next(*doc), Hex(expected));
  }
}

TEST_F(ScanTest, CurrentModeFlagIsClearedWithoutAPacket) {
  doc->m_SystemData.SetCurrentMode(3);
  EXPECT_TRUE(Next(*doc).empty());
  EXPECT_FALSE(doc->m_SystemData.IsCurrentModeChanged());
}

TEST_F(ScanTest, SaveModeSendsTheNameOfTheCurrentModeIndex) {
  const char name[] = "Party mode          ";
  std::memcpy(g_ModeNames[2], name, kModeNameBytes);
  // The packet carries the global index, which the pages keep equal to the stored one.
  g_CurModeIndex = 2;
  // A slot whose name is not the box's (not read from it, none given) is never sent: it would
  // overwrite the box's name with blanks.
  g_ModeNamesKnown = ~(1u << 2);
  doc->m_SystemData.SetSaveMode(2);
  EXPECT_TRUE(Next(*doc).empty());
  g_ModeNamesKnown = 1u << 2;
  doc->m_SystemData.SetSaveMode(2);
  const std::vector<BYTE> p = Next(*doc);
  ASSERT_EQ(p.size(), 29u);
  EXPECT_EQ(std::vector<BYTE>(p.begin() + 3, p.begin() + 8), Hex("B7 1E 01 02 00"));
  EXPECT_EQ(std::memcmp(p.data() + 8, name, kModeNameBytes), 0);

  // An index from the box outside the list sends nothing and the flag does not come back.
  g_CurModeIndex = 0x7FFF;
  doc->m_SystemData.SetSaveMode(2);
  EXPECT_TRUE(Next(*doc).empty());
  EXPECT_TRUE(Next(*doc).empty());
}

TEST_F(ScanTest, PasswordSendsTheCharactersInTheImage) {
  std::memcpy(g_PanelPassword, "4321", 4);
  doc->m_SystemData.SetPanelPassword(1234);
  const std::vector<BYTE> p = Next(*doc);
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(std::vector<BYTE>(p.begin() + 3, p.begin() + 10), Hex("B7 1E 05 34 33 32 31"));
}

TEST_F(ScanTest, MicLinkedBandsDoNotSendMicBFrequencyOrGain) {
  g_MicLink = 1;
  CFilter* band = doc->GetMICData(1)->GetFilter(3);
  band->SetGainIndex(150, kRouteMic);  // edited while the graph shows the mic route
  band->SetQIndex(30);
  EXPECT_EQ(g_ParamImage[368], 150);
  EXPECT_EQ(Next(*doc), Hex("F5 C0 06 B7 04 21 1E 00 EF"));  // only the Q, parameter 33
  EXPECT_TRUE(Next(*doc).empty());
  g_MicLink = 0;
}

// The scan skips the objects while no flag was raised since it last found nothing: every way of
// raising one must still be seen by the next scan.
TEST_F(ScanTest, AFlagRaisedAfterAnEmptyScanIsSent) {
  const std::pair<const char*, std::function<void(CAudioData&)>> raisers[] = {
      {"band field flag", [](CAudioData& d) { d.GetMICData(0)->GetFilter(2)->SetGainChanged(TRUE); }},
      {"every flag of a band", [](CAudioData& d) { d.GetEchoData(0)->GetFilter(1)->SetAllChanged(TRUE); }},
      {"crossover flag",
       [](CAudioData& d) { d.GetMusicData(0)->GetHighPassFilter()->SetCrossoverFreqChanged(TRUE); }},
      {"module parameter flag", [](CAudioData& d) { d.GetMainOutData(1)->SetParamChanged(0, TRUE); }},
      {"every flag of a module", [](CAudioData& d) { d.SetModuleChanged(7, TRUE); }},
      {"system setting flag", [](CAudioData& d) { d.m_SystemData.SetPanelLockChanged(TRUE); }},
      {"every flag", [](CAudioData& d) { d.SetAllChanged(TRUE); }},
  };
  for (const auto& [name, raise] : raisers) {
    SCOPED_TRACE(name);
    doc->SetAllChanged(FALSE);
    EXPECT_TRUE(Next(*doc).empty());
    raise(*doc);
    EXPECT_FALSE(Next(*doc).empty());
  }
}

// Every flag raised: each block word goes out exactly once, in word order within its module,
// modules in the fixed order, channel 0 before channel 1.
TEST_F(ScanTest, EveryFlagGoesOutOnceInTheFixedOrder) {
  doc->SetAllChanged(TRUE);
  std::vector<std::pair<int, int>> sent;  // (module, parameter)
  int nones = 0;
  for (int i = 0; i < 2000 && nones < 3; ++i) {
    const std::vector<BYTE> p = Next(*doc);
    if (p.empty()) {
      ++nones;
      continue;
    }
    sent.emplace_back(p[4] == 0x1E ? 30 : p[4], p[5]);
  }
  // Words per module as the box sees them (module 1: channel 1's bands only).
  const int words[26] = {95, 75, 31, 115, 115, 49, 49, 46, 71, 71, 71, 71, 71,
                         71, 71, 71, 71,  71,  71, 71, 32, 43, 26, 26, 26, 11};
  size_t at = 0;
  for (int m = 0; m < 26; ++m) {
    std::vector<int> params;
    while (at < sent.size() && sent[at].first == m) params.push_back(sent[at++].second);
    std::vector<int> expected;
    if (m == 2) {
      for (int b = 0; b < 3; ++b)
        for (int off : {1, 7, 8, 9, 10, 2, 3, 4, 5, 6}) expected.push_back(10 * b + off);
    } else {
      for (int p = 0; p < words[m]; ++p) expected.push_back(p);
    }
    EXPECT_EQ(params, expected) << "module " << m;
  }
  std::vector<int> system;
  while (at < sent.size() && sent[at].first == 30) system.push_back(sent[at++].second);
  EXPECT_EQ(system, (std::vector<int>{1, 3, 4, 5, 0x21}));
  EXPECT_EQ(at, sent.size());
  EXPECT_EQ(sent.size(), 1595u);
}

}  // namespace
