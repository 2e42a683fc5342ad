// The hidden pages: the container's access levels and children, the three hidden EQ pages over
// one class, the graph left alone by a refresh of a page that is not shown, and the hidden
// general page's gain limits, route switch and switches.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/bitmapslider.h"
#include "controls/drawcurve.h"
#include "controls/numspin.h"
#include "controls/xpbutton.h"
#include "model/accessstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/hideonedlg.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/listctrl.h"
#include "tests/model/modelstate.h"
#include "tests/pages/fakepagehost.h"
#include "tests/pages/messagecases.h"
#include "tests/pages/pagecontrols.h"
#include "tests/pages/pagetexts.h"
#include "tests/pages/tempfolder.h"

using namespace zorbel::resources;
using pagetest::Ctl;
using pagetest::MoveSlider;
using pagetest::Spin;
using pagetest::Text;
namespace fs = std::filesystem;

namespace {

// The tool strip as the pages see it: the EQ the hidden pages last showed its buttons for.
struct FakeToolStrip : CPageToolStrip {
  void ShowEQButtonsFor(const ViewRoute* shown, int shownChannel) override {
    ++calls;
    route = shown;
    channel = shownChannel;
  }
  void ShowPageButtons() override {}
  int calls = 0;
  const ViewRoute* route = nullptr;
  int channel = 0;
};

class HiddenPages : public ::testing::Test {
 protected:
  void SetUp() override {
    modeltest::ResetModelState();
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    g_HiddenAccessLevel = 2;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 600, nullptr, nullptr));
    ASSERT_TRUE(graph.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 300, 960, 567), &owner, 6506));
    graph.SetAudioData(doc.get());
    g_pDrawCurve = &graph;
    // Not linked, as when the pages run alone.
    host.linked = FALSE;
    host.toolStrip = &strip;
    SetPageHost(&host);
    ASSERT_TRUE(hideOne.Create(CHideOneDlg::IDD, &owner));
    ASSERT_TRUE(hide.Create(CHideDlg::IDD, &owner));
    zorbel::headless::RunUntilIdle();
    while (std::unique_ptr<CSendData> d{doc->ScanChangedParameter()}) {
    }
  }
  void TearDown() override {
    SetPageHost(nullptr);
    g_pDrawCurve = nullptr;
    hide.DestroyWindow();
    hideOne.DestroyWindow();
    owner.DestroyWindow();
    SetPagesDocument(nullptr);
    modeltest::ResetModelState();
  }

  std::vector<pagetest::Packet> Scan() { return pagetest::ScanPackets(*doc); }
  static void Click(CWnd& page, UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  CHideEQDlg* EQPage(int i) {
    CHideEQDlg* pages[3] = {&hide.m_HideMusicDlg, &hide.m_HideMicADlg, &hide.m_HideMicBDlg};
    return pages[i];
  }
  CWnd* Child(int i) {
    CWnd* pages[4] = {&hide.m_HideMusicDlg, &hide.m_HideMicADlg, &hide.m_HideMicBDlg,
                      &hide.m_HideSystemSettingDlg};
    return pages[i];
  }

  zorbel::headless::TestEnvironment env;
  std::unique_ptr<CAudioData> doc;
  pagetest::FakePageHost host;
  CWnd owner;
  FakeToolStrip strip;
  CDrawCurve graph;
  CHideOneDlg hideOne{&owner};
  CHideDlg hide{&owner};
};

