// The response graph on the headless back end: a 960 x 267 graph in a main-window stand-in that
// records the change notices, with the real parameter document behind it.
#include "controls/drawcurve.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wndtree.h"
#include "tests/model/modelstate.h"
#include "tests/platform/gfx/canvas.h"

namespace {

constexpr COLORREF kBack = RGB(35, 61, 78);
constexpr COLORREF kGrid = RGB(14, 91, 106);
constexpr COLORREF kLine = RGB(100, 238, 255);
constexpr COLORREF kHandle = RGB(178, 218, 236);
constexpr COLORREF kBar = RGB(0, 195, 0);
constexpr COLORREF kMarker = RGB(255, 0, 255);
constexpr int kPlotW = 915, kPlotH = 237;

struct Notice {
  UINT message;
  WPARAM band;
  LPARAM route;
};

// Stands in for the main window: records the graph's notices; the graph sits at its top-left
// corner, with room around it to move the mouse off the graph.
class MainWindow : public CWnd {
 public:
  std::vector<Notice> notices;
  int Count(UINT message) const {
    int n = 0;
    for (const Notice& x : notices) n += x.message == message;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CURVE_FILTER_MOVED || message == WM_CURVE_FILTER_Q_CHANGED) {
      notices.push_back({message, wParam, lParam});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

COLORREF Rgb(std::uint32_t px) { return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF); }

class DrawCurveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modeltest::ResetModelState();
    g_CurRouteKind = kRouteMusic;
    ASSERT_NO_FATAL_FAILURE(Open(main, graph, CRect(0, 0, 960, 267)));
    doc.SetAllChanged(FALSE);
    Run();
  }
  void TearDown() override {
    ::ReleaseCapture();
    for (UINT vk : {VK_LBUTTON, VK_RBUTTON}) zorbel::ui::Key(vk, false);
    Run();
    main.DestroyWindow();
  }

  // A graph of `rect` in a main-window stand-in, showing music channel 0 of the document.
  void Open(MainWindow& top, CDrawCurve& g, const CRect& rect) {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 320, nullptr, nullptr));
    ASSERT_TRUE(g.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, &top, 6506));
    g.SetAudioData(&doc);
    g.InitLayout();
    g.SetMainDlg(&top);
    g_CurRouteKind = kRouteMusic;
  }

  int Run() { return zorbel::headless::RunUntilIdle(); }
  void Wait(int ms) { env.RunFor(static_cast<std::uint64_t>(ms) * 1000); }

  COLORREF PixelAt(int x, int y) { return PixelOf(main, x, y); }
  static COLORREF PixelOf(CWnd& top, int x, int y) {
    auto s = zorbel::ui::WindowSurface(top.m_hWnd);
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
    return Rgb(s->Pixel(x, y));
  }
  static std::vector<COLORREF> PictureOf(CWnd& top, const CRect& r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(PixelOf(top, x, y));
    return out;
  }
  void Mark(int x, int y) {
    CDC* dc = main.GetDC();
    dc->SetPixel(x, y, kMarker);
    main.ReleaseDC(dc);
  }
  void SavePicture(const char* name) {
    auto s = zorbel::ui::WindowSurface(main.m_hWnd);
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
    const std::string path = std::string(ZORBEL_TEST_OUTPUT) + "/" + name;
    EXPECT_TRUE(s->WritePng(path.c_str()));
  }

  void MoveTo(CPoint p) {
    zorbel::ui::MouseMove(p);
    Run();
  }
  void Button(CPoint p, UINT button, bool down) {
    zorbel::ui::MouseButton(p, button, down);
    Run();
  }
  void Wheel(CPoint p, int delta) {
    zorbel::ui::MouseWheel(p, delta);
    Run();
  }

  CEQ& MusicEQ() { return doc.GetMusicData(0)->GetEQ(); }
  CFilter* Band(int i) { return MusicEQ().GetFilter(i); }
  // Puts a music band at a frequency index and gain index, as a page does.
  void SetBand(int i, int freqIndex, int gainIndex, int type = kFilterPeak, int qIndex = 16) {
    CFilter* f = Band(i);
    f->SetType(static_cast<short>(type));
    f->SetFreqIndex(static_cast<short>(freqIndex));
    f->CalcFreqHz();
    f->UpdateFreq();
    f->SetGainIndex(static_cast<short>(gainIndex));
    f->UpdateGain();
    f->SetQIndex(static_cast<short>(qIndex));
    f->UpdateQ();
    f->SetAllChanged(FALSE);
  }
  void Paint() {
    graph.Invalidate();
    Run();
  }

  zorbel::headless::TestEnvironment env;
  CAudioData doc;
  MainWindow main;
  CDrawCurve graph;
};

// ---- Binding and layout

// The graph keeps no channel of its own: it binds the channel the view state records for the route
// shown, however the view state got it, and its notices carry that route number.
TEST_F(DrawCurveTest, TheGraphBindsTheChannelTheViewStateRecordsForItsRoute) {
  CDrawCurve fresh;
  fresh.SetAudioData(&doc);
  EXPECT_EQ(ShownRouteNumber(), 0);  // music, channel 0
  EXPECT_EQ(fresh.GetRouteEQ(kRouteMusic), &doc.GetMusicData(0)->GetEQ());

  g_HiddenAccessLevel = 2;  // the hidden pages show their EQs
  struct Case {
    int page;
    int shown;  // the channel or child the page records
    int kind;
    int route;
    CEQ* eq;
  } cases[] = {
      {kPageDynamicEQ, 0, kRouteDynamicEQ, 2, &doc.m_DynamicEQData.GetEQ()},
      {kPageMicB, 1, kRouteMic, 4, &doc.GetMICData(1)->GetEQ()},
      {kPageEffect, 1, kRouteEcho, 6, &doc.GetEchoData(1)->GetEQ()},
      {kPageEffect, 2, kRouteReverb, 7, &doc.m_ReverbData.GetEQ()},
      {kPageMainOut, 3, kRouteMainOut, 11, &doc.GetMainOutData(3)->GetEQ()},
      {kPageAround, 0, kRouteAround, 12, &doc.GetAroundData(0)->GetEQ()},
      {kPageCen, 1, kRouteCen, 17, &doc.GetCenData(1)->GetEQ()},
      {kPageSub, 1, kRouteSub, 19, &doc.GetSubData(1)->GetEQ()},
      {kPageRecordScore, 0, kRouteRecordScore, 20, &doc.m_RecordScoreData.GetEQ()},
      {kPageSoundEnhance, 0, kRouteUserMusic, 21, &doc.m_SoundEnhanceData.GetMusicEQ()},
      {kPageHidden, 0, kRouteHideMusic, 22, &doc.m_HideMusicData.GetEQ()},
      {kPageHidden, 2, kRouteHideMic, 24, &doc.GetHideMICData(1)->GetEQ()},
      {kPageHidden, 1, kRouteHideMic, 23, &doc.GetHideMICData(0)->GetEQ()},
      {kPageAux, 0, kRouteUserMic, 31, &doc.m_SoundEnhanceData.GetMicEQ()},
  };
  for (const Case& c : cases) {
    SetViewPage(c.page);
    ShowPageChannel(c.page, c.shown);
    g_CurRouteKind = c.kind;
    EXPECT_EQ(ShownRouteNumber(), c.route) << c.kind;
    EXPECT_EQ(fresh.GetRouteEQ(c.kind), c.eq) << c.kind;
  }

  // Music's channel is the music page's: the chosen one, channel 0 while the pair is linked.
  SetViewPage(kPageMusic);
  ShowPageChannel(kPageMusic, 1);
  EXPECT_EQ(ShownRouteNumber(), 1);
  EXPECT_EQ(fresh.GetRouteEQ(kRouteMusic), &doc.GetMusicData(1)->GetEQ());
  g_MusicLink = 1;
  EXPECT_EQ(ShownRouteNumber(), 0);
  EXPECT_EQ(fresh.GetRouteEQ(kRouteMusic), &doc.GetMusicData(0)->GetEQ());
  g_MusicLink = 0;
  EXPECT_EQ(fresh.GetRouteEQ(10), nullptr);

  // A page that shows an EQ makes the graph let go of the band it tracked.
  fresh.m_pCurFilter = Band(0);
  fresh.DropTrackedBand();
  EXPECT_EQ(fresh.m_pCurFilter, nullptr);
}

