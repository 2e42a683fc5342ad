/*
 * Each test draws with the Gdiplus-style classes onto a Canvas, a test DC, or onto a Bitmap, then
 * reads pixels back to check the result. It reads them through the DC's GetPixel or with InkBox,
 * which gives the box of pixels that differ from the background. A Graphics wraps the Canvas's
 * HDC, or a Bitmap, and draws straight into it. Each Graphics used as a source sits in its own
 * block, so it is destroyed before the picture it drew is drawn elsewhere. Bad input, such as too
 * few or non-finite points or null arguments, must return InvalidParameter and leave the canvas
 * untouched.
 */
#include "platform/gdiplus/gdiplus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/gfx/dc.h"
#include "tests/platform/gfx/canvas.h"

using namespace Gdiplus;

namespace {
// Gives the red channel of a read-back pixel. On a red-on-black picture, a value strictly between
// 0 and 255 marks a partly covered edge pixel.
int Red(COLORREF c) { return GetRValue(c); }
}  // namespace

TEST(GdiPlus, ClosedCurveFillsItsInsideAndLeavesTheBoxCorners) {
  Canvas c(100, 100, kBlack);
  Graphics g(c.dc.m_hDC);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  SolidBrush brush(Color(255, 255, 0, 0));
  // The four points form a diamond whose tips touch the box from 10 to 90. The closed curve
  // through them rounds outward between the tips.
  const PointF pts[] = {PointF(50, 10), PointF(90, 50), PointF(50, 90), PointF(10, 50)};
  ASSERT_EQ(g.FillClosedCurve(&brush, pts, 4, FillModeAlternate), Ok);
  EXPECT_EQ(c.dc.GetPixel(50, 50), kRed);
  // This point is five units inside the top tip at (50,10).
  EXPECT_EQ(c.dc.GetPixel(50, 15), kRed);
  EXPECT_EQ(c.dc.GetPixel(85, 50), kRed);
  // The spline bulges past the diamond through the points but keeps clear of the box's corners.
  EXPECT_EQ(c.dc.GetPixel(30, 30), kRed);
  // These points lie inside the 10..90 box but near its corners, beyond the rounded curve.
  for (CPoint corner : {CPoint(12, 12), CPoint(87, 12), CPoint(12, 87), CPoint(87, 87)})
    EXPECT_EQ(c.dc.GetPixel(corner), kBlack) << corner.x << "," << corner.y;
  // Anti-aliased: the edge has pixels between the two colours.
  bool partial = false;
  // Row 50 crosses both side edges, near x=10 and x=90, so an anti-aliased fill leaves at least
  // one mixed pixel there.
  for (int x = 0; x < 100; ++x) partial |= Red(c.dc.GetPixel(x, 50)) > 0 && Red(c.dc.GetPixel(x, 50)) < 255;
  EXPECT_TRUE(partial);
  // Two points are rejected. So is a null point array, even with a count of four.
  EXPECT_EQ(g.FillClosedCurve(&brush, pts, 2), InvalidParameter);
  EXPECT_EQ(g.FillClosedCurve(&brush, nullptr, 4), InvalidParameter);
}

TEST(GdiPlus, ClipLimitsDrawingAndFollowsTheWindowOrigin) {
  Canvas c(40, 40, kBlack);
  // With the window origin at (100,100), logical (110,110) maps to device pixel (10,10). The 10 x
  // 5 clip therefore covers device pixels 10..20 by 10..15.
  c.dc.SetWindowOrg(100, 100);  // as a memory DC placed over a plot does
  Graphics g(c.dc.m_hDC);
  g.SetClip(Rect(110, 110, 10, 5));
  g.Clear(Color(255, 255, 255, 255));
  // The origin goes back to zero so that InkBox reads device pixels, and its box can be compared
  // with the clip's device rectangle.
  c.dc.SetWindowOrg(0, 0);
  EXPECT_EQ(InkBox(c.dc, 40, 40, kBlack), CRect(10, 10, 20, 15));
}