TEST_F(HiddenPages, AccessLevelDecidesButtonsChildAndGraph) {
  struct Case {
    int level;
    int lastPage;
    bool shown;         // the container stays on screen
    bool buttons[4];    // visible buttons
    int child;          // visible child, -1 for "as it was left"
    int hidePageAfter;  // g_CurHidePage afterwards
    int route;          // g_CurRouteKind afterwards (16: untouched)
  };
  const Case cases[] = {
      {0, 2, false, {true, true, true, true}, -1, 2, 16},
      {1, 2, false, {true, true, true, true}, -1, 2, 16},
      {2, 2, true, {true, true, true, true}, 2, 2, 13},
      {2, 3, true, {true, true, true, true}, 3, 3, 18},
      {2, 0, true, {true, true, true, true}, 0, 0, 12},
      // Level 3 offers the music EQ alone, and the tool strip's reset and bypass follow it.
      {3, 2, true, {true, false, false, false}, 0, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", last page " << c.lastPage);
    g_HiddenAccessLevel = 2;
    hide.ShowWindow(SW_SHOW);
    for (UINT id = IDC_HIDE_MUSIC; id <= IDC_HIDE_SYSTEM; ++id)
      hide.GetDlgItem(static_cast<int>(id))->ShowWindow(SW_SHOW);
    Click(hide, IDC_HIDE_MUSIC + static_cast<UINT>(c.lastPage));
    ASSERT_EQ(g_CurHidePage, c.lastPage);
    g_HiddenAccessLevel = c.level;
    g_CurRouteKind = 16;
    g_CurRouteKind = 16;
    hide.ShowCurrentPage();
    EXPECT_EQ(hide.IsWindowVisible() != FALSE, c.shown);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(hide.GetDlgItem(static_cast<int>(IDC_HIDE_MUSIC + i))->IsWindowVisible() != FALSE || !c.shown,
                c.buttons[i] || !c.shown)
          << "button " << i;
    const int child = c.child < 0 ? c.lastPage : c.child;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ((Child(i)->GetStyle() & WS_VISIBLE) != 0, i == child) << "child " << i;
    EXPECT_EQ(g_CurHidePage, c.hidePageAfter);
    EXPECT_EQ(g_CurRouteKind, c.route);
    EXPECT_EQ(g_CurRouteKind, c.route);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(
          static_cast<CXPButton*>(hide.GetDlgItem(static_cast<int>(IDC_HIDE_MUSIC + i)))->GetCheck() != 0,
          i == child);
  }
}

TEST_F(HiddenPages, ButtonsPointTheGraphAndSetTheToolStrip) {
  hide.ShowWindow(SW_SHOW);
  doc->GetHideMICData(1)->SetEQBypass(1);
  struct Case {
    UINT button;
    int hidePage, route, indexRoute;
    bool eqButtons, bypassOn;
  };
  const Case cases[] = {
      {IDC_HIDE_MIC_B, 2, 13, 24, true, true},
      {IDC_HIDE_SYSTEM, 3, 18, -1, false, false},
      {IDC_HIDE_MIC_A, 1, 13, 23, true, false},
      {IDC_HIDE_MUSIC, 0, 12, 22, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(hide, c.button);
    EXPECT_EQ(g_CurHidePage, c.hidePage);
    EXPECT_EQ(g_CurRouteKind, c.route);
    EXPECT_EQ(g_CurRouteKind, c.route);
    if (c.indexRoute >= 0) {
      EXPECT_EQ(ShownRouteNumber(), c.indexRoute);
    }
    ASSERT_EQ(strip.route != nullptr, c.eqButtons);
    if (c.eqButtons) {
      // The EQ the graph shows, as its switch is.
      EXPECT_EQ(strip.route->base + strip.channel, c.indexRoute);
      EXPECT_EQ(strip.route->IsBypassed(*doc, strip.channel), c.bypassOn);
    }
  }
}

// Pages run without a main window (before it registers, and in tests): the buttons still switch
// the children and point the graph, and leave the tool strip alone.
TEST_F(HiddenPages, WithoutAMainWindowTheButtonsStillSwitchTheChildren) {
  SetPageHost(nullptr);
  hide.ShowWindow(SW_SHOW);
  const std::pair<UINT, int> cases[] = {{IDC_HIDE_MIC_B, 2}, {IDC_HIDE_SYSTEM, 3}, {IDC_HIDE_MUSIC, 0}};
  for (const auto& [button, child] : cases) {
    SCOPED_TRACE(button);
    Click(hide, button);
    EXPECT_EQ(g_CurHidePage, child);
    EXPECT_TRUE(Child(child)->IsWindowVisible());
    EXPECT_EQ(strip.calls, 0);
  }
  EXPECT_EQ(g_CurRouteKind, 12);
}

TEST_F(HiddenPages, EachHiddenEQPageWritesItsOwnModule) {
  hide.ShowWindow(SW_SHOW);
  const UINT buttons[3] = {IDC_HIDE_MUSIC, IDC_HIDE_MIC_A, IDC_HIDE_MIC_B};
  const UINT bases[3] = {kHideMusicBase, kHideMicABase, kHideMicBBase};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Scan();
    Click(hide, buttons[i]);
    CHideEQDlg& page = *EQPage(i);
    CAudioEQModule* module =
        i == 0 ? static_cast<CAudioEQModule*>(&doc->m_HideMusicData) : doc->GetHideMICData(i - 1);
    EXPECT_EQ(ShownRouteNumber(), 22 + i);
    const BandColumnIds ids = HideEQBandIds(bases[i]);
    // A gain edit in the fourth column: band 3 selected, on the page and on the graph.
    Spin(page, ids.gainSpin + 3, 150);
    EXPECT_EQ(module->GetFilter(3)->GetGainIndex(), 150);
    EXPECT_EQ(graph.m_nSelFilterIndex, 3);
    EXPECT_EQ(Ctl<CBitmapSlider>(page, ids.gainSlider + 3)->GetPos(), 30);
    // The gain slider at its top and bottom.
    MoveSlider(page, ids.gainSlider + 1, 0);
    EXPECT_EQ(module->GetFilter(1)->GetGainIndex(), 180);
    MoveSlider(page, ids.gainSlider + 1, 180);
    EXPECT_EQ(module->GetFilter(1)->GetGainIndex(), 0);
    // No other id moves a band.
    page.SendMessage(WM_SLIDER_MOVED, ids.gainSlider + 5, 0);
    const std::vector<pagetest::Packet> sent = Scan();
    ASSERT_FALSE(sent.empty());
    for (const pagetest::Packet& p : sent) EXPECT_EQ(p.module, 22 + i);
    // The graph's notice of this page's route lands in its columns (the graph has written the band).
    module->GetFilter(4)->SetFreqIndex(200);
    page.UpdateFilterFromCurve(4);
    EXPECT_EQ(Ctl<CNumSpin>(page, ids.freqSpin + 4)->GetPos(), 200);
    page.RefreshFromData();
    EXPECT_EQ(graph.m_nSelFilterIndex, 4);
  }
}

