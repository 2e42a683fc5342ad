// The main window's keyboard: volume keys, Enter and Escape, the access-code field, and the panel
// lock holding the window after a locked link-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "app/unlockdlg.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "model/accessstate.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "pages/settings/hidedlg.h"
#include "platform/gfx/surface.h"
#include "platform/ui/input.h"
#include "platform/ui/wndtree.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/platform/ui/uitest.h"

namespace apptest {
namespace {

class MainKeys : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    OpenWindow();
    CreatePagesNow();
    g_Connected = 1;
    ResetAccessState();
    dlg->SetFocus();
    Run(kTickMicros);
  }
  void TearDown() override {
    if (CUnlockDlg* open = CUnlockDlg::Current()) open->DestroyWindow();
    zorbel::ui::Key(VK_CONTROL, false);
    MainWindowTest::TearDown();
  }
  // The key is handled while Ctrl is still down, as when a person types it.
  void Press(UINT vk, bool ctrl = false) {
    if (ctrl) zorbel::ui::Key(VK_CONTROL, true);
    zorbel::ui::Key(vk, true);
    zorbel::headless::RunUntilIdle();
    zorbel::ui::Key(vk, false);
    if (ctrl) zorbel::ui::Key(VK_CONTROL, false);
    zorbel::headless::RunUntilIdle();
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) zorbel::ui::Char(static_cast<BYTE>(*p));
    zorbel::headless::RunUntilIdle();
  }
  CAudioVolSettingData& Volumes() { return app.m_pAudioData->m_VolSettingData; }
  CWnd& CodeField() { return *dlg->GetDlgItem(IDC_MAIN_CODE); }
  // What the window shows where the code field is.
  std::vector<std::uint32_t> CodeFieldPicture() {
    zorbel::headless::RunUntilIdle();
    std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(dlg->m_hWnd);
    if (!s) return {};
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
    CRect r;
    CodeField().GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    std::vector<std::uint32_t> p;
    for (int y = r.top; y < r.bottom; ++y)
      p.insert(p.end(), s->Pixels() + y * s->StrideWords() + r.left,
               s->Pixels() + y * s->StrideWords() + r.right);
    return p;
  }
};

TEST_F(MainKeys, CtrlLettersStepTheVolumesWithinTheirLimits) {
  struct Case {
    UINT key;
    short start, max, expected;
    bool sent;  // the value is stored and goes to the box; only 84 up and 0 down do nothing
  } cases[] = {
      {'Q', 83, 84, 84, true}, {'Q', 84, 84, 84, false}, {'Q', 60, 50, 50, true},
      {'A', 0, 84, 0, false},  {'A', 1, 84, 0, true},    {'W', 10, 84, 11, true},
      {'S', 10, 84, 9, true},  {'E', 30, 30, 30, true},  {'D', 30, 30, 29, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<char>(c.key) << " from " << c.start << " max " << c.max);
    CAudioVolSettingData& v = Volumes();
    const bool music = c.key == 'Q' || c.key == 'A', mic = c.key == 'W' || c.key == 'S';
    if (music) {
      v.SetMusicVolume(c.start);
      v.SetMaxMusicVolume(c.max);
    } else if (mic) {
      v.SetMicVolume(c.start);
      v.SetMaxMicVolume(c.max);
    } else {
      v.SetEffectVolume(c.start);
      v.SetMaxEffectVolume(c.max);
    }
    app.m_pAudioData->SetAllChanged(FALSE);
    Press(c.key, true);
    const short now = music ? v.GetMusicVolume() : mic ? v.GetMicVolume() : v.GetEffectVolume();
    const BOOL flag = music ? v.IsMusicVolumeChanged()
                      : mic ? v.IsMicVolumeChanged()
                            : v.IsEffectVolumeChanged();
    EXPECT_EQ(now, c.expected);
    EXPECT_EQ(flag != FALSE, c.sent);
  }
  Volumes().SetMusicVolume(20);
  Press('Q');
  EXPECT_EQ(Volumes().GetMusicVolume(), 20) << "Q without Ctrl";
}

