#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/display.h"

using zorbel::ui::ChooseScale;
using zorbel::ui::FittingScale;
using zorbel::ui::ScaleSources;
using zorbel::ui::ScreenRoom;

namespace {

int Lines(const std::string& log) { return static_cast<int>(std::count(log.begin(), log.end(), '\n')); }

}  // namespace

// Where the desktop's scale comes from, first usable source first; each value that is given but
// no number costs one line in the log and passes to the next source. Any number counts, kept
// within 1 ... 4 by one rule.
TEST(DisplayScale, ComesFromTheFirstUsableSource) {
  struct Case {
    const char* zorbel;
    const char* gdk;
    const char* xft;
    double scale;
    int ignored;
  } const cases[] = {
      {nullptr, nullptr, "", 1, 0},        // nothing set
      {nullptr, nullptr, "96", 1, 0},      //
      {nullptr, nullptr, "192", 2, 0},     // a desktop at 200 %
      {nullptr, nullptr, "144", 1.5, 0},   //
      {nullptr, nullptr, "120", 1.25, 0},  //
      {nullptr, nullptr, "110", 1.25, 0},  // rounded to a quarter
      {nullptr, nullptr, "72", 1, 0},      // never below 1
      {nullptr, nullptr, "960", 4, 0},     // nor above 4
      {nullptr, "2", "96", 2, 0},          // GDK_SCALE before Xft.dpi
      {"1.5", "2", "192", 1.5, 0},         // ZORBEL_SCALE before both
      {"3.1", nullptr, nullptr, 3, 0},     //
      {"", "", "192", 2, 0},               // empty is not set
      {"0.5", "2", nullptr, 1, 0},         // raised to 1 ...
      {"0", "2", nullptr, 1, 0},           // ... as is 0
      {"-2", nullptr, "192", 1, 0},        //
      {"8", nullptr, nullptr, 4, 0},       // lowered to 4
      {"big", nullptr, "192", 2, 1},       // not a number
      {"2x", nullptr, nullptr, 1, 1},      // trailing rubbish
      {"nan", nullptr, "144", 1.5, 1},     //
      {"inf", nullptr, "144", 1.5, 1},     //
      {nullptr, "1.5", "192", 2, 1},       // GDK_SCALE is a whole number
      {"x", "y", "z", 1, 3},               // every source bad
  };
  for (const Case& c : cases) {
    ScaleSources s;
    s.zorbelScale = c.zorbel;
    s.gdkScale = c.gdk;
    s.xftDpi = c.xft ? c.xft : "";
    testing::internal::CaptureStderr();
    const double scale = ChooseScale(s);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string what =
        std::string(c.zorbel ? c.zorbel : "-") + " " + (c.gdk ? c.gdk : "-") + " " + (c.xft ? c.xft : "-");
    EXPECT_EQ(scale, c.scale) << what;
    // One line per value ignored, and the line that names the scale.
    EXPECT_EQ(Lines(log), c.ignored + 1) << what << ": " << log;
    size_t ignored = 0;
    for (size_t at = log.find("ignored"); at != std::string::npos; at = log.find("ignored", at + 1))
      ++ignored;
    EXPECT_EQ(static_cast<int>(ignored), c.ignored) << what << ": " << log;
  }
}

// The scale drawn at: the largest quarter step up to the desktop's at which the window fits the
// work area, in pixels.
TEST(DisplayScale, IsTheLargestQuarterAtWhichTheWindowFitsTheWorkArea) {
  struct Case {
    double desktop;
    SIZE workArea;
    SIZE window;
    double scale;
  } const cases[] = {
      {2, {2560, 1440}, {1200, 607}, 2},      // room enough
      {2, {2400, 1214}, {1200, 607}, 2},      // exactly enough
      {2, {2399, 1440}, {1200, 607}, 1.75},   // one pixel short
      {2, {1920, 1080}, {1200, 607}, 1.5},    // 200 % on a full-HD screen: 1800 x 911
      {2, {1920, 1053}, {1200, 607}, 1.5},    // with a panel
      {2, {2560, 1000}, {1200, 607}, 1.5},    // too low: 2 and 1.75 need 1214 and 1062 rows
      {1.25, {1366, 768}, {1200, 607}, 1},    // 125 % on a small laptop: 1500 would be 134 too wide
      {1.25, {1366, 741}, {1200, 607}, 1},    //
      {1.5, {1280, 720}, {1200, 607}, 1},     // 1 where it fits
      {1, {800, 600}, {1200, 607}, 1},        // and where not even the least legible scale does
      {4, {3840, 2160}, {1200, 607}, 3},      // 3600 x 1821
      {3, {3840, 2160}, {1200, 607}, 3},      //
      {1.5, {1801, 911}, {1200, 607}, 1.5},   // 1.5 x 607 = 910.5 takes 911 rows
      {1.5, {1801, 910}, {1200, 607}, 1.25},  //
      {2, {0, 0}, {1200, 607}, 2},            // the work area unknown
      {2, {1920, 1080}, {0, 0}, 2},           // no window given
  };
  for (const Case& c : cases)
    EXPECT_EQ(FittingScale(c.desktop, c.workArea, c.window), c.scale)
        << c.desktop << " on " << c.workArea.cx << " x " << c.workArea.cy;
}

