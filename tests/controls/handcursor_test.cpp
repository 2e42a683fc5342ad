// The hand the skinned buttons show, on screens of every scale: what the display is handed to show
// is the hand drawn at the screen's scale, never the 96-dpi hand enlarged pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/skin.h"
#include "controls/xpbutton.h"
#include "platform/gfx/icon.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/display.h"
#include "tests/controls/ctlfixture.h"

namespace {

// A display that keeps the cursor pictures it is given.
class CursorDisplay final : public zorbel::ui::IDisplay {
 public:
  std::vector<zorbel::IconImage> shown;
  void SetCursorImage(HCURSOR, const zorbel::IconImage& image) override { shown.push_back(image); }
};

// The test's headless back end with that display.
class WithDisplay final : public zorbel::IBackend {
 public:
  explicit WithDisplay(zorbel::IBackend& inner) : m_inner(inner) {}
  zorbel::IClock& GetClock() override { return m_inner.GetClock(); }
  void WaitForEvents(zorbel::WakeSignal& signal, std::uint64_t deadline) override {
    m_inner.WaitForEvents(signal, deadline);
  }
  void Wake(zorbel::WakeSignal& signal) override { m_inner.Wake(signal); }
  zorbel::ui::IDisplay* GetDisplay() override { return &display; }
  CursorDisplay display;

 private:
  zorbel::IBackend& m_inner;
};

// How a pixel of the picture looks: its cover (0 ... 1) and how dark it is where covered.
double Alpha(std::uint32_t px) { return (px >> 24) / 255.0; }
double Ink(std::uint32_t px) { return Alpha(px) - ((px >> 16) & 0xFF) / 255.0; }  // premultiplied

TEST(HandCursor, TheHandIsDrawnAtTheScreensScale) {
  zorbel::headless::TestEnvironment env;
  WithDisplay backend(env.backend);
  zorbel::SetBackend(&backend);
  for (double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    zorbel::SetDrawingScale(scale);
    {
      ctlfixture::Parent parent;
      ASSERT_TRUE(parent.Make());
      CXPButton button;
      ASSERT_TRUE(
          button.Create("Music", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 50, 30), &parent, 1));
      // The pointer comes over the window beside the button, then over the button, which shows
      // the hand.
      POINT beside{20, 60};
      ::ClientToScreen(parent.m_hWnd, &beside);
      zorbel::ui::MouseMove(beside);
      zorbel::headless::RunUntilIdle();
      EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
      backend.display.shown.clear();
      POINT over{20, 20};
      ::ClientToScreen(parent.m_hWnd, &over);
      zorbel::ui::MouseMove(over);
      zorbel::headless::RunUntilIdle();
      EXPECT_EQ(::GetCursor(), zorbel::controls::LoadHandCursor());
      ASSERT_FALSE(backend.display.shown.empty());
      const zorbel::IconImage hand = backend.display.shown.back();

      // As large as the screen's scale makes the 32-unit cursor.
      EXPECT_EQ(hand.width, zorbel::DevicePixels(32, scale));
      EXPECT_EQ(hand.height, zorbel::DevicePixels(32, scale));
      auto at = [&](int x, int y) { return hand.pixels[static_cast<size_t>(y * hand.width + x)]; };
      // The hot spot is the top of the index finger: drawn, with nothing drawn above it.
      ASSERT_LT(hand.hotSpot.x, hand.width);
      ASSERT_LT(hand.hotSpot.y, hand.height);
      EXPECT_GT(Alpha(at(hand.hotSpot.x, hand.hotSpot.y)), 0.3);
      for (int y = 0; y < hand.hotSpot.y; ++y) EXPECT_LT(Alpha(at(hand.hotSpot.x, y)), 0.3) << "row " << y;

      // Across the index finger: a dark edge one unit wide, white inside, a dark edge again.
      const int row = static_cast<int>(3.5 * scale);
      int x = 0;
      while (x < hand.width && Alpha(at(x, row)) < 0.02) ++x;
      double edge = 0;
      for (; x < hand.width && at(x, row) != 0xFFFFFFFFu; ++x) edge += Ink(at(x, row));
      EXPECT_NEAR(edge, scale, 0.35 * scale) << "the finger's left edge";
      int inside = 0;
      for (; x < hand.width && at(x, row) == 0xFFFFFFFFu; ++x) ++inside;
      EXPECT_GE(inside, static_cast<int>(scale));
      double other = 0;
      for (; x < hand.width && Alpha(at(x, row)) > 0.02; ++x) other += Ink(at(x, row));
      EXPECT_NEAR(other, scale, 0.35 * scale) << "the finger's right edge";

      // The finger tips are round: drawn smoothly, with pixels partly covered; at twice the size
      // no picture of units, in which each unit would be a block of 2 x 2 equal pixels.
      int partial = 0, blocksApart = 0;
      for (size_t i = 0; i < hand.pixels.size(); ++i)
        partial += Alpha(hand.pixels[i]) > 0.02 && Alpha(hand.pixels[i]) < 0.98;
      EXPECT_GT(partial, 0);
      if (scale == 2)
        for (int y = 0; y + 1 < hand.height; y += 2)
          for (int bx = 0; bx + 1 < hand.width; bx += 2)
            blocksApart +=
                at(bx, y) != at(bx + 1, y) || at(bx, y) != at(bx, y + 1) || at(bx, y) != at(bx + 1, y + 1);
      if (scale == 2) {
        EXPECT_GT(blocksApart, 8);
      }
      zorbel::ui::MouseLeftDisplay();
      zorbel::headless::RunUntilIdle();
      parent.DestroyWindow();
    }
    zorbel::SetDrawingScale(1);
  }
  zorbel::SetBackend(&env.backend);
}

}  // namespace
