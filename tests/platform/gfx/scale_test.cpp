// Drawing on pictures made at a scale: units stay the program's 96-dpi pixels, the surface has
// `scale` device pixels to each.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/surface.h"
#include "tests/platform/gfx/canvas.h"

using zorbel::Surface;

namespace {

constexpr std::uint32_t kPixelWhite = 0xFFFFFFFFu;

struct ScaledCanvas {
  std::shared_ptr<Surface> surface;
  CDC dc;
  ScaledCanvas(int w, int h, double scale, COLORREF background = kWhite) {
    surface = Surface::Create(w, h, false, scale);
    dc.AttachSurface(surface, POINT{0, 0}, CRect());
    dc.FillSolidRect(0, 0, w, h, background);
  }
  std::uint32_t At(int x, int y) const { return surface->Pixel(x, y) | 0xFF000000u; }
};

// The rows and columns of device pixels that hold anything but white.
CRect PixelInk(const Surface& s) {
  CRect box(s.PixelWidth(), s.PixelHeight(), 0, 0);
  for (int y = 0; y < s.PixelHeight(); ++y)
    for (int x = 0; x < s.PixelWidth(); ++x)
      if ((s.Pixel(x, y) | 0xFF000000u) != kPixelWhite) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

void DrawCaption(CDC& dc, CFont& font, CRect r = CRect(0, 0, 80, 20)) {
  font.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_LH_ANGLES,
                  DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kBlack);
  dc.DrawText("Mic Ag", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}  // namespace

TEST(Scale, SurfaceHasUnitsOutsideAndPixelsInside) {
  struct Case {
    double scale;
    int units, pixels;
  } const cases[] = {{1, 607, 607}, {2, 607, 1214}, {1.5, 607, 911}, {1.25, 1200, 1500}};
  for (const Case& c : cases) {
    std::shared_ptr<Surface> s = Surface::Create(c.units, c.units, false, c.scale);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), c.units) << c.scale;
    EXPECT_EQ(s->PixelWidth(), c.pixels) << c.scale;
    EXPECT_EQ(s->PixelHeight(), c.pixels) << c.scale;
  }
}

// Each unit's rectangle fills exactly its own pixels: neighbours meet with no gap (the old picture
// showing through as a seam) and no overlap, so a partial repaint matches a whole one.
TEST(Scale, UnitRectanglesTileThePixelsAtEveryScale) {
  for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
    ScaledCanvas c(13, 7, scale, kBlack);
    for (int x = 0; x < 13; ++x) c.dc.FillSolidRect(x, 0, 1, 7, x % 2 ? kRed : kGreen);
    // A repaint of a part: the same fills again over a blue layer inside it.
    c.dc.FillSolidRect(3, 2, 5, 3, kBlue);
    for (int x = 3; x < 8; ++x) c.dc.FillSolidRect(x, 2, 1, 3, x % 2 ? kRed : kGreen);
    int columns[2] = {0, 0};
    for (int y = 0; y < c.surface->PixelHeight(); ++y)
      for (int x = 0; x < c.surface->PixelWidth(); ++x) {
        const std::uint32_t p = c.At(x, y);
        ASSERT_TRUE(p == 0xFFFF0000u || p == 0xFF00FF00u) << "scale " << scale << " pixel " << x << "," << y;
        if (y == 0) ++columns[p == 0xFFFF0000u];
      }
    EXPECT_EQ(columns[0] + columns[1], c.surface->PixelWidth()) << scale;
    // And what GetPixel reads back is the unit's colour.
    for (int x = 0; x < 13; ++x) EXPECT_EQ(c.dc.GetPixel(x, 3), x % 2 ? kRed : kGreen) << scale;
    // A pointer on any pixel points at the unit drawn there (what the back end hands a click).
    for (int x = 0; x < c.surface->PixelWidth(); ++x)
      EXPECT_EQ(c.At(x, 0), zorbel::UnitAtPixel(x, scale) % 2 ? 0xFFFF0000u : 0xFF00FF00u)
          << "scale " << scale << " pixel " << x;
  }
}