TEST_F(HiddenPages, RefreshOfAPageNotShownLeavesTheGraphAlone) {
  // The user EQ limits page shows the music user EQ with its second band selected.
  hide.ShowWindow(SW_HIDE);
  hideOne.ShowWindow(SW_HIDE);
  g_CurRouteKind = 14;
  g_CurRouteKind = 14;
  graph.DropTrackedBand();
  graph.m_nSelFilterIndex = 1;
  graph.DrawCurve(1);
  // The hidden music page had its last band selected (the graph's notice of a drag of it).
  hide.m_HideMusicDlg.UpdateFilterFromCurve(4);
  doc->m_HideMusicData.GetFilter(2)->SetGainIndex(170);

  // A hidden mode recall refreshes all three hidden EQ pages; a write-all the general page.
  for (int i = 0; i < 3; ++i) EQPage(i)->RefreshFromData();
  hideOne.RefreshFromData();
  EXPECT_EQ(g_CurRouteKind, 14);
  EXPECT_EQ(ShownRouteNumber(), 21);
  EXPECT_LE(graph.m_nSelFilterIndex, 2);
  // The page still shows the new values.
  EXPECT_EQ(Ctl<CNumSpin>(hide.m_HideMusicDlg, HideEQBandIds(kHideMusicBase).gainSpin + 2)->GetPos(), 170);

  // Shown, the page takes the graph.
  hide.ShowWindow(SW_SHOW);
  g_CurRouteKind = 12;
  hide.m_HideMusicDlg.RefreshFromData();
  EXPECT_EQ(ShownRouteNumber(), 22);
  EXPECT_EQ(graph.m_nSelFilterIndex, 4);
}

TEST_F(HiddenPages, GeneralPageHoldsUserEQGainsInsideTheirLimits) {
  hideOne.ShowWindow(SW_SHOW);
  g_CurRouteKind = 14;
  hideOne.RefreshFromData();
  CAudioSoundEnhanceData& limits = doc->m_SoundEnhanceData;
  struct Case {
    const char* name;
    bool mic;
    int band, maxGain, maxCut;
    bool slider;
    int input;  // spin position, or slider position
    int stored;
  };
  const Case cases[] = {
      {"typed over the max gain", false, 0, 150, 90, false, 170, 150},
      {"typed under the max cut", false, 0, 150, 90, false, 70, 90},
      {"typed inside", false, 1, 150, 90, false, 120, 120},
      {"typed under the floor", false, 2, 180, 0, false, 30, 60},
      {"slider at its bottom", false, 0, 150, 90, true, 180, 90},
      {"slider below the floor", true, 1, 180, 0, true, 150, 60},
      {"slider over the max gain", true, 2, 130, 60, true, 20, 130},
      // Limits past their own ranges (a box or file may hold them) count as the limits page
      // shows them, so the gain never leaves its field's range.
      {"typed under limits below every gain", false, 1, -1, -1, false, 100, 100},
      {"typed over limits above every gain", true, 0, 400, 400, false, 170, 170},
      {"slider under limits above every gain", true, 1, 400, 400, true, 160, 120},
  };
  const BandColumnIds* blocks[2] = {&kUserMusicBandIds, &kUserMicBandIds};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = c.band + (c.mic ? 3 : 0);
    limits.SetParam(CAudioSoundEnhanceData::kMusicBassMaxGain + 2 * row, static_cast<short>(c.maxGain));
    limits.SetParam(CAudioSoundEnhanceData::kMusicBassMaxCut + 2 * row, static_cast<short>(c.maxCut));
    const BandColumnIds& ids = *blocks[c.mic ? 1 : 0];
    if (c.slider)
      MoveSlider(hideOne, ids.gainSlider + static_cast<UINT>(c.band), c.input);
    else
      Spin(hideOne, ids.gainSpin + static_cast<UINT>(c.band), c.input);
    const CFilter* f = c.mic ? limits.GetMicFilter(c.band) : limits.GetMusicFilter(c.band);
    EXPECT_EQ(f->GetGainIndex(), c.stored);
    EXPECT_EQ(Ctl<CNumSpin>(hideOne, ids.gainSpin + static_cast<UINT>(c.band))->GetPos(), c.stored);
    EXPECT_EQ(Ctl<CBitmapSlider>(hideOne, ids.gainSlider + static_cast<UINT>(c.band))->GetPos(),
              180 - c.stored);
    // The graph shows the user EQ edited last, with the band selected.
    EXPECT_EQ(g_CurRouteKind, c.mic ? 15 : 14);
    EXPECT_EQ(ShownRouteNumber(), c.mic ? 31 : 21);
    EXPECT_EQ(graph.m_nSelFilterIndex, c.band);
    EXPECT_EQ(c.mic ? hideOne.GetSelMicBand() : hideOne.GetSelMusicBand(), c.band);
  }
}

