// Edges a user meets on screens the program was not drawn for: a screen too small for the window
// even at its least legible scale, and a scale between whole numbers at which a pointer pixel
// straddles two units.
#include <cstdlib>

#include "tests/e2e/e2efixture.h"

namespace {

using namespace e2e;

// A screen too low for the window's 1200 x 607 even at 0.7, the least scale at which its text
// stays legible (425 rows): 1024 x 400. The log says the window does not fit, and the
// window opens at scale 1 as large as the screen, its title strip and close button on it: a click
// there ends the program.
class TooSmallScreen : public EndToEnd {
 protected:
  TooSmallScreen() { screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"; }
  static constexpr int kWidth = 1024, kHeight = 400;
};

TEST_F(TooSmallScreen, TheWindowOpensWithItsCloseButtonOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  Shot(name);
  const std::optional<Rect> placed = WindowPlace(MainWindow());
  ASSERT_TRUE(placed) << "the main window does not show";
  EXPECT_TRUE(placed->x == 0 && placed->y == 0 && placed->w == kWidth && placed->h == kHeight) << *placed;
  EXPECT_NE(ProgramLog().find("windows drawn at scale 1 (no desktop scale set); the 1200 x 607 window does "
                              "not fit the work area of " +
                              std::to_string(kWidth) + " x " + std::to_string(kHeight) + " pixels even at"),
            std::string::npos)
      << ProgramLog();
  // The close button keeps its distance to the window's right edge.
  int code = -1;
  for (int attempt = 0; attempt < 60 && code == -1; ++attempt) {
    Click(kWidth - (1200 - at::kCloseX), at::kCloseY);
    code = ExitCode(2s);
  }
  EXPECT_EQ(code, 0) << ProgramLog();
}

// At 1.75 a unit is seven quarters of a pixel: a pointer on the pixel where a unit begins is on that
// unit, and the drag of band 4 lands where it does at scale 1.
class SevenQuartersScale : public EndToEnd {
 protected:
  SevenQuartersScale() { screen = "2560x1440x24"; }
  void TearDown() override {
    ::unsetenv("ZORBEL_SCALE");
    EndToEnd::TearDown();
  }
};

TEST_F(SevenQuartersScale, ABandDragLandsWhereItDoesAtScale1) {
  ::setenv("ZORBEL_SCALE", "1.75", 1);
  scale = 1.75;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_NO_FATAL_FAILURE(DragBand("scale1.75-drag"));
  EXPECT_EQ(CloseFromTitleStrip(), 0) << ProgramLog();
}

}  // namespace