// Below 1 (a screen too small for the window) there are fewer pixels than units: a line one unit
// wide still shows as one pixel wherever it lies, and what GetPixel reads back there is its colour,
// also at the picture's last unit; lines drawn side by side leave no gap, and a pointer on a pixel
// points at the unit drawn there last.
TEST(Scale, BelowOneEveryUnitLineKeepsAPixel) {
  constexpr int kWidth = 40, kHeight = 6;
  for (double scale : {0.95, 0.9, 0.85, 0.8, 0.75, 0.7}) {
    for (int x = 0; x < kWidth; ++x) {
      ScaledCanvas c(kWidth, kHeight, scale);
      c.dc.FillSolidRect(x, 0, 1, kHeight, kBlack);
      const CRect ink = PixelInk(*c.surface);
      ASSERT_FALSE(ink.IsRectEmpty()) << "scale " << scale << " unit " << x;
      EXPECT_EQ(ink.Width(), 1) << "scale " << scale << " unit " << x;
      EXPECT_EQ(c.dc.GetPixel(x, 2), kBlack) << "scale " << scale << " unit " << x;
    }
    // Lines drawn side by side, left to right, leave no pixel unpainted.
    ScaledCanvas all(kWidth, kHeight, scale);
    for (int x = 0; x < kWidth; ++x) all.dc.FillSolidRect(x, 0, 1, kHeight, x % 2 ? kRed : kGreen);
    for (int x = 0; x < all.surface->PixelWidth(); ++x) {
      const std::uint32_t p = all.At(x, 0);
      EXPECT_EQ(p, zorbel::UnitAtPixel(x, scale) % 2 ? 0xFFFF0000u : 0xFF00FF00u)
          << "scale " << scale << " pixel " << x;
    }
  }
}

// Text is laid out in units (its extent does not change) and drawn at the scale: twice the glyph
// height in pixels, with edges of its own rather than the scale-1 picture's pixels doubled.
TEST(Scale, CaptionIsRenderedAtTheScale) {
  ScaledCanvas one(80, 20, 1), two(80, 20, 2);
  CFont f1, f2;
  DrawCaption(one.dc, f1);
  DrawCaption(two.dc, f2);
  EXPECT_EQ(one.dc.GetTextExtent("Mic Ag"), two.dc.GetTextExtent("Mic Ag"));
  one.surface->WritePng(ZORBEL_TEST_OUTPUT "/scale_caption_1.png");
  two.surface->WritePng(ZORBEL_TEST_OUTPUT "/scale_caption_2.png");
  const CRect ink1 = PixelInk(*one.surface), ink2 = PixelInk(*two.surface);
  ASSERT_GT(ink1.Height(), 5);
  EXPECT_NEAR(ink2.Height(), 2 * ink1.Height(), 2);
  EXPECT_NEAR(ink2.Width(), 2 * ink1.Width(), 3);
  // The scale-1 picture doubled has every 2 x 2 block of one colour; text drawn at the scale has
  // its edges anywhere.
  int split = 0, inked = 0;
  for (int y = 0; y + 1 < two.surface->PixelHeight(); y += 2)
    for (int x = 0; x + 1 < two.surface->PixelWidth(); x += 2) {
      const std::uint32_t a = two.At(x, y);
      const bool uniform = a == two.At(x + 1, y) && a == two.At(x, y + 1) && a == two.At(x + 1, y + 1);
      split += !uniform;
      inked += !uniform || a != kPixelWhite;
    }
  EXPECT_GT(split, inked / 2);
}

