// The input and effect pages in the main window's page area on Xvfb, filled from a document with
// some values set; each screen is saved as a PNG in the test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/uitexts.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/viewstate.h"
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

TEST_F(PagesOnXvfb, InputEveryPageDrawsInThePageArea) {
  FillTextTables(FALSE);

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
