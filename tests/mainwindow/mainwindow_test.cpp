// The main window on the headless back end: its start-up, its layout for any client size, the
// deferred page creation and the ways it closes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/mainlayout.h"
#include "link/usbhid.h"
#include "model/datadefine.h"
#include "pages/pagepointers.h"
#include "platform/devices/devicenotify.h"
#include "platform/ui/endsignals.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "tests/boxsim/hidbox.h"
#include "tests/mainwindow/mainwindowfixture.h"

// Rectangles print as their corners in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace apptest {
namespace {

CRect At(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// A child's rectangle in the main window's client coordinates.
CRect PlaceOf(const CWnd& parent, const CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

struct LayoutCase {
  int width, height;
  CRect volumePanel, pageBar, page, toolStrip, graph, close, maximize, minimize;
};

TEST(MainLayout, EveryChildFollowsTheClientSize) {
  const LayoutCase cases[] = {
      // Start-up and restored: the right panel ends at the bottom of the client area.
      {1200, 607, At(960, 40, 240, 567), At(0, 40, 960, 40), At(0, 80, 960, 220), At(0, 300, 960, 40),
       At(0, 340, 960, 267), At(1160, 2, 35, 26), At(1120, 2, 35, 26), At(1080, 2, 35, 26)},
      // Maximised on a 1920 x 1080 screen.
      {1920, 1080, At(1680, 40, 240, 1040), At(0, 40, 1680, 40), At(0, 80, 1680, 220), At(0, 300, 1680, 40),
       At(0, 340, 1680, 740), At(1880, 2, 35, 26), At(1840, 2, 35, 26), At(1800, 2, 35, 26)},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const MainLayout l = ComputeMainLayout(c.width, c.height);
    EXPECT_EQ(l.title, At(0, 0, c.width, 40));
    EXPECT_EQ(l.volumePanel, c.volumePanel);
    EXPECT_EQ(l.pageBar, c.pageBar);
    EXPECT_EQ(l.page, c.page);
    EXPECT_EQ(l.toolStrip, c.toolStrip);
    EXPECT_EQ(l.graph, c.graph);
    EXPECT_EQ(l.closeButton, c.close);
    EXPECT_EQ(l.maximizeButton, c.maximize);
    EXPECT_EQ(l.minimizeButton, c.minimize);
  }
}

// The window opens centred in the work area where it fits; where it does not, it starts at the
// work area's edge in that direction, no larger than the work area.
TEST(MainLayout, FirstPlacementCentresTheWindowInTheWorkArea) {
  const struct {
    const char* what;
    CRect work, expected;
  } cases[] = {
      {"fits", At(0, 0, 1280, 720), At(40, 56, 1200, 607)},
      {"fits, odd room", At(0, 0, 1281, 722), At(40, 57, 1200, 607)},
      {"exactly", At(0, 0, 1200, 607), At(0, 0, 1200, 607)},
      {"too wide", At(0, 0, 1024, 768), At(0, 80, 1024, 607)},
      {"too tall", At(0, 0, 1600, 600), At(200, 0, 1200, 600)},
      {"too small both ways", At(0, 0, 1024, 600), At(0, 0, 1024, 600)},
      {"below a top panel, beside a left dock", At(64, 32, 1920, 1048), At(424, 252, 1200, 607)},
      {"panel, too tall", At(64, 32, 1856, 568), At(392, 32, 1200, 568)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FirstPlacement(c.work), c.expected);
  }
}

TEST_F(MainWindowTest, StartsAt1200x607WithOnlyTheMusicPageAndItsLinkLabel) {
  OpenWindow();
  CRect window;
  dlg->GetWindowRect(&window);
  // Centred in the headless display's work area of 1920 x 1080.
  EXPECT_EQ(window, At(360, 236, 1200, 607));
  EXPECT_NE(dlg->GetIcon(TRUE), nullptr) << "the application icon is the window's";
  const MainLayout start = ComputeMainLayout(1200, 607);
  EXPECT_EQ(PlaceOf(*dlg, dlg->Page(kPageMusic)), start.page);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_volumePanel), start.volumePanel);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_pageBar), start.pageBar);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_toolStrip), start.toolStrip);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_graph), start.graph);
  EXPECT_TRUE(dlg->Page(kPageMusic).IsWindowVisible());

  // Until the pages exist: "初始化..." shows, no other page exists and the bars take no clicks.
  CString link;
  dlg->GetDlgItemText(IDC_MAIN_LINK, link);
  EXPECT_EQ(link, g_UIText[14][7]);
  EXPECT_TRUE(dlg->GetDlgItem(IDC_MAIN_LINK)->IsWindowVisible());
  EXPECT_FALSE(dlg->PagesCreated());
  EXPECT_EQ(dlg->Page(kPageMicA).GetSafeHwnd(), nullptr);
  EXPECT_EQ(g_pPages[kPageMusic], nullptr);
  EXPECT_FALSE(dlg->m_pageBar.IsWindowEnabled());
  EXPECT_FALSE(dlg->m_toolStrip.IsWindowEnabled());

  Run(199'000);
  EXPECT_FALSE(dlg->PagesCreated());
  Run(kTickMicros);
  ASSERT_TRUE(dlg->PagesCreated());
  EXPECT_FALSE(dlg->GetDlgItem(IDC_MAIN_LINK)->IsWindowVisible());
  EXPECT_TRUE(dlg->m_pageBar.IsWindowEnabled());
  EXPECT_TRUE(dlg->m_toolStrip.IsWindowEnabled());
  EXPECT_EQ(g_pPages[kPageMusic], &dlg->Page(kPageMusic));
  EXPECT_EQ(g_pPages[kPageHidden], &dlg->Page(kPageHidden));
  EXPECT_EQ(g_pMainDlg, dlg.get());
  for (CWnd* page : {static_cast<CWnd*>(&dlg->Page(kPageMicA)), static_cast<CWnd*>(&dlg->Page(kPageAux)),
                     static_cast<CWnd*>(&dlg->Page(kPageHidden)), static_cast<CWnd*>(&dlg->Page(kPageSub))}) {
    ASSERT_NE(page->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(page->IsWindowVisible());
    EXPECT_EQ(PlaceOf(*dlg, *page), start.page);
  }
  EXPECT_TRUE(dlg->Page(kPageMusic).IsWindowVisible());
}

TEST_F(MainWindowTest, ResizingLaysOutEveryPageAndReturnsToTheStartLayout) {
  OpenWindow();
  CreatePagesNow();
  const MainLayout start = ComputeMainLayout(1200, 607);
  dlg->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(dlg->IsZoomed());
  CRect client;
  dlg->GetClientRect(&client);
  const MainLayout big = ComputeMainLayout(client.Width(), client.Height());
  EXPECT_EQ(PlaceOf(*dlg, dlg->Page(kPageAux)), big.page);
  EXPECT_EQ(PlaceOf(*dlg, dlg->Page(kPageMicB)), big.page);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_volumePanel), big.volumePanel);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_graph), big.graph);

  dlg->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(PlaceOf(*dlg, dlg->Page(kPageAux)), start.page);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_volumePanel), start.volumePanel);
  EXPECT_EQ(PlaceOf(*dlg, dlg->m_graph), start.graph);
  EXPECT_EQ(PlaceOf(*dlg, *dlg->GetDlgItem(IDC_MAIN_CLOSE)), start.closeButton);
}