TEST_F(HiddenPages, GeneralPageSwitchesBothWays) {
  hideOne.ShowWindow(SW_SHOW);
  // L/R: from 1 a press gives 0 and copies nothing.
  doc->m_SystemData.SetLRIndependent(1);
  doc->GetMusicData(0)->GetFilter(0)->SetGainIndex(33);
  hideOne.RefreshFromData();
  EXPECT_EQ(Text(hideOne, IDC_HIDEONE_LR_STATE), g_UIText[12][13]);
  Click(hideOne, IDC_HIDEONE_LR_SWITCH);
  EXPECT_EQ(doc->m_SystemData.GetLRIndependent(), 0);
  EXPECT_EQ(g_LRIndependent, 0);
  EXPECT_EQ(Ctl<CXPButton>(hideOne, IDC_HIDEONE_LR_SWITCH)->GetCheck(), 1);
  EXPECT_EQ(Text(hideOne, IDC_HIDEONE_LR_STATE), g_UIText[12][12]);
  EXPECT_NE(doc->GetMusicData(1)->GetFilter(0)->GetGainIndex(), 33);
  EXPECT_EQ(g_ParamImage[1792] & 0xFF, 0);

  // From 0 a press gives 1 and couples music 1 and, in group 1, main output and surround 3 to 1.
  g_OutputGroup = 1;
  doc->GetMainOutData(1)->SetMusicLevel(77);
  doc->GetAroundData(1)->SetMusicLevel(66);
  Click(hideOne, IDC_HIDEONE_LR_SWITCH);
  EXPECT_EQ(doc->m_SystemData.GetLRIndependent(), 1);
  EXPECT_EQ(g_LRIndependent, 1);
  EXPECT_EQ(Ctl<CXPButton>(hideOne, IDC_HIDEONE_LR_SWITCH)->GetCheck(), 0);
  EXPECT_EQ(Text(hideOne, IDC_HIDEONE_LR_STATE), g_UIText[12][13]);
  EXPECT_EQ(doc->GetMusicData(1)->GetFilter(0)->GetGainIndex(), 33);
  EXPECT_EQ(doc->GetMainOutData(3)->GetMusicLevel(), 77);
  EXPECT_EQ(doc->GetAroundData(3)->GetMusicLevel(), 66);
  EXPECT_NE(doc->GetMainOutData(2)->GetMusicLevel(), 77);
  EXPECT_EQ(doc->GetMusicData(0)->GetMusicLink(), 1);
  EXPECT_EQ(doc->GetMusicData(0)->GetMainOutLink(), 1);
  EXPECT_EQ(doc->GetMusicData(0)->GetAroundLink(), 1);
  EXPECT_EQ(g_MusicLink + g_MainOutLink + g_AroundLink, 3);

  // Mode volume: a word of 2 from the box shows on, and one press gives 0, the next 1.
  doc->m_VolSettingData.SetModeAloneVolume(2);
  hideOne.RefreshFromData();
  EXPECT_EQ(Ctl<CXPButton>(hideOne, IDC_HIDEONE_MODE_SWITCH)->GetCheck(), 1);
  EXPECT_EQ(Text(hideOne, IDC_HIDEONE_MODE_STATE), g_UIText[12][12]);
  Click(hideOne, IDC_HIDEONE_MODE_SWITCH);
  EXPECT_EQ(doc->m_VolSettingData.GetModeAloneVolume(), 1);
  EXPECT_EQ(Ctl<CXPButton>(hideOne, IDC_HIDEONE_MODE_SWITCH)->GetCheck(), 1);
  Click(hideOne, IDC_HIDEONE_MODE_SWITCH);
  EXPECT_EQ(doc->m_VolSettingData.GetModeAloneVolume(), 0);
  EXPECT_EQ(Ctl<CXPButton>(hideOne, IDC_HIDEONE_MODE_SWITCH)->GetCheck(), 0);
  EXPECT_EQ(Text(hideOne, IDC_HIDEONE_MODE_STATE), g_UIText[12][13]);
  EXPECT_EQ(g_ParamImage[1609], 0);
}