TEST(GdiPlus, ClearDropsAlphaSoTransparentGivesBlack) {
  Canvas c(4, 4, kWhite);
  Graphics g(c.dc.m_hDC);
  // Only the colour channels count: an alpha of zero still writes 0,0,0 rather than leaving the
  // white.
  g.Clear(Color(0, 0, 0, 0));
  EXPECT_EQ(c.dc.GetPixel(1, 1), kBlack);
  g.Clear(Color(255, 0, 255, 0));
  EXPECT_EQ(c.dc.GetPixel(3, 3), kGreen);
}

TEST(GdiPlus, VerticalGradientRunsFromTopToBottomWithAlpha) {
  // 101 rows, so the gradient line from y=0 to y=100 spans the whole canvas, and row 50 sits
  // exactly halfway.
  Canvas c(10, 101, kBlack);
  Graphics g(c.dc.m_hDC);
  LinearGradientBrush brush(PointF(0, 0), PointF(0, 100), Color(255, 255, 0, 0), Color(255, 0, 0, 255));
  // The ellipse is centred at x = -1000 + 2010/2 = 5 and reaches from y=-1 to y=102. Column 5 is
  // therefore covered from top to bottom.
  g.FillEllipse(&brush, -1000.0f, -1.0f, 2010.0f, 103.0f);  // wide enough to cover the middle column
  EXPECT_GT(GetRValue(c.dc.GetPixel(5, 1)), 240);
  EXPECT_GT(GetBValue(c.dc.GetPixel(5, 98)), 240);
  // Halfway down, red is about 255 / 2, which is about 128, with six levels of slack.
  EXPECT_NEAR(GetRValue(c.dc.GetPixel(5, 50)), 128, 6);

  Canvas d(4, 4, kBlack);
  Graphics h(d.dc.m_hDC);
  // White at alpha 128 over black gives about 128 in each channel.
  SolidBrush half(Color(128, 255, 255, 255));
  h.FillEllipse(&half, -10.0f, -10.0f, 24.0f, 24.0f);
  EXPECT_NEAR(GetGValue(d.dc.GetPixel(1, 1)), 128, 2);
}

TEST(GdiPlus, HandleLabelIsCentredInItsEllipse) {
  Canvas c(40, 40, kBlack);
  Graphics g(c.dc.m_hDC);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  SolidBrush face(Color(255, 178, 218, 236));
  Pen outline(Color(255, 178, 218, 236), 1.0f);
  g.FillEllipse(&face, 12, 12, 16, 16);
  g.DrawEllipse(&outline, 12, 12, 16, 16);
  // (20,20) is the circle's centre. (13,13) is about 9.9 units from it, beyond the radius of 8.
  EXPECT_EQ(c.dc.GetPixel(20, 20), RGB(178, 218, 236));
  EXPECT_EQ(c.dc.GetPixel(13, 13), kBlack);  // outside the circle, inside its box

  Font font("Arial", 8.0f, FontStyleRegular);
  ASSERT_TRUE(font.IsAvailable());
  StringFormat fmt;
  fmt.SetAlignment(StringAlignmentCenter);
  fmt.SetLineAlignment(StringAlignmentCenter);
  SolidBrush black(Color(255, 0, 0, 0));
  // A length of -1 takes the string as null-terminated.
  ASSERT_EQ(g.DrawString("8", -1, &font, RectF(12, 12, 16, 16), &fmt, &black), Ok);
  // The box starts inverted, so the first dark pixel sets all four sides. If no pixel qualifies,
  // the box stays empty.
  CRect ink(40, 40, 0, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (GetRValue(c.dc.GetPixel(x, y)) < 120) {
        if (x > 12 && x < 28 && y > 12 && y < 28) {
          // Right and bottom are exclusive. A run from 13 to 27 inclusive therefore has the
          // midpoint (13 + 28) / 2 = 20.5.
          ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x + 1);
          ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
      }
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 20.5, 1.5);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20.5, 1.5);
}

