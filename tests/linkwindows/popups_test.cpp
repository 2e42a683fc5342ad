// The "please wait" pop-ups: blinking, auto-hide on the virtual clock, and the owner they hold.
#include <gtest/gtest.h>

#include <functional>

#include "link/connectinfodlg.h"
#include "link/updatedatadlg.h"
#include "link/waitpopup.h"
#include "model/datadefine.h"
#include "platform/gfx/dc.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "tests/contrastratio.h"

namespace {

constexpr std::uint64_t kMs = 1000;

class PopUps : public ::testing::Test {
 protected:
  void SetUp() override {
    g_UIText[13][20] = "Data update, please wait...";
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    // As the main window does when it lays itself out: made, then hidden at once.
    ASSERT_TRUE(info.Create(CConnectInfoDlg::IDD, &owner));
    info.Hide();
    ASSERT_TRUE(update.Create(CUpdateDataDlg::IDD, &owner));
    update.Hide();
    Run();
  }
  void TearDown() override {
    info.DestroyWindow();
    update.DestroyWindow();
    owner.DestroyWindow();
  }
  int Run() { return zorbel::headless::RunUntilIdle(); }
  bool OwnerEnabled() { return owner.IsWindowEnabled() != FALSE; }

  zorbel::headless::TestEnvironment env;
  CWnd owner;
  CConnectInfoDlg info{&owner};
  CUpdateDataDlg update{&owner};
};

TEST_F(PopUps, ConnectInfoShowsBlinksAndStaysUntilHidden) {
  CString text;
  info.GetTextControl().GetWindowText(text);
  EXPECT_EQ(text, "Data update, please wait...");
  EXPECT_TRUE(OwnerEnabled());

  info.SetAutoHide(0);
  info.Show();
  EXPECT_TRUE(info.IsWindowVisible());
  EXPECT_FALSE(OwnerEnabled());

  // Timers run on the system's tick, so a 200 ms blink comes a little after 200 ms.
  env.RunFor(190 * kMs);
  EXPECT_EQ(info.GetBlinkCount(), 0);
  env.RunFor(20 * kMs);
  EXPECT_EQ(info.GetBlinkCount(), 1);
  EXPECT_EQ(info.GetTextControl().GetTextColor(), zorbel::link::kWaitDimTextColor);
  EXPECT_EQ(info.GetTextControl().GetBkColor(), RGB(100, 100, 100));
  // Dim, it still reads.
  EXPECT_GE(contrast::Ratio(info.GetTextControl().GetTextColor(), info.GetTextControl().GetBkColor()),
            contrast::kMinimum);
  env.RunFor(200 * kMs);
  EXPECT_EQ(info.GetBlinkCount(), 2);
  EXPECT_EQ(info.GetTextControl().GetTextColor(), RGB(255, 255, 255));

  env.RunFor(10000 * kMs);
  EXPECT_TRUE(info.IsWindowVisible());
  const int blinks = info.GetBlinkCount();
  EXPECT_GE(blinks, 50);

  info.Hide();
  EXPECT_FALSE(info.IsWindowVisible());
  EXPECT_TRUE(OwnerEnabled());
  env.RunFor(1000 * kMs);
  EXPECT_EQ(info.GetBlinkCount(), blinks);  // blinking stopped

  // Every showing starts with a grey tick.
  info.Show();
  env.RunFor(210 * kMs);
  EXPECT_EQ(info.GetBlinkCount(), 1);
  EXPECT_EQ(info.GetTextControl().GetTextColor(), zorbel::link::kWaitDimTextColor);
  info.Hide();
}

TEST_F(PopUps, AutoHideRunsOnceAndIsNotCarriedToTheNextShowing) {
  info.SetAutoHide(3000);
  info.Show();
  env.RunFor(2999 * kMs);
  EXPECT_TRUE(info.IsWindowVisible());
  env.RunFor(1 * kMs);
  EXPECT_FALSE(info.IsWindowVisible());
  EXPECT_TRUE(OwnerEnabled());
  EXPECT_FALSE(info.IsAutoHideArmed());

  info.Show();
  env.RunFor(6000 * kMs);
  EXPECT_TRUE(info.IsWindowVisible());
  info.Hide();
}

TEST_F(PopUps, UpdatePopUpAlwaysHidesItself) {
  CString text;
  update.GetTextControl().GetWindowText(text);
  EXPECT_EQ(text, "数据更新中，请稍后...");
  EXPECT_EQ(update.GetTextControl().GetTextColor(), RGB(255, 255, 255));
  EXPECT_EQ(update.GetTextControl().GetBkColor(), RGB(100, 100, 100));

  struct Case {
    int ms;
    std::uint64_t hiddenBy;
  } cases[] = {{0, 20}, {1500, 1500}};
  for (const Case& c : cases) {
    update.SetAutoHide(c.ms);
    update.Show();
    EXPECT_FALSE(OwnerEnabled());
    env.RunFor(c.hiddenBy * kMs);
    EXPECT_FALSE(update.IsWindowVisible()) << c.ms;
    EXPECT_TRUE(OwnerEnabled()) << c.ms;
  }
}

TEST_F(PopUps, OwnerIsHeldBalancedAndWhatOthersDisabledStaysDisabled) {
  // Something else (the panel lock) disabled the main window first.
  owner.EnableWindow(FALSE);
  info.SetAutoHide(0);
  info.Show();
  info.Hide();
  EXPECT_FALSE(OwnerEnabled());
  info.Hide();  // hiding a hidden pop-up leaves the owner alone
  EXPECT_FALSE(OwnerEnabled());
  owner.EnableWindow(TRUE);

  // Both pop-ups up: the owner comes back only when the last one goes.
  info.Show();
  update.SetAutoHide(1000);
  update.Show();
  info.Hide();
  EXPECT_FALSE(OwnerEnabled());
  env.RunFor(1000 * kMs);
  EXPECT_FALSE(update.IsWindowVisible());
  EXPECT_TRUE(OwnerEnabled());

  // A hidden pop-up's pending auto-hide does not come back to enable the owner later.
  info.SetAutoHide(3000);
  info.Show();
  info.Hide();
  owner.EnableWindow(FALSE);
  env.RunFor(5000 * kMs);
  EXPECT_FALSE(OwnerEnabled());
  owner.EnableWindow(TRUE);
}

TEST_F(PopUps, DestroyingAShownPopUpGivesTheOwnerBack) {
  info.SetAutoHide(0);
  info.Show();
  EXPECT_FALSE(OwnerEnabled());
  {
    CConnectInfoDlg second(&owner);
    ASSERT_TRUE(second.Create(CConnectInfoDlg::IDD, &owner));
    second.Show();
    info.Hide();
    EXPECT_FALSE(OwnerEnabled());
    second.DestroyWindow();
  }
  EXPECT_TRUE(OwnerEnabled());
}

// A modal window over the owner (the connection search) and a wait pop-up (the read-back the search
// hands over to) hold the owner together: it takes input again only once the last of them has
// gone, whichever goes first.
class ModalOver : public CDialog {
 public:
  ModalOver(CWnd* owner, std::function<void()> inside)
      : CDialog(CUpdateDataDlg::IDD, owner), m_inside(std::move(inside)) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_inside();
    EndDialog(IDOK);
    return TRUE;
  }