// Each switch's note starts as far below the switch as the other's: its first line of text stands
// clear of the switch, the long two-line note as much as the short one.
TEST_F(HiddenPages, GeneralPageNotesStandEquallyClearOfTheirSwitches) {
  const struct {
    UINT button, note;
    const char* text;
  } rows[] = {{IDC_HIDEONE_LR_SWITCH, IDC_HIDEONE_LR_NOTE, "说明:开启此功能，左右通道可独立调节"},
              {IDC_HIDEONE_MODE_SWITCH, IDC_HIDEONE_MODE_NOTE,
               "说明:开启此功能，模式开机音量由该模式的初始音量控制，建议关闭"}};
  hideOne.ShowWindow(SW_SHOW);
  for (const auto& row : rows) hideOne.GetDlgItem(static_cast<int>(row.note))->SetWindowText(row.text);
  zorbel::headless::RunUntilIdle();
  CClientDC dc(&hideOne);
  std::vector<int> gaps;
  for (const auto& row : rows) {
    CRect button, note;
    hideOne.GetDlgItem(static_cast<int>(row.button))->GetWindowRect(&button);
    hideOne.GetDlgItem(static_cast<int>(row.note))->GetWindowRect(&note);
    hideOne.ScreenToClient(&button);
    hideOne.ScreenToClient(&note);
    // The first row below the switch with a pixel of the note's red.
    int textTop = -1;
    for (int y = button.bottom; y < note.bottom && textTop < 0; ++y)
      for (int x = note.left; x < note.left + 200 && textTop < 0; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        if (GetRValue(c) > GetGValue(c) + 60) textTop = y;
      }
    ASSERT_GE(textTop, 0) << row.note;
    gaps.push_back(textTop - static_cast<int>(button.bottom));
  }
  EXPECT_GE(gaps[0], 3);
  EXPECT_EQ(gaps[1], gaps[0]);
}

TEST_F(HiddenPages, GeneralPageVolumesAndHighPass) {
  hideOne.ShowWindow(SW_SHOW);
  Scan();
  MoveSlider(hideOne, InitVolumeSliderId(1), 42);
  EXPECT_EQ(doc->m_VolSettingData.GetInitMicVolume(), 42);
  EXPECT_EQ(g_ParamImage[1606], 42);
  EXPECT_EQ(Text(hideOne, InitVolumeValueId(1)), "42");
  // "24dB Butterworth" is slope 8.
  hideOne.SendMessage(WM_DROPLIST_SELCHANGE, kHideOneHPNotify, 8);
  EXPECT_EQ(g_ParamImage[91], 8);
  hideOne.SendMessage(WM_DROPLIST_SELCHANGE, kHideOneHPNotify, 13);
  EXPECT_EQ(g_ParamImage[91], 8);
  MoveSlider(hideOne, IDC_HIDEONE_HP_FREQ, 0);
  EXPECT_EQ(g_ParamImage[92], 0);
  EXPECT_TRUE(Text(hideOne, IDC_HIDEONE_HP_FREQ_VALUE).Right(2) == "Hz");
  EXPECT_EQ(Scan().size(), 3u);
}

// ---- Hidden system settings page ----------------------------------------------------------

// The main window as the page sees it, with the question box answered by `answer`.
class LinkHost : public pagetest::FakePageHost {
 public:
  static inline int answer = 1;
  static void Ask(const CString&, const CString&) { g_ConfirmDelete = answer; }
};