TEST_F(DrawCurveTest, GridAndAxisLabelsStandWhereTheLayoutPutsThem) {
  EXPECT_EQ(graph.m_rcPlot, CRect(35, 10, 950, 247));
  EXPECT_EQ(graph.m_nGridX[17], 553);  // 1 kHz
  EXPECT_EQ(graph.m_nGridX[0], 35);
  Paint();

  // Vertical lines from 30 Hz to 10 kHz, seen above the curve.
  for (int i = 1; i < 27; ++i) {
    EXPECT_EQ(PixelAt(graph.m_nGridX[i], 20), kGrid) << i;
    EXPECT_NE(PixelAt(graph.m_nGridX[i] + 2, 20), kGrid) << i;
  }
  // Horizontal lines every 4 dB; the one at 89 lies under the 0 dB curve.
  for (int y : {36, 62, 115, 141, 168, 194, 220}) EXPECT_EQ(PixelAt(60, y), kGrid) << y;
  for (int y : {30, 75, 130, 240}) EXPECT_NE(PixelAt(60, y), kGrid) << y;
  EXPECT_EQ(PixelAt(20, 20), kBack);  // outside the plot

  // Each label: some text-coloured pixels in its box, none just above the box's band.
  auto labelInk = [&](int x0, int y0, int w, int h) {
    int ink = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const COLORREF c = PixelAt(x, y);
        ink += GetGValue(c) > 150 && GetBValue(c) > 170 && GetRValue(c) > 90;
      }
    return ink;
  };
  const int s = kPlotH / 12;
  for (int y : {5, 2 * s + 6, 4 * s + 6, 6 * s + 6, 8 * s + 6, 10 * s + 6, kPlotH})
    EXPECT_GT(labelInk(6, y, 24, 14), 3) << y;
  for (int x : {graph.m_nGridX[0] - 5, graph.m_nGridX[3] - 5, graph.m_nGridX[8] - 8, graph.m_nGridX[17] - 5,
                graph.m_nGridX[26] - 8})
    EXPECT_GT(labelInk(x, 248, 16, 14), 3) << x;
  // "20K" stands whole inside the graph, ending just before its right edge (x 960).
  int first = -1, last = -1;
  for (int x = graph.m_nGridX[26] + 20; x < 960; ++x)
    if (labelInk(x, 248, 1, 14) > 0) {
      if (first < 0) first = x;
      last = x;
    }
  CClientDC dc(&graph);
  CFont* old = dc.SelectObject(&graph.m_font);
  const int width = dc.GetTextExtent(CString("20K")).cx;
  dc.SelectObject(old);
  EXPECT_LT(last, 958);
  EXPECT_GE(last - first + 1, width - 4) << "the whole text";
  EXPECT_EQ(labelInk(6, 25, 24, 8), 0);
  EXPECT_EQ(labelInk(200, 250, 40, 12), 0);
}

TEST_F(DrawCurveTest, AFlatBandSetDrawsTheZeroLine) {
  Paint();
  // 0 dB lies a third of the way down: 10 + 237 / 36 * 12 = 89. (The flat bands' handles sit on
  // it too; these columns lie between them.)
  for (int x : {125, 300, 430, 850}) {
    EXPECT_EQ(PixelAt(x, 89), kLine) << x;
    EXPECT_NE(PixelAt(x, 80), kLine) << x;
    EXPECT_NE(PixelAt(x, 95), kLine) << x;
  }
}

// The graph fills the rows below a curve as one rectangle and works out the curve's edge only
// above them: the same pixels as the whole closed curve filled at once, however low or high the
// curve runs.
TEST_F(DrawCurveTest, RowsBelowACurveFilledAsARectangleShowWhatTheWholeFillShows) {
  using namespace Gdiplus;
  struct Case {
    const char* name;
    int band, freqIndex, gainIndex, qIndex;
  };
  const Case cases[] = {
      {"flat", 0, 100, 120, 16},
      {"cut of 12 dB", 2, 120, 60, 16},
      {"deep wide cut", 3, 150, 0, 0},
      {"narrow cut to the bottom", 5, 200, 0, 30},
      {"boost above the top", 8, 180, 180, 0},
  };
  const CRect plot = graph.m_rcPlot;
  const REAL l = plot.left, t = plot.top, r = plot.right, b = plot.bottom;
  LinearGradientBrush fill(PointF(l, t), PointF(l, b), Color(130, 100, 238, 255), Color(55, 14, 91, 106));
  int split = 0;
  for (const Case& k : cases) {
    SetBand(k.band, k.freqIndex, k.gainIndex, kFilterPeak, k.qIndex);
    CModuleCurve& curve = doc.GetMusicData(0)->GetBandSet(0);
    curve.UpdateCurve();
    std::vector<PointF> ring{PointF(l, b), PointF(l, t)};
    for (int i = 0; i < g_FreqCount; ++i) ring.emplace_back(curve.m_ptCurve[i].x, curve.m_ptCurve[i].y);
    ring.emplace_back(r, t);
    ring.emplace_back(r, b);
    const INT n = static_cast<INT>(ring.size());
    auto clipped = [&](Canvas& c, const CRect& clip) {
      auto g = std::make_unique<Graphics>(c.dc.m_hDC);
      g->SetSmoothingMode(SmoothingModeAntiAlias);
      g->SetClip(Rect(clip.left, clip.top, clip.Width(), clip.Height()));
      return g;
    };
    Canvas whole(960, 267, kBack), parts(960, 267, kBack);
    clipped(whole, plot)->FillClosedCurve(&fill, ring.data(), n);
    const LONG below = RowsUnderClosedCurve(ring.data(), n, plot);
    split += below < plot.bottom;
    clipped(parts, CRect(plot.left, below, plot.right, plot.bottom))
        ->FillRectangle(&fill, l, below, r - l, b - below);
    clipped(parts, CRect(plot.left, plot.top, plot.right, below))->FillClosedCurve(&fill, ring.data(), n);
    int differing = 0;
    for (int y = 0; y < 267; ++y)
      for (int x = 0; x < 960; ++x) differing += whole.dc.GetPixel(x, y) != parts.dc.GetPixel(x, y);
    EXPECT_EQ(differing, 0) << k.name << ", rows from " << below;
    SetBand(k.band, k.freqIndex, 120, kFilterPeak, k.qIndex);  // flat again for the next case
  }
  EXPECT_GE(split, 3);  // the rows below were a rectangle where the curve stays off the bottom
  // A curve the fill refuses (not finite, or absurdly far out) gets no rectangle either.
  for (REAL bad : {std::nanf(""), -1e9f}) {
    const PointF ring[] = {PointF(l, b),     PointF(l, t), PointF(100, 80),
                           PointF(500, bad), PointF(r, t), PointF(r, b)};
    EXPECT_EQ(RowsUnderClosedCurve(ring, 6, plot), plot.bottom) << bad;
  }
}

