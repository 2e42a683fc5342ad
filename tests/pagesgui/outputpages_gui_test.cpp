// The five output pages in the main window's page area on Xvfb, filled from a document with
// some values set; each screen is saved as a PNG in the test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/uitexts.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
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

// The document gets values away from their defaults so each page has something of its own to show;
// ShootPages then builds, refreshes, pictures and checks every page in turn, stopping at the first
// page that fails to create.
TEST_F(PagesOnXvfb, OutputEveryPageDrawsInThePageArea) {
  FillTextTables(FALSE);

  CAudioData doc;
  // The pages read this local document; the PagesOnXvfb teardown sets the pointer back to null,
  // since doc is gone once the test body returns.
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

  // Each Shot gives the PNG name, the dialog resource id, a factory that makes the page with the
  // page area as its parent, and the refresh call that loads the model into the page's controls;
  // panelX keeps its default of 12 here.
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
  // Pages are shot one after another, each in a fresh 960 x 220 area that is destroyed before the
  // next page is made.
  pageshots::ShootPages(server, shots);
}

}  // namespace