TEST_F(MainWindowTest, TheMaximiseButtonFollowsTheWindowsRealState) {
  OpenWindow();
  CreatePagesNow();
  // Maximised from elsewhere (a key of the desktop): the button restores.
  dlg->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_MAXIMIZE, BN_CLICKED), 0);
  EXPECT_FALSE(dlg->IsZoomed());
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_MAXIMIZE, BN_CLICKED), 0);
  EXPECT_TRUE(dlg->IsZoomed());
}

// Every way the window closes stops the HID reader and closes the device before the windows go.
TEST_F(MainWindowTest, EveryWayOfClosingReleasesTheBoxFirst) {
  boxsim::BoxEngine box;
  boxsim::HidBox usb(box, bus);
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    OpenWindow();
    ASSERT_EQ(bus.OpenHandleCount(), 1);
    ASSERT_NE(app.m_pUSBHid->ReadThread(), nullptr);
    if (way == 0) dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_CLOSE, BN_CLICKED), 0);
    if (way == 1) dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    if (way == 2) dlg->DestroyWindow();
    EXPECT_EQ(bus.OpenHandleCount(), 0);
    EXPECT_EQ(app.m_pUSBHid->ReadThread(), nullptr);
    EXPECT_EQ(g_pPages[kPageMusic], nullptr);
    EXPECT_EQ(bus.UseAfterCloseCount(), 0);
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
  }
}

