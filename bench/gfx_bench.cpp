// Frame rate of the response graph's typical frame: a 960 x 267 background with axis labels, the
// plot with grid, a 361-point gradient-filled curve and its line, ten numbered 16-pixel handles and
// a tip text, each painted off-screen and copied to the window surface in one blit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/surface.h"

using namespace Gdiplus;

namespace {

const CRect kClient(0, 0, 960, 267);
// The plot is 915 x 237 pixels inside the 960 x 267 client, leaving 35 pixels on the left for gain
// labels and 20 below for frequency labels.
const CRect kPlot(35, 10, 950, 247);
constexpr COLORREF kBack = RGB(35, 61, 78);
constexpr COLORREF kGrid = RGB(14, 91, 106);

// Off-screen picture over `area` of `target`, copied back when it goes.
class OffScreen {
 public:
  // The bitmap covers only `area`, but the window origin is moved to the area's top-left, so
  // callers draw in the target's coordinates. For kPlot, point (35, 10) lands on bitmap pixel (0,
  // 0), and anything drawn outside the area is lost.
  OffScreen(CDC& target, const CRect& area) : m_target(target), m_area(area) {
    m_dc.CreateCompatibleDC(&target);
    m_bmp.CreateCompatibleBitmap(&target, area.Width(), area.Height());
    m_old = m_dc.SelectObject(&m_bmp);
    m_dc.SetWindowOrg(area.left, area.top);
    m_dc.FillSolidRect(area, target.GetBkColor());
  }
  // The whole picture reaches the target in this single copy when the object leaves scope. The old
  // bitmap is selected back so that m_bmp is no longer selected when it is destroyed.
  ~OffScreen() {
    m_target.BitBlt(m_area.left, m_area.top, m_area.Width(), m_area.Height(), &m_dc, m_area.left, m_area.top,
                    SRCCOPY);
    m_dc.SelectObject(m_old);
  }
  CDC& dc() { return m_dc; }

 private:
  CDC& m_target;
  CRect m_area;
  CDC m_dc;
  CBitmap m_bmp;
  CBitmap* m_old = nullptr;
};

// Everything that does not change between frames is computed once here, so each frame only paints.
struct Graph {
  std::shared_ptr<zorbel::Surface> surface = zorbel::Surface::Create(960, 267);
  CDC window;
  CFont axisFont, tipFont;
  std::vector<PointF> curve;
  std::vector<CPoint> handles;
  int gridX[27];

  Graph() {
    window.AttachSurface(surface, POINT{0, 0}, CRect());
    axisFont.CreateFont(14, 0, 0, 0, FW_THIN, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, "Arial");
    tipFont.CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, "Arial");
    // 27 columns over 915 pixels, in integer steps: gridX[1] = 35 + 33 = 68, gridX[26] = 35 + 881
    // = 916.
    for (int i = 0; i < 27; ++i) gridX[i] = kPlot.left + i * kPlot.Width() / 27;
    for (int i = 0; i < 361; ++i) {
      // 361 x values from 35 to 949 (the plot's last column). The y values start 94.8 pixels below
      // the top (0.4 of 237). A sine of amplitude 40 and a 25-pixel bump centred on point 200 move
      // the curve upward.
      const double x = kPlot.left + i * (kPlot.Width() - 1) / 360.0;
      const double y = kPlot.top + kPlot.Height() * 0.4 - 40 * std::sin(i / 40.0) -
                       25 * std::exp(-(i - 200) * (i - 200) / 300.0);
      curve.emplace_back(static_cast<REAL>(x), static_cast<REAL>(y));
    }
    for (int b = 0; b < 10; ++b) {
      // Handles sit on curve points 20, 54, ..., 326. Moving the top-left 8 pixels back centres
      // each 16-pixel circle on its point.
      const PointF& p = curve[static_cast<size_t>(20 + b * 34)];
      handles.emplace_back(static_cast<int>(p.X) - 8, static_cast<int>(p.Y) - 8);
    }
  }

  void Background() {
    OffScreen off(window, kClient);
    CDC& dc = off.dc();
    CPen pen(PS_SOLID, 1, kBack);
    CBrush brush(kBack);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CFont* oldFont = dc.SelectObject(&axisFont);
    dc.Rectangle(kClient);
    dc.SetBkColor(kBack);
    dc.SetTextColor(RGB(138, 199, 225));
    // s = 237 / 12 = 19, so the gain labels sit at y = 5, 44, 82, 120, 158, 196 and 237.
    const int s = kPlot.Height() / 12;
    const char* gains[] = {"12", "6", "0dB", "-6", "-12", "-18", "-24"};
    const int gy[] = {5, 2 * s + 6, 4 * s + 6, 6 * s + 6, 8 * s + 6, 10 * s + 6, kPlot.Height()};
    for (int i = 0; i < 7; ++i) dc.TextOut(6, gy[i], gains[i]);
    const char* freqs[] = {"20", "50", "100", "200", "500", "1K", "2K", "5K", "10K", "20K"};
    // Three-character labels move 8 pixels left and two-character ones 5, to sit roughly centred
    // on their grid line. "20K" uses the plot's right edge because gridX ends at index 26.
    const int fx[] = {
        gridX[0] - 5,  gridX[3] - 5,  gridX[8] - 8,  gridX[9] - 8,  gridX[12] - 8,
        gridX[17] - 5, gridX[18] - 5, gridX[21] - 5, gridX[26] - 8, static_cast<int>(kPlot.right) - 8};
    for (int i = 0; i < 10; ++i) dc.TextOut(fx[i], kPlot.bottom + 1, freqs[i]);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }

