/*
 * Drives a CBitmapSlider inside the fixture's parent window, which records only the slider's
 * moving and moved notices. Each test builds a slider through MakeVertical or MakeHorizontal, or
 * creates one directly. It then feeds presses, moves, keys, wheel turns and waits through the
 * fixture. Finally it compares the position and the notices the parent took against exact lists,
 * so both extra and missing notices fail.
 */
#include "controls/bitmapslider.h"

#include "platform/gfx/dc.h"
#include "tests/controls/ctlfixture.h"

namespace {

using ctlfixture::Heard;

constexpr UINT kId = 900;
// Both notices carry the slider's id and the position it has at that moment.
Heard Moving(int pos) { return {WM_SLIDER_MOVING, kId, pos}; }
Heard Moved(int pos) { return {WM_SLIDER_MOVED, kId, pos}; }

class SliderTest : public ctlfixture::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // Watching only these two messages keeps other traffic out of the equality checks on
    // parent.Take().
    parent.watch = {WM_SLIDER_MOVING, WM_SLIDER_MOVED};
  }
  // The band-column gain slider: channel 18 x 120, thumb 18 x 10, so the thumb centre runs from
  // pixel 5 to 115 over 0..180.
  void MakeVertical() {
    // Created 30 x 30, yet the test that follows expects 18 x 120: the client takes the channel
    // bitmap's size.
    ASSERT_TRUE(slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BITMAP, CRect(10, 10, 40, 40),
                              &parent, kId));
    ASSERT_TRUE(slider.SetBitmapChannel(238, 239, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0));
    ASSERT_TRUE(slider.SetBitmapThumb(240, 241, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0));
    // With no margins the whole channel is track, which the 5..115 pixel mapping assumes.
    slider.SetMargin(0, 0, 0, 0);
    slider.SetVertical(TRUE);
    slider.SetRange(0, 180, FALSE);
    Run();
  }
  // A page's frequency slider: channel 150 x 14, thumb 10 x 14, range 0..360.
  void MakeHorizontal() {
    ASSERT_TRUE(slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BITMAP, CRect(10, 10, 40, 40),
                              &parent, kId));
    ASSERT_TRUE(slider.SetBitmapChannel(169, 170, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0));
    ASSERT_TRUE(slider.SetBitmapThumb(171, 168, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0));
    slider.SetMargin(0, 0, 0, 0);
    slider.SetVertical(FALSE);
    slider.SetRange(0, 360, FALSE);
    Run();
  }

  CBitmapSlider slider;
};

TEST_F(SliderTest, TakesTheChannelsSizeAndMapsPositionsOntoTheTrack) {
  MakeVertical();
  CRect rc;
  slider.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(18, 120));
  EXPECT_EQ(slider.PositionToPixel(0), 5);
  EXPECT_EQ(slider.PositionToPixel(180), 115);
  // The midpoint maps to 5 + 90 * 110 / 180 = 60, and PixelToPosition maps it back.
  EXPECT_EQ(slider.PositionToPixel(90), 60);
  EXPECT_EQ(slider.PixelToPosition(60), 90);
}

TEST_F(SliderTest, SetRangeAndSetPosNeverNotify) {
  MakeVertical();
  slider.SetPos(90);
  slider.SetRange(0, 180, FALSE);
  // SetRange puts the position back to the range's low end, even when the range is unchanged.
  EXPECT_EQ(slider.GetPos(), 0);
  const struct { int set, want; } cases[] = {{200, 180}, {-5, 0}, {77, 77}};
  for (const auto& c : cases) {
    // Out-of-range values are clamped: 200 becomes 180 and -5 becomes 0.
    slider.SetPos(c.set);
    EXPECT_EQ(slider.GetPos(), c.want);
  }
  Run();
  EXPECT_TRUE(parent.Take().empty());
}

TEST_F(SliderTest, PressAndReleaseOnTheThumbPostsOneMovedAndNoMoving) {
  MakeVertical();
  slider.SetPos(90);
  // At 90 the thumb spans pixels 55..64, so y=62 grabs it. The position never changes, so no
  // moving notice comes even past a tick.
  Button(slider, CPoint(9, 62), true);
  Wait(120);
  Button(slider, CPoint(9, 62), false);
  EXPECT_EQ(parent.Take(), (std::vector<Heard>{Moved(90)}));
}

