#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/display.h"

using zorbel::ui::ChooseScale;
using zorbel::ui::ScaleSources;

// Where the desktop's scale comes from, first usable source first; each value that is given but
// unusable costs one line in the log and passes to the next source.
TEST(DisplayScale, ComesFromTheFirstUsableSource) {
  struct Case {
    const char* zorbel;
    const char* gdk;
    const char* xft;
    double scale;
    int logLines;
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
      {"big", nullptr, "192", 2, 1},       // not a number
      {"2x", nullptr, nullptr, 1, 1},      // trailing rubbish
      {"-2", nullptr, nullptr, 1, 1},      // no size
      {"0", "2", nullptr, 2, 1},           //
      {"nan", nullptr, "144", 1.5, 1},     //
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
    EXPECT_EQ(static_cast<int>(std::count(log.begin(), log.end(), '\n')), c.logLines) << what << ": " << log;
  }
}