// A figure drawn once into a bitmap and then drawn over a picture (the graph's handles) shows what
// drawing the figure there shows, to within one level of rounding at its anti-aliased edge; the
// bitmap's transparent pixels and the clip leave the picture as it was.
TEST(GdiPlus, ABitmapDrawnOverAPictureShowsWhatDrawingTheFigureThereShows) {
  constexpr int kW = 60, kH = 40;
  SolidBrush face(Color(255, 178, 218, 236)), black(Color(255, 0, 0, 0));
  Pen outline(Color(255, 178, 218, 236), 1.0f);
  Font font("Arial", 8.0f);
  StringFormat centred;
  centred.SetAlignment(StringAlignmentCenter);
  centred.SetLineAlignment(StringAlignmentCenter);
  // The figure is drawn by one routine for both paths, so any difference between them comes only
  // from going through the bitmap.
  auto figure = [&](Graphics& g, int x, int y) {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.FillEllipse(&face, x, y, 16, 16);
    g.DrawEllipse(&outline, x, y, 16, 16);
    g.DrawString("7", -1, &font, RectF(static_cast<REAL>(x), static_cast<REAL>(y), 16, 16), &centred, &black);
  };
  auto ground = [&](Canvas& c) {
    Graphics g(c.dc.m_hDC);
    LinearGradientBrush fill(PointF(0, 0), PointF(0, kH), Color(255, 100, 238, 255), Color(255, 14, 91, 106));
    // The ellipse reaches from -20..80 by -20..60, past every edge of the 60 x 40 canvas, so the
    // gradient ground covers every pixel.
    g.FillEllipse(&fill, -20.0f, -20.0f, 100.0f, 80.0f);
  };
  Canvas direct(kW, kH, kBlack), drawn(kW, kH, kBlack), clipped(kW, kH, kBlack);
  ground(direct), ground(drawn), ground(clipped);
  // plain gets the ground only. It is the reference for what the clip must leave as it was.
  Canvas plain(kW, kH, kBlack);
  ground(plain);
  {
    Graphics g(direct.dc.m_hDC);
    figure(g, 20, 10);
  }
  // 18 x 18 holds the 16-unit figure at (1,1) with a margin. Drawn at (19,9), the figure lands at
  // (20,10), as in direct.
  Bitmap picture(18, 18);
  ASSERT_EQ(picture.GetWidth(), 18u);
  {
    Graphics g(&picture);
    figure(g, 1, 1);
  }
  {
    Graphics g(drawn.dc.m_hDC);
    ASSERT_EQ(g.DrawImage(&picture, 19, 9), Ok);
    EXPECT_EQ(g.DrawImage(nullptr, 0, 0), InvalidParameter);
  }
  {
    Graphics g(clipped.dc.m_hDC);
    // The clip keeps only x below 28, which cuts the picture through the figure.
    g.SetClip(Rect(0, 0, 28, kH));
    g.DrawImage(&picture, 19, 9);
  }
  // worst tracks the largest difference in any single channel between direct and drawn.
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const COLORREF a = direct.dc.GetPixel(x, y), b = drawn.dc.GetPixel(x, y);
      worst = std::max({worst, std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                        std::abs(GetBValue(a) - GetBValue(b))});
      // Outside the picture's rectangle, 19..37 by 9..27, the two canvases must match exactly.
      // Inside it, only the limit on worst applies.
      if (x < 19 || x >= 37 || y < 9 || y >= 27) {
        EXPECT_EQ(a, b) << x << "," << y;
      }
      EXPECT_EQ(clipped.dc.GetPixel(x, y), x < 28 ? b : plain.dc.GetPixel(x, y)) << x << "," << y;
    }
  EXPECT_LE(worst, 1);
  // (24,18) is four units left of the circle's centre at (28,18): on the face, clear of the label.
  EXPECT_EQ(drawn.dc.GetPixel(24, 18), RGB(178, 218, 236));
  EXPECT_NE(drawn.dc.GetPixel(28, 18), plain.dc.GetPixel(28, 18));  // the label
}

