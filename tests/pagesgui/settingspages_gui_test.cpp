// The volume panel with each of its pages and the user EQ limits page on a real display (Xvfb,
// or skipped when there is none); each screen is saved as a PNG in the test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/uitexts.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/settings/settingspanel.h"
#include "pages/settings/soundenhancedlg.h"
#include "pages/settings/volumedlg.h"
#include "resources/settingsids.h"
#include "tests/gui/xvfb.h"
#include "tests/pages/fakepagehost.h"

using namespace guitest;

namespace {

// A host window that reports its background as erased without painting it, so what the screen
// shows comes from the page drawn over it.
class Area : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class SettingsPagesOnXvfb : public OnXvfb {};

TEST_F(SettingsPagesOnXvfb, ThePanelPagesAndTheLimitsPageDraw) {
  FillTextTables(FALSE);

  CAudioData doc;
  doc.m_VolSettingData.SetMusicVolume(30);
  doc.m_VolSettingData.SetMaxMusicVolume(60);
  doc.m_VolSettingData.SetMicVolume(50);
  doc.m_VolSettingData.SetMaxMicVolume(84);
  doc.m_VolSettingData.SetMaxEffectVolume(42);
  doc.m_SoundEnhanceData.SetMusicBassMaxGain(150);
  doc.m_SoundEnhanceData.GetMusicFilter(0)->SetGainIndex(140);
  // Each fixed-width mode name is first filled with spaces and then has its text copied over the
  // front, so the field is space-padded and memcpy adds no NUL.
  static const char* const kNames[] = {"KTV", "Party", "Duet", "Concert"};
  for (int i = 0; i < 4; ++i) {
    std::memset(g_ModeNames[i], ' ', kModeNameBytes);
    std::memcpy(g_ModeNames[i], kNames[i], std::strlen(kNames[i]));
  }
  // The current-mode word is set in the parameter image before the system data loads from it, so
  // the loaded system data carries mode 1.
  g_ParamImage[kWordCurrentMode] = 1;
  doc.m_SystemData.LoadFromImage(g_ParamImage);
  SetPagesDocument(&doc);
  pagetest::FakePageHost host;  // linked
  // The fake host stays installed for the whole test and is cleared at the end, before host goes
  // out of scope.
  SetPageHost(&host);

  const std::filesystem::path folder = std::filesystem::path(ZORBEL_TEST_OUTPUT) / "settings-gui-Mode";
  // The folder is emptied and made again so that files left by an earlier run never show up in the
  // list.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);

  Area panelArea;
  ASSERT_TRUE(
      panelArea.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE, 0, 0, 240, 568, nullptr, nullptr));
  CVolumeDlg volume(&panelArea);
  ASSERT_TRUE(volume.Create(CVolumeDlg::IDD, &panelArea));
  volume.MoveWindow(0, 0, 240, 568);
  volume.m_systemSettingDlg.m_files.SetFolder(folder.string().c_str());
  // Three mode files, one with a non-ASCII name, are written from doc before ListModeFiles reads
  // the folder.
  for (const char* name : {"KTV night", "Rehearsal", "卡拉OK"})
    volume.m_systemSettingDlg.m_files.Save(doc, CString(name) + ".zbdat");
  volume.m_systemSettingDlg.ListModeFiles();
  volume.ShowMainControlPage();
  volume.m_mainControlDlg.RefreshFromData();
  volume.m_systemSettingDlg.RefreshFromData();
  volume.ShowWindow(SW_SHOW);

  // Invalidates the window and pumps messages for up to 500 ms with a condition that never holds,
  // giving the page time to paint before the screen is saved.
  const auto shoot = [&](CWnd& window, const char* name) {
    window.Invalidate();
    Pump(500, [] { return false; });
    const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/page-" + name + ".png";
    EXPECT_TRUE(SaveScreen(server.Display(), window.m_hWnd, out)) << name;
  };
  shoot(panelArea, "maincontrol");
  // The pixel at (2, 560), near the panel's bottom left, must be the panel background colour.
  EXPECT_EQ(SurfacePixel(panelArea.m_hWnd, 2, 560), kSettingsPanelBack);
  // A BN_CLICKED WM_COMMAND from the system-setting button switches the panel to that page without
  // a real mouse click.
  volume.SendMessage(WM_COMMAND, MAKEWPARAM(zorbel::resources::IDC_VOLUME_SYSTEM_SETTING, BN_CLICKED), 0);
  shoot(panelArea, "systemsetting");
  EXPECT_EQ(SurfacePixel(panelArea.m_hWnd, 2, 560), kSettingsPanelBack);
  // Thirty files: more than the ten rows the list shows, so it shows its scroll bar.
  for (int i = 4; i <= 30; ++i)
    std::filesystem::copy_file(folder / "Rehearsal.zbdat",
                               folder / ("Preset " + std::to_string(i) + ".zbdat"));
  // The list is read again so that it picks up the 27 copies: 3 saved files plus 27 copies make
  // 30.
  volume.m_systemSettingDlg.ListModeFiles();
  shoot(panelArea, "systemsetting-30files");

  Area pageArea;
  ASSERT_TRUE(
      pageArea.CreateEx(0, nullptr, "limits", WS_POPUP | WS_VISIBLE, 0, 0, 960, 220, nullptr, nullptr));
  CSoundEnhanceDlg limits(&pageArea);
  ASSERT_TRUE(limits.Create(CSoundEnhanceDlg::IDD, &pageArea));
  limits.MoveWindow(0, 0, 960, 220);
  // The route kind is set before RefreshFromData so the refresh reads it.
  g_CurRouteKind = 14;
  limits.RefreshFromData();
  limits.ShowWindow(SW_SHOW);
  shoot(pageArea, "soundenhance");

  // Pages are destroyed before their host windows, and the host and document pointers are cleared
  // last, before host and doc go out of scope.
  limits.DestroyWindow();
  pageArea.DestroyWindow();
  volume.DestroyWindow();
  panelArea.DestroyWindow();
  std::filesystem::remove_all(folder);
  SetPageHost(nullptr);
  SetPagesDocument(nullptr);
}

}  // namespace
