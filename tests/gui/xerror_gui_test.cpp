// Windows that go away while the X server or another thread still speaks of them: an X error about
// a window already destroyed is traced and the program goes on, and wait pop-ups shown and hidden
// within one tick, or windows made and destroyed at once, while another thread keeps posting to the
// window thread, never end the program. A window a server out of memory refuses to make is not
// shown and closes as its close button would.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/okcanceldlg.h"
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

// A server of a small address space, which a client can fill.
class StarvedXvfb : public OnXvfb {
 protected:
  void SetUp() override {
    const std::string prlimit = FindProgram("prlimit");
    if (prlimit.empty()) GTEST_SKIP() << "prlimit is missing";
    constexpr long kServerAddressSpace = 300'000'000;
    server.launcher = {prlimit, "--as=" + std::to_string(kServerAddressSpace)};
    OnXvfb::SetUp();
  }
};

// "是否重置EQ?" asked while another client holds all the server's memory: the server refuses the
// window, the question answers as its close would (no), the log says it was not shown, naming it,
// and once the server has memory again the next window shows.
TEST_F(StarvedXvfb, AQuestionTheServerRefusesToMakeAnswersNoAndTheProgramGoesOn) {
  guitest::RegisterDemoDialog();
  guitest::RegisterDemoControls();
  guitest::ServerStarver starver(server.Display());
  ASSERT_TRUE(starver.Starved()) << "the server never refused a pixmap";
  testing::internal::CaptureStderr();
  // The question returns: nobody saw it, so nobody could answer it, and it stands as its close
  // leaves it (no reset).
  COkCancelDlg::Ask("重置EQ", "是否重置EQ?");
  const std::string log = testing::internal::GetCapturedStderr();
  starver.Release();
  EXPECT_NE(log.find("the display refused to make the window \"重置EQ: 是否重置EQ?\""), std::string::npos)
      << log;

  guitest::DemoDialog next;
  ASSERT_TRUE(next.Create(guitest::IDD_DEMO));
  Pump(30'000, [] { return NewestShownXWindow().window != 0; });
  EXPECT_NE(NewestShownXWindow().window, 0u);
  next.DestroyWindow();
}

}  // namespace
