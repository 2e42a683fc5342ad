// Preset and hidden mode files: their byte layout, round trips, and refusal of bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "platform/io/archive.h"
#include "platform/io/file.h"
#include "tests/model/modelstate.h"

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

// Gives every parameter and every band of the preset's modules a value of its own, as far as the
// parameter's range lets it.
void FillDocument(CAudioData& doc) {
  short v = 1;
  const auto fill = [&v](CAudioModule* m, int from = 0) {
    for (int p = from; p < m->GetShape().paramCount; ++p) {
      const WordRange r = m->GetShape().ranges[p];
      m->SetParam(p, static_cast<short>(r.lo + v++ % (r.hi - r.lo + 1)));
    }
  };
  for (int ch = 0; ch < 2; ++ch) {
    fill(doc.GetMusicData(ch));
    fill(doc.GetMICData(ch));
    fill(doc.GetEchoData(ch));
  }
  fill(&doc.m_DynamicEQData);
  fill(&doc.m_ReverbData);
  for (int ch = 0; ch < 4; ++ch) {
    fill(doc.GetMainOutData(ch));
    fill(doc.GetAroundData(ch));
    if (ch < 2) fill(doc.GetCenData(ch));
    if (ch < 2) fill(doc.GetSubData(ch));
  }
  fill(&doc.m_RecordScoreData);
  fill(&doc.m_SoundEnhanceData, 1);
  fill(&doc.m_VolSettingData);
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
    modeltest::ResetModelState();
    g_CurRouteKind = 18;
    doc = std::make_unique<CAudioData>();
  }
  std::unique_ptr<CAudioData> doc;
};