// Where the window does not fit at 1 (a 1024-pixel-wide screen), the largest twentieth below 1 at
// which it does, so that little of the screen is lost; never below the scale at which its text
// stays legible (0.7): there it stays at 1.
TEST(DisplayScale, BelowOneIsTheLargestTwentiethAtWhichTheWindowFitsDownToLegibleText) {
  struct Case {
    double desktop;
    SIZE workArea;
    double scale;
  } const cases[] = {
      {1, {1024, 768}, 0.85},  // a small virtual machine: 1020 x 516
      {1, {1024, 600}, 0.85},  // a netbook
      {1, {1024, 552}, 0.85},  // ... with two panels
      {2, {1024, 768}, 0.85},  // a desktop at 200 % as well
      {1, {1199, 800}, 0.95},  // one pixel short
      {1, {1140, 577}, 0.95},  // exactly enough: 1140 x 576.65 takes 577 rows
      {1, {1139, 800}, 0.9},   //
      {1, {1024, 500}, 0.8},   // too low for 0.85: 516 rows
      {1, {840, 425}, 0.7},    // the least legible scale, exactly
      {1, {839, 425}, 1},      // less than that: as large as the work area, at 1
      {1, {800, 600}, 1},      //
      {1, {1280, 1024}, 1},    // room at 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(FittingScale(c.desktop, c.workArea, SIZE{1200, 607}), c.scale)
        << c.desktop << " on " << c.workArea.cx << " x " << c.workArea.cy;
}

// The log names the scale chosen and where it came from, and why it is lower than the desktop's.
TEST(DisplayScale, TheLogSaysWhichScaleAndWhy) {
  const ScreenRoom fullHd{{1920, 1080}, {1200, 607}};
  struct Case {
    const char* zorbel;
    const char* xft;
    ScreenRoom room;
    double scale;
    const char* said;
  } const cases[] = {
      {nullptr, "192", fullHd, 1.5,
       "windows drawn at scale 1.5 (Xft.dpi 192 gives 2; lowered so that the 1200 x 607 window fits the "
       "work area of 1920 x 1080 pixels)\n"},
      {nullptr, "144", fullHd, 1.5, "windows drawn at scale 1.5 (Xft.dpi 144 gives 1.5)\n"},
      {"0.5", "192", fullHd, 1, "windows drawn at scale 1 (ZORBEL_SCALE 0.5 gives 1)\n"},
      {nullptr, nullptr, fullHd, 1, "windows drawn at scale 1 (no desktop scale set)\n"},
      // A netbook's screen less a panel: too small at scale 1.
      {nullptr,
       "192",
       {{1024, 576}, {1200, 607}},
       0.85,
       "windows drawn at scale 0.85 (Xft.dpi 192 gives 2; lowered so that the 1200 x 607 window fits the "
       "work area of 1024 x 576 pixels)\n"},
      // Too small even where text is still legible.
      {nullptr,
       nullptr,
       {{800, 480}, {1200, 607}},
       1,
       "windows drawn at scale 1 (no desktop scale set); the 1200 x 607 window does not fit the work area "
       "of 800 x 480 pixels even at scale 0.7, the least at which its text stays legible: it opens at most "
       "as large as the work area\n"},
  };
  for (const Case& c : cases) {
    ScaleSources s;
    s.zorbelScale = c.zorbel;
    s.xftDpi = c.xft ? c.xft : "";
    testing::internal::CaptureStderr();
    EXPECT_EQ(ChooseScale(s, c.room), c.scale) << c.said;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, std::string("zorbel: ") + c.said);
  }
}
