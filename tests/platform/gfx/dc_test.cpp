/*
 * Tests the DC drawing layer on surfaces: shapes, lines, fills, pixels, window-origin mapping,
 * clipping, saved state, selection and lifetime of GDI objects, handle lookup, drawing from two
 * threads, surface sizes, PNG output, edges, focus rectangles, and paint and client DCs taken from
 * a window layer. Most tests draw on a Canvas and compare its Picture, one character per pixel
 * with rows separated by '|', using kLegend. FakeWindows stands in for the window layer through
 * SetWindowDCProvider.
 */
#include "platform/gfx/dc.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/gfx/gdiobj.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/msgmap.h"
#include "tests/platform/gfx/canvas.h"

namespace {
// Any colour missing from this map shows as '?' in a Picture.
const std::map<COLORREF, char> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}};
}

TEST(DCShapes, RectangleExcludesRightAndBottomEdges) {
  Canvas c(6, 5);
  CPen pen(PS_SOLID, 1, kBlack);
  CBrush brush(kRed);
  c.dc.SelectObject(&pen);
  c.dc.SelectObject(&brush);
  // The pen outlines the box from 0,0 to 4,3 with its right and bottom edges left out, and the
  // brush fills the one-pixel interior.
  c.dc.Rectangle(0, 0, 4, 3);
  EXPECT_EQ(Picture(c.dc, 6, 5, kLegend), "####..|#rr#..|####..|......|......");
}

TEST(DCShapes, RectangleWithoutPenFillsOnePixelLess) {
  Canvas c(5, 4);
  CBrush brush(kRed);
  // With NULL_PEN the fill covers only 0..2 x 0..1, one pixel less on the right and at the bottom.
  c.dc.SelectObject(GetStockObject(NULL_PEN));
  c.dc.SelectObject(&brush);
  c.dc.Rectangle(0, 0, 4, 3);
  EXPECT_EQ(Picture(c.dc, 5, 4, kLegend), "rrr..|rrr..|.....|.....");
}

TEST(DCShapes, HollowBrushLeavesTheInsideAlone) {
  Canvas c(5, 4, kGreen);
  c.dc.SelectObject(GetStockObject(HOLLOW_BRUSH));
  c.dc.Rectangle(0, 0, 4, 4);
  // Only the outline is drawn, so the green background stays inside it and in the fifth column.
  EXPECT_EQ(Picture(c.dc, 5, 4, kLegend), "####g|#gg#g|#gg#g|####g");
}

TEST(DCLines, LineToLeavesTheEndPixelAndMovesThePosition) {
  struct Case {
    CPoint from, to;
    const char* picture;
  };
  const Case cases[] = {
      {{0, 1}, {4, 1}, ".....|####.|.....|.....|....."},  {{1, 0}, {1, 4}, ".#...|.#...|.#...|.#...|....."},
      {{0, 0}, {4, 4}, "#....|.#...|..#..|...#.|....."},  {{4, 3}, {0, 3}, ".....|.....|.....|.####|....."},
      {{3, 4}, {3, 0}, ".....|...#.|...#.|...#.|...#."},  {{2, 2}, {2, 2}, ".....|.....|.....|.....|....."},
      {{-3, 2}, {9, 2}, ".....|.....|#####|.....|....."},
  };
  for (const Case& k : cases) {
    Canvas c(5, 5);
    c.dc.MoveTo(k.from.x, k.from.y);
    c.dc.LineTo(k.to.x, k.to.y);
    EXPECT_EQ(Picture(c.dc, 5, 5, kLegend), k.picture) << k.from.x << "," << k.from.y;
    // Whatever was drawn, the current position becomes the end point.
    EXPECT_EQ(c.dc.GetCurrentPosition(), k.to);
  }
}

TEST(DCLines, TwoPixelPenDrawsATwoPixelBand) {
  Canvas c(8, 6);
  CPen pen(PS_SOLID, 2, kBlack);
  c.dc.SelectObject(&pen);
  c.dc.MoveTo(1, 2);
  c.dc.LineTo(6, 2);
  const CRect ink = InkBox(c.dc, 8, 6, kWhite);
  // A 2-pixel pen gives a band two rows high; for the width only a lower bound of the 5 pixels
  // from 1 to 6 is checked.
  EXPECT_EQ(ink.Height(), 2);
  EXPECT_GE(ink.Width(), 5);
}