class HiddenSystemPage : public ::testing::Test {
 protected:
  void SetUp() override {
    pagetest::FillDistinctTexts();
    modeltest::ResetModelState();
    folder = pagetest::FreshTempFolder("hidden");
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    SetPageHost(&host);
    LinkHost::answer = 1;
    SetQuestionBoxRunner(&LinkHost::Ask);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 300, nullptr, nullptr));
    ASSERT_TRUE(page.Create(CHideSystemSettingDlg::IDD, &owner));
    page.ShowWindow(SW_SHOW);
    page.m_files.SetFolder(folder.string().c_str());
    page.ListModeFiles();
    doc->SetAllChanged(FALSE);
    zorbel::headless::RunUntilIdle();
  }
  void TearDown() override {
    page.DestroyWindow();
    owner.DestroyWindow();
    SetQuestionBoxRunner(nullptr);
    SetPageHost(nullptr);
    SetPagesDocument(nullptr);
    fs::remove_all(folder);
  }

  static void Click(CWnd& w, UINT id) { w.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void SetText(UINT id, const char* text) { page.GetDlgItem(static_cast<int>(id))->SetWindowText(text); }
  CString Text(UINT id) {
    CString s;
    page.GetDlgItem(static_cast<int>(id))->GetWindowText(s);
    return s;
  }
  // Selects rows (several may be) and sends the list's notice.
  void ListNotify(std::vector<int> rows, UINT code) {
    auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_HS_FILE_LIST));
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, 0, LVIS_SELECTED);
    for (int row : rows) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    NMHDR hdr{list->GetSafeHwnd(), IDC_HS_FILE_LIST, code};
    page.SendMessage(WM_NOTIFY, IDC_HS_FILE_LIST, reinterpret_cast<LPARAM>(&hdr));
  }
  int RowOf(const char* title) {
    auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_HS_FILE_LIST));
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItemText(i, 1) == title) return i;
    return -1;
  }
  void WriteBytes(const char* name, const std::vector<char>& bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<char> ReadBytes(const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  CString LastBox() {
    const auto shown = env.boxes.Shown();
    return shown.empty() ? CString() : shown.back().text;
  }
  size_t Boxes() { return env.boxes.Shown().size(); }
  std::vector<LPARAM> Sent(UINT message) {
    std::vector<LPARAM> out;
    for (const auto& [m, l] : host.sent)
      if (m == message) out.push_back(l);
    return out;
  }

  zorbel::headless::TestEnvironment env;
  fs::path folder;
  std::unique_ptr<CAudioData> doc;
  LinkHost host;
  CWnd owner;
  CHideSystemSettingDlg page{&owner};
};

TEST_F(HiddenSystemPage, OnlyAWholeHiddenFileIsLoaded) {
  // A file saved from a document with known hidden EQs.
  doc->m_HideMusicData.GetFilter(2)->SetGainIndex(150);
  doc->GetHideMICData(1)->GetFilter(4)->SetFreqIndex(300);
  SetText(IDC_HS_FILE_NAME, "good");
  Click(page, IDC_HS_SAVE_FILE);
  const std::vector<char> good = ReadBytes("good.zfhdat");
  ASSERT_EQ(good.size(), static_cast<size_t>(CAudioData::kHideFileBytes));
  // The same with one byte cut off, and with one byte added.
  WriteBytes("short.zfhdat", std::vector<char>(good.begin(), good.end() - 1));
  std::vector<char> longer = good;
  longer.push_back(0);
  WriteBytes("long.zfhdat", longer);
  page.ListModeFiles();
  doc->m_HideMusicData.GetFilter(2)->SetGainIndex(90);
  doc->GetHideMICData(1)->GetFilter(4)->SetFreqIndex(10);

  const struct {
    const char* name;
    const char* why;
  } cases[] = {{"short", "not a hidden mode file of this size: 1025 bytes found, 1026 expected"},
               {"long", "not a hidden mode file of this size: 1027 bytes found, 1026 expected"}};
  for (const auto& [name, why] : cases) {
    SCOPED_TRACE(name);
    ListNotify({RowOf(name)}, NM_CLICK);
    EXPECT_EQ(Text(IDC_HS_FILE_NAME), name);
    env.boxes.Push(IDYES);
    Click(page, IDC_HS_UPLOAD);
    EXPECT_EQ(LastBox(), CString("File read Error: ") + name + ".zfhdat: " + why);
    EXPECT_EQ(doc->m_HideMusicData.GetFilter(2)->GetGainIndex(), 90);
    EXPECT_EQ(doc->GetHideMICData(1)->GetFilter(4)->GetFreqIndex(), 10);
    EXPECT_TRUE(Sent(WM_UPLOAD_HIDDEN_PARAMS).empty());
  }

  // Several rows selected: the first one counts, and the list is sorted by name.
  ASSERT_LT(RowOf("good"), RowOf("short"));
  ListNotify({RowOf("short"), RowOf("good")}, NM_CLICK);
  env.boxes.Push(IDNO);
  Click(page, IDC_HS_UPLOAD);
  EXPECT_TRUE(Sent(WM_UPLOAD_HIDDEN_PARAMS).empty()) << "a No leaves the document";
  env.boxes.Push(IDYES);
  Click(page, IDC_HS_UPLOAD);
  EXPECT_EQ(doc->m_HideMusicData.GetFilter(2)->GetGainIndex(), 150);
  EXPECT_EQ(doc->GetHideMICData(1)->GetFilter(4)->GetFreqIndex(), 300);
  EXPECT_EQ(Sent(WM_UPLOAD_HIDDEN_PARAMS).size(), 1u);
}

TEST_F(HiddenSystemPage, TheFileListIsSortedByNameLetterCaseAside) {
  for (const char* name : {"Zulu", "mike", "alpha", "Kilo", "ALPHA 2"})
    WriteBytes((std::string(name) + ".zfhdat").c_str(), {'x'});
  page.ListModeFiles();
  auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_HS_FILE_LIST));
  std::vector<CString> shown;
  for (int i = 0; i < list->GetItemCount(); ++i) shown.push_back(list->GetItemText(i, 1));
  EXPECT_EQ(shown, (std::vector<CString>{"alpha", "ALPHA 2", "Kilo", "mike", "Zulu"}));
}