TEST_F(PresetFileTest, PresetLayout) {
  doc->GetMusicData(0)->SetBluetoothVolume(33);
  doc->GetEchoData(0)->SetEchoPolarity(1);
  doc->GetEchoData(0)->SetDirectLevel(80);
  doc->GetMainOutData(0)->SetEQBypass(1);
  // Volumes 70..78, the switch on, then the word the program does not know.
  const auto volume = [](int p) { return p == CAudioVolSettingData::kModeAloneVolume ? 1 : 70 + p; };
  for (int p = 0; p < CAudioVolSettingData::kParamCount; ++p)
    doc->m_VolSettingData.SetParam(p, static_cast<short>(volume(p)));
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
  for (int p = 0; p < 11; ++p) EXPECT_EQ(Word(file, 18546 + 2 * p), volume(p));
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

// A file whose two copies of the music crossover differ (saved after an edit had reached one copy
// only): both channels load channel 0's, the box's one crossover, and a whole store gives the box
// that one.
TEST_F(PresetFileTest, MusicCrossoverCopiesThatDifferLoadAsChannel0sOnBothChannels) {
  CFilter& leftHP = *doc->GetMusicData(0)->GetHighPassFilter();
  leftHP.SetCrossoverType(3);
  leftHP.SetCrossoverFreqIndex(235);
  leftHP.CalcCrossoverFreq(235);
  leftHP.UpdateHighPassFreq();
  CFilter& rightHP = *doc->GetMusicData(1)->GetHighPassFilter();
  rightHP.SetCrossoverFreqIndex(274);
  rightHP.CalcCrossoverFreq(274);
  rightHP.UpdateHighPassFreq();
  doc->GetMusicData(1)->GetLowPassFilter()->SetCrossoverType(9);
  const Bytes file = Store(*doc, FALSE);

  CAudioData other;
  ASSERT_TRUE(Load(other, file, FALSE));
  for (int ch : {0, 1}) {
    SCOPED_TRACE(ch);
    const CAudioMusicData& m = *other.GetMusicData(ch);
    EXPECT_EQ(m.GetHighPassFilter()->GetCrossoverType(), 3);
    EXPECT_EQ(m.GetHighPassFilter()->GetCrossoverFreqIndex(), 235);
    EXPECT_DOUBLE_EQ(m.GetHighPassFilter()->GetCrossoverFreq(), leftHP.GetCrossoverFreq());
    EXPECT_EQ(m.GetLowPassFilter()->GetCrossoverType(), 0);
    EXPECT_EQ(m.GetLowPassFilter()->GetCrossoverFreqIndex(), kMaxFreqIndex);
    EXPECT_FALSE(m.GetHighPassFilter()->IsCrossoverFreqChanged());
  }
  other.StoreToImage(g_ParamImage);
  EXPECT_EQ(std::vector<short>(g_ParamImage + 4, g_ParamImage + 8),
            (std::vector<short>{3, 235, 0, kMaxFreqIndex}));
}

// Each section of either file with one word the box cannot take: the whole file is refused, the
// section is named, and the document and the image stay as they were.
TEST_F(PresetFileTest, AWordOutOfRangeInAnySectionRefusesTheWholeFile) {
  CAudioData source;
  FillDocument(source);
  const Bytes good = Store(source, FALSE);
  const Bytes goodHidden = Store(source, TRUE);
  const struct {
    BOOL hide;
    size_t at;  // byte offset of the word
    int value;
    const char* section;
  } cases[] = {
      {FALSE, 0, 41, "music input left"},                   // In1Volume 0..40
      {FALSE, 0 + 30, 361, "music input left"},             // the high-pass frequency to the main output
      {FALSE, 1188 + 10, 32767, "music input right"},       // KeyControl
      {FALSE, 2376 + 2, 61, "dynamic EQ"},                  // Threshold of band 0
      {FALSE, 2376 + 28, -1, "dynamic EQ"},                 // Ratio of band 2
      {FALSE, 2610 + 2, 5, "MIC 1"},                        // Feedback 0..4
      {FALSE, 4128 + 20, 2, "MIC 2"},                       // EQBypass
      {FALSE, 5646 + 12, 91, "echo A"},                     // Repeat 0..90
      {FALSE, 6278 + 16, 101, "echo B"},                    // RightDelay
      {FALSE, 6910 + 10, 81, "reverb"},                     // ReverbTime
      {FALSE, 7536 + 20, 501, "main output left (Sing)"},   // Delay
      {FALSE, 9236 + 0, 201, "main output right (Sing)"},   // MusicLevel
      {FALSE, 10936 + 30, 41, "surround left (Sing)"},      // LimiterRatio
      {FALSE, 13486 + 24, 35, "surround right (Disco)"},    // LimiterThreshold
      {FALSE, 14336 + 22, 2, "centre (Sing)"},              // Mute
      {FALSE, 15186 + 26, 20, "centre (Disco)"},            // LimiterAttack
      {FALSE, 16036 + 28, 8, "subwoofer (Sing)"},           // LimiterRelease
      {FALSE, 16886 + 32, -5, "subwoofer (Disco)"},         // EQBypass
      {FALSE, 17736 + 22, 3, "recording output"},           // RightMute
      {FALSE, 18102 + 0, 181, "user EQ limits"},            // music bass: highest gain
      {FALSE, 18102 + 4, 0xFFFF, "user EQ limits"},         // music bass: deepest cut
      {FALSE, 18102 + 34, 121, "user EQ limits"},           // mic treble: deepest cut
      {FALSE, 18546 + 0, 85, "volumes"},                    // MicVolume 0..84
      {FALSE, 18546 + 18, 32767, "volumes"},                // ModeAloneVolume
      {FALSE, 18102 + 36 + 8, 181, "user EQ limits"},       // gain index of the music EQ's bass band
      {TRUE, 0, 2, "hidden music EQ"},                      // EQBypass
      {TRUE, 342 + 2 + 8, 200, "hidden MIC 1 EQ"},          // gain index of band 0
      {TRUE, 684 + 2 + 3 * 68 + 6, -1, "hidden MIC 2 EQ"},  // frequency index of band 3
  };
  doc->GetMICData(0)->SetFeedback(3);
  const Bytes before = Store(*doc, FALSE);
  const Bytes beforeHidden = Store(*doc, TRUE);
  const std::vector<short> image = SnapshotImage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    Bytes bad = c.hide ? goodHidden : good;
    PutWord(bad, c.at, c.value);
    EXPECT_FALSE(Load(*doc, bad, c.hide));
    EXPECT_EQ(doc->GetOutOfRangeSections(), c.section);
    EXPECT_EQ(SnapshotImage(), image);
    EXPECT_TRUE(doc->GetMICData(0)->IsFeedbackChanged());
    EXPECT_EQ(Store(*doc, FALSE), before);
    EXPECT_EQ(Store(*doc, TRUE), beforeHidden);
  }

  // The sections are named in file order, all of them.
  Bytes bad = good;
  PutWord(bad, 18546 + 2, 32767);
  PutWord(bad, 0 + 10, 32767);
  PutWord(bad, 18102 + 4, 0xFFFF);
  EXPECT_FALSE(Load(*doc, bad, FALSE));
  EXPECT_EQ(doc->GetOutOfRangeSections(), "music input left, user EQ limits, volumes");
}