TEST_F(DrawCurveTest, APeakOfSixDecibelsAtOneKilohertzPutsItsHandleAtTheComputedPoint) {
  const int idx = FreqToIndex(1000.0);
  SetBand(0, idx, 150);  // +6 dB
  graph.DrawCurve(0);
  Run();
  const double cx = 35 + std::log10(g_FreqTable[idx] / 20.0) * (kPlotW / 3);
  const double cy = 10 + kPlotH / 36.0 * (12 - 6);
  const CPoint c = Band(0)->m_rcHandle.CenterPoint();
  EXPECT_LE(std::abs(c.x - cx), 1.0);
  EXPECT_LE(std::abs(c.y - cy), 1.0);
  for (CSize d : {CSize(5, 0), CSize(-5, 0), CSize(0, 5), CSize(0, -6)})
    EXPECT_EQ(PixelAt(c.x + d.cx, c.y + d.cy), kHandle) << d.cx << "," << d.cy;
  EXPECT_NE(PixelAt(c.x, c.y + 12), kHandle);
  // The band's number in black on the handle.
  int dark = 0;
  for (int y = c.y - 5; y <= c.y + 5; ++y)
    for (int x = c.x - 4; x <= c.x + 4; ++x) dark += GetGValue(PixelAt(x, y)) < 80;
  EXPECT_GT(dark, 3);
}

// The main window sets its graph up before it is first shown: the curve is drawn once, by the
// paint that shows the window, not also before.
TEST_F(DrawCurveTest, ACurveSetWhileTheWindowIsHiddenIsDrawnWhenItIsShown) {
  main.ShowWindow(SW_HIDE);
  Run();
  const COLORREF before = PixelAt(300, 89);
  const int idx = FreqToIndex(1000.0);
  SetBand(0, idx, 150);  // +6 dB
  graph.DrawCurve(0);
  const CPoint c = Band(0)->m_rcHandle.CenterPoint();
  EXPECT_NE(PixelAt(c.x + 5, c.y), kHandle);  // nothing drawn off the screen
  EXPECT_EQ(PixelAt(300, 89), before);
  main.ShowWindow(SW_SHOW);
  Run();
  for (CSize d : {CSize(5, 0), CSize(-5, 0), CSize(0, 5), CSize(0, -6)})
    EXPECT_EQ(PixelAt(c.x + d.cx, c.y + d.cy), kHandle) << d.cx << "," << d.cy;
  EXPECT_EQ(PixelAt(125, 89), kLine);
}

TEST_F(DrawCurveTest, RouteWithoutCurveDrawsABlackPlotAndPaintingLeavesTheWindowAlone) {
  SetBand(0, FreqToIndex(1000.0), 150);
  g_CurRouteKind = kRouteNone;
  g_CurRouteKind = kRouteNone;
  graph.ShowSpectrum(TRUE);
  std::vector<double> loud(4096, 200.0);
  graph.SetSpectrumData(4096, loud.data());
  graph.DrawCurve(0);
  for (int y = 10; y < 247; y += 3)
    for (int x = 35; x < 950; x += 3) {
      const COLORREF c = PixelAt(x, y);
      ASSERT_TRUE(c == RGB(0, 0, 0) || c == kGrid) << x << "," << y;
    }
  Mark(300, 50);
  Mark(5, 5);
  Paint();
  EXPECT_EQ(PixelAt(300, 50), kMarker);
  EXPECT_EQ(PixelAt(5, 5), kMarker);
}

TEST_F(DrawCurveTest, ABypassedEQShowsTheBypassMarkAndTakesNoEdits) {
  doc.GetMusicData(0)->SetEQBypass(1);
  SetBand(3, 100, 120);
  Paint();
  int mark = 0;
  for (int y = 100; y < 160; ++y)
    for (int x = 392; x < 592; ++x) mark += PixelAt(x, y) == RGB(200, 200, 200);
  EXPECT_GT(mark, 50);
  const CPoint c = Band(3)->m_rcHandle.CenterPoint();
  MoveTo(c);
  Button(c, VK_LBUTTON, true);
  MoveTo(c + CPoint(40, 40));
  Button(c + CPoint(40, 40), VK_LBUTTON, false);
  EXPECT_EQ(Band(3)->GetFreqIndex(), 100);
  EXPECT_EQ(Band(3)->GetGainIndex(), 120);
}

TEST_F(DrawCurveTest, OutputRoutesDrawOneGreyCurveInAutoModeAndTheChannelPairInManualMode) {
  g_CurRouteKind = kRouteMainOut;
  CFilter* partnerBand = doc.GetMainOutData(1)->GetEQ().GetFilter(0);
  partnerBand->SetFreqIndex(static_cast<short>(FreqToIndex(1000.0)));
  partnerBand->UpdateFreq();
  partnerBand->SetGainIndex(180);  // +12 dB: its peak reaches the plot's top
  partnerBand->UpdateGain();
  graph.DrawCurve(-1);
  EXPECT_EQ(PixelAt(850, 89), RGB(155, 155, 155));
  EXPECT_EQ(PixelAt(558, 14), kBack);  // the partner is not drawn

  g_ManualMode = 1;
  graph.DrawCurve(-1);
  EXPECT_EQ(PixelAt(850, 89), kLine);  // the current channel in front, blue
  const COLORREF faint = PixelAt(558, 14);
  EXPECT_NE(faint, kBack);
  EXPECT_GT(GetGValue(faint), GetGValue(kBack));

  // Auto mode takes no edits on the output routes.
  graph.m_bOutputEditable = FALSE;
  MoveTo(doc.GetMainOutData(0)->GetEQ().GetFilter(2)->m_rcHandle.CenterPoint());
  EXPECT_FALSE(graph.m_bOverFilter);
  graph.m_bOutputEditable = TRUE;
  MoveTo(doc.GetMainOutData(0)->GetEQ().GetFilter(2)->m_rcHandle.CenterPoint());
  EXPECT_TRUE(graph.m_bOverFilter);
  EXPECT_EQ(graph.m_nSelFilterIndex, 2);
}

// ---- Mouse editing

