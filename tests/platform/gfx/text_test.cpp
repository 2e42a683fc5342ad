#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "tests/platform/gfx/canvas.h"

namespace {
CFont* MakeArial(CFont& f, int height, int weight = FW_NORMAL) {
  f.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_LH_ANGLES,
               DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  return &f;
}

// Number of pixels that differ from the background, and a simple signature of where they are.
std::pair<int, long> Ink(CDC& dc, int w, int h, COLORREF bg) {
  int n = 0;
  long sig = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dc.GetPixel(x, y) != bg) ++n, sig += (x + 1) * 31 + (y + 1) * 7 * x;
  return {n, sig};
}
}  // namespace

TEST(Fonts, ArialCellHeightResolvesToLiberationSans) {
  CFont f;
  MakeArial(f, 14);
  EXPECT_EQ(zorbel::ResolvedFontFamily(f), "Liberation Sans");
  Canvas c(10, 10);
  c.dc.SelectObject(&f);
  TEXTMETRIC tm{};
  ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight, 14);  // a positive height is the cell height
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, 14);
  EXPECT_EQ(c.dc.GetTextExtent("Wg").cy, 14);
}

TEST(Fonts, NegativeHeightIsTheEmAndPointFontsUse96Dpi) {
  CFont em, pt;
  MakeArial(em, -12);
  ASSERT_TRUE(pt.CreatePointFont(90, "Arial"));
  LOGFONT lf{};
  ASSERT_TRUE(pt.GetLogFont(&lf));
  EXPECT_EQ(lf.lfHeight, -12);
  Canvas c(10, 10);
  c.dc.SelectObject(&em);
  TEXTMETRIC tm{};
  c.dc.GetTextMetrics(&tm);
  EXPECT_GE(tm.tmHeight, 13);  // the cell is taller than the em
  EXPECT_LE(tm.tmHeight, 14);
  // Arial's letters average about seven pixels at a 12-pixel em.
  const CSize ext = c.dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_NEAR(ext.cx / 52.0, 6.5, 0.6);
}

TEST(Text, ChineseCaptionRendersWithRealGlyphs) {
  CFont f;
  MakeArial(f, 14);
  auto draw = [&](const char* text) {
    Canvas c(80, 20);
    c.dc.SelectObject(&f);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(2, 2, text);
    return Ink(c.dc, 80, 20, kWhite);
  };
  const auto a = draw("未连接");
  const auto b = draw("已连接");
  EXPECT_GT(a.first, 30);
  EXPECT_NE(a, b);
  CFont g;
  MakeArial(g, 14);
  Canvas c(80, 20);
  c.dc.SelectObject(&g);
  EXPECT_GT(c.dc.GetTextExtent("未连接").cx, 30);  // three wide glyphs, not empty boxes of zero width
}

TEST(Text, BrokenUtf8DoesNotFail) {
  Canvas c(60, 20);
  const char bad[] = {'A', static_cast<char>(0xC3), static_cast<char>(0x28), 'B', 0};
  EXPECT_TRUE(c.dc.TextOut(0, 0, bad));
  EXPECT_GT(c.dc.GetTextExtent(bad).cx, 0);
}

TEST(Text, OpaqueModeFillsTheCellTransparentModeDoesNot) {
  CFont f;
  MakeArial(f, 14);
  Canvas c(60, 20);
  c.dc.SelectObject(&f);
  c.dc.SetBkColor(kGreen);
  c.dc.SetTextColor(kBlack);
  c.dc.TextOut(5, 3, "Hi");
  const CSize ext = c.dc.GetTextExtent("Hi");
  EXPECT_EQ(c.dc.GetPixel(5, 3), kGreen);
  EXPECT_EQ(c.dc.GetPixel(5 + ext.cx - 1, 3 + 13), kGreen);
  EXPECT_EQ(c.dc.GetPixel(5 + ext.cx, 3), kWhite);
  EXPECT_EQ(InkBox(c.dc, 60, 20, kWhite), CRect(5, 3, 5 + ext.cx, 17));

  Canvas d(60, 20);
  d.dc.SelectObject(&f);
  d.dc.SetBkMode(TRANSPARENT);
  d.dc.SetBkColor(kGreen);
  d.dc.TextOut(5, 3, "Hi");
  EXPECT_EQ(d.dc.GetPixel(5, 3), kWhite);
}