// With no box linked, every way the window ends says in the log, once, who ended it and that it
// ends.
TEST_F(MainWindowTest, EveryEndWithoutALinkIsSaidOnce) {
  const struct {
    const char* name;
    std::function<void(CWnd&)> end;
    const char* said;
  } cases[] = {
      {"the close button",
       [](CWnd& w) { w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_CLOSE, BN_CLICKED), 0); },
       "close: no box is linked: ending\n"},
      {"the desktop's close", [](CWnd& w) { zorbel::ui::CloseRequested(w.m_hWnd); },
       "close: no box is linked: ending\n"},
      {"SIGTERM", [](CWnd& w) { w.SendMessage(WM_QUERYENDSESSION, SIGTERM, 0); },
       "signal 15: no box is linked: ending\n"},
      {"SIGINT twice",
       [](CWnd& w) {
         w.SendMessage(WM_QUERYENDSESSION, SIGINT, 0);
         w.SendMessage(WM_QUERYENDSESSION, SIGINT, zorbel::ui::kEndAtOnce);
       },
       "signal 2: no box is linked: ending\n"},
      {"a destroy (the panel lock's cancel)", [](CWnd& w) { w.DestroyWindow(); },
       "the main window is destroyed: no box is linked: ending\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWindow();
    CreatePagesNow();
    ::testing::internal::CaptureStderr();
    c.end(*dlg);
    zorbel::headless::RunUntilIdle();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(dlg->IsWindowVisible()) << "the window did not end";
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    EXPECT_EQ(log.find(": ending\n"), log.rfind(": ending\n")) << "said twice: " << log;
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
  }
}

TEST_F(MainWindowTest, WithoutDeviceNoticesItSaysSoOnceWhileTheStartGoesOn) {
  // Where this machine gives no device notices the window still opens: the box comes after.
  OpenWindow();
  EXPECT_TRUE(env.boxes.Shown().empty());
  // The window registered at its start: the monitor runs exactly when that worked.
  const bool noticesWork = zorbel::HidMonitorRunning();
  CreatePagesNow();
  const auto shown = env.boxes.Shown();
  if (noticesWork) {
    EXPECT_TRUE(shown.empty());
    return;
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "RegisterDeviceNotification failed");
  EXPECT_EQ(shown[0].caption, "");
}

TEST_F(MainWindowTest, ASecondCopyIsTurnedAwayWithTheChineseMessage) {
  // A name no other run holds: the first copy keeps its name until the process ends.
  static int run = 0;
  app.m_strInstanceName.Format("ZorbelTest%d-%d", static_cast<int>(::getpid()), ++run);
  ASSERT_TRUE(app.TakeInstance());
  EXPECT_FALSE(app.TakeInstance());
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "程序已经运行!");
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].owner, nullptr);
}

}  // namespace
}  // namespace apptest