// The indexes a band dragged to `p` with grab offset `grab` gets, from the geometry functions.
void ExpectedIndexes(CPoint p, CPoint grab, int* freqIndex, int* gainIndex) {
  const int x = std::clamp(static_cast<int>(p.x - grab.x) - 35, 0, kPlotW);
  const int y = std::clamp(static_cast<int>(p.y - grab.y) - 10, 0, kPlotH);
  *freqIndex = FreqToIndex(XToFreq(x, kPlotW));
  const double db = std::clamp(YToGain(y, kPlotH), -24.0, 12.0);
  *gainIndex = db == 0.0 ? 120 : static_cast<int>((db + 24.0) / 0.2 + 0.5);
}

TEST_F(DrawCurveTest, DraggingABandMovesItAsTheGeometrySaysAndNoticesAtMostOncePerTick) {
  SetBand(4, 150, 120);
  const CPoint centre = Band(4)->m_rcHandle.CenterPoint();
  const CPoint grab(3, -2);
  const CPoint press = centre + grab;
  MoveTo(press);
  EXPECT_TRUE(graph.m_bOverFilter);
  EXPECT_EQ(graph.m_nSelFilterIndex, 4);
  Button(press, VK_LBUTTON, true);
  EXPECT_TRUE(Band(4)->m_bDragging);

  // Many steps within one notice period: one notice.
  CPoint p = press;
  for (int i = 0; i < 12; ++i) {
    p += CPoint(7, 3);
    MoveTo(p);
  }
  int freq, gain;
  ExpectedIndexes(p, grab, &freq, &gain);
  EXPECT_EQ(Band(4)->GetFreqIndex(), freq);
  EXPECT_EQ(Band(4)->GetGainIndex(), gain);
  EXPECT_NE(freq, 150);
  EXPECT_TRUE(Band(4)->IsFreqChanged());
  EXPECT_TRUE(Band(4)->IsGainChanged());
  EXPECT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 0);  // nothing before the tick
  Wait(160);
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 1);
  EXPECT_EQ(main.notices[0].band, 4u);
  EXPECT_EQ(main.notices[0].route, 0);

  // A steady drag for a second: at most one notice per tick.
  for (int i = 0; i < 50; ++i) {
    p += CPoint(i % 2 ? 3 : -3, i % 2 ? -2 : 2);
    MoveTo(p);
    Wait(20);
  }
  EXPECT_LE(main.Count(WM_CURVE_FILTER_MOVED), 1 + 1000 / 150 + 1);
  EXPECT_GE(main.Count(WM_CURVE_FILTER_MOVED), 1000 / 160);
  Button(p, VK_LBUTTON, false);
  EXPECT_FALSE(Band(4)->m_bDragging);
  Wait(400);
  const int after = main.Count(WM_CURVE_FILTER_MOVED);
  Wait(400);
  EXPECT_EQ(main.Count(WM_CURVE_FILTER_MOVED), after);  // nothing pending once released
}

// Mouse moves that arrive before the loop gets to them are painted together at its next paint;
// the picture is the one a full repaint of the same state gives.
TEST_F(DrawCurveTest, MovesOfADragAreShownAtTheNextPaintAsAFullRepaintShowsThem) {
  SetBand(4, 150, 120);
  const CPoint centre = Band(4)->m_rcHandle.CenterPoint();
  MoveTo(centre);
  Button(centre, VK_LBUTTON, true);
  Paint();
  const std::vector<COLORREF> before = PictureOf(main, graph.m_rcPlot);
  for (int i = 1; i <= 6; ++i) zorbel::ui::MouseMove(centre + CPoint(9 * i, -5 * i));
  Mark(700, 200);
  Run();
  EXPECT_NE(PixelAt(700, 200), kMarker);  // the plot was painted again
  const std::vector<COLORREF> dragged = PictureOf(main, graph.m_rcPlot);
  EXPECT_NE(dragged, before);
  Paint();
  EXPECT_EQ(PictureOf(main, graph.m_rcPlot), dragged);
  Button(centre + CPoint(54, -30), VK_LBUTTON, false);
}

// A graph given a new size draws its background, labels and plot for that size: the picture of a
// graph made at that size.
TEST_F(DrawCurveTest, AResizedGraphShowsWhatAGraphMadeAtItsSizeShows) {
  SetBand(3, 120, 150);
  Paint();
  graph.MoveWindow(0, 0, 700, 200);
  graph.RecalcLayout();
  Paint();

  MainWindow other;
  CDrawCurve fresh;
  ASSERT_NO_FATAL_FAILURE(Open(other, fresh, CRect(0, 0, 700, 200)));
  fresh.Invalidate();
  Run();
  const CRect whole(0, 0, 700, 200);
  EXPECT_EQ(PictureOf(main, whole), PictureOf(other, whole));
  other.DestroyWindow();
  graph.SetAudioData(&doc);  // the fresh graph's layout set the document's plot size
  graph.MoveWindow(0, 0, 960, 267);
  graph.RecalcLayout();
}

// A page selects its own band while the mouse is away; back on the hovered band, a drag must be
// reported for the band that moved.
// With nothing to report the notice timer sleeps; a drag step after a long pause is still
// reported on the timer's next tick, not a whole period after the step.
TEST_F(DrawCurveTest, TheIdleNoticeTimerSleepsAndAStepAfterAPauseIsReportedOnTheNextTick) {
  constexpr std::uint64_t kPeriod = 156250;  // 150 ms in whole timer ticks
  const std::uint64_t started = env.clock.NowMicros();
  graph.InitLayout();  // the timer ticks from here on
  Wait(2000);
  EXPECT_GT(zorbel::NextTimerDue(), env.clock.NowMicros() + 10 * kPeriod) << "ticks with nothing to report";

  SetBand(4, 150, 120);
  const CPoint press = Band(4)->m_rcHandle.CenterPoint();
  MoveTo(press);
  Button(press, VK_LBUTTON, true);
  // A tenth of a period after a tick, one step.
  env.RunFor(kPeriod - (env.clock.NowMicros() - started) % kPeriod + kPeriod / 10);
  MoveTo(press + CPoint(20, 10));
  env.RunFor(kPeriod * 85 / 100);
  EXPECT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 0);
  env.RunFor(kPeriod / 10);  // the tick
  EXPECT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 1);
  Button(press + CPoint(20, 10), VK_LBUTTON, false);
}

TEST_F(DrawCurveTest, TheNoticeNamesTheDraggedBandWhateverThePageSelected) {
  SetBand(3, 120, 120);
  const CPoint c = Band(3)->m_rcHandle.CenterPoint();
  MoveTo(c);
  ASSERT_EQ(graph.m_pCurFilter, Band(3));
  graph.m_nSelFilterIndex = 9;
  MoveTo(c + CPoint(1, 0));
  Button(c + CPoint(1, 0), VK_LBUTTON, true);
  MoveTo(c + CPoint(30, 30));
  Button(c + CPoint(30, 30), VK_LBUTTON, false);
  Wait(160);
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 1);
  EXPECT_EQ(main.notices[0].band, 3u);
}