TEST(DrawText, EndEllipsisFitsTheRectangle) {
  CFont f;
  MakeArial(f, 14);
  for (UINT ellipsis : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS}) {
    Canvas c(200, 30);
    c.dc.SelectObject(&f);
    c.dc.SetBkMode(TRANSPARENT);
    CRect r(20, 5, 80, 25);
    c.dc.DrawText("A caption much wider than its button", &r,
                  DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | ellipsis);
    const CRect ink = InkBox(c.dc, 200, 30, kWhite);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 80);
    EXPECT_GT(ink.right, 65);  // the text runs up to the end, ending in the ellipsis
  }
  // Without an ellipsis the same text runs past the rectangle (no clipping asked for).
  Canvas c(200, 30);
  c.dc.SelectObject(&f);
  CRect r(20, 5, 80, 25);
  c.dc.DrawText("A caption much wider than its button", &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(InkBox(c.dc, 200, 30, kWhite).right, 100);
}

TEST(DrawText, CentresAndClipsASingleLine) {
  CFont f;
  MakeArial(f, 14);
  Canvas c(100, 40);
  c.dc.SelectObject(&f);
  c.dc.SetBkMode(TRANSPARENT);
  CRect r(0, 0, 100, 40);
  const int h = c.dc.DrawText("Mid", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const CSize ext = c.dc.GetTextExtent("Mid");
  const CRect ink = InkBox(c.dc, 100, 40, kWhite);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 3);
  EXPECT_EQ(h, (40 - ext.cy) / 2 + ext.cy);

  Canvas d(100, 40);
  d.dc.SelectObject(&f);
  CRect small(10, 10, 30, 20);
  d.dc.DrawText("Clipped text", &small, DT_SINGLELINE);
  const CRect clipped = InkBox(d.dc, 100, 40, kWhite);
  EXPECT_GE(clipped.left, 10);
  EXPECT_LE(clipped.right, 30);
  EXPECT_LE(clipped.bottom, 20);
}

TEST(DrawText, FormatZeroBreaksLinesOneCellApart) {
  CFont f;
  MakeArial(f, 16, FW_BOLD);
  Canvas c(120, 80);
  c.dc.SelectObject(&f);
  c.dc.SetBkMode(TRANSPARENT);
  CRect r(0, 0, 120, 80);
  EXPECT_EQ(c.dc.DrawText("1\n1000Hz\nQ:1.0\n-3.0dB", &r, 0), 64);
  const CRect ink = InkBox(c.dc, 120, 80, kWhite);
  EXPECT_GT(ink.bottom, 48);
  EXPECT_LE(ink.bottom, 64);

  CRect calc(5, 5, 6, 6);
  EXPECT_EQ(c.dc.DrawText("ab\nlonger line", &calc, DT_CALCRECT), 32);
  EXPECT_EQ(calc.Height(), 32);
  EXPECT_EQ(calc.Width(), c.dc.GetTextExtent("longer line").cx);
}