TEST(DCFills, FillSolidRectSetsTheBackgroundColour) {
  Canvas c(4, 4);
  c.dc.SetBkColor(kGreen);
  c.dc.FillSolidRect(CRect(1, 1, 3, 3), kRed);
  // FillSolidRect leaves its fill colour set as the background colour.
  EXPECT_EQ(c.dc.GetBkColor(), kRed);
  EXPECT_EQ(Picture(c.dc, 4, 4, kLegend), "....|.rr.|.rr.|....");
}

TEST(DCFills, FrameRectAndDraw3dRect) {
  Canvas c(5, 4);
  CBrush brush(kBlue);
  c.dc.FrameRect(CRect(0, 0, 4, 3), &brush);
  EXPECT_EQ(Picture(c.dc, 5, 4, kLegend), "bbbb.|b..b.|bbbb.|.....");

  Canvas d(5, 4);
  d.dc.Draw3dRect(CRect(0, 0, 4, 3), kRed, kBlue);
  // The first colour goes on the top and left edges and the second on the bottom and right edges,
  // with corners 3,0 and 0,2 taking the second colour. The background colour is left as the second
  // colour.
  EXPECT_EQ(Picture(d.dc, 5, 4, kLegend), "rrrb.|r..b.|bbbb.|.....");
  EXPECT_EQ(d.dc.GetBkColor(), kBlue);
}

TEST(DCPixels, SetPixelAndGetPixelOutsideTheSurface) {
  Canvas c(3, 3);
  EXPECT_EQ(c.dc.SetPixel(1, 2, kRed), kRed);
  EXPECT_EQ(c.dc.GetPixel(1, 2), kRed);
  // Reading or writing outside the surface gives CLR_INVALID.
  EXPECT_EQ(c.dc.GetPixel(3, 0), CLR_INVALID);
  EXPECT_EQ(c.dc.GetPixel(-1, 0), CLR_INVALID);
  EXPECT_EQ(c.dc.SetPixel(5, 5, kRed), CLR_INVALID);
}

TEST(DCMapping, WindowOriginShiftsDrawingAndConversions) {
  Canvas c(6, 6);
  // With the window origin at 10,20, logical point 11,21 lands on device pixel 1,1.
  c.dc.SetWindowOrg(10, 20);
  c.dc.FillSolidRect(11, 21, 2, 1, kRed);
  EXPECT_EQ(c.dc.GetPixel(11, 21), kRed);
  c.dc.SetWindowOrg(0, 0);
  EXPECT_EQ(c.dc.GetPixel(1, 1), kRed);
  EXPECT_EQ(c.dc.GetPixel(2, 1), kRed);

  c.dc.SetWindowOrg(10, 20);
  CPoint p(11, 21);
  c.dc.LPtoDP(&p);
  EXPECT_EQ(p, CPoint(1, 1));
  c.dc.DPtoLP(&p);
  EXPECT_EQ(p, CPoint(11, 21));
  CRect box;
  c.dc.GetClipBox(&box);
  // The clip box is given in logical units: the 6 x 6 surface shifted by the origin.
  EXPECT_EQ(box, CRect(10, 20, 16, 26));
}