TEST_F(DrawCurveTest, AStepAlongTheTopEdgeStoresButNeitherRedrawsNorNotices) {
  SetBand(2, 200, 150);
  const CPoint centre = Band(2)->m_rcHandle.CenterPoint();
  MoveTo(centre);
  Button(centre, VK_LBUTTON, true);
  MoveTo(CPoint(centre.x, 5));  // above the plot: clamped to +12 dB
  EXPECT_EQ(Band(2)->GetGainIndex(), 180);
  Wait(160);
  const int notices = main.Count(WM_CURVE_FILTER_MOVED);
  EXPECT_EQ(notices, 1);
  Band(2)->SetAllChanged(FALSE);
  Mark(700, 200);
  MoveTo(CPoint(centre.x, 3));
  EXPECT_TRUE(Band(2)->IsGainChanged());  // stored through the setters as before
  EXPECT_FALSE(graph.m_bDragChanged);
  EXPECT_EQ(PixelAt(700, 200), kMarker);  // no redraw
  Wait(160);
  EXPECT_EQ(main.Count(WM_CURVE_FILTER_MOVED), notices);
}

TEST_F(DrawCurveTest, DraggingACrossoverMovesOnlyItsFrequency) {
  CFilter* hp = MusicEQ().GetHighPassFilter();
  hp->SetCrossoverType(3);
  hp->SetCrossoverFreqIndex(100);
  hp->CalcCrossoverFreq(100);
  hp->UpdateHighPassFreq();
  hp->SetAllChanged(FALSE);
  const CRect before = hp->m_rcHandle;
  const CPoint centre = before.CenterPoint();
  MoveTo(centre);
  EXPECT_EQ(graph.m_nSelFilterIndex, 15);
  Button(centre, VK_LBUTTON, true);
  MoveTo(centre + CPoint(60, 40));
  EXPECT_EQ(hp->GetCrossoverFreqIndex(), FreqToIndex(XToFreq(centre.x + 60 - 35, kPlotW)));
  EXPECT_TRUE(hp->IsCrossoverFreqChanged());
  EXPECT_EQ(hp->m_rcHandle.top, before.top);  // stays on the 0 dB line
  EXPECT_EQ(hp->GetCrossoverType(), 3);
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(Band(i)->IsFreqChanged() || Band(i)->IsGainChanged()) << i;
  // Near the plot's left edge the filter goes to index 0.
  MoveTo(CPoint(38, centre.y));
  EXPECT_EQ(hp->GetCrossoverFreqIndex(), 0);
  Button(CPoint(38, centre.y), VK_LBUTTON, false);
  Wait(160);
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 1);
  EXPECT_EQ(main.notices[0].band, 15u);
}

// A handle dragged and released on itself takes the next press at once, with no move between
// (or a move of a pixel or two): a band and the high-pass crossover.
TEST_F(DrawCurveTest, APressOnAHandleJustReleasedStartsItsDragAgain) {
  SetBand(4, 150, 120);
  CFilter* hp = MusicEQ().GetHighPassFilter();
  hp->SetCrossoverType(3);
  hp->SetCrossoverFreqIndex(60);
  hp->CalcCrossoverFreq(60);
  hp->UpdateHighPassFreq();
  hp->SetAllChanged(FALSE);
  struct Case {
    const char* what;
    CFilter* handle;
    CPoint nudge;  // moved between the release and the next press
  } cases[] = {
      {"band", Band(4), {0, 0}},
      {"band nudged", Band(4), {2, 1}},
      {"crossover", hp, {0, 0}},
      {"crossover nudged", hp, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPoint p = c.handle->m_rcHandle.CenterPoint();
    MoveTo(p);
    Button(p, VK_LBUTTON, true);
    p += CPoint(20, 0);
    MoveTo(p);
    Button(p, VK_LBUTTON, false);
    ASSERT_FALSE(c.handle->m_bDragging);
    p = c.handle->m_rcHandle.CenterPoint() + c.nudge;
    if (c.nudge != CPoint(0, 0)) MoveTo(p);
    const int before = main.Count(WM_CURVE_FILTER_MOVED);
    Button(p, VK_LBUTTON, true);
    EXPECT_TRUE(c.handle->m_bDragging);
    const CRect was = c.handle->m_rcHandle;
    p += CPoint(25, 0);
    MoveTo(p);
    Button(p, VK_LBUTTON, false);
    EXPECT_GT(c.handle->m_rcHandle.left, was.left) << "the second drag moved the handle";
    Wait(160);
    EXPECT_GT(main.Count(WM_CURVE_FILTER_MOVED), before);
  }
}

TEST_F(DrawCurveTest, TheWheelOnAnArmedPeakStepsItsQIndexWithinItsRange) {
  SetBand(6, 180, 140, kFilterPeak, 50);
  const CPoint c = Band(6)->m_rcHandle.CenterPoint();
  // Not armed: the wheel changes nothing.
  MoveTo(c);
  Wheel(c, 120);
  EXPECT_EQ(Band(6)->GetQIndex(), 50);
  Button(c, VK_RBUTTON, true);
  Button(c, VK_RBUTTON, false);
  EXPECT_TRUE(Band(6)->m_bWheelEdit);
  Wheel(c, 120);
  Wheel(c, 120);
  Wheel(c, -120);
  EXPECT_EQ(Band(6)->GetQIndex(), 51);
  EXPECT_TRUE(Band(6)->IsQChanged());
  EXPECT_DOUBLE_EQ(Band(6)->GetQ(), g_QTable[51]);
  Wait(160);
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_Q_CHANGED), 1);
  EXPECT_EQ(main.notices[0].band, 6u);
  // At the top of the range: no step and no notice.
  Band(6)->SetQIndex(100);
  Wheel(c, 120);
  EXPECT_EQ(Band(6)->GetQIndex(), 100);
  Wait(160);
  EXPECT_EQ(main.Count(WM_CURVE_FILTER_Q_CHANGED), 1);
  // A shelf steps its slope.
  SetBand(6, 180, 140, kFilterLowShelf);
  Band(6)->SetSlopeIndex(5);
  Wheel(c, -120);
  EXPECT_EQ(Band(6)->GetSlopeIndex(), 4);
}

TEST_F(DrawCurveTest, UserEQBandsAreEditedOnlyOffTheirPageAndStopAtTheirLimits) {
  g_CurRouteKind = kRouteUserMusic;
  g_ParamImage[1479 + 31] = 150;  // music bass: at most +6 dB
  g_ParamImage[1479 + 32] = 90;   // and at least -6 dB
  CFilter* bass = doc.m_SoundEnhanceData.GetMusicEQ().GetFilter(0);
  graph.DrawCurve(-1);
  const CPoint c = bass->m_rcHandle.CenterPoint();

  g_SoundEnhancePage = 1;  // the limits page itself shows the curves only
  MoveTo(c);
  EXPECT_FALSE(graph.m_bOverFilter);

  g_SoundEnhancePage = 0;
  MoveTo(c + CPoint(1, 0));
  ASSERT_TRUE(graph.m_bOverFilter);
  Button(c + CPoint(1, 0), VK_LBUTTON, true);
  MoveTo(CPoint(c.x, 12));
  EXPECT_EQ(bass->GetGainIndex(), 150);
  MoveTo(CPoint(c.x, 240));
  EXPECT_EQ(bass->GetGainIndex(), 90);
  Button(CPoint(c.x, 240), VK_LBUTTON, false);
  Wait(160);
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 1);
  EXPECT_EQ(main.notices[0].route, 21);
}