TEST_F(MainKeys, VolumeKeysAreIgnoredUnlinkedDisabledOrInAnOwnedPopUp) {
  Volumes().SetMusicVolume(40);
  Volumes().SetMaxMusicVolume(84);
  g_Connected = 0;
  Press('Q', true);
  EXPECT_EQ(Volumes().GetMusicVolume(), 40) << "unlinked";

  g_Connected = 1;
  uitest::Probe popup;
  ASSERT_TRUE(popup.MakeTop(CRect(100, 100, 300, 200), dlg.get()));
  popup.SetFocus();
  Press('Q', true);
  EXPECT_EQ(Volumes().GetMusicVolume(), 40) << "typed in an owned pop-up";
  popup.DestroyWindow();

  // Held by a sequence: keys still reach the window's children, never the volumes.
  dlg->EnableWindow(FALSE);
  dlg->Page(kPageMusic).SetFocus();
  Press('Q', true);
  EXPECT_EQ(Volumes().GetMusicVolume(), 40) << "disabled";
  dlg->EnableWindow(TRUE);
  dlg->SetFocus();
  Press('Q', true);
  EXPECT_EQ(Volumes().GetMusicVolume(), 41) << "linked and enabled";
}

TEST_F(MainKeys, EnterAndEscapeNeverCloseTheWindow) {
  for (UINT vk : {VK_RETURN, VK_ESCAPE}) {
    dlg->Page(kPageMusic).SetFocus();
    Press(vk);
    EXPECT_TRUE(::IsWindow(dlg->m_hWnd));
    EXPECT_TRUE(dlg->IsWindowVisible());
  }
}

TEST_F(MainKeys, TheCodeFieldOpensTheAccessLevels) {
  struct Case {
    const char* code;
    int level;
    bool hideButton, auxButton, box, fieldStays;
  } cases[] = {
      {"wrong", 0, false, false, true, true},        {"", 0, false, false, false, true},
      {"QT714KW2051", 2, true, false, false, false}, {"352407", 1, true, true, false, false},
      {"STEWARD2067", 3, true, true, false, false},
  };
  size_t boxes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Two clicks on the page bar's status label show the field.
    for (int i = 0; i < 2; ++i) zorbel::ui::Click(dlg->m_pageBar.m_stcStatus.m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    ASSERT_TRUE(CodeField().IsWindowVisible());
    CodeField().SetWindowText("");
    CodeField().SetFocus();
    Type(c.code);
    Press(VK_RETURN);  // the focus leaves the field; the check follows
    EXPECT_EQ(g_HiddenAccessLevel, c.level);
    if (c.box) ++boxes;
    ASSERT_EQ(env.boxes.Shown().size(), boxes);
    if (c.box) {
      EXPECT_EQ(env.boxes.Shown().back().text, g_UIText[14][6]);
    }
    EXPECT_EQ(CodeField().IsWindowVisible() != FALSE, c.fieldStays);
    EXPECT_EQ(dlg->GetDlgItem(IDC_MAIN_HIDE)->IsWindowVisible() != FALSE, c.hideButton);
    EXPECT_EQ(dlg->m_pageBar.m_btnAux.IsWindowVisible() != FALSE, c.auxButton);
  }
  EXPECT_EQ(g_HiddenAccess1, 1);
  EXPECT_EQ(g_HiddenAccess2, 1);

  // The hide button opens the hidden pages.
  zorbel::ui::Click(dlg->GetDlgItem(IDC_MAIN_HIDE)->m_hWnd, CPoint(3, 3));
  zorbel::headless::RunUntilIdle();
  EXPECT_EQ(g_CurPage, 12);
  EXPECT_TRUE(dlg->PageAs<CHideDlg>(kPageHidden).IsWindowVisible());
}

