// Windows that go away while the X server or another thread still speaks of them: an X error about
// a window already destroyed is traced and the program goes on, and wait pop-ups shown and hidden
// within one tick, or windows made and destroyed at once, while another thread keeps posting to the
// window thread, never end the program.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "link/connectinfodlg.h"
#include "link/updatedatadlg.h"
#include "platform/ui/msgqueue.h"
#include "tests/gui/democontrols.h"
#include "tests/gui/xvfb.h"
#include "tests/gui/xwindow.h"

using namespace guitest;

namespace {

TEST_F(OnXvfb, AnXErrorAboutAWindowAlreadyGoneIsTracedAndTheProgramGoesOn) {
  guitest::RegisterDemoDialog();
  guitest::RegisterDemoControls();
  {
    guitest::DemoDialog gone;
    ASSERT_TRUE(gone.Create(guitest::IDD_DEMO));
    Pump(300, [] { return false; });
    const XTarget target = NewestShownXWindow();
    ASSERT_NE(target.window, 0u);
    gone.DestroyWindow();
    Pump(100, [] { return false; });

    testing::internal::CaptureStderr();
    SendEventAndFocus(target);
    const std::string traced = testing::internal::GetCapturedStderr();
    // BadWindow (3) for SendEvent (25) and for SetInputFocus (42).
    EXPECT_NE(traced.find("X error 3 (request 25."), std::string::npos) << traced;
    EXPECT_NE(traced.find("X error 3 (request 42."), std::string::npos) << traced;
  }
  // The program goes on: a new window shows and paints.
  guitest::DemoDialog next;
  ASSERT_TRUE(next.Create(guitest::IDD_DEMO));
  Pump(300, [] { return false; });
  EXPECT_NE(NewestShownXWindow().window, 0u);
  EXPECT_EQ(SurfacePixel(next.m_hWnd, 2, 2), COLORREF(0x4E3D23));
  next.DestroyWindow();
}

TEST_F(OnXvfb, WaitPopUpsWithinOneTickAndWindowsGoneAtOnceWhileAnotherThreadPosts) {
  guitest::RegisterDemoDialog();
  guitest::RegisterDemoControls();
  guitest::DemoDialog owner;
  ASSERT_TRUE(owner.Create(guitest::IDD_DEMO));
  CConnectInfoDlg connect(&owner);
  ASSERT_TRUE(connect.Create(CConnectInfoDlg::IDD, &owner));
  CUpdateDataDlg update(&owner);
  ASSERT_TRUE(update.Create(CUpdateDataDlg::IDD, &owner));
  Pump(300, [] { return false; });

  // Every message posted from another thread wakes the window thread while it waits.
  std::atomic<bool> stop{false};
  const HWND target = owner.m_hWnd;
  std::thread poster([&] {
    while (!stop) {
      ::PostMessage(target, WM_NULL, 0, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int round = 0; round < 150; ++round) {
    connect.Show();
    update.Show();
    Pump(1, [] { return false; });
    update.Hide();
    connect.Hide();
    guitest::DemoDialog brief;
    ASSERT_TRUE(brief.Create(guitest::IDD_DEMO));
    Pump(2, [] { return false; });
    brief.DestroyWindow();
    Pump(1, [] { return false; });
  }
  stop = true;
  poster.join();
  Pump(200, [] { return false; });
  EXPECT_TRUE(owner.IsWindowEnabled()) << "the last pop-up to go gave the owner back";
  EXPECT_FALSE(connect.IsWindowVisible());
  EXPECT_FALSE(update.IsWindowVisible());
  connect.DestroyWindow();
  update.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
