// Icons and the program's own cursors: loaded from the resources, shared or copied, drawn with
// their transparency.
#include "platform/gfx/icon.h"

#include <gtest/gtest.h>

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

TEST(Icons, ACopyIsItsOwnHandleAndOnlyCopiesAreDestroyed) {
  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(kAppIcon));
  ASSERT_NE(icon, nullptr);
  HICON copy = CopyIcon(icon);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, icon);
  Canvas a(32, 32, kBlue), b(32, 32, kBlue);
  a.dc.DrawIcon(0, 0, icon);
  b.dc.DrawIcon(0, 0, copy);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(a.dc.GetPixel(x, y), b.dc.GetPixel(x, y)) << x << "," << y;
  EXPECT_TRUE(DestroyIcon(copy));
  EXPECT_FALSE(zorbel::GetIconImage(copy, nullptr));
  EXPECT_FALSE(DestroyIcon(copy));
  EXPECT_TRUE(DestroyIcon(icon));  // a loaded resource outlives it
  EXPECT_TRUE(zorbel::GetIconImage(icon, nullptr));
}

TEST(Cursors, TheProgramsHandIsAPictureAndTheSystemHandAShape) {
  zorbel::ui::RegisterCursorHotSpot(kHandCursor, POINT{5, 0});
  HCURSOR own = LoadCursor(nullptr, MAKEINTRESOURCE(kHandCursor));
  ASSERT_NE(own, nullptr) << "resources/cursors/139.png";
  HCURSOR system = LoadCursor(nullptr, IDC_HAND);
  ASSERT_NE(system, nullptr);
  EXPECT_NE(own, system);
  EXPECT_EQ(zorbel::ui::ShapeOfCursor(system), zorbel::ui::CursorShape::Hand);
  EXPECT_EQ(zorbel::ui::ShapeOfCursor(own), zorbel::ui::CursorShape::None);
  zorbel::IconImage image;
  ASSERT_TRUE(zorbel::GetIconImage(own, &image));
  EXPECT_EQ(image.hotSpot.x, 5);
  EXPECT_EQ(image.hotSpot.y, 0);
  // The tip of the finger is drawn; the top-left corner is clear.
  EXPECT_EQ(image.pixels[5] >> 24, 0xFFu);
  EXPECT_EQ(image.pixels[0] >> 24, 0u);

  // As the combo button keeps it: a copy, which SetCursor shows and DestroyCursor ends.
  HCURSOR copy = CopyIcon(own);
  ASSERT_NE(copy, nullptr);
  SetCursor(copy);
  EXPECT_EQ(GetCursor(), copy);
  SetCursor(system);
  EXPECT_EQ(GetCursor(), system);
  EXPECT_EQ(CopyIcon(system), system);  // system cursors are shared
  EXPECT_TRUE(DestroyCursor(copy));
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
