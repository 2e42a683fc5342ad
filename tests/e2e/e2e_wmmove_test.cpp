// The editor under a window manager that moves windows for programs: a drag of the title strip
// hands the move to the manager (its rules for moves hold: metacity keeps a program's own moves
// on the screen, but not the user's), the window follows the pointer there, and the program knows
// where the manager put it and takes the next press as ever.
#include <cstdlib>

#include "tests/e2e/e2efixture.h"
#include "tests/e2e/movewatch.h"

namespace {

using namespace e2e;

class ManagerMove : public EndToEnd, public ::testing::WithParamInterface<const char*> {
 protected:
  // The screen of a small laptop: the window has some 40 px of room to the right.
  ManagerMove() { screen = "1280x800x24"; }
};

TEST_P(ManagerMove, ATitleStripDragIsTheWindowManagersMoveAndTheProgramFollowsIt) {
  if (FindProgram(GetParam()).empty()) GTEST_SKIP() << GetParam() << " is missing";
  ASSERT_TRUE(StartWindowManager(GetParam())) << ReadFile(home / (std::string(GetParam()) + ".log"));
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::string main =
      Shell("xdotool search --onlyvisible --name '^Zorbel Editor$' 2>/dev/null | head -1");
  ASSERT_FALSE(main.empty());
  MoveWatch watch(display, std::strtoul(main.c_str(), nullptr, 10));
  ASSERT_TRUE(watch.Ok());

  // Right past the screen's edge and down, then back: each drag is the manager's move, which it
  // has taken the pointer and keyboard for before the pointer moves on.
  const struct { int dx, dy; } drags[] = {{200, 150}, {-200, -150}};
  int dragged = 0;
  for (const auto& d : drags) {
    ++dragged;
    Reorigin();
    const std::optional<Rect> start = WindowPlace(main);
    ASSERT_TRUE(start);
    constexpr int kX = 300, kY = 15, kSteps = 10;
    X(MouseTo(kX, kY) + " sleep 0.3 mousedown 1");
    const bool handed = WaitFor(30s, [&] {
      watch.Look();
      return watch.MoveRequests() == dragged && watch.TakenForMove();
    });
    std::string moves;
    for (int s = 1; s <= kSteps; ++s) moves += " " + MouseTo(kX + d.dx * s / kSteps, kY + d.dy * s / kSteps);
    X(moves + " sleep 0.3 mouseup 1");
    ASSERT_TRUE(handed) << "drag " << dragged << ": move requests " << watch.MoveRequests()
                        << ", taken for the move " << watch.TakenForMove();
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

INSTANTIATE_TEST_SUITE_P(WindowManagers, ManagerMove, ::testing::Values("openbox", "metacity"));

}  // namespace