TEST(DCSurface, AttachedDCDrawsAtItsOriginAndStaysInsideItsClip) {
  auto surface = zorbel::Surface::Create(10, 10);
  CDC whole;
  whole.AttachSurface(surface, POINT{0, 0}, CRect());
  whole.FillSolidRect(0, 0, 10, 10, kWhite);

  CDC child;  // a child window at (4,3), 4 x 3 pixels
  // The DC's origin is 4,3 on the surface, and it is clipped to the child's 4 x 3 rectangle given
  // in surface coordinates.
  child.AttachSurface(surface, POINT{4, 3}, CRect(4, 3, 8, 6));
  // A fill far larger than the child is cut to its rectangle, so 4,3 to 7,5 turn red while 3,3,
  // 8,5 and 7,6 stay white.
  child.FillSolidRect(-5, -5, 50, 50, kRed);
  EXPECT_EQ(whole.GetPixel(3, 3), kWhite);
  EXPECT_EQ(whole.GetPixel(4, 3), kRed);
  EXPECT_EQ(whole.GetPixel(7, 5), kRed);
  EXPECT_EQ(whole.GetPixel(8, 5), kWhite);
  EXPECT_EQ(whole.GetPixel(7, 6), kWhite);
  EXPECT_EQ(child.GetPixel(0, 0), kRed);
  CRect box;
  child.GetClipBox(&box);
  // The child's clip box is its own rectangle, given in its own coordinates.
  EXPECT_EQ(box, CRect(0, 0, 4, 3));

  child.IntersectClipRect(1, 1, 2, 2);
  child.FillSolidRect(0, 0, 4, 3, kBlue);
  EXPECT_EQ(child.GetPixel(1, 1), kBlue);
  // GetPixel also honours the clip: 0,0 lies outside the clip from 1,1 to 2,2 and reads
  // CLR_INVALID, even though the surface there is red.
  EXPECT_EQ(child.GetPixel(0, 0), CLR_INVALID);  // outside the clip
  EXPECT_EQ(whole.GetPixel(4, 3), kRed);
}

TEST(DCState, SaveAndRestoreBringBackObjectsColoursAndOrigin) {
  Canvas c(4, 4);
  CPen red(PS_SOLID, 1, kRed);
  CPen* original = c.dc.GetCurrentPen();
  const int saved = c.dc.SaveDC();
  c.dc.SelectObject(&red);
  c.dc.SetTextColor(kBlue);
  c.dc.SetWindowOrg(5, 5);
  // This second save sits above the first, so restoring to the first pops both; that is why the
  // later RestoreDC(saved) fails.
  c.dc.SaveDC();
  c.dc.SetBkMode(TRANSPARENT);
  EXPECT_TRUE(c.dc.RestoreDC(saved));
  EXPECT_EQ(c.dc.GetCurrentPen(), original);
  // The defaults come back: black text, origin 0,0 and an opaque background.
  EXPECT_EQ(c.dc.GetTextColor(), kBlack);
  EXPECT_EQ(c.dc.GetWindowOrg(), CPoint(0, 0));
  EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
  EXPECT_FALSE(c.dc.RestoreDC(saved));  // already popped
}

TEST(DCObjects, SelectObjectReturnsThePreviousObject) {
  Canvas c(2, 2);
  CPen a(PS_SOLID, 1, kRed), b(PS_SOLID, 1, kBlue);
  CPen* stock = c.dc.SelectObject(&a);
  ASSERT_NE(stock, nullptr);
  // A fresh DC has the stock black pen and the system font selected.
  EXPECT_EQ(stock->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(c.dc.SelectObject(&b), &a);
  EXPECT_EQ(c.dc.SelectObject(stock), &b);
  CFont font;
  font.CreatePointFont(90, "Arial");
  CFont* oldFont = c.dc.SelectObject(&font);
  ASSERT_NE(oldFont, nullptr);
  EXPECT_EQ(oldFont->m_hObject, GetStockObject(SYSTEM_FONT));
}

TEST(DCObjects, DeletingASelectedObjectWaitsForTheDC) {
  Canvas c(3, 1);
  {
    CPen pen(PS_SOLID, 1, kRed);
    c.dc.SelectObject(&pen);
  }  // the wrapper goes, the DC still holds the pen
  c.dc.MoveTo(0, 0);
  c.dc.LineTo(3, 0);
  // The line is still drawn in red after the CPen is gone, because the DC still holds the pen.
  EXPECT_EQ(c.dc.GetPixel(1, 0), kRed);
  HGDIOBJ old = c.dc.SelectObject(GetStockObject(BLACK_PEN));
  // Selecting another pen in lets the waiting delete happen; after that GetObject gives 0 for the
  // old handle, and selecting it again fails.
  EXPECT_EQ(GetObject(old, 0, nullptr), 0);  // now it is gone, and its handle is refused
  EXPECT_EQ(c.dc.SelectObject(old), nullptr);
  // Stock objects cannot be deleted.
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
}

TEST(DCObjects, UnknownHandlesAreIgnored) {
  int junk = 0;
  CDC dc;
  // A pointer that is not a GDI handle is refused by every lookup and by DeleteObject.
  EXPECT_EQ(dc.SelectObject(static_cast<HGDIOBJ>(&junk)), nullptr);
  EXPECT_FALSE(DeleteObject(&junk));
  EXPECT_EQ(CDC::FromHandle(reinterpret_cast<HDC>(&junk)), nullptr);
  EXPECT_EQ(CGdiObject::FromHandle(&junk), nullptr);
  // A DC with nothing behind it draws nothing and does not crash.
  dc.FillSolidRect(0, 0, 5, 5, kRed);
  dc.LineTo(3, 3);
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
}

TEST(DCHandles, FromHandleReachesTheOwner) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  // A DC's handle leads back to the CDC object that owns it.
  EXPECT_EQ(CDC::FromHandle(mem.m_hDC), &mem);
}

