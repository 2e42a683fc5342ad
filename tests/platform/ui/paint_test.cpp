// Painting through window DCs: what the handlers draw lands on the top-level surface at the
// window's place, clipped to it, and a paint validates the window.
#include <gtest/gtest.h>

#include <functional>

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

// Only what a DC could reach goes to the screen again: a paint of part of a window marks that
// part of the surface, a client DC for a part marks that part (and draws nowhere else), a plain
// client DC the window, and a framed window's paint the window with its frame.
TEST_F(Painting, OnlyThePartADCCouldReachIsPresentedAgain) {
  Filler top, child, framed;
  top.colour = RGB(0x23, 0x3D, 0x4E);
  child.colour = RGB(0xFF, 0, 0);
  framed.colour = RGB(0, 0, 0xFF);
  ASSERT_TRUE(top.MakeTop(CRect(100, 100, 300, 200)));
  ASSERT_TRUE(child.MakeChild(&top, CRect(10, 20, 60, 40)));
  ASSERT_TRUE(framed.MakeChild(&top, CRect(100, 20, 140, 50), 0, nullptr, WS_VISIBLE | WS_BORDER));
  Run();
  zorbel::ui::TakeDirtyRect(top.m_hWnd);
  const struct {
    const char* what;
    std::function<void()> draw;
    CRect dirty;  // surface coordinates
  } cases[] = {
      {"a paint of part of the child",
       [&] {
         const CRect part(5, 4, 9, 8);
         child.InvalidateRect(&part, FALSE);
         Run();
       },
       CRect(15, 24, 19, 28)},
      {"a client DC for part of the child",
       [&] {
         CClientDC dc(&child, CRect(30, 2, 70, 6));
         dc.FillSolidRect(0, 0, 50, 20, RGB(0, 0xFF, 0));
       },
       CRect(40, 22, 60, 26)},
      {"a client DC", [&] { CClientDC dc(&child); }, CRect(10, 20, 60, 40)},
      {"a paint of part of the framed window",
       [&] {
         const CRect part(2, 2, 4, 4);
         framed.InvalidateRect(&part, FALSE);
         Run();
       },
       CRect(100, 20, 140, 50)},
  };
  for (const auto& c : cases) {
    c.draw();
    EXPECT_EQ(CRect(zorbel::ui::TakeDirtyRect(top.m_hWnd)), c.dirty) << c.what;
  }
  // The part DC drew only inside its part.
  EXPECT_EQ(PixelAt(top.m_hWnd, 40, 22), 0x00FF00u);
  EXPECT_EQ(PixelAt(top.m_hWnd, 39, 22), 0xFF0000u);
  EXPECT_EQ(PixelAt(top.m_hWnd, 40, 26), 0xFF0000u);
}

}  // namespace