TEST_F(SliderTest, AClickBesideTheThumbStepsOnceTowardTheClickAndIsAlwaysReported) {
  MakeVertical();
  slider.SetPos(90);
  // Held past a tick: "moving" at the tick, then "moved" at the release.
  Button(slider, CPoint(9, 100), true);
  // A press below the thumb steps once immediately, before any timer tick.
  EXPECT_EQ(slider.GetPos(), 91);
  Wait(70);
  Button(slider, CPoint(9, 100), false);
  EXPECT_EQ(parent.Take(), (std::vector<Heard>{Moving(91), Moved(91)}));
  // Released before the first tick: the release still reports the step.
  Button(slider, CPoint(9, 10), true);
  Button(slider, CPoint(9, 10), false);
  // y=10 lies above the thumb now at 91, so the press steps back to 90. Released at once, only the
  // moved notice reports it.
  EXPECT_EQ(slider.GetPos(), 90);
  Wait(200);
  EXPECT_EQ(parent.Take(), (std::vector<Heard>{Moved(90)}));
}

TEST_F(SliderTest, DraggingReportsAtMostOneMovingPerTickAndStopsAtBothEnds) {
  MakeVertical();
  slider.SetPos(90);
  Button(slider, CPoint(9, 60), true);
  // Pixels past 115 clamp to the maximum. The several moves made between ticks still yield one
  // moving notice.
  for (int y = 61; y <= 300; y += 20) Move(slider, CPoint(9, y));
  EXPECT_EQ(slider.GetPos(), 180);
  Wait(70);  // the 50 ms timer ticks on the 15.625 ms grid
  // Onto the low end: the minimum is reported like any other position.
  Move(slider, CPoint(9, -40));
  // A pointer above the track clamps to the minimum.
  EXPECT_EQ(slider.GetPos(), 0);
  Wait(70);
  Wait(70);  // nothing changed: no notice
  Button(slider, CPoint(9, -40), false);
  EXPECT_EQ(parent.Take(), (std::vector<Heard>{Moving(180), Moving(0), Moved(0)}));
}

// Page keys step 20, and the result is clamped: 10 goes to 0 or 30. Up lowers a vertical slider
// but raises a horizontal one, and left and right leave a vertical one alone. Every handled key
// posts a moved notice, even when the position stays.
TEST_F(SliderTest, KeysStepAndReportEvenWhenNothingChanges) {
  const struct {
    bool vertical;
    int from;
    UINT key;
    int want;
  } cases[] = {
      {true, 10, VK_PRIOR, 0}, {true, 10, VK_NEXT, 30}, {true, 10, VK_HOME, 0},  {true, 10, VK_END, 180},
      {true, 10, VK_UP, 9},    {true, 10, VK_DOWN, 11}, {true, 10, VK_LEFT, 10}, {true, 10, VK_RIGHT, 10},
      {false, 10, VK_UP, 11},  {false, 10, VK_DOWN, 9}, {false, 0, VK_DOWN, 0},  {false, 360, VK_END, 360},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " vertical " << c.vertical);
    // Each case needs a fresh window, so a slider left from the previous case is destroyed first.
    if (slider.GetSafeHwnd()) slider.DestroyWindow();
    c.vertical ? MakeVertical() : MakeHorizontal();
    slider.SetFocus();
    slider.SetPos(c.from);
    Key(c.key);
    EXPECT_EQ(slider.GetPos(), c.want);
    EXPECT_EQ(parent.Take(), (std::vector<Heard>{Moved(c.want)}));
  }
  // Other keys are not the slider's.
  Key('A');
  // The last case left a horizontal slider focused, so 'A' reaches the slider and not some stale
  // window.
  EXPECT_TRUE(parent.Take().empty());
}

