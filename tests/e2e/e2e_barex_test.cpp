// The editor on a bare X server (a kiosk, xinit, a test display: no window manager), where nobody
// but the program moves the keyboard between windows: after the read-back's pop-up goes, the main
// window has the keyboard again, a click gives it too, and a brisk drag of the title strip moves
// the window the whole way in every direction.
#include <cstdlib>

#include "tests/e2e/e2efixture.h"

namespace {

using namespace e2e;

class BareServer : public EndToEnd {
 protected:
  // Room around the centred window for a drag of 100 px every way.
  BareServer() { screen = "1600x900x24"; }
  std::string MainWindow() {
    return Shell("xdotool search --onlyvisible --name '^Zorbel Editor$' 2>/dev/null | head -1");
  }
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
  EXPECT_TRUE(WaitFor(30s, [&] { return (focus = Shell("xdotool getwindowfocus 2>/dev/null")) == main; }))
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

}  // namespace