// A gradient drawn once into a picture and then filled from it through a texture brush (the
// graph's fill under its curves) gives the pixels the gradient brush gives, on a DC whose logical
// origin is not its surface's; a clamped picture fills nothing beyond its edges, a tiled one
// repeats.
TEST(GdiPlus, AGradientPictureFillsAShapeAsTheGradientDoes) {
  constexpr int kW = 90, kH = 60, kLeft = 30, kTop = 20;
  // The alphas of 130 and 55 make the fill blend with the canvas colour. Any mismatch in position
  // or blending would therefore show.
  const Color top(130, 100, 238, 255), bottom(55, 14, 91, 106);
  // A wave across the area, closed along its bottom corners, as the graph's curve is.
  std::vector<PointF> shape{PointF(kLeft, kTop + kH), PointF(kLeft, kTop)};
  // Samples every 3 units from x=0 to 90, which is 31 points. They follow y = 50 + 22 sin(x/9),
  // between logical 28 and 72, inside the 20..80 area.
  for (int x = 0; x <= kW; x += 3)
    shape.emplace_back(static_cast<REAL>(kLeft + x), static_cast<REAL>(kTop + 30 + 22 * std::sin(x / 9.0)));
  shape.emplace_back(kLeft + kW, kTop);
  shape.emplace_back(kLeft + kW, kTop + kH);
  auto canvas = [&] {
    auto c = std::make_unique<Canvas>(kW, kH, RGB(35, 61, 78));
    // Logical (30,20) becomes the surface's top-left pixel.
    c->dc.SetWindowOrg(kLeft, kTop);
    return c;
  };
  auto direct = canvas(), textured = canvas();
  {
    Graphics g(direct->dc.m_hDC);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    LinearGradientBrush fill(PointF(kLeft, kTop), PointF(kLeft, kTop + kH), top, bottom);
    ASSERT_EQ(g.FillClosedCurve(&fill, shape.data(), static_cast<INT>(shape.size())), Ok);
  }
  Bitmap picture(kW, kH);
  {
    Graphics g(&picture);
    // The picture's gradient runs in the picture's own coordinates, 0..kH.
    LinearGradientBrush fill(PointF(0, 0), PointF(0, kH), top, bottom);
    ASSERT_EQ(g.FillRectangle(&fill, 0.0f, 0.0f, kW, kH), Ok);
  }
  TextureBrush texture(&picture, WrapModeClamp);
  // The texture is shifted by (30,20), so picture pixel (0,0) lands on logical (30,20), where the
  // direct gradient starts.
  ASSERT_EQ(texture.TranslateTransform(kLeft, kTop), Ok);
  {
    Graphics g(textured->dc.m_hDC);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    ASSERT_EQ(g.FillClosedCurve(&texture, shape.data(), static_cast<INT>(shape.size())), Ok);
  }
  int differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      differing += direct->dc.GetPixel(x + kLeft, y + kTop) != textured->dc.GetPixel(x + kLeft, y + kTop);
  EXPECT_EQ(differing, 0);
  EXPECT_NE(direct->dc.GetPixel(kLeft + 45, kTop + kH - 2), RGB(35, 61, 78));  // the fill shows

  // Beyond the picture: nothing when clamped, its first rows again when tiled.
  Canvas beyond(20, 10, kBlack);
  // The strip is red in row 0 and blue in row 1.
  Bitmap strip(20, 2);
  {
    Graphics g(&strip);
    SolidBrush red(Color(255, 255, 0, 0)), blue(Color(255, 0, 0, 255));
    g.FillRectangle(&red, 0.0f, 0.0f, 20.0f, 1.0f);
    g.FillRectangle(&blue, 0.0f, 1.0f, 20.0f, 1.0f);
  }
  Graphics g(beyond.dc.m_hDC);
  // tiled gets the constructor's default wrap mode, which this test expects to repeat the picture.
  TextureBrush clamped(&strip, WrapModeClamp), tiled(&strip);
  g.FillRectangle(&clamped, 0.0f, 0.0f, 10.0f, 10.0f);
  g.FillRectangle(&tiled, 10.0f, 0.0f, 10.0f, 10.0f);
  EXPECT_EQ(beyond.dc.GetPixel(3, 0), kRed);
  EXPECT_EQ(beyond.dc.GetPixel(3, 1), kBlue);
  // The clamped brush fills nothing below the strip's two rows.
  EXPECT_EQ(beyond.dc.GetPixel(3, 2), kBlack);
  // Tiled, row 2 repeats row 0 (2 mod 2 = 0), and row 5 repeats row 1.
  EXPECT_EQ(beyond.dc.GetPixel(13, 2), kRed);
  EXPECT_EQ(beyond.dc.GetPixel(13, 5), kBlue);
}