// A wheel message steps at most one position, even at 240. A vertical slider reports each message,
// including a half notch that moves nothing. A horizontal one adds half notches together: 60 then
// 60 steps once and gives one notice.
TEST_F(SliderTest, TheWheelStepsOncePerNotchAndAVerticalSliderReportsEveryMessage) {
  const struct {
    bool vertical;
    std::vector<int> deltas;
    int want;
    int notices;
  } cases[] = {
      {true, {120}, 49, 1}, {true, {-120}, 51, 1},    {true, {240}, 49, 1},
      {true, {60}, 50, 1},  {true, {60, 60}, 49, 2},  {false, {120}, 51, 1},
      {false, {60}, 50, 0}, {false, {60, 60}, 51, 1}, {false, {-240}, 49, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " first delta " << c.deltas[0]);
    if (slider.GetSafeHwnd()) slider.DestroyWindow();
    c.vertical ? MakeVertical() : MakeHorizontal();
    slider.SetPos(50);
    for (int d : c.deltas) Wheel(slider, d);
    EXPECT_EQ(slider.GetPos(), c.want);
    const std::vector<Heard> heard = parent.Take();
    EXPECT_EQ(static_cast<int>(heard.size()), c.notices);
    if (!heard.empty()) {
      // Only the last notice is checked, since a vertical slider can report several.
      EXPECT_EQ(heard.back(), Moved(c.want));
    }
  }
}

TEST_F(SliderTest, AThumbThatFillsTheTrackOrAnEmptyRangeHasOnePlace) {
  // No channel bitmap is set, so the 18 x 10 window stays at that size. The 18 x 10 thumb then
  // fills it and leaves no travel.
  ASSERT_TRUE(slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 28, 20), &parent, kId));
  ASSERT_TRUE(slider.SetBitmapThumb(240, 241, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0));
  slider.SetRange(0, 10, FALSE);
  // With no travel every pixel maps to the low end, and any position maps to the thumb's centre,
  // 5.
  EXPECT_EQ(slider.PixelToPosition(3), 0);
  EXPECT_EQ(slider.PositionToPixel(10), 5);
  Button(slider, CPoint(9, 9), true);
  Move(slider, CPoint(9, 2));
  Button(slider, CPoint(9, 2), false);
  EXPECT_EQ(slider.GetPos(), 0);

  // An empty range 4..4 leaves one position, whatever pixel or click.
  slider.SetRange(4, 4, FALSE);
  EXPECT_EQ(slider.PixelToPosition(8), 4);
  Button(slider, CPoint(9, 9), true);
  Button(slider, CPoint(9, 9), false);
  EXPECT_EQ(slider.GetPos(), 4);
}

}  // namespace

namespace {

// A transparent thumb is drawn through its mask: where the face has its mask colour (taken from
// its top-left pixel, the frame) the channel shows through.
TEST_F(SliderTest, ATransparentThumbLetsTheChannelShowThroughItsMaskColour) {
  ASSERT_TRUE(slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 40, 40), &parent, kId));
  ASSERT_TRUE(slider.SetBitmapChannel(238, 239, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0));
  ASSERT_TRUE(slider.SetBitmapThumb(240, 241, TRUE, CBitmapSlider::kMaskFromPixel, 0, 0));
  slider.SetVertical(TRUE);
  slider.SetRange(0, 180, FALSE);
  // 180 puts the thumb at pixels 110..119.
  slider.SetPos(180);  // thumb at the bottom: rows 110..119, over the channel's plain stretch
  slider.UpdateWindow();
  Run();
  CBitmap thumb, channel;
  ASSERT_TRUE(thumb.LoadBitmap(240));
  ASSERT_TRUE(channel.LoadBitmap(238));
  CDC t, c;
  t.CreateCompatibleDC(nullptr);
  c.CreateCompatibleDC(nullptr);
  CBitmap* oldT = t.SelectObject(&thumb);
  CBitmap* oldC = c.SelectObject(&channel);
  CClientDC screen(&slider);
  // The thumb's frame pixel (its mask colour) shows the channel; its inside shows the thumb.
  EXPECT_EQ(screen.GetPixel(0, 110), c.GetPixel(0, 110));
  // Thumb pixel (5,3) lands on screen row 110+3.
  EXPECT_EQ(screen.GetPixel(5, 113), t.GetPixel(5, 3));
  // The two sources must differ here, or the previous check would pass even if the thumb were not
  // drawn.
  EXPECT_NE(t.GetPixel(5, 3), c.GetPixel(5, 113));
  // The loaded bitmaps are deselected before the memory DCs go out of scope.
  t.SelectObject(oldT);
  c.SelectObject(oldC);
}

}  // namespace
