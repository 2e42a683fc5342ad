// Preset and hidden mode files: their byte layout, round trips, and refusal of bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/audiodata.h"
#include "model/modelglobals.h"
#include "model/paramimage.h"
#include "platform/io/archive.h"
#include "platform/io/file.h"

namespace {

using Bytes = std::vector<BYTE>;

// Tests run as parallel processes: each one keeps its own files.
std::string TestFile(const char* name) {
  return std::string(ZORBEL_TEST_OUTPUT) + "/preset_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  f.Close();
}

Bytes ReadFile(const std::string& path) {
  CFile f(path.c_str(), CFile::modeRead);
  Bytes out(static_cast<size_t>(f.GetLength()));
  f.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

// Stores through an archive exactly as the settings pages do.
Bytes Store(CAudioData& doc, BOOL hide) {
  const std::string path = TestFile(hide ? "store.zfhdat" : "store.zbdat");
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    if (hide)
      doc.SerializeHide(ar);
    else
      doc.Serialize(ar);
    ar.Close();
    f.Close();
  }
  return ReadFile(path);
}

// Loads; FALSE when the archive refused the file.
BOOL Load(CAudioData& doc, const Bytes& bytes, BOOL hide) {
  const std::string path = TestFile("load.bin");
  WriteFile(path, bytes);
  CFile f(path.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load);
  try {
    if (hide)
      doc.SerializeHide(ar);
    else
      doc.Serialize(ar);
  } catch (CArchiveException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

short Word(const Bytes& b, size_t at) { return static_cast<short>(b[at] | b[at + 1] << 8); }
void PutWord(Bytes& b, size_t at, int v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}
void PutDouble(Bytes& b, size_t at, double d) { std::memcpy(b.data() + at, &d, 8); }

std::vector<short> SnapshotImage() {
  return std::vector<short>(g_ParamImage, g_ParamImage + kParamImageWords);
}

// Gives every parameter and every band of the preset's modules a value of its own.
void FillDocument(CAudioData& doc) {
  short v = 1;
  for (int ch = 0; ch < 2; ++ch) {
    CAudioMusicData* m = doc.GetMusicData(ch);
    for (int p = 0; p < CAudioMusicData::kParamCount; ++p) m->SetParam(p, v++);
    CAudioMICData* mic = doc.GetMICData(ch);
    for (int p = 0; p < CAudioMICData::kParamCount; ++p) mic->SetParam(p, v++);
    CAudioEchoData* e = doc.GetEchoData(ch);
    for (int p = 0; p < CAudioEchoData::kParamCount; ++p) e->SetParam(p, v++);
  }
  for (int p = 0; p < CAudioDynamicEQData::kParamCount; ++p) doc.m_DynamicEQData.SetParam(p, v++);
  for (int p = 0; p < CAudioReverbData::kParamCount; ++p) doc.m_ReverbData.SetParam(p, v++);
  for (int ch = 0; ch < 4; ++ch)
    for (int p = 0; p < CAudioOutputModule::kParamCount; ++p) {
      doc.GetMainOutData(ch)->SetParam(p, v++);
      doc.GetAroundData(ch)->SetParam(p, v++);
      if (ch < 2) doc.GetCenData(ch)->SetParam(p, v++);
      if (ch < 2) doc.GetSubData(ch)->SetParam(p, v++);
    }
  for (int p = 0; p < CAudioRecordScoreData::kParamCount; ++p) doc.m_RecordScoreData.SetParam(p, v++);
  for (int p = 1; p < CAudioSoundEnhanceData::kParamCount; ++p) doc.m_SoundEnhanceData.SetParam(p, v++);
  for (int p = 0; p < CAudioVolSettingData::kParamCount; ++p) doc.m_VolSettingData.SetParam(p, v++);
  doc.GetMICData(1)->GetFilter(7)->SetGainIndex(155);
  doc.GetMICData(1)->GetFilter(7)->UpdateGain();
  doc.GetSubData(1)->GetLowPassFilter()->SetCrossoverType(9);
  doc.m_SoundEnhanceData.GetMicFilter(2)->SetType(3);
  doc.m_SoundEnhanceData.GetMicFilter(2)->SetSlopeIndex(20);
  doc.m_SoundEnhanceData.GetMicFilter(2)->UpdateSlope();
}

class PresetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_CurRouteKind = 18;
    g_MicLink = 0;
    doc = std::make_unique<CAudioData>();
  }
  std::unique_ptr<CAudioData> doc;
};

TEST_F(PresetFileTest, PresetLayout) {
  doc->GetMusicData(0)->SetBluetoothVolume(33);
  doc->GetEchoData(0)->SetEchoPolarity(1);
  doc->GetEchoData(0)->SetDirectLevel(80);
  doc->GetMainOutData(0)->SetEQBypass(1);
  for (int p = 0; p < CAudioVolSettingData::kParamCount; ++p)
    doc->m_VolSettingData.SetParam(p, static_cast<short>(70 + p));
  const Bytes file = Store(*doc, FALSE);
  ASSERT_EQ(file.size(), 18568u);

  EXPECT_EQ(Word(file, 6), 33);  // member order: BluetoothVolume is the 4th word
  EXPECT_EQ(Word(file, 32), 1);  // first filter record: an EQ band
  EXPECT_EQ(Word(file, 36), 1);  // peak
  // Section starts: the first filter record of each follows the module's words.
  EXPECT_EQ(Word(file, 1188 + 32), 1);
  const short dynamicDefaults[] = {0, 20, 6, 0, 1};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Word(file, 2376 + 2 * i), dynamicDefaults[i % 5]);
  EXPECT_EQ(Word(file, 5646 + 2), 80);  // echo A: DirectLevel before EchoPolarity
  EXPECT_EQ(Word(file, 5646 + 4), 1);
  EXPECT_EQ(Word(file, 7536 + 32), 1);  // main out 0: EQBypass is the 17th value
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(Word(file, 18102 + 6 * r), 120);
    EXPECT_EQ(Word(file, 18102 + 6 * r + 2), 60);
    EXPECT_EQ(Word(file, 18102 + 6 * r + 4), 60);
  }
  for (int p = 0; p < 11; ++p) EXPECT_EQ(Word(file, 18546 + 2 * p), 70 + p);
}