 private:
  std::function<void()> m_inside;
};

TEST_F(PopUps, AModalWindowAndAPopUpHoldTheOwnerTogether) {
  info.SetAutoHide(0);
  struct Case {
    const char* what;
    bool showBefore, showInside, hideInside;
  } cases[] = {
      {"shown while the modal window is up, which ends first", false, true, false},
      {"shown before the modal window, hidden while it is up", true, false, true},
      {"shown before the modal window, which ends first", true, false, false},
  };
  for (const Case& c : cases) {
    if (c.showBefore) info.Show();
    bool heldInside = false;
    ModalOver modal(&owner, [&] {
      if (c.showInside) info.Show();
      if (c.hideInside) info.Hide();
      heldInside = !OwnerEnabled();
    });
    modal.DoModal();
    EXPECT_TRUE(heldInside) << c.what;
    EXPECT_EQ(OwnerEnabled(), !info.IsWindowVisible()) << c.what;
    info.Hide();
    EXPECT_TRUE(OwnerEnabled()) << c.what;
  }
}

// Only the main window hides a wait pop-up: the desktop's close (a close request from the window
// manager) leaves it up, with its owner held.
TEST_F(PopUps, TheDesktopsCloseLeavesAWaitPopUpUp) {
  for (CWaitPopupDlg* popUp : {static_cast<CWaitPopupDlg*>(&info), static_cast<CWaitPopupDlg*>(&update)}) {
    info.SetAutoHide(0);
    update.SetAutoHide(5000);
    popUp->Show();
    zorbel::ui::CloseRequested(popUp->m_hWnd);
    Run();
    EXPECT_TRUE(popUp->IsWindowVisible());
    EXPECT_FALSE(OwnerEnabled());
    popUp->Hide();
    EXPECT_TRUE(OwnerEnabled());
  }
}

}  // namespace
