// Icons and the program's own cursors: loaded from the resources, shared or copied, drawn with
// their transparency.
#include "platform/gfx/icon.h"

#include <gtest/gtest.h>

#include "platform/gfx/surface.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "tests/platform/gfx/canvas.h"

namespace {

constexpr UINT kAppIcon = 128;
constexpr UINT kHandCursor = 139;

TEST(Icons, TheApplicationIconLoadsOnceAndDrawsWithItsTransparency) {
  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(kAppIcon));
  ASSERT_NE(icon, nullptr) << "resources/icons/128.png";
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(kAppIcon)), icon);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(127)), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, "128"), nullptr);  // icons are known by number only
  zorbel::IconImage image;
  ASSERT_TRUE(zorbel::GetIconImage(icon, &image));
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 32);

  Canvas c(40, 40, kRed);
  EXPECT_TRUE(c.dc.DrawIcon(4, 4, icon));
  EXPECT_EQ(c.dc.GetPixel(4, 4), kRed);              // the rounded corner lets the background through
  EXPECT_NE(c.dc.GetPixel(20, 20), kRed);            // the tile is opaque
  EXPECT_EQ(c.dc.GetPixel(37, 20), kRed);            // nothing right of the 32-pixel icon
  EXPECT_EQ(c.surface->Pixel(20, 20) >> 24, 0xFFu);  // the surface stays opaque
  EXPECT_FALSE(DrawIcon(c.dc.m_hDC, 0, 0, reinterpret_cast<HICON>(0x123400000)));
  EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
}

// A framed square, 8 units wide, its line one unit wide through the middles of units 1 and 6.
zorbel::IconOutline Square() {
  using S = zorbel::OutlineStep;
  zorbel::IconOutline o;
  o.size = SIZE{8, 8};
  o.hotSpot = POINT{2, 3};
  o.fill = RGB(255, 255, 255);
  o.line = RGB(0, 0, 0);
  o.body = {
      {S::kMove, 1.5, 1.5}, {S::kLine, 6.5, 1.5}, {S::kLine, 6.5, 6.5}, {S::kLine, 1.5, 6.5}, {S::kClose}};
  return o;
}

// The program's own cursors are outlines: drawn at the scale they are asked for, their lines as
// wide as the scale makes a unit, never a small picture enlarged.
TEST(Cursors, AnOutlineCursorIsDrawnAtTheScaleItIsShownAt) {
  zorbel::ui::RegisterCursorOutline(kHandCursor, Square());
  HCURSOR own = LoadCursor(nullptr, MAKEINTRESOURCE(kHandCursor));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(kHandCursor)), own);
  HCURSOR system = LoadCursor(nullptr, IDC_HAND);
  ASSERT_NE(system, nullptr);
  EXPECT_NE(own, system);
  EXPECT_EQ(zorbel::ui::ShapeOfCursor(system), zorbel::ui::CursorShape::Hand);
  EXPECT_EQ(zorbel::ui::ShapeOfCursor(own), zorbel::ui::CursorShape::None);
  struct Case {
    double scale;
    int size;
    POINT hotSpot;
    int line[2];  // the first pixel of the line and the first inside it, along the middle row
  } const cases[] = {{1, 8, {2, 3}, {1, 2}}, {2, 16, {4, 6}, {2, 4}}, {3, 24, {6, 9}, {3, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    zorbel::IconImage image;
    ASSERT_TRUE(zorbel::GetIconImage(own, &image, c.scale));
    EXPECT_EQ(image.width, c.size);
    EXPECT_EQ(image.height, c.size);
    EXPECT_EQ(image.hotSpot.x, c.hotSpot.x);
    EXPECT_EQ(image.hotSpot.y, c.hotSpot.y);
    const int row = c.size / 2;
    auto at = [&](int x) { return image.pixels[static_cast<size_t>(row * image.width + x)]; };
    for (int x = 0; x < c.size / 2; ++x) {
      const std::uint32_t want = x < c.line[0] ? 0u : x < c.line[1] ? 0xFF000000u : 0xFFFFFFFFu;
      EXPECT_EQ(at(x), want) << "pixel " << x;
    }
  }
  // At 1.5 the line's outer edge falls inside a pixel: drawn smooth, that pixel half covered.
  zorbel::IconImage image;
  ASSERT_TRUE(zorbel::GetIconImage(own, &image, 1.5));
  EXPECT_EQ(image.width, 12);
  EXPECT_EQ(image.hotSpot.x, 3);
  EXPECT_EQ(image.hotSpot.y, 4);
  const std::uint32_t* row = &image.pixels[static_cast<size_t>(6 * image.width)];
  EXPECT_EQ(row[0], 0u);
  EXPECT_GT(row[1] >> 24, 0x40u);
  EXPECT_LT(row[1] >> 24, 0xC0u);
  EXPECT_EQ(row[2], 0xFF000000u);
  EXPECT_EQ(row[3], 0xFFFFFFFFu);

  // Drawn into a DC at its scale, as a shape.
  const auto surface = zorbel::Surface::Create(8, 8, false, 2);
  CDC dc;
  dc.AttachSurface(surface, POINT{0, 0}, CRect());
  dc.FillSolidRect(0, 0, 8, 8, kRed);
  EXPECT_TRUE(dc.DrawIcon(0, 0, own));
  EXPECT_EQ(surface->Pixel(1, 8) & 0xFFFFFF, 0xFF0000u);  // outside
  EXPECT_EQ(surface->Pixel(2, 8) & 0xFFFFFF, 0u);         // the line
  EXPECT_EQ(surface->Pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu);  // inside

  SetCursor(own);
  EXPECT_EQ(GetCursor(), own);
  SetCursor(system);
  EXPECT_EQ(GetCursor(), system);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(140)), nullptr);  // documented as absent
}

TEST(Icons, AWindowKeepsItsBigAndSmallIcon) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(kAppIcon));
  EXPECT_EQ(w.SetIcon(icon, TRUE), nullptr);
  EXPECT_EQ(w.SetIcon(icon, FALSE), nullptr);
  EXPECT_EQ(w.GetIcon(TRUE), icon);
  EXPECT_EQ(w.SetIcon(nullptr, TRUE), icon);
  EXPECT_EQ(w.GetIcon(TRUE), nullptr);
  EXPECT_EQ(w.GetIcon(FALSE), icon);
}

}  // namespace