// Words whose meaning the program does not know load as they are.
TEST_F(PresetFileTest, WordsTheProgramDoesNotKnowLoadAsTheyAre) {
  Bytes file = Store(*doc, FALSE);
  PutWord(file, 20, -7);              // music: word 87
  PutWord(file, 18102 + 14, 32767);   // user EQ limits: the current word of the music treble row
  PutWord(file, 18546 + 20, -32768);  // volumes: word 10
  CAudioData other;
  ASSERT_TRUE(Load(other, file, FALSE));
  EXPECT_TRUE(other.GetOutOfRangeSections().IsEmpty());
  EXPECT_EQ(other.GetMusicData(0)->GetWord87(), -7);
  EXPECT_EQ(other.m_SoundEnhanceData.GetCurrentWord(2), 32767);
  EXPECT_EQ(other.m_VolSettingData.GetVolumeWord10(), -32768);
  EXPECT_EQ(Store(other, FALSE), file);
}

// The box may send words outside their ranges; a file saved from what it sent holds them brought
// into range, says where, and loads.
TEST_F(PresetFileTest, ADocumentReadFromTheBoxWithWordsOutOfRangeSavesAFileThatLoads) {
  std::vector<short> image(kParamImageWords, 0);
  CAudioData fresh;
  fresh.StoreToImage(image.data());
  // EQ words of the microphone's band 3 (block 221, bands from word 15) and the reverb's crossover
  // (block 549, word 6), a limit and a volume.
  short* micBand3 = &image[221 + 15 + 5 * 3];
  micBand3[0] = 9;      // type
  micBand3[1] = -20;    // frequency index
  micBand3[2] = 500;    // gain index
  micBand3[3] = 300;    // Q index
  micBand3[4] = -1;     // slope index
  image[549 + 6] = 77;  // reverb high-pass slope type
  image[549 + 7] = -3;  // its frequency index
  image[1479 + 31] = -1;
  image[1600 + 1] = 32767;
  const std::vector<short> hideBand(5, 999);
  std::copy(hideBand.begin(), hideBand.end(), &image[1574 + 1]);
  doc->LoadFromImage(image.data());

  const Bytes file = Store(*doc, FALSE);
  ASSERT_EQ(file.size(), 18568u);
  EXPECT_EQ(doc->GetOutOfRangeSections(), "MIC 1, reverb, user EQ limits, volumes");
  const Bytes hidden = Store(*doc, TRUE);
  EXPECT_EQ(doc->GetOutOfRangeSections(), "hidden MIC 2 EQ");
  EXPECT_EQ(doc->GetMICData(0)->GetFilter(3)->GetGainIndex(), 500) << "the document keeps what the box sent";

  CAudioData other;
  ASSERT_TRUE(Load(other, file, FALSE));
  ASSERT_TRUE(Load(other, hidden, TRUE));
  const CFilter* band = other.GetMICData(0)->GetFilter(3);
  EXPECT_EQ(band->GetType(), kFilterHighShelf);
  EXPECT_EQ(band->GetFreqIndex(), 0);
  EXPECT_EQ(band->GetGainIndex(), kMaxGainIndex);
  EXPECT_NEAR(band->GetGain(), 12.0, 1e-9);
  EXPECT_EQ(band->GetQIndex(), kMaxQIndex);
  EXPECT_EQ(band->GetSlopeIndex(), 0);
  EXPECT_EQ(other.m_ReverbData.GetHighPassFilter()->GetCrossoverType(), 12);
  EXPECT_EQ(other.m_ReverbData.GetHighPassFilter()->GetCrossoverFreqIndex(), 0);
  EXPECT_EQ(other.m_SoundEnhanceData.GetMusicBassMaxGain(), 120);
  EXPECT_EQ(other.m_VolSettingData.GetMusicVolume(), 84);
  EXPECT_EQ(other.GetHideMICData(1)->GetFilter(0)->GetGainIndex(), kMaxGainIndex);
  // What loaded is in range: saved again, it is the same file and nothing is reported.
  EXPECT_EQ(Store(other, FALSE), file);
  EXPECT_TRUE(other.GetOutOfRangeSections().IsEmpty());
}

