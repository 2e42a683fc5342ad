// Painting through window DCs: what the handlers draw lands on the top-level surface at the
// window's place, clipped to it, and a paint validates the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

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

// A top-level window in slate with a red child at (10, 20)-(60, 40) of it, not painted yet.
void MakeTopWithChild(Filler& top, Filler& child) {
  top.colour = RGB(0x23, 0x3D, 0x4E);
  child.colour = RGB(0xFF, 0, 0);
  ASSERT_TRUE(top.MakeTop(CRect(100, 100, 300, 200)));
  ASSERT_TRUE(child.MakeChild(&top, CRect(10, 20, 60, 40)));
}

class Painting : public uitest::Fixture {};

TEST_F(Painting, HandlersDrawOnTheTopLevelSurfaceClippedToTheirWindow) {
  Filler top, child;
  ASSERT_NO_FATAL_FAILURE(MakeTopWithChild(top, child));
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

// A window moved by the program is painted again only where the move changes its picture: a
// top-level window keeps its own (a step of a drag of it draws nothing), a child's is part of its
// parent's and is drawn where it now stands, and a window resized is drawn at its new size.
TEST_F(Painting, AMoveRepaintsOnlyWhereThePictureChanges) {
  Filler top, child;
  ASSERT_NO_FATAL_FAILURE(MakeTopWithChild(top, child));
  Run();
  const struct {
    const char* what;
    Filler* window;
    CRect to;
    bool painted;
  } cases[] = {
      {"a top-level window moved", &top, CRect(140, 130, 340, 230), false},
      {"a child moved", &child, CRect(30, 40, 80, 60), true},
      {"a top-level window resized", &top, CRect(140, 130, 360, 250), true},
  };
  CPoint childAt(10, 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.window == &child) childAt = c.to.TopLeft();
    top.paints = child.paints = 0;
    c.window->SetWindowPos(nullptr, c.to.left, c.to.top, c.to.Width(), c.to.Height(), SWP_NOZORDER);
    Run();
    EXPECT_EQ(c.window->paints > 0, c.painted);
    EXPECT_EQ(PixelAt(top.m_hWnd, 5, 5), 0x233D4Eu);
    EXPECT_EQ(PixelAt(top.m_hWnd, childAt.x, childAt.y), 0xFF0000u);
  }
}

// Only what a DC could reach goes to the screen again: a paint of part of a window marks that
// part of the surface, a client DC for a part marks that part (and draws nowhere else), a plain
// client DC the window, and a framed window's paint the window with its frame.
TEST_F(Painting, OnlyThePartADCCouldReachIsPresentedAgain) {
  Filler top, child, framed;
  ASSERT_NO_FATAL_FAILURE(MakeTopWithChild(top, child));
  framed.colour = RGB(0, 0, 0xFF);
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

namespace {

// Paints its background and a caption across it, in colours it is given.
class Captioned : public Probe {
 public:
  COLORREF background = 0, text = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect r;
      GetClientRect(&r);
      dc.FillSolidRect(&r, background);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(text);
      dc.DrawText("Gain 0.0dB", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      dc.MoveTo(0, 0);
      dc.LineTo(r.right, r.bottom);
      return 0;
    }
    return Probe::WindowProc(message, wParam, lParam);
  }
};

std::vector<std::uint32_t> Pixels(HWND top) {
  auto s = zorbel::ui::WindowSurface(top);
  std::lock_guard<std::recursive_mutex> lk(s->Mutex());
  s->Flush();
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s->PixelHeight(); ++y)
    for (int x = 0; x < s->PixelWidth(); ++x) out.push_back(s->Pixel(x, y) & 0xFFFFFF);
  return out;
}

// Windows drawn at a scale between whole numbers: a repaint in strips that meet at odd places
// gives the picture a whole repaint gives, with no pixel of the old one left at their seams.
TEST_F(Painting, PartialRepaintsAtAScaleLeaveNoSeams) {
  for (double scale : {1.25, 1.5}) {
    zorbel::SetDrawingScale(scale);
    Captioned strips, whole;
    for (Captioned* w : {&strips, &whole}) {
      w->background = RGB(0x10, 0x20, 0x30);
      w->text = RGB(0xFF, 0xFF, 0);
    }
    ASSERT_TRUE(strips.MakeTop(CRect(0, 0, 61, 23)));
    ASSERT_TRUE(whole.MakeTop(CRect(0, 40, 61, 63)));
    Run();
    EXPECT_EQ(zorbel::ui::WindowSurface(strips.m_hWnd)->PixelWidth(), zorbel::DevicePixels(61, scale));
    for (Captioned* w : {&strips, &whole}) {
      w->background = RGB(0x40, 0x80, 0x20);
      w->text = RGB(0xFF, 0xFF, 0xFF);
    }
    for (int x = 0; x < 61;) {
      const int next = std::min(61, x + 3 + x % 5);
      CRect part(x, 0, next, 23);
      strips.InvalidateRect(&part, FALSE);
      Run();
      x = next;
    }
    whole.Invalidate(FALSE);
    Run();
    EXPECT_TRUE(Pixels(strips.m_hWnd) == Pixels(whole.m_hWnd)) << "scale " << scale;
    strips.DestroyWindow();
    whole.DestroyWindow();
    zorbel::SetDrawingScale(1);
  }
}

}  // namespace
