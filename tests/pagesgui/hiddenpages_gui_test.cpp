// The hidden pages on a real display: the container with each of its children, the hidden EQ
// and system settings pages alone and the hidden general page, saved as PNGs in the test output.
// Every picture must show the page's own colours up to the left edge: no strip is left unpainted.
#include <cstring>
#include <filesystem>

#include "app/uitexts.h"
#include "model/accessstate.h"
#include "model/audiodata.h"
#include "model/filter.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/hideonedlg.h"
#include "tests/pages/tempfolder.h"
#include "tests/pagesgui/pageshots.h"

using namespace pageshots;

namespace {

class HiddenPagesOnXvfb : public PagesOnXvfb {};

TEST_F(HiddenPagesOnXvfb, EveryHiddenPageDrawsItsWholeArea) {
  FillTextTables(FALSE);
  CAudioData doc;
  SetPagesDocument(&doc);
  doc.m_HideMusicData.GetFilter(1)->SetGainIndex(150);
  doc.GetHideMICData(0)->GetFilter(3)->SetType(kFilterLowShelf);
  doc.m_SoundEnhanceData.SetMusicBassMaxGain(150);
  doc.m_SoundEnhanceData.GetMusicFilter(0)->SetGainIndex(140);
  doc.m_VolSettingData.SetInitMusicVolume(40);
  doc.GetMusicData(0)->SetMusicToMainHPType(8);
  std::memset(g_HideModeNames[0], ' ', kModeNameBytes);
  std::memcpy(g_HideModeNames[0], "Hidden one", 10);
  const std::filesystem::path folder = pagetest::FreshTempFolder("hidden-gui");

  g_HiddenAccessLevel = 2;
  const int panelInChild = 100;  // the container's children start at x 78
  std::vector<Shot> shots;
  for (int child = 0; child < 4; ++child) {
    static const char* const kNames[4] = {"hide-music", "hide-mica", "hide-micb", "hide-system"};
    shots.push_back({kNames[child], CHideDlg::IDD, [](CWnd* p) -> CDialog* { return new CHideDlg(p); },
                     [child, folder](CDialog* d) {
                       auto* hide = static_cast<CHideDlg*>(d);
                       hide->m_HideSystemSettingDlg.m_files.SetFolder(folder.string().c_str());
                       hide->m_HideSystemSettingDlg.ListModeFiles();
                       g_CurHidePage = child;
                       hide->ShowCurrentPage();
                     },
                     panelInChild});
    // The buttons end before the child page beside them (at x 78): whole, not under it.
    if (child < 3)
      shots.back().check = [](HWND area) {
        const COLORREF button = guitest::SurfacePixel(area, 72, 42);
        EXPECT_NE(button, zorbel::pages::kPageBackground);
        EXPECT_NE(button, zorbel::pages::kPagePanel);
      };
  }
  shots.push_back({"hide-music-alone", CHideMusicDlg::IDD,
                   [](CWnd* p) -> CDialog* { return new CHideMusicDlg(p); },
                   [](CDialog* d) { static_cast<CHideMusicDlg*>(d)->RefreshFromData(); }});
  shots.push_back({"hide-system-alone", CHideSystemSettingDlg::IDD,
                   [](CWnd* p) -> CDialog* { return new CHideSystemSettingDlg(p); },
                   [folder](CDialog* d) {
                     auto* page = static_cast<CHideSystemSettingDlg*>(d);
                     page->m_files.SetFolder(folder.string().c_str());
                     page->ListModeFiles();
                     page->RefreshFromData();
                   }});
  shots.push_back({"hide-one", CHideOneDlg::IDD, [](CWnd* p) -> CDialog* { return new CHideOneDlg(p); },
                   [](CDialog* d) { static_cast<CHideOneDlg*>(d)->RefreshFromData(); }});
  ShootPages(server, shots);
  g_HiddenAccessLevel = 0;
  g_CurHidePage = 0;
  std::filesystem::remove_all(folder);
}

}  // namespace
