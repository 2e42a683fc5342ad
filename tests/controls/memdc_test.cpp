#include "controls/memdc.h"

#include <gtest/gtest.h>

namespace {

// A target DC over a bitmap, pre-painted so copying first can be told from filling.
struct Target {
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
  Target() {
    dc.CreateCompatibleDC(nullptr);
    bmp.CreateBitmap(40, 30, 1, 32, nullptr);
    old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 40, 30, RGB(10, 20, 30));
    dc.SetPixel(12, 7, RGB(200, 0, 0));
  }
  ~Target() { dc.SelectObject(old); }
};

TEST(MemDC, DrawsInTheTargetsCoordinatesAndCopiesOnlyItsRectangleAtTheEnd) {
  Target t;
  const CRect area(10, 5, 30, 25);
  {
    CMemDC mem(&t.dc, &area, TRUE);
    // Copied first: the target's pixel is there in the target's coordinates.
    EXPECT_EQ(mem.GetPixel(12, 7), RGB(200, 0, 0));
    mem.FillSolidRect(20, 15, 5, 5, RGB(0, 255, 0));
    // Nothing reaches the target before the end.
    EXPECT_EQ(t.dc.GetPixel(21, 16), RGB(10, 20, 30));
  }
  EXPECT_EQ(t.dc.GetPixel(21, 16), RGB(0, 255, 0));
  EXPECT_EQ(t.dc.GetPixel(12, 7), RGB(200, 0, 0));
  EXPECT_EQ(t.dc.GetPixel(5, 5), RGB(10, 20, 30));  // outside the rectangle
}

TEST(MemDC, WithoutCopyingStartsFromTheTargetsBackgroundColour) {
  Target t;
  t.dc.SetBkColor(RGB(1, 2, 3));
  const CRect area(0, 0, 20, 20);
  { CMemDC mem(&t.dc, &area, FALSE); }
  EXPECT_EQ(t.dc.GetPixel(12, 7), RGB(1, 2, 3));
  EXPECT_EQ(t.dc.GetPixel(25, 7), RGB(10, 20, 30));
}

}  // namespace