TEST_F(PresetFileTest, HiddenModeLayout) {
  doc->m_HideMusicData.SetEQBypass(1);
  doc->GetHideMICData(1)->SetEQBypass(1);
  const Bytes file = Store(*doc, TRUE);
  ASSERT_EQ(file.size(), 1026u);
  EXPECT_EQ(Word(file, 0), 1);
  EXPECT_EQ(Word(file, 342), 0);
  EXPECT_EQ(Word(file, 684), 1);
}

TEST_F(PresetFileTest, RoundTripReproducesEveryRecordAndLeavesImageAndOthersAlone) {
  FillDocument(*doc);
  const Bytes file = Store(*doc, FALSE);

  CAudioData other;
  other.m_HideMusicData.SetEQBypass(1);
  other.GetHideMICData(0)->GetFilter(1)->SetGainIndex(140);
  other.m_SystemData.SetPanelLock(1);
  other.m_SoundEnhanceData.SetGainStep(3);
  other.GetMICData(0)->SetFeedback(2);  // a raised parameter flag survives the load
  const std::vector<short> image = SnapshotImage();
  ASSERT_TRUE(Load(other, file, FALSE));
  EXPECT_EQ(SnapshotImage(), image);
  EXPECT_EQ(Store(other, FALSE), file);

  EXPECT_EQ(other.GetEchoData(1)->GetDirectLevel(), doc->GetEchoData(1)->GetDirectLevel());
  EXPECT_EQ(other.GetEchoData(1)->GetEchoPolarity(), doc->GetEchoData(1)->GetEchoPolarity());
  EXPECT_EQ(other.m_DynamicEQData.GetRatio(2), doc->m_DynamicEQData.GetRatio(2));
  EXPECT_EQ(other.GetMICData(1)->GetFilter(7)->GetGainIndex(), 155);
  EXPECT_FALSE(other.GetMICData(1)->GetFilter(7)->IsGainChanged());
  EXPECT_TRUE(other.GetMICData(0)->IsFeedbackChanged());
  EXPECT_EQ(other.m_SoundEnhanceData.GetMicMidMaxCut(), doc->m_SoundEnhanceData.GetMicMidMaxCut());
  EXPECT_EQ(other.m_SoundEnhanceData.GetGainStep(), 3);
  EXPECT_EQ(other.m_HideMusicData.GetEQBypass(), 1);
  EXPECT_EQ(other.GetHideMICData(0)->GetFilter(1)->GetGainIndex(), 140);
  EXPECT_EQ(other.m_SystemData.GetPanelLock(), 1);

  const Bytes hidden = Store(*doc, TRUE);
  ASSERT_TRUE(Load(other, hidden, TRUE));
  EXPECT_EQ(Store(other, TRUE), hidden);
}