TEST_F(DrawCurveTest, LeavingTheGraphEndsHoverAndDrag) {
  SetBand(5, 150, 120);
  const CPoint c = Band(5)->m_rcHandle.CenterPoint();
  MoveTo(c);
  ASSERT_TRUE(graph.m_bOverFilter);
  ASSERT_TRUE(Band(5)->m_bHot);
  // No button held, so no capture: only the leave notice tells the graph.
  MoveTo(CPoint(980, 300));
  EXPECT_FALSE(graph.m_bOverFilter);
  EXPECT_FALSE(Band(5)->m_bHot);
  EXPECT_EQ(g_bCurveMouseLeave, 1);

  // A drag that leaves stops; coming back without a click does not go on with it.
  g_bCurveMouseLeave = 0;
  MoveTo(c);
  Button(c, VK_LBUTTON, true);
  MoveTo(c + CPoint(20, 0));
  const short freq = Band(5)->GetFreqIndex();
  MoveTo(CPoint(980, 300));
  EXPECT_FALSE(Band(5)->m_bDragging);
  EXPECT_EQ(::GetCapture(), nullptr);
  MoveTo(c + CPoint(60, 30));
  EXPECT_EQ(Band(5)->GetFreqIndex(), freq);
}

// A page points the graph at another route between an edit and the notice tick: the notices name
// the band and route that were edited, not what the graph shows by then. The recording output has
// five filters, so neither the music low-pass filter's index nor band 6 is one of its selections.
TEST_F(DrawCurveTest, ANoticeNamesTheEditedBandAndRouteWhateverTheGraphShowsAtTheTick) {
  SetBand(6, 180, 140, kFilterPeak, 50);
  CFilter* lp = MusicEQ().GetLowPassFilter();
  lp->SetCrossoverType(3);
  lp->UpdateLowPassFreq();
  lp->SetAllChanged(FALSE);
  const CPoint low = lp->m_rcHandle.CenterPoint();
  MoveTo(low);
  Button(low, VK_LBUTTON, true);
  MoveTo(low - CPoint(80, 0));
  Button(low - CPoint(80, 0), VK_LBUTTON, false);
  ASSERT_TRUE(lp->IsCrossoverFreqChanged());
  const CPoint q = Band(6)->m_rcHandle.CenterPoint();
  MoveTo(q);
  Button(q, VK_RBUTTON, true);
  Button(q, VK_RBUTTON, false);
  Wheel(q, 120);
  ASSERT_EQ(Band(6)->GetQIndex(), 51);
  ASSERT_TRUE(main.notices.empty());

  g_CurRouteKind = kRouteRecordScore;
  graph.DrawCurve(2);
  Wait(160);
  ASSERT_EQ(main.notices.size(), 2u);
  EXPECT_EQ(main.notices[0].message, static_cast<UINT>(WM_CURVE_FILTER_MOVED));
  EXPECT_EQ(main.notices[0].band, 16u);
  EXPECT_EQ(main.notices[0].route, 0);
  EXPECT_EQ(main.notices[1].message, static_cast<UINT>(WM_CURVE_FILTER_Q_CHANGED));
  EXPECT_EQ(main.notices[1].band, 6u);
  EXPECT_EQ(main.notices[1].route, 0);
}

// What the main window asks before it handles a click elsewhere: the notices owed go at once, and
// the tick then has nothing more to send. A drag of another band while a notice waits sends the
// waiting one first, so one band's notice never stands in for another's.
TEST_F(DrawCurveTest, OwedNoticesGoOutWhenAskedAndNoneStandsInForAnother) {
  SetBand(3, 120, 120);
  SetBand(5, 200, 120);
  auto drag = [&](int band, CPoint by) {
    const CPoint c = Band(band)->m_rcHandle.CenterPoint();
    MoveTo(c);
    Button(c, VK_LBUTTON, true);
    MoveTo(c + by);
    Button(c + by, VK_LBUTTON, false);
  };
  graph.DeliverNotices();
  EXPECT_TRUE(main.notices.empty()) << "nothing owed, nothing sent";
  drag(3, CPoint(20, -15));
  graph.DeliverNotices();
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 1);
  EXPECT_EQ(main.notices[0].band, 3u);
  Wait(160);
  EXPECT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 1) << "sent twice";

  drag(3, CPoint(-10, 10));
  drag(5, CPoint(15, 20));
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 2) << "band 3's notice waits no longer once band 5 moves";
  EXPECT_EQ(main.notices[1].band, 3u);
  EXPECT_EQ(graph.m_nSelFilterIndex, 5);
  Wait(160);
  ASSERT_EQ(main.Count(WM_CURVE_FILTER_MOVED), 3);
  EXPECT_EQ(main.notices[2].band, 5u);
}

TEST_F(DrawCurveTest, MarkersAndTheTipStayOnThePlotAndTheTipCoversNoMarker) {
  const CRect plot(35, 10, 35 + kPlotW, 10 + kPlotH);
  CEQ& eq = MusicEQ();
  // The bands' own places and all of them crowded at the plot's lower left corner.
  for (bool crowded : {false, true}) {
    if (crowded)
      for (int i = 0; i < 4; ++i) SetBand(i, i * 6, 0);
    graph.DrawCurve(-1);
    for (INT_PTR i = 0; i < eq.GetSize(); ++i) {
      CFilter* f = eq.GetFilter(static_cast<int>(i));
      SCOPED_TRACE(testing::Message() << "band " << i << (crowded ? ", crowded" : ""));
      CRect inside;
      inside.IntersectRect(&plot, &f->m_rcHandle);
      EXPECT_EQ(inside, f->m_rcHandle) << "marker not wholly on the plot";
      graph.DrawCurve(static_cast<int>(i));  // as a page selects the band
      const CRect tip = f->m_rcTip;
      inside.IntersectRect(&plot, &tip);
      EXPECT_EQ(inside, tip) << "tip not wholly on the plot";
      for (INT_PTR j = 0; j < eq.GetSize(); ++j) {
        CRect overlap;
        EXPECT_FALSE(overlap.IntersectRect(&tip, &eq.GetFilter(static_cast<int>(j))->m_rcHandle))
            << "the tip covers band " << j;
      }
    }
  }
}

// ---- Spectrum