// The code field masks what is typed into it, as a password field does: a code looks like any other
// text of its length, and the field still holds the code.
TEST_F(MainKeys, TheCodeFieldShowsNoCodeCharacters) {
  dlg->SendMessage(WM_SHOW_CODE_ENTRY, 0, 0);
  CodeField().SetFocus();
  auto typed = [&](const char* text) {
    CodeField().SetWindowText("");
    Type(text);
    return CodeFieldPicture();
  };
  const std::vector<std::uint32_t> empty = typed("");
  ASSERT_FALSE(empty.empty());
  const std::vector<std::uint32_t> code = typed("352407");
  CString text;
  CodeField().GetWindowText(text);
  EXPECT_EQ(text, "352407");
  EXPECT_TRUE(code != empty) << "nothing shows what was typed";
  for (const char* other : {"888888", "QT714K"})
    EXPECT_TRUE(typed(other) == code) << "the code shows in clear";
  EXPECT_EQ(::GetFocus(), CodeField().m_hWnd);
}

// Whenever the hide button shows, it opens the hidden pages, at the level of the last second or
// third code: also after the Aux button or a wrong entry has lowered the level.
TEST_F(MainKeys, TheHideButtonOpensTheHiddenPagesWheneverItShows) {
  struct Case {
    std::vector<const char*> steps;  // codes entered in turn; "Aux" presses the page bar's Aux button
    int levelBefore, levelAfter;
  } cases[] = {
      {{"QT714KW2051"}, 2, 2},
      {{"STEWARD2067"}, 3, 3},
      {{"352407", "QT714KW2051", "Aux"}, 1, 2},
      {{"STEWARD2067", "352407"}, 1, 3},
      {{"QT714KW2051", "wrong"}, 0, 2},
  };
  CHideDlg& hidden = dlg->PageAs<CHideDlg>(kPageHidden);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps.front() << " ... " << c.steps.back());
    g_HiddenAccess1 = g_HiddenAccess2 = g_HiddenAccessLevel = 0;
    for (const char* step : c.steps) {
      if (std::strcmp(step, "Aux") == 0) {
        zorbel::ui::Click(dlg->m_pageBar.m_btnAux.m_hWnd, CPoint(3, 3));
        zorbel::headless::RunUntilIdle();
        continue;
      }
      EnterAccessCode(step);
    }
    // A page button brings the bar's buttons up to date with the access state.
    zorbel::ui::Click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(kPageMusic)].m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    ASSERT_EQ(g_HiddenAccessLevel, c.levelBefore);
    CWnd& hide = *dlg->GetDlgItem(IDC_MAIN_HIDE);
    ASSERT_TRUE(hide.IsWindowVisible());
    zorbel::ui::Click(hide.m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    EXPECT_EQ(g_HiddenAccessLevel, c.levelAfter);
    EXPECT_EQ(g_CurPage, 12);
    EXPECT_TRUE(hidden.IsWindowVisible());
    EXPECT_TRUE(hide.IsWindowVisible());
    EXPECT_TRUE(hidden.m_btnMusic.IsWindowVisible());
    // Level 3 offers the hidden music EQ alone.
    EXPECT_EQ(hidden.m_btnHideSystem.IsWindowVisible() != FALSE, c.levelAfter == 2);
    EXPECT_EQ(g_CurRouteKind, 12);
  }
}

// A code typed while the hidden pages are shown: a level that still reaches them shows them as it
// offers them; below level 2 (where their buttons cannot act) the music page takes their place.
TEST_F(MainKeys, ALowerLevelWhileTheHiddenPagesShowTakesThemAway) {
  struct Case {
    const char* code;
    bool stays, allChildren;
  } cases[] = {
      {"352407", false, false},     {"wrong", false, false},     {"", false, false},
      {"STEWARD2067", true, false}, {"QT714KW2051", true, true},
  };
  CHideDlg& hidden = dlg->PageAs<CHideDlg>(kPageHidden);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    g_HiddenAccess1 = g_HiddenAccess2 = g_HiddenAccessLevel = 0;
    EnterAccessCode("QT714KW2051");
    zorbel::ui::Click(dlg->GetDlgItem(IDC_MAIN_HIDE)->m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    ASSERT_TRUE(hidden.IsWindowVisible());
    EnterAccessCode(c.code);
    EXPECT_EQ(hidden.IsWindowVisible() != FALSE, c.stays);
    EXPECT_EQ(dlg->Page(kPageMusic).IsWindowVisible() != FALSE, !c.stays);
    EXPECT_EQ(g_CurPage, c.stays ? 12 : 0);
    if (c.stays) {
      EXPECT_EQ(hidden.m_btnHideSystem.IsWindowVisible() != FALSE, c.allChildren);
    }
  }
}

