// Every static text of every dialog the program opens reads on what is drawn behind it: the about
// box, the question box, the panel-lock dialog, the connection search and the two wait pop-ups,
// each shown and painted as the program fills it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/aboutdlg.h"
#include "app/okcanceldlg.h"
#include "app/unlockdlg.h"
#include "link/connectdlg.h"
#include "link/connectinfodlg.h"
#include "link/updatedatadlg.h"
#include "resources/linkdialogs.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/mainwindow/textcontrast.h"

namespace apptest {
namespace {

class DialogTextsTest : public MainWindowTest {
 protected:
  // Shows `window`, lets it paint and notes its faint texts.
  void Look(CWnd& window, const std::string& where) {
    window.ShowWindow(SW_SHOWNA);
    window.UpdateWindow();
    zorbel::headless::RunUntilIdle();
    FaintTexts(window.m_hWnd, where, found);
  }
  std::vector<std::string> found;
};

TEST_F(DialogTextsTest, EveryStaticTextOfEveryDialogReadsOnItsBackground) {
  OpenWindow();
  CreatePagesNow();

  CAboutDlg about;
  ASSERT_TRUE(about.Create(CAboutDlg::IDD, dlg.get()));
  Look(about, "about box");
  about.DestroyWindow();

  COkCancelDlg question(dlg.get());
  question.SetTexts(g_UIText[13][23], g_UIText[13][22]);
  ASSERT_TRUE(question.Create(COkCancelDlg::IDD, dlg.get()));
  Look(question, "question box");
  question.DestroyWindow();

  CUnlockDlg* unlock = CUnlockDlg::ShowFor(dlg.get());
  ASSERT_NE(unlock, nullptr);
  Look(*unlock, "panel-lock dialog");
  unlock->DestroyWindow();

  CConnectDlg search(dlg.get());
  ASSERT_TRUE(search.Create(CConnectDlg::IDD, dlg.get()));
  search.GetDlgItem(IDC_CONNECT_STATUS)->SetWindowText(g_UIText[13][28]);
  Look(search, "connection search");
  search.DestroyWindow();

  // The connect pop-up blinks between two text colours: each must read.
  CConnectInfoDlg& info = *dlg->m_pConnectInfoDlg;
  info.SetAutoHide(0);
  info.Show();
  Look(info, "connect wait pop-up");
  const int blinks = info.GetBlinkCount();
  while (info.GetBlinkCount() == blinks) Run(kTickMicros);
  Look(info, "connect wait pop-up, blinked");
  info.Hide();
  CUpdateDataDlg& update = *dlg->m_pUpdateDlg;
  update.Show();
  Look(update, "update wait pop-up");
  update.Hide();

  std::ostringstream all;
  for (const std::string& f : found) all << "\n  " << f;
  EXPECT_TRUE(found.empty()) << found.size() << " texts do not read:" << all.str();
}

}  // namespace
}  // namespace apptest
