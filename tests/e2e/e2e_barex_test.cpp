// The editor on a bare X server (a kiosk, xinit, a test display: no window manager), where nobody
// but the program moves the keyboard between windows: after the read-back's pop-up goes, the main
// window has the keyboard again, a click gives it too, a brisk drag of the title strip moves the
// window the whole way in every direction, and a dragged window stays where the button came up.
#include <algorithm>
#include <cstdlib>

#include "tests/e2e/e2efixture.h"
#include "tests/e2e/xlook.h"

namespace {

using namespace e2e;

class BareServer : public EndToEnd {
 protected:
  // Room around the centred window for a drag of 100 px every way.
  BareServer() { screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"; }
  static constexpr int kWidth = 1600, kHeight = 900;
  // Presses low in the title strip, moves the pointer by dx, dy in brisk 20 px steps and lets go:
  // the pointer leaves where the window was before the program has moved it.
  void DragTitleStrip(int dx, int dy) {
    constexpr int kX = 300, kY = 30, kStep = 20;
    const int steps = std::max(std::abs(dx), std::abs(dy)) / kStep;
    std::string drag = MouseTo(kX, kY) + " sleep 0.3 mousedown 1";
    for (int s = 1; s <= steps; ++s) drag += " " + MouseTo(kX + dx * s / steps, kY + dy * s / steps);
    X(drag + " sleep 0.3 mouseup 1");
  }
};

TEST_F(BareServer, TheKeyboardStaysWithTheProgramAndTitleStripDragsFollowThePointerEveryWay) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());

  // The read-back's pop-up has gone: its owner, the main window, has the keyboard back.
  std::string focus;
  EXPECT_TRUE(WaitFor(30s, [&] { return (focus = std::to_string(xlook::Focus(display))) == main; }))
      << "the keyboard is with " << focus << ", not the main window " << main;

  // A value typed into music band 1's gain field, which the user clicks first, reaches the box.
  const auto [module, gainParam] = MusicBandWord(0, 2);
  constexpr int kTyped = 135;  // 3.0 dB
  ASSERT_NE(box->Word(module, gainParam), kTyped);
  TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
  EXPECT_TRUE(WaitFor(30s, [&, m = module, p = gainParam] { return box->Word(m, p) == kTyped; }))
      << "gain word " << box->Word(module, gainParam);

  // Up, left, down and right: each drag moves the window as far as the pointer went.
  const struct { int dx, dy; } drags[] = {{0, -100}, {-100, 0}, {0, 100}, {100, 0}};
  for (const auto& d : drags) {
    Reorigin();
    const std::optional<Rect> start = WindowPlace(main);
    ASSERT_TRUE(start);
    DragTitleStrip(d.dx, d.dy);
    EXPECT_TRUE(MovedBy(main, *start, d.dx, d.dy));
  }
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

// Short drags of the title strip, each release followed at once by the pointer to the screen's
// corner: the window stays where the button came up. Each drag presses where the last one should
// have left the window and must move it from there, so a window that went on with the pointer
// fails the next; the last drag keeps the pointer still.
TEST_F(BareServer, ADraggedWindowStaysWhereTheButtonCameUp) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::string main = MainWindow();
  ASSERT_FALSE(main.empty());
  Reorigin();
  std::optional<Rect> at = WindowPlace(main);
  ASSERT_TRUE(at);
  const std::string corner = "mousemove " + std::to_string(kWidth - 1) + " " + std::to_string(kHeight - 1);

  constexpr int kX = 300, kY = 30, kDrags = 20;
  const struct { int dx, dy; } drags[] = {{40, 30}, {-40, -30}};
  for (int drag = 1; drag <= kDrags + 1; ++drag) {
    const auto& d = drags[drag % 2];
    origin = Point{at->x, at->y};
    std::string x = MouseTo(kX, kY) + " mousedown 1 " + MouseTo(kX + d.dx / 2, kY + d.dy / 2) + " " +
                    MouseTo(kX + d.dx, kY + d.dy) + " mouseup 1";
    if (drag <= kDrags) x += " " + corner;
    X(x);
    ASSERT_TRUE(MovedBy(main, *at, d.dx, d.dy)) << "drag " << drag;
    at->x += d.dx;
    at->y += d.dy;
  }
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

}  // namespace