// Whatever words the box sends, the two files saved from them load.
TEST_F(PresetFileTest, AnyImageSavesFilesThatLoad) {
  std::vector<short> image(kParamImageWords);
  unsigned seed = 12345;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    for (short& w : image) {
      seed = seed * 1103515245u + 12345u;
      const unsigned r = seed >> 16;
      // Mostly small words, as indexes are, with now and then any 16-bit value.
      w = static_cast<short>(r % 8 == 0 ? r : r % 400 - 20);
    }
    CAudioData fromBox;
    fromBox.LoadFromImage(image.data());
    CAudioData other;
    EXPECT_TRUE(Load(other, Store(fromBox, FALSE), FALSE)) << other.GetOutOfRangeSections().GetString();
    EXPECT_TRUE(Load(other, Store(fromBox, TRUE), TRUE)) << other.GetOutOfRangeSections().GetString();
  }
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
    doc->GetMICData(0)->GetFilter(2)->SetQChanged(TRUE);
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

// The box gets a band's words; the curve, its handle and its tip draw from the values stored beside
// them. A file whose values disagree with its words loads as the words say: what the user sees is
// what the box gets, the same as from the file whose values agree.
TEST_F(PresetFileTest, ValuesThatDisagreeWithTheirWordsLoadAsTheWordsSay) {
  CAudioData source;
  FillDocument(source);
  CFilter* gainBand = source.GetMusicData(0)->GetFilter(0);
  gainBand->SetGainIndex(144);  // 4.8 dB
  gainBand->UpdateGain();
  CFilter* qBand = source.GetMusicData(0)->GetFilter(1);
  // Q and slope show in the curve of a band that is not at 0 dB.
  for (CFilter* f : {source.GetMusicData(0)->GetFilter(1), source.m_SoundEnhanceData.GetMicFilter(2)}) {
    f->SetGainIndex(90);
    f->UpdateGain();
  }
  qBand->SetQIndex(30);
  qBand->UpdateQ();
  CFilter* lowPassFilter = source.GetSubData(1)->GetLowPassFilter();
  lowPassFilter->SetCrossoverFreqIndex(200);
  lowPassFilter->UpdateLowPassFreq();
  const Bytes good = Store(source, FALSE);
  const CRect plot(0, 0, 700, 300);
  source.SetPlotRect(plot);

  const size_t music0 = 32;                     // music channel 0's first band
  const size_t lowPass = 16886 + 34 + 11 * 68;  // subwoofer (Disco)'s low-pass: "24dB Link-Riley"
  const size_t shelf = 18546 - 68;              // the user EQ's last mic band: a high shelf
  const struct {
    const char* name;
    size_t at;  // byte offset of the field
    bool isDouble;
    double value;
    std::function<CFilter*(CAudioData&)> filter;
  } cases[] = {
      {"gain 3.0 dB beside a word of 4.8 dB", music0 + 30, true, 3.0,
       [](CAudioData& d) { return d.GetMusicData(0)->GetFilter(0); }},
      {"a Q beside its word's other Q", music0 + 68 + 22, true, 5.0,
       [](CAudioData& d) { return d.GetMusicData(0)->GetFilter(1); }},
      {"a slope beside its word's other slope", shelf + 22, true, 0.4,
       [](CAudioData& d) { return d.m_SoundEnhanceData.GetMicFilter(2); }},
      {"flat beside a slope type", lowPass + 64, false, 1,
       [](CAudioData& d) { return d.GetSubData(1)->GetLowPassFilter(); }},
      {"another slope's order code", lowPass + 48, false, 3,
       [](CAudioData& d) { return d.GetSubData(1)->GetLowPassFilter(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes damaged = good;
    if (c.isDouble)
      PutDouble(damaged, c.at, c.value);
    else
      PutWord(damaged, c.at, static_cast<int>(c.value));
    ASSERT_NE(damaged, good);
    CAudioData loaded;
    loaded.SetPlotRect(plot);
    ASSERT_TRUE(Load(loaded, damaged, FALSE));
    CFilter* shown = c.filter(loaded);
    CFilter* meant = c.filter(source);
    EXPECT_EQ(shown->GetGain(), meant->GetGain());
    EXPECT_EQ(shown->GetQ(), meant->GetQ());
    EXPECT_EQ(shown->IsFlat(), meant->IsFlat());
    EXPECT_TRUE(std::equal(std::begin(shown->m_dResponse), std::end(shown->m_dResponse),
                           std::begin(meant->m_dResponse)))
        << "the curve";
    EXPECT_EQ(shown->m_rcHandle, meant->m_rcHandle);
    EXPECT_EQ(shown->GetTipText(), meant->GetTipText()) << "the legend";
    EXPECT_TRUE(Store(loaded, FALSE) == good) << "saved again, it is the file whose values agree";
  }
  EXPECT_NE(gainBand->GetTipText().Find("Gain:4.8dB"), -1);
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
