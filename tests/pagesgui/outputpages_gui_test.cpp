// The five output pages in the main window's page area on Xvfb, filled from a document with
// some values set; each screen is saved as a PNG in the test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/modelglobals.h"
#include "pages/output/arounddlg.h"
#include "pages/output/cendlg.h"
#include "pages/output/dynamiceqdlg.h"
#include "pages/output/mainoutdlg.h"
#include "pages/output/subdlg.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "tests/gui/xvfb.h"
#include "tests/pagesgui/pageshots.h"

using namespace guitest;
using pageshots::PagesOnXvfb;

namespace {

// The texts the pages take from the Chinese table.
void FillTexts() {
  const char* bandRows[] = {"增益", "类型", "频率", "Q值"};
  for (int i = 0; i < 4; ++i) g_UIText[1][i] = bandRows[i];
  const char* crossover[] = {"高通类型", "高通频率点", "低通类型", "低通频率点"};
  for (int i = 0; i < 4; ++i) g_UIText[2][i] = crossover[i];
  const char* limiter[] = {"启动电平", "启动时间", "释放比例", "压缩比例"};
  for (int i = 0; i < 4; ++i) g_UIText[3][i] = limiter[i];
  const char* dynamic[] = {"动态均衡工作类型", "关闭", "低启动", "高启动"};
  for (int i = 0; i < 4; ++i) g_UIText[6][i] = dynamic[i];
  const char* group9[] = {
      "音乐音量",   "麦克风音量", "回声A效果音量", "回声B效果音量", "混响效果音量", "左静音",   "右静音",
      "左通道延时", "右通道延时", "中置静音",      "超低静音",      "中置延时",     "超低延时", "主输出压限",
      "主输出分频", "环绕压限",   "环绕分频",      "中置压限",      "中置分频",     "超低压限", "超低分频"};
  for (int i = 0; i < 21; ++i) g_UIText[9][i] = group9[i];
}

TEST_F(PagesOnXvfb, OutputEveryPageDrawsInThePageArea) {
  FillTexts();

  CAudioData doc;
  SetPagesDocument(&doc);
  CAudioMainOutData* main = doc.GetMainOutData(0);
  main->SetMusicLevel(150);
  main->SetMicLevel(80);
  main->SetLimiterThreshold(20);
  main->GetFilter(1)->SetGainIndex(150);
  main->GetFilter(2)->SetType(kFilterLowShelf);
  main->GetHighPassFilter()->SetCrossoverType(4);
  main->GetHighPassFilter()->SetCrossoverFreqIndex(60);
  doc.GetMainOutData(2)->SetMute(1);
  doc.GetSubData(0)->SetMusicLevel(100);
  doc.m_DynamicEQData.SetWorkType(2, 1);
  doc.m_DynamicEQData.SetThreshold(45, 2);

  const std::vector<pageshots::Shot> shots = {
      {"mainout", CMainOutDlg::IDD, [](CWnd* p) -> CDialog* { return new CMainOutDlg(p); },
       [](CDialog* d) { static_cast<CMainOutDlg*>(d)->RefreshFromData(0); }},
      {"around", CAroundDlg::IDD, [](CWnd* p) -> CDialog* { return new CAroundDlg(p); },
       [](CDialog* d) { static_cast<CAroundDlg*>(d)->RefreshFromData(0); }},
      {"cen", CCenDlg::IDD, [](CWnd* p) -> CDialog* { return new CCenDlg(p); },
       [](CDialog* d) { static_cast<CCenDlg*>(d)->RefreshFromData(0); }},
      {"sub", CSubDlg::IDD, [](CWnd* p) -> CDialog* { return new CSubDlg(p); },
       [](CDialog* d) { static_cast<CSubDlg*>(d)->RefreshFromData(0); }},
      {"dynamiceq", CDynamicEQDlg::IDD, [](CWnd* p) -> CDialog* { return new CDynamicEQDlg(p); },
       [](CDialog* d) { static_cast<CDynamicEQDlg*>(d)->RefreshFromData(); }},
  };
  pageshots::ShootPages(server, shots);
}

}  // namespace