// Copies between pictures of one scale move pixels as they are (the graph's plot, the spectrum
// strip); a picture of another scale is enlarged smoothly onto the target.
TEST(Scale, BlitsCopyPixelsAtOneScaleAndEnlargeSmoothlyAcross) {
  for (double scale : {1.5, 2.0}) {
    ScaledCanvas window(40, 30, scale);
    CDC mem;
    mem.CreateCompatibleDC(&window.dc);
    CBitmap plot;
    ASSERT_TRUE(plot.CreateCompatibleBitmap(&window.dc, 20, 10));
    CBitmap* old = mem.SelectObject(&plot);
    mem.FillSolidRect(0, 0, 20, 10, kWhite);
    CFont f;
    DrawCaption(mem, f, CRect(0, 0, 20, 10));
    {
      BITMAP bm{};
      plot.GetBitmap(&bm);
      EXPECT_EQ(bm.bmWidth, 20);  // sizes stay in units
      EXPECT_EQ(bm.bmHeight, 10);
    }
    window.dc.BitBlt(7, 5, 20, 10, &mem, 0, 0, SRCCOPY);
    window.dc.BitBlt(0, 20, 20, 10, &window.dc, 7, 5, SRCCOPY);  // within one picture
    const int ox = zorbel::DeviceEdge(7, scale), oy = zorbel::DeviceEdge(5, scale);
    const int cy = zorbel::DeviceEdge(20, scale);
    int differing = 0, inked = 0;
    for (int y = 0; y < zorbel::DeviceEdge(10, scale); ++y)
      for (int x = 0; x < zorbel::DeviceEdge(20, scale); ++x) {
        const std::uint32_t p = window.At(ox + x, oy + y);
        differing += p != window.At(x, cy + y);
        inked += p != kPixelWhite;
      }
    EXPECT_EQ(differing, 0) << scale;
    EXPECT_GT(inked, 10) << scale;
    mem.SelectObject(old);
  }
  // A bitmap of the resources (scale 1), black and white halves, onto a picture at 2.
  ScaledCanvas window(20, 10, 2);
  CBitmap face;
  std::uint32_t bits[4 * 2] = {0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF};
  ASSERT_TRUE(face.CreateBitmap(4, 2, 1, 32, bits));
  CDC mem;
  mem.CreateCompatibleDC(&window.dc);
  CBitmap* old = mem.SelectObject(&face);
  window.dc.FillSolidRect(0, 0, 20, 10, kRed);
  window.dc.BitBlt(2, 2, 4, 2, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  int grey = 0;
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 12; ++x) {
      const std::uint32_t p = window.At(x, y);
      ASSERT_NE(p, 0xFFFF0000u) << x << "," << y;  // the whole target is covered
      const std::uint32_t r = (p >> 16) & 0xFF;
      EXPECT_EQ(r, p & 0xFF);  // black, white or a grey between
      grey += r != 0 && r != 0xFF;
    }
  EXPECT_GT(grey, 0);                        // the edge is smooth
  EXPECT_EQ(window.At(4, 4), 0xFF000000u);   // the black half stays black
  EXPECT_EQ(window.At(11, 7), kPixelWhite);  // and the white one white
  EXPECT_EQ(window.At(3, 3), 0xFFFF0000u);   // nothing outside the target
}

// The program's own pictures are made at the windows' scale and stay whole at any scale: a
// gradient one unit wide, repeated across a fill (the graph's area under its curve), gives every
// pixel of a row one colour, with no columns of the picture's unfilled edge between.
TEST(Scale, PicturesOneUnitWideRepeatWhole) {
  for (double scale : {1.0, 1.5, 2.0}) {
    zorbel::SetDrawingScale(scale);
    Gdiplus::Bitmap tile(1, 20);
    {
      Gdiplus::Graphics g(&tile);
      Gdiplus::LinearGradientBrush fill(Gdiplus::PointF(0, 0), Gdiplus::PointF(0, 20),
                                        Gdiplus::Color(0xFF2080C0), Gdiplus::Color(0xFF102030));
      g.FillRectangle(&fill, 0.0f, 0.0f, 1.0f, 20.0f);
    }
    zorbel::SetDrawingScale(1);
    Gdiplus::TextureBrush brush(&tile, Gdiplus::WrapModeTile);
    ScaledCanvas c(31, 20, scale, kBlack);
    Gdiplus::Graphics g(c.dc.m_hDC);
    g.FillRectangle(&brush, 0.0f, 0.0f, 31.0f, 20.0f);
    for (int y = 0; y < c.surface->PixelHeight(); ++y)
      for (int x = 1; x < zorbel::DeviceEdge(30, scale); ++x)
        ASSERT_EQ(c.At(x, y), c.At(0, y)) << "scale " << scale << " pixel " << x << "," << y;
    EXPECT_NE(c.At(0, 2), c.At(0, c.surface->PixelHeight() - 3)) << scale;  // a gradient down
  }
}