TEST(SpectrumBars, BarsTakeTheBinNearestTheirFrequency) {
  struct Case {
    int bar;
    int bin;
  } cases[] = {{0, 4}, {10, 7}, {66, 179}, {67, 189}, {100, 1430}, {116, 3399}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpectrumBarBin(c.bar, 4096), std::lround(g_SpectrumFreqTable[c.bar] * 8192 / 44100)) << c.bar;
    EXPECT_EQ(SpectrumBarBin(c.bar, 4096), c.bin) << c.bar;
  }
  // Past the table, or past the values held: no bar.
  EXPECT_EQ(SpectrumBarBin(117, 4096), -1);
  EXPECT_EQ(SpectrumBarBin(127, 4096), -1);
  EXPECT_EQ(SpectrumBarBin(100, 1000), -1);

  std::vector<double> v(4096, 0.0);
  v[7] = 42;     // bar 10's own bin
  v[1413] = 77;  // 7606 Hz: within bar 100's range, 7482 to 7775 Hz
  EXPECT_EQ(SpectrumBarValue(v.data(), 4096, 128, 10), 42);
  EXPECT_EQ(SpectrumBarValue(v.data(), 4096, 128, 100), 77);
  EXPECT_EQ(SpectrumBarValue(v.data(), 4096, 128, 120), -1);
  EXPECT_EQ(SpectrumBarValue(v.data(), 4096, 0, 10), -1);
  EXPECT_EQ(SpectrumBarValue(nullptr, 4096, 128, 10), -1);
}

// Where a frequency lies on the graph's axis (the plot starts at x 35).
int AxisX(double hz) { return 35 + static_cast<int>(FreqToX(hz, kPlotW)); }

TEST_F(DrawCurveTest, SpectrumValuesDrawBarsAtTheirFrequencies) {
  graph.SetBarCount(0);  // refused
  EXPECT_EQ(graph.GetBarCount(), 128);
  graph.ShowSpectrum(TRUE);
  graph.SetBarCount(128);
  graph.SetSpectrumRange(0, 256);
  std::vector<double> v(4096, 0.0);
  v[SpectrumBarBin(30, 4096)] = 200;  // 200 pixels high: up to y 47, above the curve
  graph.SetSpectrumData(4096, v.data());
  auto barX = [&](int bar) { return AxisX(g_SpectrumFreqTable[bar]); };
  EXPECT_EQ(PixelAt(barX(30), 60), kBar);
  double low = 0, high = 0;
  ASSERT_TRUE(SpectrumBarRange(30, &low, &high));
  EXPECT_EQ(PixelAt(AxisX(low), 60), RGB(0, 0, 0));  // its frame
  EXPECT_NE(PixelAt(barX(30), 40), kBar);
  EXPECT_EQ(PixelAt(barX(29), 60), kBack);
  EXPECT_EQ(PixelAt(barX(31), 60), kBack);
  // A short buffer draws the bars it holds and no others.
  v.assign(100, 220.0);
  graph.SetSpectrumData(100, v.data());
  EXPECT_EQ(PixelAt(barX(30), 60), kBar);
  EXPECT_EQ(PixelAt(barX(60), 60), kBack);
  graph.ClearSpectrum();
  graph.DrawCurve(-1);
  EXPECT_EQ(PixelAt(barX(30), 60), kBack);
}

TEST_F(DrawCurveTest, ATonesBarStandsUnderTheTonesFrequencyOnTheAxis) {
  graph.ShowSpectrum(TRUE);
  graph.SetBarCount(128);
  graph.SetSpectrumRange(0, 256);
  // Frequencies between the grid's lines, which are drawn over the bars.
  for (double hz : {65.0, 220.0, 440.0, 1100.0, 2500.0, 4500.0, 7500.0, 11500.0, 17000.0}) {
    SCOPED_TRACE(testing::Message() << hz << " Hz");
    // The analyser's answer to a pure tone: its bin alone, 44100 / 8192 Hz each.
    std::vector<double> v(4096, 0.0);
    v[static_cast<size_t>(std::lround(hz * 8192 / 44100))] = 200;
    graph.SetSpectrumData(4096, v.data());
    const int x = AxisX(hz);
    EXPECT_TRUE(PixelAt(x, 60) == kBar || PixelAt(x, 60) == RGB(0, 0, 0)) << "no bar under x " << x;
    EXPECT_TRUE(PixelAt(x - 1, 60) == kBar || PixelAt(x + 1, 60) == kBar) << "no bar under x " << x;
    // Nothing lit far from the tone: at most its bar and the neighbours sharing its bin or block.
    for (int px = 35; px < 35 + kPlotW; ++px) {
      if (std::abs(px - x) > 16) {
        ASSERT_NE(PixelAt(px, 60), kBar) << "lit at x " << px << ", tone at " << x;
      }
    }
  }
}

TEST_F(DrawCurveTest, ValuesFromTheCaptureThreadArePaintedOnTheWindowsThread) {
  graph.ShowSpectrum(TRUE);
  std::atomic<bool> done{false};
  std::thread capture([&] {
    std::vector<double> v(4096);
    for (int round = 0; round < 200; ++round) {
      const int count = round % 3 ? 4096 : 2048;  // the buffer is reallocated now and then
      for (int k = 0; k < count; ++k) v[static_cast<size_t>(k)] = 200 + (k + round) % 30;
      graph.SetBarCount(128);
      graph.SetSpectrumRange(0, 256);
      graph.SetSpectrumData(count, v.data());
    }
    done = true;
  });
  while (!done) {
    graph.DrawCurve(0);
    Run();
  }
  capture.join();
  Run();
  EXPECT_EQ(graph.GetSpectrumCount(), 4096);
  int green = 0;
  for (int x = 35; x < 950; x += 2) green += PixelAt(x, 60) == kBar;
  EXPECT_GT(green, 20);
}

// The spectrum shown in three colours (by the bars' heights), as the tests' frames come.
void SpectrumOn(CDrawCurve& g) {
  g.m_crBarMid = RGB(200, 200, 0);
  g.m_crBarHigh = RGB(220, 0, 0);
  g.ShowSpectrum(TRUE);
  g.SetBarCount(128);
  g.SetSpectrumRange(0, 256);
}

// Frame n of a spectrum whose bars all move from frame to frame.
std::vector<double> SpectrumFrame(int n) {
  std::vector<double> v(4096);
  for (size_t k = 0; k < v.size(); ++k)
    v[k] = static_cast<double>((k * 7 + static_cast<size_t>(n) * 13) % 240);
  return v;
}