TEST_F(PresetFileTest, OutOfRangeWordParametersStillLoad) {
  doc->m_VolSettingData.SetMusicVolume(500);
  doc->GetEchoData(0)->SetRepeat(-4);
  const Bytes file = Store(*doc, FALSE);
  CAudioData other;
  ASSERT_TRUE(Load(other, file, FALSE));
  EXPECT_EQ(other.m_VolSettingData.GetMusicVolume(), 500);
  EXPECT_EQ(other.GetEchoData(0)->GetRepeat(), -4);
}

// A refused file leaves the document, the image and the flags exactly as they were.
TEST_F(PresetFileTest, BadFilesAreRefusedWhole) {
  CAudioData source;
  FillDocument(source);
  const Bytes good = Store(source, FALSE);

  const size_t band = 32;          // music channel 0, band 0
  const size_t hp = 32 + 15 * 68;  // music channel 0, high-pass filter
  const size_t last = 18546 - 68;  // the user EQ's last mic band
  struct Corruption {
    const char* name;
    std::function<void(Bytes&)> apply;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Corruption corruptions[] = {
      {"cut at 5000 bytes", [](Bytes& b) { b.resize(5000); }},
      {"one byte short", [](Bytes& b) { b.pop_back(); }},
      {"frequency index beyond the grid", [&](Bytes& b) { PutWord(b, band + 6, 361); }},
      {"negative gain index", [&](Bytes& b) { PutWord(b, band + 8, -1); }},
      {"Q index beyond its table", [&](Bytes& b) { PutWord(b, last + 10, 101); }},
      {"slope index beyond its table", [&](Bytes& b) { PutWord(b, band + 12, 29); }},
      {"band flag neither 0 nor 1", [&](Bytes& b) { PutWord(b, band, 2); }},
      {"band flag with a crossover type", [&](Bytes& b) { PutWord(b, band + 4, 4); }},
      {"crossover flag with a band type", [&](Bytes& b) { PutWord(b, hp + 4, 1); }},
      {"crossover type beyond the names", [&](Bytes& b) { PutWord(b, hp + 42, 13); }},
      {"crossover frequency beyond the grid", [&](Bytes& b) { PutWord(b, hp + 44, 400); }},
      {"order code never produced", [&](Bytes& b) { PutWord(b, hp + 48, 9); }},
      {"Q value not a number", [&](Bytes& b) { PutDouble(b, band + 22, nan); }},
      {"Q value zero", [&](Bytes& b) { PutDouble(b, band + 22, 0.0); }},
      {"gain infinite", [&](Bytes& b) { PutDouble(b, band + 30, INFINITY); }},
      {"gain -1e300 dB", [&](Bytes& b) { PutDouble(b, last + 30, -1e300); }},
      {"frequency above the grid", [&](Bytes& b) { PutDouble(b, band + 14, 25000.0); }},
  };

  doc->GetMICData(0)->SetFeedback(3);
  doc->GetMICData(0)->GetFilter(2)->SetQIndex(44);
  const Bytes before = Store(*doc, FALSE);
  const Bytes beforeHidden = Store(*doc, TRUE);
  const std::vector<short> image = SnapshotImage();
  for (const Corruption& c : corruptions) {
    SCOPED_TRACE(c.name);
    Bytes bad = good;
    c.apply(bad);
    doc->GetMICData(0)->GetFilter(2)->SetQChanged(TRUE);  // storing clears the filters' flags
    EXPECT_FALSE(Load(*doc, bad, FALSE));
    EXPECT_EQ(SnapshotImage(), image);
    EXPECT_TRUE(doc->GetMICData(0)->IsFeedbackChanged());
    EXPECT_TRUE(doc->GetMICData(0)->GetFilter(2)->IsQChanged());
    EXPECT_EQ(Store(*doc, FALSE), before);
  }

  Bytes shortHidden = Store(source, TRUE);
  shortHidden.resize(1000);
  EXPECT_FALSE(Load(*doc, shortHidden, TRUE));
  Bytes badHidden = Store(source, TRUE);
  PutWord(badHidden, 2 + 68 + 6, 500);
  EXPECT_FALSE(Load(*doc, badHidden, TRUE));
  EXPECT_EQ(Store(*doc, TRUE), beforeHidden);
}

TEST_F(PresetFileTest, LongerFilesLoadTheirRecordsOnly) {
  FillDocument(*doc);
  Bytes file = Store(*doc, FALSE);
  file.resize(file.size() + 100, 0xEE);
  CAudioData other;
  ASSERT_TRUE(Load(other, file, FALSE));
  file.resize(18568);
  EXPECT_EQ(Store(other, FALSE), file);
}

}  // namespace
