// Which monitor a window opens on or belongs to, and the part of the work area that is its own.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/display.h"

using zorbel::ui::MonitorArea;

namespace {

// One screen shown as two monitors side by side: 1280 x 800 and, on its right, 1920 x 1080, the
// second the primary one.
const std::vector<MonitorArea> kTwo = {{{0, 0, 1280, 800}, {0, 0, 1280, 800}, false},
                                       {{1280, 0, 3200, 1080}, {1280, 0, 3200, 1080}, true}};

}  // namespace

// The main window opens on the monitor holding the pointer, else on the primary one (the first
// where none is called so).
TEST(Monitors, AWindowOpensOnThePointersMonitorElseOnThePrimary) {
  const std::vector<MonitorArea> noPrimary = {kTwo[0], {kTwo[1].monitor, kTwo[1].work, false}};
  struct Case {
    const std::vector<MonitorArea>* monitors;
    POINT pointer;
    int opensOn;
  } const cases[] = {
      {&kTwo, {2000, 500}, 1},      // the right one
      {&kTwo, {100, 100}, 0},       // the left one
      {&kTwo, {1279, 799}, 0},      // its last pixel
      {&kTwo, {1280, 0}, 1},        // the first of the right one
      {&kTwo, {100, 900}, 1},       // below the left one, on neither: the primary
      {&noPrimary, {100, 900}, 0},  // no primary named: the first
      {&noPrimary, {-5, -5}, 0},    //
  };
  for (const Case& c : cases)
    EXPECT_EQ(zorbel::ui::OpeningMonitor(*c.monitors, c.pointer), c.opensOn)
        << c.pointer.x << "," << c.pointer.y;
  EXPECT_EQ(zorbel::ui::OpeningMonitor({}, POINT{0, 0}), -1);
}

// A window belongs to the monitor that holds most of it, or to the nearest where it is on none.
TEST(Monitors, AWindowBelongsToTheMonitorHoldingMostOfIt) {
  struct Case {
    RECT window;
    int monitor;
  } const cases[] = {
      {{1000, 236, 2200, 843}, 1},  // across the seam, most of it on the right
      {{500, 100, 1700, 707}, 0},   // most of it on the left
      {{100, 850, 400, 1000}, 0},   // below the left one, on neither: it is nearer
      {{3300, 100, 3400, 200}, 1},  // right of everything
  };
  for (const Case& c : cases)
    EXPECT_EQ(zorbel::ui::NearestMonitor(kTwo, c.window), c.monitor) << c.window.left << "," << c.window.top;
}

// A window manager's work area spans every monitor; each monitor's part is where the two meet.
TEST(Monitors, EachMonitorsWorkAreaIsItsPartOfTheDesktops) {
  struct Case {
    RECT monitor, work, part;
  } const cases[] = {
      {{0, 0, 1280, 800}, {0, 0, 3200, 1080}, {0, 0, 1280, 800}},            // the whole span
      {{1280, 0, 3200, 1080}, {0, 0, 3200, 1080}, {1280, 0, 3200, 1080}},    //
      {{1280, 0, 3200, 1080}, {0, 30, 3200, 1050}, {1280, 30, 3200, 1050}},  // panels at top and bottom
      {{0, 0, 1280, 800}, {0, 0, 3200, 770}, {0, 0, 1280, 770}},             // a panel the short one's
      {{0, 0, 1280, 800}, {1280, 0, 3200, 1080}, {0, 0, 1280, 800}},         // none of it: the monitor
  };
  for (const Case& c : cases) {
    const RECT part = zorbel::ui::MonitorWorkArea(c.monitor, c.work);
    EXPECT_TRUE(part.left == c.part.left && part.top == c.part.top && part.right == c.part.right &&
                part.bottom == c.part.bottom)
        << part.left << "," << part.top << "," << part.right << "," << part.bottom;
  }
}