TEST(GdiPlus, DrawLinesIsAntiAliasedAndCoversItsWidth) {
  Canvas c(50, 20, kBlack);
  Graphics g(c.dc.m_hDC);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  Pen pen(Color(255, 100, 238, 255), 2.0f);
  const PointF pts[] = {PointF(2, 10), PointF(25, 10), PointF(47, 4)};
  ASSERT_EQ(g.DrawLines(&pen, pts, 3), Ok);
  // The pen is 2 units wide along y=10. (10,10) is fully covered, and (10,14), four units off the
  // line, is untouched.
  EXPECT_EQ(c.dc.GetPixel(10, 10), RGB(100, 238, 255));
  EXPECT_EQ(c.dc.GetPixel(10, 14), kBlack);
}

TEST(GdiPlus, StartupAndBadDC) {
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  // A successful start hands back a nonzero token, and the same token is passed to
  // GdiplusShutdown.
  EXPECT_NE(token, 0u);
  Graphics g(static_cast<HDC>(nullptr));
  SolidBrush b(Color(255, 1, 2, 3));
  // A Graphics on a null DC has nothing to draw on, so drawing reports failure instead of Ok.
  EXPECT_NE(g.FillEllipse(&b, 0, 0, 10, 10), Ok);  // nothing to draw on, nothing happens
  GdiplusShutdown(token);
}

TEST(GdiPlus, NonFiniteCurveDrawsNothingAndLaterCallsStillWork) {
  Canvas c(40, 40, kBlack);
  Graphics g(c.dc.m_hDC);
  SolidBrush red(Color(255, 255, 0, 0));
  Pen pen(Color(255, 255, 0, 0), 2.0f);
  const float nan = std::nanf("");
  const PointF bad[] = {PointF(5, 5), PointF(nan, 20), PointF(35, 35), PointF(5, 35)};
  // 3e30 is finite but far outside any canvas, and it is refused like NaN.
  const PointF huge[] = {PointF(5, 5), PointF(3e30f, 20), PointF(35, 35)};
  EXPECT_EQ(g.FillClosedCurve(&red, bad, 4), InvalidParameter);
  EXPECT_EQ(g.DrawLines(&pen, bad, 4), InvalidParameter);
  EXPECT_EQ(g.FillClosedCurve(&red, huge, 3), InvalidParameter);
  EXPECT_EQ(g.FillEllipse(&red, nan, 0.0f, 10.0f, 10.0f), InvalidParameter);
  // An empty box means none of the refused calls drew anything.
  EXPECT_EQ(InkBox(c.dc, 40, 40, kBlack), CRect());
  EXPECT_EQ(g.FillEllipse(&red, 10, 10, 16, 16), Ok);
  EXPECT_EQ(c.dc.GetPixel(18, 18), kRed);
}