  void Plot() {
    OffScreen off(window, kPlot);
    CDC& dc = off.dc();
    CPen gridPen(PS_SOLID, 1, kGrid);
    CBrush back(kBack);
    CPen* oldPen = dc.SelectObject(&gridPen);
    CBrush* oldBrush = dc.SelectObject(&back);
    // The grid pen outlines the plot's border, and the background brush fills it.
    dc.Rectangle(kPlot);
    {
      // This scope ends the Graphics object before GDI draws the grid lines on the same device
      // context.
      Graphics g(dc.m_hDC);
      g.SetSmoothingMode(SmoothingModeAntiAlias);
      g.SetClip(Rect(kPlot.left, kPlot.top, kPlot.Width(), kPlot.Height()));
      LinearGradientBrush fill(Point(kPlot.left, kPlot.top), Point(kPlot.left, kPlot.bottom),
                               Color(130, 100, 238, 255), Color(55, 14, 91, 106));
      // 365 points as reserved: the 361 curve points plus two corners on each side, which close
      // the fill's outline along the plot's edges.
      std::vector<PointF> pts;
      pts.reserve(365);
      pts.emplace_back(static_cast<REAL>(kPlot.left), static_cast<REAL>(kPlot.bottom));
      pts.emplace_back(static_cast<REAL>(kPlot.left), static_cast<REAL>(kPlot.top));
      pts.insert(pts.end(), curve.begin(), curve.end());
      pts.emplace_back(static_cast<REAL>(kPlot.right), static_cast<REAL>(kPlot.top));
      pts.emplace_back(static_cast<REAL>(kPlot.right), static_cast<REAL>(kPlot.bottom));
      g.FillClosedCurve(&fill, pts.data(), static_cast<INT>(pts.size()), FillModeAlternate);
    }
    for (int i = 1; i <= 26; ++i) {
      dc.MoveTo(gridX[i], kPlot.top);
      dc.LineTo(gridX[i], kPlot.bottom);
    }
    for (int i = 1; i <= 12; ++i) {
      // The step is 237 / 9 = 26 pixels. Lines below the plot fall outside the off-screen bitmap
      // and are not shown.
      const int y = kPlot.top + i * (kPlot.Height() / 9);
      dc.MoveTo(kPlot.left, y);
      dc.LineTo(kPlot.right, y);
    }
    {
      Graphics g(dc.m_hDC);
      g.SetSmoothingMode(SmoothingModeAntiAlias);
      g.SetClip(Rect(kPlot.left, kPlot.top, kPlot.Width(), kPlot.Height()));
      Pen line(Color(255, 100, 238, 255), 2.0f);
      g.DrawLines(&line, curve.data(), static_cast<INT>(curve.size()));
      SolidBrush face(Color(255, 178, 218, 236));
      Pen outline(Color(255, 178, 218, 236), 1.0f);
      SolidBrush black(Color(255, 0, 0, 0));
      Font font(L"Arial", 8.0f, FontStyleRegular);
      StringFormat fmt;
      fmt.SetAlignment(StringAlignmentCenter);
      fmt.SetLineAlignment(StringAlignmentCenter);
      // Drawn from last to first, so where handles overlap, lower-numbered ones end up on top.
      // Handles 0 to 8 read "1" to "9", and handle 9 reads "H".
      for (int b = 9; b >= 0; --b) {
        const CPoint& h = handles[static_cast<size_t>(b)];
        g.FillEllipse(&face, h.x, h.y, 16, 16);
        g.DrawEllipse(&outline, h.x, h.y, 16, 16);
        wchar_t label[4] = {static_cast<wchar_t>(b == 9 ? L'H' : L'1' + b), 0};
        g.DrawString(label, -1, &font, RectF(static_cast<REAL>(h.x), static_cast<REAL>(h.y), 16, 16), &fmt,
                     &black);
      }
    }
    // Transparent mode keeps the tip's text from painting background boxes over the curve.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(100, 238, 255));
    CFont* oldFont = dc.SelectObject(&tipFont);
    // A 120 x 70 box, 20 pixels right of and 30 pixels above handle 2 (labelled "3"). DrawText
    // breaks the text into four lines at the newlines.
    CRect tip(handles[2].x + 20, handles[2].y - 30, handles[2].x + 140, handles[2].y + 40);
    dc.DrawText("3\n1000Hz\nQ:1.4\n-3.5dB", &tip, 0);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
};

void BM_ResponseGraphFrame(benchmark::State& state) {
  Graph graph;
  for (auto _ : state) {
    // The order is required: Background's copy covers the whole client, plot area included, so
    // Plot must paint after it.
    graph.Background();
    graph.Plot();
  }
  state.SetItemsProcessed(state.iterations());
  // kIsRate divides the iteration count by the elapsed time, which is wall time because of
  // UseRealTime, giving frames per second.
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResponseGraphFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plot alone: what every drag step and every spectrum hand-over repaints.
void BM_ResponseGraphPlot(benchmark::State& state) {
  Graph graph;
  for (auto _ : state) graph.Plot();
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResponseGraphPlot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
