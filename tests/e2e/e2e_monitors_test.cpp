// Where the main window lands and at which scale: on a screen narrower than the window it is drawn
// smaller, whole and usable; on a screen shown as two monitors it opens on the pointer's monitor,
// at a scale that monitor has room for, a question stays on its owner's monitor, the program's
// own maximise fills the window's monitor and its restore brings it back, and a window left on no
// monitor by an unplugged one comes onto the other. A maximised window follows the work area as a
// dock comes and goes.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/e2e/dockwindow.h"
#include "tests/e2e/e2efixture.h"

namespace {

using namespace e2e;

// The scale at which the 1200 x 607 window fits 1024 pixels across.
constexpr double kNarrowScale = 0.85;

bool Inside(const Rect& r, const Rect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
}

std::string Describe(const Rect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

class Placement : public EndToEnd {
 protected:
  Rect Where(const std::string& id) { return WindowPlace(id).value_or(Rect{0, 0, 0, 0}); }
  // Waits until the main window stands at `place`; otherwise fails, saying where it is.
  ::testing::AssertionResult StandsAt(const Rect& place) {
    Rect now{0, 0, 0, 0};
    if (WaitFor(30s, [&] {
          now = Where(MainWindow());
          return now.x == place.x && now.y == place.y && now.w == place.w && now.h == place.h;
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << Describe(now) << ", not " << Describe(place);
  }
  bool SaysScale(double scale) {
    char said[96];
    std::snprintf(said, sizeof said, "windows drawn at scale %g (", scale);
    return ProgramLog().find(said) != std::string::npos;
  }
};

// A small virtual machine's screen and a netbook's: the window is drawn at 0.85, which the log
// says, all of it on the screen; 联机, which at scale 1 the right panel covered, takes a click where
// it is drawn (it unlinks, and again it searches: the box sees it), and so does the close button.
class NarrowScreen : public Placement, public ::testing::WithParamInterface<const char*> {
 protected:
  NarrowScreen() {
    screen = std::string(GetParam()) + "x24";
    scale = kNarrowScale;
  }
};

TEST_P(NarrowScreen, TheWindowIsDrawnSmallerWholeOnTheScreenAndItsButtonsTakeClicks) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  EXPECT_TRUE(SaysScale(kNarrowScale)) << ProgramLog();
  EXPECT_NE(ProgramLog().find("lowered so that the 1200 x 607 window fits the work area of 1024 x"),
            std::string::npos)
      << ProgramLog();
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(GetParam(), "%dx%d", &width, &height), 2);
  const Rect window = Where(MainWindow());
  EXPECT_TRUE(Inside(window, Rect{0, 0, width, height})) << Describe(window);
  EXPECT_EQ(window.w, Px(1200, kNarrowScale));
  EXPECT_EQ(window.h, Px(607, kNarrowScale));
  Shot(name);

  ASSERT_TRUE(WaitIdle(Logged()));
  Click(Px(at::kConnectX, scale), Px(at::kConnectY, scale));
  ASSERT_TRUE(WaitFor(60s, [&] { return StatusIs(Shot(), false, scale); })) << "联机 did not unlink";
  box->ClearLog();
  ASSERT_TRUE(WaitFor(60s, [&] {
    Click(Px(at::kConnectX, scale), Px(at::kConnectY, scale));
    return box->WaitForRequests(1, 3s);
  })) << "联机 started no search";
  EXPECT_EQ(CloseFromTitleStrip(), 0) << ProgramLog();
  ExpectNoSanitizerReport();
}

INSTANTIATE_TEST_SUITE_P(Screens, NarrowScreen, ::testing::Values("1024x768", "1024x600"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), 'x', '_');
                           return "Screen" + n;
                         });

// One screen shown as two monitors under openbox, whose work area spans both: a full-HD one and,
// on its right, a 1024 x 768 one holding the pointer. The window opens on the small one, centred
// there and drawn smaller to fit it; moved so that most of it is on the large one, across the
// seam, its question stays on the large one.
class TwoMonitors : public Placement {
 protected:
  TwoMonitors() {
    // The monitors xrandr sets stay: test servers never reset.
    screen = "2944x1080x24";
    scale = kNarrowScale;
  }
  static constexpr Rect kLarge{0, 0, 1920, 1080}, kSmall{1920, 0, 1024, 768};
};

TEST_F(TwoMonitors, TheWindowOpensOnThePointersMonitorAtItsScaleAndAQuestionStaysOnItsOwnersMonitor) {
  for (const char* p : {"openbox", "xrandr", "wmctrl"})
    if (FindProgram(p).empty()) GTEST_SKIP() << p << " is missing";
  Shell("xrandr --setmonitor large 1920/508x1080/286+0+0 screen 2>&1");
  Shell("xrandr --setmonitor small 1024/270x768/203+1920+0 none 2>&1");
  const std::string monitors = Shell("xrandr --listmonitors 2>&1");
  ASSERT_NE(monitors.find("Monitors: 2"), std::string::npos) << monitors;
  ASSERT_TRUE(StartWindowManager("openbox")) << ReadFile(home / "openbox.log");
  X("mousemove 2400 300");

  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  EXPECT_TRUE(SaysScale(kNarrowScale)) << ProgramLog();
  const Rect opened = Where(MainWindow());
  EXPECT_TRUE(Inside(opened, kSmall)) << Describe(opened) << "\n" << monitors;
  EXPECT_LE(std::abs(2 * opened.x + opened.w - (2 * kSmall.x + kSmall.w)), 1) << Describe(opened);
  EXPECT_LE(std::abs(2 * opened.y + opened.h - (2 * kSmall.y + kSmall.h)), 1) << Describe(opened);

  // Most of the window on the large monitor, its middle 30 pixels from the seam.
  const int x = kLarge.w - 30 - opened.w / 2, y = 100;
  Shell("wmctrl -i -r " + MainWindow() + " -e 0," + std::to_string(x) + "," + std::to_string(y) + ",-1,-1");
  ASSERT_TRUE(WaitFor(30s, [&] {
    const Rect r = Where(MainWindow());
    return r.x == x && r.y == y;
  })) << "the window did not move";
  Reorigin();
  // The question of "EQ重置".
  Click(Px(at::kEqResetX, scale), Px(at::kEqResetY, scale));
  std::string question;
  ASSERT_TRUE(WaitFor(60s, [&] { return !(question = OnePopUp()).empty(); })) << "no question";
  Rect asked{0, 0, 0, 0};
  // Placed once shown: two reads a while apart agree.
  WaitFor(10s, [&] {
    const Rect before = Where(question);
    std::this_thread::sleep_for(300ms);
    asked = Where(question);
    return asked.w > 0 && asked.x == before.x && asked.y == before.y;
  });
  EXPECT_TRUE(Inside(asked, kLarge)) << Describe(asked);
  X("windowfocus --sync " + question + " sleep 0.3 key Escape");
  EXPECT_TRUE(WaitFor(30s, [&] { return OnePopUp().empty(); })) << "the question stayed";
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// Two full-HD-high monitors side by side on one screen split by RandR, 1600 x 900 each; the
// pointer on the right one, where the window opens.
class SplitScreen : public Placement {
 protected:
  SplitScreen() { screen = "3200x900x24"; }
  static constexpr Rect kLeft{0, 0, 1600, 900}, kRight{1600, 0, 1600, 900};
  void SetUpMonitors() {
    Shell("xrandr --setmonitor left 1600/423x900/238+0+0 screen 2>&1");
    Shell("xrandr --setmonitor right 1600/423x900/238+1600+0 none 2>&1");
    const std::string monitors = Shell("xrandr --listmonitors 2>&1");
    ASSERT_NE(monitors.find("Monitors: 2"), std::string::npos) << monitors;
    X("mousemove 2400 450");
  }
};

// Under each window manager and on a bare server: the window stands across the seam, most of it
// on the left monitor, and its maximise button (on the right monitor) fills the left monitor's
// work area (no panel here: the whole monitor); the restore puts it back where it stood.
class MaximiseOnSplitScreen : public SplitScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(MaximiseOnSplitScreen, MaximiseFillsTheWindowsMonitorAndRestoreBringsItBack) {
  const std::string manager = GetParam();
  for (const char* p : {manager.c_str(), "xrandr"})
    if (*p && FindProgram(p).empty()) GTEST_SKIP() << p << " is missing";
  ASSERT_NO_FATAL_FAILURE(SetUpMonitors());
  if (!manager.empty()) {
    ASSERT_TRUE(StartWindowManager(manager)) << ReadFile(home / (manager + ".log"));
  }
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const Rect opened = Where(MainWindow());
  ASSERT_TRUE(Inside(opened, kRight)) << Describe(opened);

  const Rect across{kRight.x - 700, 150, opened.w, opened.h};
  X("windowmove " + MainWindow() + " " + std::to_string(across.x) + " " + std::to_string(across.y));
  ASSERT_TRUE(StandsAt(across)) << "the window did not move";
  ClickMaximise();
  EXPECT_TRUE(StandsAt(kLeft)) << "maximised";
  ClickMaximise();
  EXPECT_TRUE(StandsAt(across)) << "restored";
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

INSTANTIATE_TEST_SUITE_P(Desktops, MaximiseOnSplitScreen, ::testing::Values("", "openbox", "metacity"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return *info.param ? std::string(info.param) : std::string("bare");
                         });

// On a bare server (nobody else moves windows) the right monitor is unplugged: it goes and the
// screen shrinks to the left one, as when its cable is pulled. The window, which stood on the
// right one, comes onto the left one whole; maximised there, it fills the left one, and its
// restore too brings it onto the left one.
class UnpluggedMonitor : public SplitScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(UnpluggedMonitor, AWindowLeftOnNoMonitorComesOntoTheNearestOne) {
  if (FindProgram("xrandr").empty()) GTEST_SKIP() << "xrandr is missing";
  const bool maximised = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetUpMonitors());
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const Rect opened = Where(MainWindow());
  ASSERT_TRUE(Inside(opened, kRight)) << Describe(opened);
  if (maximised) {
    ClickMaximise();
    ASSERT_TRUE(StandsAt(kRight)) << "maximised";
  }

  Shell("xrandr --delmonitor right 2>&1");
  Shell("xrandr --newmode left 0 1600 0 0 0 900 0 0 0 2>&1; xrandr --addmode screen left 2>&1");
  Shell("xrandr --output screen --mode left --fb 1600x900 2>&1");
  const std::string monitors = Shell("xrandr --listmonitors 2>&1; xrandr 2>&1");
  ASSERT_NE(monitors.find("current 1600 x 900"), std::string::npos) << monitors;
  if (maximised) {
    EXPECT_TRUE(StandsAt(kLeft)) << "maximised on the left one";
    ClickMaximise();
  }
  Rect now = opened;
  EXPECT_TRUE(WaitFor(30s,
                      [&] {
                        now = Where(MainWindow());
                        return Inside(now, kLeft) && now.w == opened.w && now.h == opened.h;
                      }))
      << Describe(now) << "\n"
      << monitors;
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

INSTANTIATE_TEST_SUITE_P(Bare, UnpluggedMonitor, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Maximised" : "Normal";
                         });

// Under a window manager, with a dock along the top of the screen (another program's panel): the
// window maximised with its own button fills the work area beside the dock; the dock goes, and the
// window fills the whole screen; it comes back, and the window makes room for it again, as the
// managers' own maximised windows do. The restore puts the window back where it stood.
class DockedScreen : public Placement, public ::testing::WithParamInterface<const char*> {
 protected:
  DockedScreen() { screen = "1280x800x24"; }
  void TearDown() override {
    dock.reset();
    Placement::TearDown();
  }
  static constexpr int kDockHeight = 40;
  static constexpr Rect kWhole{0, 0, 1280, 800}, kBesideDock{0, kDockHeight, 1280, 800 - kDockHeight};
  void PutDock() { dock = std::make_unique<DockWindow>(display, kWhole.w, kDockHeight); }
  // Waits until the manager names `area` as the work area.
  bool WorkAreaIs(const Rect& area) {
    return WaitFor(30s, [&] {
      const Rect r = WorkArea();
      return r.x == area.x && r.y == area.y && r.w == area.w && r.h == area.h;
    });
  }
  std::unique_ptr<DockWindow> dock;
};

TEST_P(DockedScreen, AMaximisedWindowFollowsTheWorkAreaAsADockGoesAndComesBack) {
  if (FindProgram(GetParam()).empty() || FindProgram("xprop").empty())
    GTEST_SKIP() << GetParam() << " or xprop is missing";
  ASSERT_TRUE(StartWindowManager(GetParam())) << ReadFile(home / (std::string(GetParam()) + ".log"));
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  Rect opened{0, 0, 0, 0};
  ASSERT_TRUE(WaitFor(30s, [&] { return (opened = Where(MainWindow())).w > 0; }))
      << "no place for the window";
  // The dock comes once the manager surely takes new windows: it manages the program's.
  PutDock();
  ASSERT_TRUE(dock->Ok());
  ASSERT_TRUE(WorkAreaIs(kBesideDock)) << "the manager left no room for the dock: " << Describe(WorkArea());

  ClickMaximise();
  ASSERT_TRUE(StandsAt(kBesideDock)) << "maximised beside the dock";
  dock.reset();
  ASSERT_TRUE(WorkAreaIs(kWhole)) << "the manager kept the dock's room: " << Describe(WorkArea());
  EXPECT_TRUE(StandsAt(kWhole)) << "the dock went";
  PutDock();
  ASSERT_TRUE(WorkAreaIs(kBesideDock)) << Describe(WorkArea());
  EXPECT_TRUE(StandsAt(kBesideDock)) << "the dock came back";
  ClickMaximise();
  EXPECT_TRUE(StandsAt(opened)) << "restored";
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DockedScreen, ::testing::Values("openbox", "metacity"));

}  // namespace
