// The input and effect pages in the main window's page area on Xvfb, filled from a document with
// some values set; each screen is saved as a PNG in the test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/modelglobals.h"
#include "pages/input/effectdlg.h"
#include "pages/input/micadlg.h"
#include "pages/input/micbdlg.h"
#include "pages/input/musicdlg.h"
#include "pages/input/recordscoredlg.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "tests/gui/xvfb.h"
#include "tests/pagesgui/pageshots.h"

using namespace guitest;
using pageshots::PagesOnXvfb;

namespace {

// The texts the pages take from the Chinese table.
void FillTexts() {
  const char* group0[] = {"回声A", "回声B", "混响"};
  for (int i = 0; i < 3; ++i) g_UIText[0][5 + i] = group0[i];
  const char* bandRows[] = {"增益", "类型", "频率", "Q值"};
  for (int i = 0; i < 4; ++i) g_UIText[1][i] = bandRows[i];
  const char* crossover[] = {"高通类型", "高通频率点", "低通类型", "低通频率点"};
  for (int i = 0; i < 4; ++i) g_UIText[2][i] = crossover[i];
  const char* limiter[] = {"启动电平", "启动时间", "释放比例", "压缩比例"};
  for (int i = 0; i < 4; ++i) g_UIText[3][i] = limiter[i];
  const char* music[] = {"输入选择", "", "输入1音量", "输入2音量", "光纤音量", "变调", "蓝牙音量", "USB音量"};
  for (int i = 0; i < 8; ++i) g_UIText[5][i] = music[i];
  const char* mic[] = {"输入增益",    "啸叫抑制",      "启动电平",    "启动时间",     "释放时间",
                       "麦克风1压限", "麦克风1噪声门", "麦克风2压限", "麦克风2噪声门"};
  for (int i = 0; i < 9; ++i) g_UIText[7][i] = mic[i];
  const char* effect[] = {"回声音量",     "回声直达声", "回声预延时", "回声延时",   "回声重复比例",
                          "右通道预延时", "右通道延时", "混响音量",   "混响直达声", "混响预延时",
                          "混响时间",     "回声高低通", "混响高低通"};
  for (int i = 0; i < 13; ++i) g_UIText[8][i] = effect[i];
  const char* record[] = {"音乐音量",     "麦克风音量", "回声A效果音量", "回声B效果音量",
                          "混响效果音量", "左静音",     "右静音"};
  for (int i = 0; i < 7; ++i) g_UIText[9][i] = record[i];
  g_UIText[9][22] = "录音评分分频";
}

TEST_F(PagesOnXvfb, InputEveryPageDrawsInThePageArea) {
  FillTexts();

  CAudioData doc;
  SetPagesDocument(&doc);
  CAudioMusicData* music = doc.GetMusicData(0);
  music->SetInputSelect(1);
  music->SetIn1Volume(30);
  music->SetKeyControl(9);
  music->GetFilter(2)->SetGainIndex(160);
  music->GetFilter(4)->SetType(kFilterLowShelf);
  music->GetHighPassFilter()->SetCrossoverType(4);
  music->GetHighPassFilter()->SetCrossoverFreqIndex(60);
  CAudioMICData* mic = doc.GetMICData(0);
  mic->SetInputLevel(28);
  mic->SetLimiterRatio(12);
  mic->GetFilter(1)->SetGainIndex(80);
  doc.GetMICData(1)->GetFilter(6)->SetType(kFilterHighShelf);
  doc.GetEchoData(0)->SetEchoLevel(70);
  doc.GetEchoData(0)->SetDelay(125);
  doc.m_ReverbData.SetReverbTime(40);
  doc.m_RecordScoreData.SetMusicLevel(150);
  doc.m_RecordScoreData.SetLeftMute(1);

  const std::vector<pageshots::Shot> shots = {
      {"music", CMusicDlg::IDD, [](CWnd* p) -> CDialog* { return new CMusicDlg(p); },
       [](CDialog* d) { static_cast<CMusicDlg*>(d)->RefreshFromData(0); }},
      {"mica", CMicADlg::IDD, [](CWnd* p) -> CDialog* { return new CMicADlg(p); },
       [](CDialog* d) { static_cast<CMicADlg*>(d)->RefreshFromData(); }},
      {"micb", CMicBDlg::IDD, [](CWnd* p) -> CDialog* { return new CMicBDlg(p); },
       [](CDialog* d) { static_cast<CMicBDlg*>(d)->RefreshFromData(); }},
      {"echo", CEffectDlg::IDD, [](CWnd* p) -> CDialog* { return new CEffectDlg(p); },
       [](CDialog* d) {
         g_CurEffectPage = 0;
         static_cast<CEffectDlg*>(d)->ShowCurrentPage();
       },
       78 + 12},  // the effect page's children bring the panel right of the buttons
      {"reverb", CEffectDlg::IDD, [](CWnd* p) -> CDialog* { return new CEffectDlg(p); },
       [](CDialog* d) {
         g_CurEffectPage = 2;
         static_cast<CEffectDlg*>(d)->ShowCurrentPage();
       },
       78 + 12},  // the effect page's children bring the panel right of the buttons
      {"recordscore", CRecordScoreDlg::IDD, [](CWnd* p) -> CDialog* { return new CRecordScoreDlg(p); },
       [](CDialog* d) { static_cast<CRecordScoreDlg*>(d)->RefreshFromData(); }},
  };
  pageshots::ShootPages(server, shots);

  g_CurEffectPage = 0;
}

}  // namespace