TEST(DCThreads, TwoThreadsDrawOnOneSurface) {
  auto surface = zorbel::Surface::Create(64, 64);
  // Each thread draws only on its own half, through its own DC and clip. Afterwards each half must
  // show only its own colour, so neither thread's drawing may land in the other's half.
  auto worker = [&](int top, COLORREF color) {
    CDC dc;
    dc.AttachSurface(surface, POINT{0, top}, CRect(0, top, 64, top + 32));
    CPen pen(PS_SOLID, 1, color);
    dc.SelectObject(&pen);
    for (int i = 0; i < 200; ++i) {
      dc.FillSolidRect(0, 0, 64, 32, color);
      dc.MoveTo(0, i % 32);
      dc.LineTo(64, i % 32);
    }
  };
  std::thread a(worker, 0, kRed), b(worker, 32, kBlue);
  a.join();
  b.join();
  CDC dc;
  dc.AttachSurface(surface, POINT{0, 0}, CRect());
  EXPECT_EQ(dc.GetPixel(10, 10), kRed);
  EXPECT_EQ(dc.GetPixel(10, 50), kBlue);
}

// Small surfaces take Cairo's memory, large ones (window pictures) pages of their own: every size
// starts black and draws up to its last pixel.
TEST(DCSurface, EverySizeStartsBlackAndDrawsToItsLastPixel) {
  // Small and large sizes, including two that differ by only one row.
  const struct { int w, h; } sizes[] = {{8, 4}, {256, 255}, {256, 256}, {1201, 607}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    auto surface = zorbel::Surface::Create(size.w, size.h);
    ASSERT_TRUE(surface);
    // Pixel values read as 0xAARRGGBB, so 0xFF000000 is opaque black and 0xFFFF0000 is opaque red.
    EXPECT_EQ(surface->Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(surface->Pixel(size.w - 1, size.h - 1), 0xFF000000u);
    CDC dc;
    dc.AttachSurface(surface, POINT{0, 0}, CRect());
    dc.FillSolidRect(size.w - 2, size.h - 2, 2, 2, kRed);
    // Flush makes the drawing reach the pixels before Surface::Pixel reads them.
    surface->Flush();
    EXPECT_EQ(surface->Pixel(size.w - 1, size.h - 1), 0xFFFF0000u);
    // The pixel just left of the 2 x 2 red square stays black.
    EXPECT_EQ(surface->Pixel(size.w - 3, size.h - 1), 0xFF000000u);
    EXPECT_EQ(dc.GetPixel(size.w - 2, size.h - 2), kRed);
  }
}

TEST(DCSurface, WritesAPng) {
  Canvas c(8, 4);
  c.dc.FillSolidRect(0, 0, 4, 4, kRed);
  const std::string path = std::string(ZORBEL_TEST_OUTPUT) + "/dc_writes_png.png";
  ASSERT_TRUE(c.dc.SaveToPng(path.c_str()));
  auto back = zorbel::Surface::LoadPng(path.c_str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 8);
  EXPECT_EQ(back->Pixel(1, 1), 0xFFFF0000u);
  // The unfilled right half reads back white, which is the Canvas background.
  EXPECT_EQ(back->Pixel(5, 1), 0xFFFFFFFFu);
}

TEST(DCShapes, SunkenEdgeUsesTheSystemColoursAndAdjusts) {
  Canvas c(5, 5);
  CRect r(0, 0, 5, 5);
  c.dc.SetBkColor(kGreen);
  // A sunken edge draws two rings, and BF_ADJUST shrinks the rectangle by both of them, so 0,0,5,5
  // becomes 2,2,3,3.
  ASSERT_TRUE(c.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  EXPECT_EQ(r, CRect(2, 2, 3, 3));
  EXPECT_EQ(c.dc.GetPixel(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(c.dc.GetPixel(4, 4), GetSysColor(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(c.dc.GetPixel(1, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.dc.GetPixel(3, 3), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.dc.GetPixel(2, 2), kWhite);
  EXPECT_EQ(c.dc.GetBkColor(), kGreen);  // unlike FillSolidRect, edges keep the background colour
}

TEST(DCShapes, FocusRectangleIsUndoneByASecondCall) {
  Canvas c(6, 4);
  c.dc.DrawFocusRect(CRect(0, 0, 6, 4));
  // The dotted outline sets every other pixel, and a second call turns the same pixels back to
  // white.
  EXPECT_EQ(Picture(c.dc, 6, 4, kLegend), "#.#.#.|.....#|#.....|.#.#.#");
  c.dc.DrawFocusRect(CRect(0, 0, 6, 4));
  EXPECT_EQ(Picture(c.dc, 6, 4, kLegend), "......|......|......|......");
}

TEST(DCHandles, MessageHandlersFindTheDCByHandle) {
  Canvas c(2, 2);
  // DcFromHandle finds the CDC that belongs to a handle, which message handlers rely on.
  EXPECT_EQ(zorbel::DcFromHandle(c.dc.m_hDC), &c.dc);
  // The system colour brush cannot be deleted either.
  EXPECT_FALSE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
}

namespace {
// Stands in for the window layer: every window is the 4 x 4 square at (2,2) of one surface.
class FakeWindows : public zorbel::WindowDCProvider {
 public:
  // Every DC from this provider has its origin at 2,2 and is clipped to 2,2 to 6,6 on the 8 x 8
  // surface.
  std::shared_ptr<zorbel::Surface> surface = zorbel::Surface::Create(8, 8);
  int ends = 0, releases = 0;
  BOOL BeginPaint(CWnd*, CDC* dc, PAINTSTRUCT* ps) override {
    // The paint area is the whole 4 x 4 client square.
    ps->rcPaint = CRect(0, 0, 4, 4);
    return dc->AttachSurface(surface, POINT{2, 2}, CRect(2, 2, 6, 6));
  }
  void EndPaint(CWnd*, CDC*, const PAINTSTRUCT*) override { ++ends; }
  BOOL GetDC(CWnd*, CDC* dc, bool, const RECT*) override {
    return dc->AttachSurface(surface, POINT{2, 2}, CRect(2, 2, 6, 6));
  }
  void ReleaseDC(CWnd*, CDC*) override { ++releases; }
};
}  // namespace

TEST(DCWindows, PaintAndClientDCsComeFromTheWindowLayer) {
  FakeWindows windows;
  zorbel::SetWindowDCProvider(&windows);
  {
    // Leaving this block calls EndPaint once, and the CClientDC below calls ReleaseDC once, as the
    // counts further down check.
    CPaintDC dc(nullptr);
    EXPECT_EQ(dc.m_ps.hdc, dc.m_hDC);
    dc.FillSolidRect(0, 0, 10, 10, kRed);
  }
  {
    CClientDC dc(nullptr);
    // Point 3,3 lies inside the 4 x 4 client square and was painted red; 4,4 lies past the clip
    // and reads CLR_INVALID.
    EXPECT_EQ(dc.GetPixel(3, 3), kRed);
    EXPECT_EQ(dc.GetPixel(4, 4), CLR_INVALID);
  }
  EXPECT_EQ(windows.ends, 1);
  EXPECT_EQ(windows.releases, 1);
  CDC whole;
  whole.AttachSurface(windows.surface, POINT{0, 0}, CRect());
  // Surface rows 0 and 1 lie above the window and stay black, while row 2 is red from column 2 to
  // column 5.
  EXPECT_EQ(Picture(whole, 8, 3, {{kRed, 'r'}, {kBlack, '.'}}), "........|........|..rrrr..");
  zorbel::SetWindowDCProvider(nullptr);
  CClientDC none(nullptr);  // no window layer: a DC that draws nothing
  none.FillSolidRect(0, 0, 2, 2, kRed);
  EXPECT_EQ(none.GetPixel(0, 0), CLR_INVALID);
}