TEST_F(HiddenSystemPage, UnlinkedTheBoxActionsAreRefusedAndFilesStillSave) {
  host.linked = FALSE;
  std::memcpy(g_HideModeNames[2], "Old name            ", 20);
  g_ParamImage[1962] = 2;
  doc->m_SystemData.LoadFromImage(g_ParamImage);
  page.RefreshFromData();
  for (UINT button : {IDC_HS_RECALL, IDC_HS_SAVE_MODE, IDC_HS_UPLOAD}) {
    SCOPED_TRACE(button);
    const size_t before = Boxes();
    Click(page, button);
    EXPECT_EQ(Boxes(), before + 1);
    EXPECT_EQ(LastBox(), g_UIText[13][2]);
  }
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(std::memcmp(g_HideModeNames[2], "Old name            ", 20), 0);
  SetText(IDC_HS_FILE_NAME, "offline");
  Click(page, IDC_HS_SAVE_FILE);
  EXPECT_TRUE(fs::exists(folder / "offline.zfhdat"));
  EXPECT_EQ(RowOf("offline"), 0);
}

TEST_F(HiddenSystemPage, RecallAndSaveOfAHiddenMode) {
  std::memcpy(g_HideModeNames[2], "Third               ", 20);
  g_ParamImage[1962] = 2;
  doc->m_SystemData.LoadFromImage(g_ParamImage);
  page.RefreshFromData();
  auto* selector = static_cast<CComboBox*>(page.GetDlgItem(IDC_HS_MODE_SELECT));
  EXPECT_EQ(selector->GetCount(), 16);
  EXPECT_EQ(selector->GetCurSel(), 2);
  EXPECT_EQ(Text(IDC_HS_MODE_NAME), "Third               ");

  // Recall: the question carries the whole slot; OK records the mode and sends nothing itself.
  env.boxes.Push(IDCANCEL);
  Click(page, IDC_HS_RECALL);
  EXPECT_TRUE(Sent(WM_RECALL_HIDDEN_MODE).empty());
  env.boxes.Push(IDOK);
  Click(page, IDC_HS_RECALL);
  EXPECT_EQ(LastBox(), g_UIText[13][0] + "3-Third               ?");
  ASSERT_EQ(Sent(WM_RECALL_HIDDEN_MODE).size(), 1u);
  EXPECT_EQ(Sent(WM_RECALL_HIDDEN_MODE)[0], 3);
  EXPECT_EQ(doc->m_SystemData.GetCurrentHideMode(), 2);
  EXPECT_FALSE(doc->m_SystemData.IsCurrentHideModeChanged());

  // Save: a cancel leaves the slot as the box has it; OK writes the name and raises the save.
  SetText(IDC_HS_MODE_NAME, "Party");
  env.boxes.Push(IDCANCEL);
  Click(page, IDC_HS_SAVE_MODE);
  EXPECT_EQ(std::memcmp(g_HideModeNames[2], "Third", 5), 0);
  EXPECT_FALSE(doc->m_SystemData.IsSaveHideModeChanged());
  env.boxes.Push(IDOK);
  Click(page, IDC_HS_SAVE_MODE);
  EXPECT_EQ(LastBox(), g_UIText[13][1] + "3-Party?");
  EXPECT_EQ(std::memcmp(g_HideModeNames[2], "Party               ", 20), 0);
  EXPECT_TRUE(doc->m_SystemData.IsSaveHideModeChanged());
  EXPECT_EQ(g_ParamImage[1961], 2);

  // A current hidden mode outside the list selects nothing and offers neither action.
  g_ParamImage[1962] = 16;
  doc->m_SystemData.LoadFromImage(g_ParamImage);
  page.RefreshFromData();
  EXPECT_EQ(selector->GetCurSel(), -1);
  EXPECT_FALSE(page.GetDlgItem(IDC_HS_RECALL)->IsWindowEnabled());
  EXPECT_FALSE(page.GetDlgItem(IDC_HS_SAVE_MODE)->IsWindowEnabled());
}