// Spectrum frames keep coming while the curves stay or change: every frame on the screen is the
// picture a graph rendering that state from scratch shows, bars under the curve's fill, the grid,
// the handles and the tip included.
TEST_F(DrawCurveTest, SpectrumFramesShowWhatAFullRenderShowsWhileABandIsDragged) {
  SetBand(4, 150, 120);
  SetBand(2, 60, 160);
  SpectrumOn(graph);
  // The same state drawn by a graph that never showed a frame before.
  auto fullRender = [&](const std::vector<double>& v) {
    MainWindow other;
    CDrawCurve fresh;
    Open(other, fresh, CRect(0, 0, 960, 267));
    Run();
    SpectrumOn(fresh);
    fresh.m_pCurFilter = graph.m_pCurFilter;
    fresh.m_nSelFilterIndex = graph.m_nSelFilterIndex;
    fresh.SetSpectrumData(static_cast<int>(v.size()), v.data());  // drawn at once, from scratch
    std::vector<COLORREF> picture = PictureOf(other, graph.m_rcClient);
    other.DestroyWindow();
    return picture;
  };
  auto show = [&](int n) {
    const std::vector<double> v = SpectrumFrame(n);
    graph.SetSpectrumData(static_cast<int>(v.size()), v.data());
    Run();
    return v;
  };

  for (int n = 0; n < 3; ++n) show(n);
  std::vector<double> last = show(3);
  EXPECT_EQ(PictureOf(main, graph.m_rcClient), fullRender(last));

  // A drag with frames between its steps, then frames after it: the moved curve is shown.
  const CPoint centre = Band(4)->m_rcHandle.CenterPoint();
  MoveTo(centre);
  Button(centre, VK_LBUTTON, true);
  const std::vector<COLORREF> before = PictureOf(main, graph.m_rcPlot);
  for (int i = 1; i <= 4; ++i) {
    MoveTo(centre + CPoint(12 * i, -6 * i));
    last = show(3 + i);
  }
  EXPECT_EQ(PictureOf(main, graph.m_rcClient), fullRender(last));
  Button(centre + CPoint(48, -24), VK_LBUTTON, false);
  for (int n = 8; n < 11; ++n) last = show(n);
  EXPECT_EQ(PictureOf(main, graph.m_rcClient), fullRender(last));
  show(3);
  EXPECT_NE(PictureOf(main, graph.m_rcPlot), before);  // the same bars over the moved curve

  // A band a page changes, then a frame with the same curves again.
  SetBand(2, 200, 90);
  graph.DrawCurve(-1);
  show(11);
  last = show(12);
  EXPECT_EQ(PictureOf(main, graph.m_rcClient), fullRender(last));

  // Frames where a few bars change: one falls, one rises, the rest stay.
  last[static_cast<size_t>(SpectrumBarBin(30, 4096))] = 5;
  last[static_cast<size_t>(SpectrumBarBin(90, 4096))] = 230;
  graph.SetSpectrumData(static_cast<int>(last.size()), last.data());
  Run();
  EXPECT_EQ(PictureOf(main, graph.m_rcClient), fullRender(last));
  // The same frame again after the window was painted anew.
  graph.Invalidate();
  Run();
  graph.SetSpectrumData(static_cast<int>(last.size()), last.data());
  Run();
  EXPECT_EQ(PictureOf(main, graph.m_rcClient), fullRender(last));
}

// At a scale between whole numbers the bars keep their shapes, on a frame drawn from scratch and
// on every frame drawn over an earlier one: above the curve, where the plot shows nothing but the
// bars, their frames, the grid and its plain face, all drawn on whole pixels, each pixel shows what
// its unit shows at scale 1. No bar's outline is broken and no stray stroke stands between bars.
TEST_F(DrawCurveTest, SpectrumBarsAtAScaleBetweenWholeNumbersKeepTheirShapes) {
  // The plot's rows above the flat curve's line (0 dB) and its fill, less the ends, where the
  // smoothed outline of the fill's closed curve runs up the plot's sides.
  const CRect above(graph.m_rcPlot.left + 2, graph.m_rcPlot.top, graph.m_rcPlot.right - 2,
                    graph.m_rcPlot.top + 70);
  constexpr int kFrames = 6;
  // The frames at scale 1.
  SpectrumOn(graph);
  std::vector<std::vector<COLORREF>> units;
  for (int n = 0; n < kFrames; ++n) {
    const std::vector<double> v = SpectrumFrame(n);
    graph.SetSpectrumData(static_cast<int>(v.size()), v.data());
    Run();
    units.push_back(PictureOf(main, above));
  }
  for (double scale : {1.5, 1.25}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    zorbel::SetDrawingScale(scale);
    MainWindow scaledMain;
    CDrawCurve scaled;
    Open(scaledMain, scaled, CRect(0, 0, 960, 267));
    Run();
    SpectrumOn(scaled);
    auto unitOf = [scale](int pixel) {
      int u = static_cast<int>(pixel / scale);
      while (zorbel::DeviceEdge(u + 1, scale) <= pixel) ++u;
      while (zorbel::DeviceEdge(u, scale) > pixel) --u;
      return u;
    };
    for (int n = 0; n < kFrames; ++n) {
      const std::vector<double> v = SpectrumFrame(n);
      scaled.SetSpectrumData(static_cast<int>(v.size()), v.data());
      Run();
      auto surface = zorbel::ui::WindowSurface(scaledMain.m_hWnd);
      std::lock_guard<std::recursive_mutex> lk(surface->Mutex());
      surface->Flush();
      int wrong = 0;
      std::string first;
      for (int py = zorbel::DeviceEdge(above.top, scale); py < zorbel::DeviceEdge(above.bottom, scale); ++py)
        for (int px = zorbel::DeviceEdge(above.left, scale); px < zorbel::DeviceEdge(above.right, scale);
             ++px) {
          const size_t unit =
              static_cast<size_t>((unitOf(py) - above.top) * above.Width() + unitOf(px) - above.left);
          const COLORREF want = units[static_cast<size_t>(n)][unit], got = Rgb(surface->Pixel(px, py));
          if (got == want) continue;
          if (wrong++ < 5)
            first += " (" + std::to_string(px) + "," + std::to_string(py) + ")=" + std::to_string(got) +
                     " not " + std::to_string(want);
        }
      EXPECT_EQ(wrong, 0) << "frame " << n << ":" << first;
      if (wrong && n < 2) {
        const std::string path = std::string(ZORBEL_TEST_OUTPUT) + "/spectrum-scale" + std::to_string(scale) +
                                 "-frame" + std::to_string(n) + ".png";
        surface->WritePng(path.c_str());
      }
    }
    scaledMain.DestroyWindow();
    zorbel::SetDrawingScale(1);
  }
}

// ---- Picture

TEST_F(DrawCurveTest, MusicRouteWithEditedBandsPicture) {
  SetBand(1, 40, 150);                     // +6 dB near 43 Hz
  SetBand(6, 150, 80, kFilterPeak, 30);    // -8 dB near 360 Hz, narrow
  SetBand(10, 250, 140, kFilterPeak, 10);  // +4 dB near 2.5 kHz, wide
  SetBand(14, 320, 140, kFilterHighShelf);
  Band(14)->SetSlopeIndex(10);
  Band(14)->UpdateSlope();
  CFilter* hp = MusicEQ().GetHighPassFilter();
  hp->SetCrossoverType(4);
  hp->SetCrossoverFreqIndex(30);
  hp->CalcCrossoverFreq(30);
  hp->UpdateHighPassFreq();
  graph.ShowSpectrum(TRUE);
  std::vector<double> v(4096);
  for (int k = 0; k < 4096; ++k)
    v[static_cast<size_t>(k)] = 120.0 * std::exp(-k / 900.0) + 15 * ((k * 7) % 5);
  graph.SetSpectrumData(4096, v.data());
  Paint();
  MoveTo(Band(6)->m_rcHandle.CenterPoint());
  graph.DrawCurve(graph.m_nSelFilterIndex);
  SavePicture("drawcurve_music.png");
  EXPECT_EQ(graph.m_nSelFilterIndex, 6);
}

}  // namespace
