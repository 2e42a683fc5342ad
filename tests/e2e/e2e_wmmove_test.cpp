// The editor under a window manager that moves windows for programs: a drag of the title strip
// hands the move to the manager once the pointer has gone past the desktop's drag threshold (its
// rules for moves hold: metacity keeps a program's own moves on the screen, but not the user's),
// the window follows the pointer there, and the program knows where the manager put it and takes
// the next press as ever. A plain click on the strip moves nothing; a drag let go before the manager
// has the move ends where the button came up.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/e2e/e2efixture.h"
#include "tests/e2e/movewatch.h"

namespace {

using namespace e2e;

class ManagerMove : public EndToEnd, public ::testing::WithParamInterface<const char*> {
 protected:
  // The screen of a small laptop: the window has some 40 px of room to the right.
  ManagerMove() { screen = "1280x800x24"; }

  // The manager of the test, the program linked to its box, and a watch on the program's window.
  std::string window;
  std::unique_ptr<MoveWatch> watched;
  void StartWatched() {
    ASSERT_TRUE(StartWindowManager(GetParam())) << ReadFile(home / (std::string(GetParam()) + ".log"));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
    window = MainWindow();
    ASSERT_FALSE(window.empty());
    watched = std::make_unique<MoveWatch>(display, std::strtoul(window.c_str(), nullptr, 10));
    ASSERT_TRUE(watched->Ok());
  }
  // The watch's connection closes while its server is still there.
  void TearDown() override {
    watched.reset();
    EndToEnd::TearDown();
  }

  // Presses the title strip, moves the pointer by dx, dy in kSteps steps and lets go: the first
  // step is past the drag threshold, and the rest come once the manager has taken the pointer for
  // its move (the `handed` request of `watch`, counting from 1). False when it never took it.
  static constexpr int kX = 300, kY = 15, kSteps = 10;
  bool DragTitleStrip(MoveWatch& watch, int handed, int dx, int dy) {
    X(MouseTo(kX, kY) + " sleep 0.3 mousedown 1 sleep 0.2 " + MouseTo(kX + dx / kSteps, kY + dy / kSteps));
    const bool taken = WaitFor(30s, [&] {
      watch.Look();
      return watch.MoveRequests() == handed && watch.TakenForMove();
    });
    std::string moves;
    for (int s = 2; s <= kSteps; ++s) moves += " " + MouseTo(kX + dx * s / kSteps, kY + dy * s / kSteps);
    X(moves + " sleep 0.3 mouseup 1");
    return taken;
  }

