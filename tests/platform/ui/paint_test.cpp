// Painting through window DCs: what the handlers draw lands on the top-level surface at the
// window's place, clipped to it, and a paint validates the window.
#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/ui/wndtree.h"
#include "tests/platform/ui/uitest.h"

namespace {

using uitest::Probe;

class Filler : public Probe {
 public:
  COLORREF colour = 0;
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      ++paints;
      CPaintDC dc(this);
      CRect r;
      GetClientRect(&r);
      r.InflateRect(50, 50);  // more than the window: the DC clips
      dc.FillSolidRect(&r, colour);
      return 0;
    }
    return Probe::WindowProc(message, wParam, lParam);
  }
};

std::uint32_t PixelAt(HWND top, int x, int y) {
  auto s = zorbel::ui::WindowSurface(top);
  std::lock_guard<std::recursive_mutex> lk(s->Mutex());
  s->Flush();
  return s->Pixel(x, y) & 0xFFFFFF;
}

class Painting : public uitest::Fixture {};

TEST_F(Painting, HandlersDrawOnTheTopLevelSurfaceClippedToTheirWindow) {
  Filler top, child;
  top.colour = RGB(0x23, 0x3D, 0x4E);
  child.colour = RGB(0xFF, 0, 0);
  ASSERT_TRUE(top.MakeTop(CRect(100, 100, 300, 200)));
  ASSERT_TRUE(child.MakeChild(&top, CRect(10, 20, 60, 40)));
  Run();
  EXPECT_EQ(top.paints, 1);
  EXPECT_EQ(child.paints, 1);
  EXPECT_EQ(PixelAt(top.m_hWnd, 5, 5), 0x233D4Eu);
  EXPECT_EQ(PixelAt(top.m_hWnd, 10, 20), 0xFF0000u);
  EXPECT_EQ(PixelAt(top.m_hWnd, 59, 39), 0xFF0000u);
  EXPECT_EQ(PixelAt(top.m_hWnd, 60, 40), 0x233D4Eu);
  EXPECT_FALSE(zorbel::ui::TakeDirtyRect(top.m_hWnd) == CRect(0, 0, 0, 0));

  // A client DC outside painting, from the program at any time.
  CDC* dc = child.GetDC();
  dc->FillSolidRect(0, 0, 5, 5, RGB(0, 0xFF, 0));
  child.ReleaseDC(dc);
  EXPECT_EQ(PixelAt(top.m_hWnd, 12, 22), 0x00FF00u);
  EXPECT_EQ(Run(), 0);  // nothing left to paint
}

}  // namespace
