// Where the program has its window is where the X server has it, whoever moved it last: after the
// program's maximise, restore and drag and a move from outside back to a place the program had
// asked for, inside a frame a manager put the window in, and after a monitor went and came back,
// a click lands on the control under the pointer, and the question a click asks opens centred
// over the window where it stands. Under a manager that leaves a window where it stands when the
// window asks to move, maximise and restore keep the window inside the work area.
#include <cstdlib>

#include "tests/e2e/e2efixture.h"
#include "tests/e2e/standinframes.h"
#include "tests/e2e/standinstill.h"

namespace {

using namespace e2e;

class Place : public EndToEnd {
 protected:
  Place() { screen = "1600x900x24"; }

  Rect ServerPlace(const std::string& id) { return WindowPlace(id).value_or(Rect{0, 0, 0, 0}); }
  // Waits until the main window stands at x, y on the screen and points and reads from there on.
  ::testing::AssertionResult StandsAt(int x, int y) {
    Rect now{0, 0, 0, 0};
    if (!WaitFor(30s, [&] {
          now = ServerPlace(MainWindow());
          return now.x == x && now.y == y;
        }))
      return ::testing::AssertionFailure() << "at " << now.x << "," << now.y << ", not " << x << "," << y;
    origin = Point{now.x, now.y};
    return ::testing::AssertionSuccess();
  }
  // A click on "EQ重置": its question opens centred over the main window where the server has it
  // (the program places it by its own idea of the window's place), and Escape closes it.
  ::testing::AssertionResult AQuestionOpensOverTheWindow() {
    const Rect window = ServerPlace(MainWindow());
    origin = Point{window.x, window.y};
    Click(at::kEqResetX, at::kEqResetY);
    std::string question;
    if (!WaitFor(30s, [&] { return !(question = OnePopUp()).empty(); }))
      return ::testing::AssertionFailure() << "no question";
    // Where it is asked to stand, however long the server takes to put it there.
    Rect asked{0, 0, 0, 0};
    WaitFor(30s, [&] {
      asked = ServerPlace(question);
      return asked.x == window.x + at::kQuestion.x && asked.y == window.y + at::kQuestion.y;
    });
    X("windowfocus --sync " + question + " sleep 0.3 key Escape");
    const bool gone = WaitFor(30s, [&] { return OnePopUp().empty(); });
    if (asked.x != window.x + at::kQuestion.x || asked.y != window.y + at::kQuestion.y)
      return ::testing::AssertionFailure() << "the question at " << asked.x << "," << asked.y
                                           << " over the window at " << window.x << "," << window.y;
    if (!gone) return ::testing::AssertionFailure() << "the question stayed";
    return ::testing::AssertionSuccess();
  }
};

// On a bare server the program moves its window itself. In turn for each place it asked for:
// maximise, restore, a drag of the title strip, then a move from outside (as a desktop puts a
// window back) to that place.
TEST_F(Place, AfterAMoveFromOutsideToAPlaceTheProgramOnceAskedForClicksLandWhereThePointerIs) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  constexpr int kDrag = 100, kStep = 20, kX = 300, kY = 30;
  const struct {
    const char* what;
    Point (*to)(const Rect& restored, const Rect& maximised);
  } moves[] = {
      {"the restored place",
       [](const Rect& r, const Rect&) {
         return Point{r.x, r.y};
       }},
      {"the maximised place",
       [](const Rect&, const Rect& m) {
         return Point{m.x, m.y};
       }},
      {"a place the drag went by",
       [](const Rect& r, const Rect&) {
         return Point{r.x + 2 * kStep, r.y + 2 * kStep};
       }},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    const Rect restored = ServerPlace(main);
    ClickMaximise();
    Rect maximised = restored;
    ASSERT_TRUE(WaitFor(30s, [&] { return (maximised = ServerPlace(main)).w > restored.w; }))
        << "no maximise";
    ClickMaximise();
    ASSERT_TRUE(StandsAt(restored.x, restored.y)) << "restored";

    std::string drag = MouseTo(kX, kY) + " sleep 0.3 mousedown 1";
    for (int s = kStep; s <= kDrag; s += kStep) drag += " " + MouseTo(kX + s, kY + s) + " sleep 0.1";
    X(drag + " sleep 0.3 mouseup 1");
    ASSERT_TRUE(StandsAt(restored.x + kDrag, restored.y + kDrag)) << "dragged";

    const Point to = move.to(restored, maximised);
    X("windowmove " + main + " " + std::to_string(to.x) + " " + std::to_string(to.y));
    ASSERT_TRUE(StandsAt(to.x, to.y)) << "moved from outside";
    ASSERT_TRUE(AQuestionOpensOverTheWindow());
  }
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// A manager that puts the window 32 px inside a frame of its own, at a place of its choosing, and
// tells the window its place inside the frame: a click on a page tab shows that page, a click on
// the first one the first page again, and a question opens over the window.
TEST_F(Place, InAFrameOfTheManagersClicksLandWhereThePointerIs) {
  constexpr int kFrameX = 100, kFrameY = 60, kInset = 32;
  StandInFrames frames(display, kFrameX, kFrameY, kInset);
  ASSERT_TRUE(frames.Ok()) << "the stand-in manager did not take the display";
  // Pictures are read from where the frame holds the window.
  ASSERT_NO_FATAL_FAILURE(
      StartAndWaitOnline([&] { ASSERT_TRUE(StandsAt(kFrameX + kInset, kFrameY + kInset)) << "framed"; }));

  const std::string first = SettledShot(at::kPage).Region(at::kPage);
  const Picture second = ShowPage(at::kPageButtonX[1], at::kPageButtonY, first);
  EXPECT_TRUE(second.Region(at::kPage) != first) << "the second page tab showed nothing new";
  const Picture back = ShowPage(at::kPageButtonX[0], at::kPageButtonY, second.Region(at::kPage));
  EXPECT_TRUE(back.Region(at::kPage) == first) << "the first page tab did not show the first page again";
  EXPECT_TRUE(AQuestionOpensOverTheWindow());
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// A manager that leaves a mapped window where it stands when the window asks to move (the size it
// gives), and maximises and restores a window when asked to: twice in turn, the program's maximise
// fills the manager's work area (over no panel), and its restore button, in reach there, gives the
// window back its size inside the work area.
TEST_F(Place, UnderAManagerThatLeavesWindowsWhereTheyStandMaximiseAndRestoreStayInTheWorkArea) {
  constexpr int kPanel = 30;
  StandInStill manager(display, kPanel);
  ASSERT_TRUE(manager.Ok()) << "the stand-in manager did not take the display";
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  const Rect work = WorkArea();
  ASSERT_GT(work.h, 0) << "the stand-in named no work area";
  const auto inside = [&](const Rect& r) {
    return r.x >= work.x && r.y >= work.y && r.x + r.w <= work.x + work.w && r.y + r.h <= work.y + work.h;
  };
  const Rect restored = ServerPlace(main);
  ASSERT_TRUE(inside(restored)) << "opened at " << restored.x << "," << restored.y;
  for (const char* round : {"first", "second"}) {
    SCOPED_TRACE(round);
    ClickMaximise();
    Rect now = restored;
    ASSERT_TRUE(WaitFor(30s,
                        [&] {
                          now = ServerPlace(main);
                          return now.x == work.x && now.y == work.y && now.w == work.w && now.h == work.h;
                        }))
        << "maximised to " << now.w << "x" << now.h << " at " << now.x << "," << now.y;
    ClickMaximise();
    ASSERT_TRUE(WaitFor(30s,
                        [&] {
                          now = ServerPlace(main);
                          return now.w == restored.w && now.h == restored.h && inside(now);
                        }))
        << "restored to " << now.w << "x" << now.h << " at " << now.x << "," << now.y;
  }
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// Under a window manager, on one screen split into two monitors: the window restored on the right
// one, the right one unplugged (the window comes onto the left one), plugged back, and the window
// moved back to where it stood in one step: a click still asks its question.
class MonitorBack : public Place, public ::testing::WithParamInterface<const char*> {
 protected:
  MonitorBack() { screen = "3200x900x24"; }
  static constexpr int kMonitorWidth = 1600;
};

TEST_P(MonitorBack, AWindowMovedBackOntoAMonitorThatCameBackTakesClicks) {
  for (const char* p : {GetParam(), "xrandr"})
    if (FindProgram(p).empty()) GTEST_SKIP() << p << " is missing";
  const auto rightMonitor = [&] { Shell("xrandr --setmonitor right 1600/423x900/238+1600+0 none 2>&1"); };
  Shell("xrandr --setmonitor left 1600/423x900/238+0+0 screen 2>&1");
  rightMonitor();
  const std::string monitors = Shell("xrandr --listmonitors 2>&1");
  ASSERT_NE(monitors.find("Monitors: 2"), std::string::npos) << monitors;
  ASSERT_TRUE(StartWindowManager(GetParam())) << ReadFile(home / (std::string(GetParam()) + ".log"));
  X("mousemove 2400 450");
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::string main = MainWindow();
  const Rect opened = ServerPlace(main);
  ASSERT_GE(opened.x, kMonitorWidth) << "the window opened on the left monitor";
  ClickMaximise();
  ASSERT_TRUE(WaitFor(30s, [&] { return ServerPlace(main).w > opened.w; })) << "no maximise";
  ClickMaximise();
  ASSERT_TRUE(StandsAt(opened.x, opened.y)) << "restored";

  Shell("xrandr --delmonitor right 2>&1");
  Shell("xrandr --newmode left 0 1600 0 0 0 900 0 0 0 2>&1; xrandr --addmode screen left 2>&1");
  Shell("xrandr --output screen --mode left --fb 1600x900 2>&1");
  Rect now = opened;
  ASSERT_TRUE(WaitFor(30s,
                      [&] {
                        now = ServerPlace(main);
                        return now.x < kMonitorWidth;
                      }))
      << "the window stayed on the unplugged monitor at " << now.x << "," << now.y;
  Shell("xrandr --output screen --mode 3200x900 --fb 3200x900 2>&1");
  rightMonitor();
  X("windowmove " + main + " " + std::to_string(opened.x) + " " + std::to_string(opened.y));
  ASSERT_TRUE(StandsAt(opened.x, opened.y)) << "moved back";
  EXPECT_TRUE(AQuestionOpensOverTheWindow());
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// Openbox moves a window off an unplugged monitor itself, before the program would.
INSTANTIATE_TEST_SUITE_P(WindowManagers, MonitorBack, ::testing::Values("metacity"));

}  // namespace