  // Presses the title strip and lets go at once after a drag by dx, dy, with the manager stopped
  // from once it has passed the press on (a manager that takes the button on a window to raise it
  // holds the pointer until then: a nudge within the drag threshold reaches the pointer only after)
  // until the program has called the move it handed over (the `handed` one, counting from 1) off.
  ::testing::AssertionResult DragPastAStoppedManager(MoveWatch& watch, int handed, int dx, int dy) {
    const auto pointerAt = [&](int x, int y) {
      const std::string at = Shell("xdotool getmouselocation 2>/dev/null");
      int px = -1, py = -1;
      return std::sscanf(at.c_str(), "x:%d y:%d", &px, &py) == 2 && px == Origin().x + x &&
             py == Origin().y + y;
    };
    X(MouseTo(kX, kY) + " sleep 0.3 mousedown 1 " + MouseTo(kX + 1, kY));
    if (!WaitFor(30s, [&] { return pointerAt(kX + 1, kY); }))
      return ::testing::AssertionFailure() << "the manager never passed the press on";
    ::kill(windowManager, SIGSTOP);
    X(MouseTo(kX + dx / kSteps, kY + dy / kSteps));
    const bool asked = WaitFor(30s, [&] {
      watch.Look();
      return watch.MoveRequests() == handed;
    });
    std::string moves;
    for (int s = 2; s <= kSteps; ++s) moves += " " + MouseTo(kX + dx * s / kSteps, kY + dy * s / kSteps);
    X(moves + " mouseup 1");
    const bool calledOff = WaitFor(30s, [&] {
      watch.Look();
      return watch.CancelRequests() == handed;
    });
    ::kill(windowManager, SIGCONT);
    if (!asked) return ::testing::AssertionFailure() << "the drag was never handed to the manager";
    if (!calledOff) return ::testing::AssertionFailure() << "the program never called the manager's move off";
    return ::testing::AssertionSuccess();
  }
};

TEST_P(ManagerMove, ATitleStripDragIsTheWindowManagersMoveAndTheProgramFollowsIt) {
  if (FindProgram(GetParam()).empty()) GTEST_SKIP() << GetParam() << " is missing";
  ASSERT_NO_FATAL_FAILURE(StartWatched());
  const std::string& main = window;
  MoveWatch& watch = *watched;

  // Right past the screen's edge and down, then back: each drag is the manager's move, which it
  // has taken the pointer and keyboard for before the pointer moves on.
  const struct { int dx, dy; } drags[] = {{200, 150}, {-200, -150}};
  int dragged = 0;
  for (const auto& d : drags) {
    ++dragged;
    Reorigin();
    const std::optional<Rect> start = WindowPlace(main);
    ASSERT_TRUE(start);
    ASSERT_TRUE(DragTitleStrip(watch, dragged, d.dx, d.dy))
        << "drag " << dragged << ": move requests " << watch.MoveRequests() << ", taken for the move "
        << watch.TakenForMove();
    EXPECT_TRUE(MovedBy(main, *start, d.dx, d.dy));

    // The program knows where the manager put the window: its question opens centred over it
    // there, as a click on "EQ重置" asks it.
    if (dragged == 1) {
      Reorigin();
      const std::string asked = AskQuestion(at::kEqResetX, at::kEqResetY);
      EXPECT_FALSE(asked.empty()) << "no question over the moved window";
      X("key Escape");
      EXPECT_TRUE(QuestionGone(asked));
    }
  }
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// A click on the title strip (to raise the window, the most common thing done there), with the
// button up at once or 30 ms later, then the pointer moved with no button held: the window stays
// where it is, however late the program and the manager take each event in on cores busy with
// other work, and the manager is asked for no move. A drag after the clicks, which the program
// takes in after them, moves the window by as far as the pointer went from where it stood.
TEST_P(ManagerMove, APlainClickOnTheTitleStripLeavesTheWindowWhereItIs) {
  if (FindProgram(GetParam()).empty()) GTEST_SKIP() << GetParam() << " is missing";
  ASSERT_NO_FATAL_FAILURE(StartWatched());
  const std::string& main = window;
  MoveWatch& watch = *watched;
  Reorigin();
  const std::optional<Rect> start = WindowPlace(main);
  ASSERT_TRUE(start);

  constexpr int kClicks = 30;
  {
    BusyCores busy;
    for (int click = 1; click <= kClicks; ++click) {
      const std::string held = click % 2 ? "" : " sleep 0.03";
      X(MouseTo(kX, kY) + " mousedown 1" + held + " mouseup 1 " + MouseTo(kX + 200, kY + 150) + " " +
        MouseTo(kX - 150, kY + 100));
      const Rect now = WindowPlace(main).value_or(*start);
      ASSERT_TRUE(now.x == start->x && now.y == start->y)
          << "click " << click << " left the window moving: at " << now.x << "," << now.y << " from "
          << start->x << "," << start->y;
    }
  }

  constexpr int kDx = 120, kDy = 90;
  ASSERT_TRUE(DragTitleStrip(watch, 1, kDx, kDy))
      << "the drag after the clicks: move requests " << watch.MoveRequests() << ", taken for the move "
      << watch.TakenForMove();
  EXPECT_TRUE(MovedBy(main, *start, kDx, kDy));
  watch.Look();
  EXPECT_EQ(watch.MoveRequests(), 1) << "the clicks asked the manager for moves";
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// Brisk drags let go before the manager has the move, as a busy manager is late: the window ends
// where the button came up, stays there as the pointer goes on, and the next click lands where the
// pointer is. Down, where the button comes up over the window, then up past its top edge, where it
// comes up over no window of the program's; both keep the window on the screen (metacity keeps a
// program's own moves there).
TEST_P(ManagerMove, ADragLetGoBeforeTheManagerHasTheMoveEndsWhereTheButtonCameUp) {
  if (FindProgram(GetParam()).empty()) GTEST_SKIP() << GetParam() << " is missing";
  ASSERT_NO_FATAL_FAILURE(StartWatched());
  const std::string& main = window;
  MoveWatch& watch = *watched;

  const struct { int dx, dy; } drags[] = {{30, 90}, {-30, -120}};
  int dragged = 0;
  for (const auto& d : drags) {
    ++dragged;
    Reorigin();
    const std::optional<Rect> start = WindowPlace(main);
    ASSERT_TRUE(start);
    ASSERT_TRUE(DragPastAStoppedManager(watch, dragged, d.dx, d.dy)) << "drag " << dragged;
    EXPECT_TRUE(MovedBy(main, *start, d.dx, d.dy)) << "drag " << dragged;
    X("mousemove 0 0");
    Reorigin();
    EXPECT_TRUE(Origin().x == start->x + d.dx && Origin().y == start->y + d.dy)
        << "drag " << dragged << ": the window went on with the pointer to " << Origin().x << ","
        << Origin().y;
  }
  const std::string asked = AskQuestion(at::kEqResetX, at::kEqResetY);
  EXPECT_FALSE(asked.empty()) << "no question over the moved window";
  X("key Escape");
  EXPECT_TRUE(QuestionGone(asked));
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ManagerMove, ::testing::Values("openbox", "metacity"));

}  // namespace