TEST(DrawText, AmpersandUnderlinesUnlessNoPrefix) {
  Canvas c(10, 10);
  CRect a(0, 0, 1, 1), b(0, 0, 1, 1);
  c.dc.DrawText("&About", &a, DT_CALCRECT | DT_SINGLELINE);
  c.dc.DrawText("&About", &b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(a.Width(), c.dc.GetTextExtent("About").cx);
  EXPECT_GT(b.Width(), a.Width());
}

// Texts are laid out once and kept: a text drawn again looks as it did the first time, whatever
// was drawn in between (the same text ellipsized, wrapped, underlined or in another font, and more
// texts than are kept).
TEST(DrawText, ATextDrawnAgainLooksAsTheFirstTimeWhateverCameBetween) {
  CFont f, bold;
  MakeArial(f, 14);
  MakeArial(bold, 20, FW_BOLD);
  const char* text = "A caption much wider than its button";
  auto draw = [&](CFont& font, const char* s, CRect r, UINT format) {
    Canvas c(300, 60);
    c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.DrawText(s, &r, format);
    return std::make_pair(Ink(c.dc, 300, 60, kWhite), c.dc.GetTextExtent(s).cx);
  };
  const CRect wide(0, 0, 300, 60), narrow(0, 0, 80, 60);
  const auto first = draw(f, text, wide, DT_SINGLELINE);
  ASSERT_GT(first.first.first, 50);
  const auto ellipsized = draw(f, text, narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  const auto wrapped = draw(f, text, narrow, DT_WORDBREAK);
  const auto underlined = draw(f, "A caption much &wider than its button", wide, DT_SINGLELINE);
  const auto larger = draw(bold, text, wide, DT_SINGLELINE);
  EXPECT_EQ(draw(f, text, wide, DT_SINGLELINE), first);
  for (const auto& other : {ellipsized, wrapped, underlined, larger}) EXPECT_NE(other.first, first.first);
  EXPECT_GT(larger.second, first.second);
  for (int i = 0; i < 100; ++i) draw(f, std::to_string(i).c_str(), wide, DT_SINGLELINE);
  EXPECT_EQ(draw(f, text, wide, DT_SINGLELINE), first);
  EXPECT_EQ(draw(f, text, narrow, DT_WORDBREAK), wrapped);
  EXPECT_EQ(draw(bold, text, wide, DT_SINGLELINE), larger);
}

TEST(Text, TwoThreadsDrawTextWithOneFont) {
  CFont shared;
  MakeArial(shared, 14);
  auto work = [&](std::pair<int, long>* ink) {
    for (int i = 0; i < 30; ++i) {
      Canvas c(100, 20);
      c.dc.SelectObject(&shared);
      CRect r(0, 0, 100, 20);
      c.dc.DrawText("1000Hz 未连接", &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      *ink = Ink(c.dc, 100, 20, kWhite);
    }
  };
  std::pair<int, long> a, b;
  std::thread t1(work, &a), t2(work, &b);
  t1.join();
  t2.join();
  EXPECT_GT(a.first, 20);
  EXPECT_EQ(a, b);  // both threads measure and draw alike
}

// The program starts fontconfig's set-up on a worker, which also opens the dialog font's faces
// and the fonts the program names ahead (one given by its cell height, which the worker measures
// in its own fonts), and lays out its first text at once, on more than one thread: one thread
// takes the worker's fonts, the other opens its own, and both measure alike.
TEST(Fonts, TextLaidOutWhileTheFontSetUpRunsMeasuresInFull) {
  CFont regular, bold, cell;
  MakeArial(regular, -12);
  MakeArial(bold, -12, FW_BOLD);
  MakeArial(cell, 16, FW_BOLD);
  LOGFONT ahead{};
  ASSERT_TRUE(cell.GetLogFont(&ahead));
  zorbel::StartFontSetUp({ahead});
  zorbel::StartFontSetUp();             // a second start does nothing
  const char* text = "Gain mm 未连接";  // bold Latin letters are wider, digits would not be
  auto measure = [&](std::array<CSize, 3>* sizes) {
    Canvas c(10, 10);
    CFont* fonts[] = {&regular, &bold, &cell};
    for (size_t i = 0; i < sizes->size(); ++i) {
      c.dc.SelectObject(fonts[i]);
      (*sizes)[i] = c.dc.GetTextExtent(text);
    }
  };
  std::array<CSize, 3> a, b;
  std::thread other(measure, &a);
  measure(&b);
  other.join();
  EXPECT_EQ(a, b);
  EXPECT_GT(a[0].cx, 60);
  EXPECT_GT(a[1].cx, a[0].cx);
  EXPECT_GE(a[0].cy, 13);
  EXPECT_EQ(a[2].cy, 16);  // a positive height is the cell height
}
