/*
 * These tests check how CDC and CBitmap blits and bitmaps behave, and read results back as strings
 * through the test helper Picture. Picture maps each pixel through a legend to a character and
 * separates rows with '|'. MemPicture gives a memory DC with a colour bitmap selected. The blits
 * cover raster operations, colour-to-mono conversion through the background colour, mono-to-colour
 * conversion through the text and background colours, stretching, overlap and clipping. The
 * BitmapResources fixture writes PNG files into a folder of its own and points the resource folder
 * at it before each test, and TearDown clears that setting afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/resources.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/surface.h"
#include "tests/platform/gfx/canvas.h"

namespace {
// Colours missing from this legend cannot be shown by Picture. That is why test 460 passes a
// legend of its own.
const std::map<COLORREF, char> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}};

// A memory DC holding a new colour bitmap painted by `paint`.
struct MemPicture {
  // Members are destroyed in reverse order, so bmp goes before dc. The destructor puts the old
  // bitmap back first, so bmp is no longer selected when it is deleted.
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
  MemPicture(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    // A fresh memory DC yields a 32-bit bitmap, as CompatibleBitmapFollowsTheSelectedBitmap
    // checks.
    bmp.CreateCompatibleBitmap(&dc, w, h);
    old = dc.SelectObject(&bmp);
  }
  ~MemPicture() { dc.SelectObject(old); }
};
}  // namespace

// The classic transparent-face technique: a mask from the face's corner colour, blitted with AND,
// then the face (its transparent pixels made black) blitted with OR.
TEST(Raster, MaskTechniqueShowsTheBackgroundWhereTheFaceIsTransparent) {
  MemPicture face(4, 3);
  face.dc.FillSolidRect(0, 0, 4, 3, kGreen);  // green is the transparent colour
  face.dc.FillSolidRect(1, 1, 2, 1, kRed);
  face.dc.SetPixel(3, 0, kBlue);

  CDC maskDC;
  maskDC.CreateCompatibleDC(nullptr);
  CBitmap mask;
  ASSERT_TRUE(mask.CreateBitmap(4, 3, 1, 1, nullptr));
  CBitmap* oldMask = maskDC.SelectObject(&mask);
  const COLORREF transparent = face.dc.GetPixel(0, 0);
  face.dc.SetBkColor(transparent);
  // Colour to mono: source pixels equal to the background colour (green) become white '.', and all
  // others become black '#'. Blue at (3,0) and red at (1..2,1) give "...#|.##.|....".
  maskDC.BitBlt(0, 0, 4, 3, &face.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(Picture(maskDC, 4, 3, kLegend), "...#|.##.|....");
  face.dc.SetTextColor(kWhite);
  face.dc.SetBkColor(kBlack);
  // Mono to colour uses the background colour for 1 bits and the text colour for 0 bits.
  // Transparent pixels become black and are ANDed to black, while the face's pixels are ANDed with
  // white and keep their colour.
  face.dc.BitBlt(0, 0, 4, 3, &maskDC, 0, 0, SRCAND);
  EXPECT_EQ(Picture(face.dc, 4, 3, kLegend), "###b|#rr#|####");

  Canvas screen(6, 4, RGB(10, 20, 30));
  screen.dc.SetBkColor(kWhite);
  // Here mask 1 bits become white, which the AND leaves as background, and 0 bits become black
  // holes. The OR then paints the face into the holes, and its black pixels leave the background
  // as it was.
  screen.dc.SetTextColor(kBlack);
  screen.dc.BitBlt(1, 1, 4, 3, &maskDC, 0, 0, SRCAND);
  screen.dc.BitBlt(1, 1, 4, 3, &face.dc, 0, 0, SRCPAINT);
  const COLORREF bg = RGB(10, 20, 30);
  // Offset by (1,1), blue from face (3,0) lands at (4,1), and red lands at (2..3,2).
  EXPECT_EQ(Picture(screen.dc, 6, 4, {{bg, '_'}, {kRed, 'r'}, {kBlue, 'b'}}), "______|____b_|__rr__|______");
  maskDC.SelectObject(oldMask);
}

TEST(Raster, MonochromeToColourUsesTheDestinationColours) {
  CDC maskDC;
  maskDC.CreateCompatibleDC(nullptr);
  const BYTE bits[] = {0xA0, 0x00, 0x40, 0x00};  // rows "1010" and "0100", padded to 16 bits
  CBitmap mask;
  ASSERT_TRUE(mask.CreateBitmap(4, 2, 1, 1, bits));
  maskDC.SelectObject(&mask);
  Canvas c(4, 2);
  c.dc.SetBkColor(kRed);
  c.dc.SetTextColor(kBlue);
  c.dc.BitBlt(0, 0, 4, 2, &maskDC, 0, 0, SRCCOPY);
  // Row "1010" becomes red, blue, red, blue: 1 bits take the background colour and 0 bits the text
  // colour.
  EXPECT_EQ(Picture(c.dc, 4, 2, kLegend), "rbrb|brbb");
  BITMAP bm{};
  ASSERT_TRUE(mask.GetBitmap(&bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidth, 4);
}

TEST(Raster, StretchBltOfACheckerGivesBlocks) {
  MemPicture checker(2, 2);
  checker.dc.SetPixel(0, 0, kBlack);
  checker.dc.SetPixel(1, 0, kWhite);
  checker.dc.SetPixel(0, 1, kWhite);
  checker.dc.SetPixel(1, 1, kBlack);
  Canvas c(5, 5, kRed);
  c.dc.SetStretchBltMode(COLORONCOLOR);
  // COLORONCOLOR copies whole pixels without blending. Each checker pixel becomes a 2 x 2 block,
  // and column 4 and row 4 keep their red.
  c.dc.StretchBlt(0, 0, 4, 4, &checker.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(Picture(c.dc, 5, 5, kLegend), "##..r|##..r|..##r|..##r|rrrrr");
  // Shrinking keeps one pixel of each block; a negative width mirrors.
  Canvas d(2, 1);
  // The 4 x 2 source shrinks to 2 x 1 by taking source pixels 0 and 2 of its top row, which are
  // '#' and '.'.
  d.dc.StretchBlt(0, 0, 2, 1, &c.dc, 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(Picture(d.dc, 2, 1, kLegend), "#.");
  // The negative width starts at x=2 and runs leftward, so the checker's top row "#." is written
  // as ".#".
  d.dc.StretchBlt(2, 0, -2, 1, &checker.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(Picture(d.dc, 2, 1, kLegend), ".#");
}

TEST(Raster, RopsCombineSourceAndDestination) {
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // Worked red channel: F0 AND 3C = 30, F0 OR 3C = FC, F0 XOR 3C = CC, NOT F0 = 0F, NOT 3C = C3.
  const COLORREF s = RGB(0xF0, 0x0F, 0x33), d = RGB(0x3C, 0x3C, 0x55);
  const Case cases[] = {
      {SRCCOPY, s},
      {SRCAND, RGB(0x30, 0x0C, 0x11)},
      {SRCPAINT, RGB(0xFC, 0x3F, 0x77)},
      {SRCINVERT, RGB(0xCC, 0x33, 0x66)},
      {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)},
      {DSTINVERT, RGB(0xC3, 0xC3, 0xAA)},
      {BLACKNESS, kBlack},
      {WHITENESS, kWhite},
  };
  for (const Case& k : cases) {
    // Each case gets a fresh source and destination, so no result carries into the next.
    MemPicture src(1, 1);
    src.dc.SetPixel(0, 0, s);
    Canvas c(1, 1, d);
    c.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, k.rop);
    EXPECT_EQ(c.dc.GetPixel(0, 0), k.expected) << std::hex << k.rop;
  }
}

TEST(Raster, BlitWithinOneSurfaceHandlesOverlap) {
  Canvas c(5, 1);
  for (int x = 0; x < 3; ++x) c.dc.SetPixel(x, 0, x == 0 ? kRed : x == 1 ? kGreen : kBlue);
  // The source 0..2 and destination 1..3 overlap. "rrgb." shows the source was read before any
  // write. Copying pixel by pixel from the left would give "rrrr.".
  c.dc.BitBlt(1, 0, 3, 1, &c.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(Picture(c.dc, 5, 1, kLegend), "rrgb.");
}

TEST(Raster, BlitIsClippedToBothSurfaces) {
  MemPicture src(2, 2);
  src.dc.FillSolidRect(0, 0, 2, 2, kRed);
  Canvas c(3, 3);
  // Destination x=-1..3 maps to source x=-1..3, and destination y=1..5 to source y=0..4. Only
  // source (0..1,0..1) exists, and it lands at (0..1,1..2).
  c.dc.BitBlt(-1, 1, 5, 5, &src.dc, -1, 0, SRCCOPY);  // mostly outside the source and destination
  EXPECT_EQ(Picture(c.dc, 3, 3, kLegend), "...|rr.|rr.");
  // A null source is refused.
  EXPECT_FALSE(c.dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(Raster, CompatibleBitmapFollowsTheSelectedBitmap) {
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap colour;
  ASSERT_TRUE(colour.CreateCompatibleBitmap(&mem, 3, 2));
  BITMAP bm{};
  colour.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  CBitmap mono, fromMono;
  mono.CreateBitmap(2, 2, 1, 1, nullptr);
  // With a 1-bit bitmap selected, the compatible bitmap follows it and is 1-bit too.
  mem.SelectObject(&mono);
  fromMono.CreateCompatibleBitmap(&mem, 2, 2);
  fromMono.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // A bitmap goes only into a memory DC.
  Canvas c(2, 2);
  // Canvas is not a memory DC, so selecting the bitmap returns null.
  EXPECT_EQ(c.dc.SelectObject(&colour), nullptr);
}

class BitmapResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest runs the tests of this fixture in parallel.
    m_folder = std::string(ZORBEL_TEST_OUTPUT) + "/bitmap-resources-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
               std::to_string(::getpid());
    std::filesystem::create_directories(m_folder + "/bitmaps");
    auto s = zorbel::Surface::Create(3, 2);
    CDC dc;
    dc.AttachSurface(s, POINT{0, 0}, CRect());
    dc.FillSolidRect(0, 0, 3, 2, RGB(1, 2, 3));
    dc.SetPixel(2, 1, kRed);
    // 61001 is a real 3 x 2 picture with red at (2,1). 61002 holds plain text under a .png name,
    // for the failure case.
    ASSERT_TRUE(s->WritePng((m_folder + "/bitmaps/61001.png").c_str()));
    std::FILE* f = std::fopen((m_folder + "/bitmaps/61002.png").c_str(), "w");
    std::fputs("not a png", f);
    std::fclose(f);
    // From here on, bitmap ids load from the files written above.
    zorbel::SetResourceFolder(m_folder);
  }
  // Cleared so that later tests do not load from this test's folder.
  void TearDown() override { zorbel::SetResourceFolder(""); }
  std::string m_folder;
};

TEST_F(BitmapResources, LoadsByIdAndReportsItsSize) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.LoadBitmap(61001));
  BITMAP bm{};
  ASSERT_TRUE(bmp.GetBitmap(&bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  mem.SelectObject(&bmp);
  EXPECT_EQ(mem.GetPixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(mem.GetPixel(2, 1), kRed);
}

TEST_F(BitmapResources, SharedLoadsOfOneIdAreOnePictureAndAPlainLoadStaysItsOwn) {
  CBitmap first, second, own;
  ASSERT_TRUE(first.LoadSharedBitmap(61001));
  ASSERT_TRUE(second.LoadSharedBitmap(61001));
  ASSERT_TRUE(own.LoadBitmap(61001));
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap* old = mem.SelectObject(&own);
  mem.SetPixel(0, 0, kRed);  // drawing into a plain load changes no shared face
  mem.SelectObject(&first);
  EXPECT_EQ(mem.GetPixel(0, 0), RGB(1, 2, 3));
  mem.SetPixel(1, 0, kRed);
  mem.SelectObject(&second);
  // second shares first's picture, so the pixel set through first shows through second.
  EXPECT_EQ(mem.GetPixel(1, 0), kRed);  // one picture
  mem.SelectObject(old);
  // The picture outlives the handle it was loaded through; a missing id still fails.
  first.DeleteObject();
  BITMAP bm{};
  EXPECT_TRUE(second.GetBitmap(&bm));
  CBitmap missing;
  EXPECT_FALSE(missing.LoadSharedBitmap(61003));
}

TEST_F(BitmapResources, MissingOrBrokenBitmapsFailCleanly) {
  CBitmap bmp;
  EXPECT_FALSE(bmp.LoadBitmap(61003));
  EXPECT_FALSE(bmp.LoadBitmap(61002));
  // A failed load leaves the object without a handle, so GetBitmap below returns 0.
  EXPECT_EQ(bmp.m_hObject, nullptr);
  // A path given as a name is refused.
  EXPECT_FALSE(bmp.LoadBitmap("../../etc/passwd"));
  BITMAP bm{};
  EXPECT_EQ(bmp.GetBitmap(&bm), 0);
}

TEST(Raster, AbsurdSizesFailOrClipInsteadOfCrashing) {
  CBitmap big;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  // A 100000 x 100000 bitmap and a negative width are both refused.
  EXPECT_FALSE(big.CreateCompatibleBitmap(&mem, 100000, 100000));
  EXPECT_FALSE(big.CreateBitmap(-5, 3, 1, 32, nullptr));
  Canvas c(4, 4);
  MemPicture src(2, 2);
  src.dc.FillSolidRect(0, 0, 2, 2, kRed);
  // The destination runs from INT32_MIN to -1, left of the canvas. Nothing lands on it, and the
  // call still reports success.
  EXPECT_TRUE(c.dc.StretchBlt(INT32_MIN, 0, INT32_MAX, 4, &src.dc, 0, 0, 2, 2, SRCCOPY));
  c.dc.FillSolidRect(INT32_MAX - 1, 0, INT32_MAX, 2, kBlue);
  // The huge extents are cut to the canvas, so (3,3) turns blue.
  c.dc.FillSolidRect(2, 2, INT32_MAX, INT32_MAX, kBlue);
  EXPECT_EQ(c.dc.GetPixel(3, 3), kBlue);
}