TEST_F(HiddenSystemPage, FileNamesAndDeletes) {
  // A name that could leave the folder is refused before anything is written.
  SetText(IDC_HS_FILE_NAME, "../escape");
  Click(page, IDC_HS_SAVE_FILE);
  EXPECT_EQ(LastBox(), CString(zorbel::pages::kFileNameErrorText) +
                           ": ../escape.zfhdat: " + zorbel::pages::kFileNameSeparatorText);
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.zfhdat"));
  // An empty name does nothing.
  const size_t before = Boxes();
  SetText(IDC_HS_FILE_NAME, "");
  Click(page, IDC_HS_SAVE_FILE);
  EXPECT_EQ(Boxes(), before);
  // Replacing asks; No keeps the old file.
  SetText(IDC_HS_FILE_NAME, "a.b");
  Click(page, IDC_HS_SAVE_FILE);
  ASSERT_EQ(RowOf("a.b"), 0);
  const auto old = fs::last_write_time(folder / "a.b.zfhdat");
  doc->m_HideMusicData.GetFilter(0)->SetGainIndex(10);
  env.boxes.Push(IDNO);
  Click(page, IDC_HS_SAVE_FILE);
  EXPECT_EQ(LastBox(), g_UIText[13][15] + "a.b.zfhdat?");
  EXPECT_EQ(fs::last_write_time(folder / "a.b.zfhdat"), old);
  // Delete asks through the question box and takes the right-double-clicked row.
  LinkHost::answer = 0;
  ListNotify({0}, NM_RDBLCLK);
  EXPECT_TRUE(fs::exists(folder / "a.b.zfhdat"));
  LinkHost::answer = 1;
  ListNotify({0}, NM_RDBLCLK);
  EXPECT_FALSE(fs::exists(folder / "a.b.zfhdat"));
  EXPECT_EQ(RowOf("a.b"), -1);
}

}  // namespace

namespace {

// Each message box of the hidden system settings page, as the user meets it: its text and its
// title, by the item of the text table they show or as the page writes them.
TEST_F(HiddenSystemPage, EveryMessageShowsItsOwnTextUnderItsOwnTitle) {
  const CString& prompt = g_UIText[13][3];
  SetText(IDC_HS_FILE_NAME, "Party");
  Click(page, IDC_HS_SAVE_FILE);
  ListNotify({RowOf("Party")}, NM_CLICK);
  page.RefreshFromData();
  pagetest::ExpectMessages(
      env, host,
      {
          {"recall unlinked", false, [&] { Click(page, IDC_HS_RECALL); }, g_UIText[13][2], prompt},
          {"mode save before the box named the mode", true, [&] { Click(page, IDC_HS_SAVE_MODE); },
           g_UIText[13][30], g_UIText[13][29]},
          {"recall", true,
           [&] {
             env.boxes.Push(IDCANCEL);
             Click(page, IDC_HS_RECALL);
           },
           g_UIText[13][0] + "1-?", "Confirm"},
          {"mode save", true,
           [&] {
             SetText(IDC_HS_MODE_NAME, "Duet");
             env.boxes.Push(IDCANCEL);
             Click(page, IDC_HS_SAVE_MODE);
           },
           g_UIText[13][1] + "1-Duet?", "Confirm"},
          {"upload", true,
           [&] {
             env.boxes.Push(IDNO);
             Click(page, IDC_HS_UPLOAD);
           },
           g_UIText[13][13], g_UIText[13][14]},
          {"file saved over", true,
           [&] {
             env.boxes.Push(IDNO);
             Click(page, IDC_HS_SAVE_FILE);
           },
           g_UIText[13][15] + "Party.zfhdat?", g_UIText[13][16]},
      });
}

}  // namespace