// The hidden pages' buttons steer the main window's own tool strip: its EQ reset and bypass show
// for a hidden EQ, the bypass pressed as that EQ's switch is, and go for the hidden system page.
TEST_F(MainKeys, TheHiddenPagesButtonsSteerTheMainWindowsToolStrip) {
  app.m_pAudioData->GetHideMICData(1)->SetEQBypass(1);
  EnterAccessCode("QT714KW2051");
  zorbel::ui::Click(dlg->GetDlgItem(IDC_MAIN_HIDE)->m_hWnd, CPoint(3, 3));
  zorbel::headless::RunUntilIdle();
  CHideDlg& hidden = dlg->PageAs<CHideDlg>(kPageHidden);
  ASSERT_TRUE(hidden.IsWindowVisible());
  struct Case {
    CXPButton& button;
    bool eqButtons, bypassOn;
  } cases[] = {
      {hidden.m_btnHideSystem, false, false},
      {hidden.m_btnMicB, true, true},
      {hidden.m_btnMusic, true, false},
  };
  CXPButton& reset = dlg->m_toolStrip.m_btnEqReset;
  CXPButton& bypass = dlg->m_toolStrip.m_btnEqBypass;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button.GetDlgCtrlID());
    zorbel::ui::Click(c.button.m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    EXPECT_EQ(reset.IsWindowVisible() != FALSE, c.eqButtons);
    EXPECT_EQ(bypass.IsWindowVisible() != FALSE, c.eqButtons);
    if (c.eqButtons) {
      EXPECT_EQ(bypass.GetCheck() != 0, c.bypassOn);
    }
  }
}

TEST_F(MainKeys, ALockedLinkUpHoldsTheWindowUntilTheRightCode) {
  UseLinkPort(kTransportUsb);
  g_ParamImage[kWordPanelLock] = 1;
  std::memcpy(g_PanelPassword, "4711", 4);
  dlg->m_pageBar.SelectPage(kPageMainOut);
  dlg->SendMessage(WM_DEVICE_ONLINE, 0, 0);
  zorbel::headless::RunUntilIdle();
  EXPECT_FALSE(dlg->IsWindowEnabled());
  CUnlockDlg* unlock = CUnlockDlg::Current();
  ASSERT_NE(unlock, nullptr);

  // A second locked link-up keeps the one dialog.
  dlg->SendMessage(WM_DEVICE_ONLINE, 0, 0);
  EXPECT_EQ(CUnlockDlg::Current(), unlock);

  CWnd* field = unlock->GetDlgItem(IDC_UNLOCK_CODE);
  field->SetFocus();
  Type("4712");
  Volumes().SetMusicVolume(10);
  Press('Q', true);  // typed into the dialog: not a volume key of the held window
  EXPECT_EQ(Volumes().GetMusicVolume(), 10);
  Press(VK_RETURN);
  EXPECT_FALSE(dlg->IsWindowEnabled());
  EXPECT_EQ(CUnlockDlg::Current(), unlock);

  field->SetFocus();
  Type("4711");
  Press(VK_RETURN);
  EXPECT_TRUE(dlg->IsWindowEnabled());
  EXPECT_EQ(CUnlockDlg::Current(), nullptr);
  EXPECT_EQ(g_CurPage, 0);
  EXPECT_TRUE(dlg->Page(kPageMusic).IsWindowVisible());
}

}  // namespace
}  // namespace apptest
