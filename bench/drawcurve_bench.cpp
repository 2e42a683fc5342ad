// The response graph against plain Cairo drawing the same picture, timed side by side in one run
// (bench/sidebyside.h: each iteration runs both, the counters give the medians and the ratio).
//
// Graph: a 960 x 267 CDrawCurve on the headless back end, music route (17 filters) with edited
// bands and the spectrum on (BM_GraphDragStep also with it off, as a drag usually runs).
// Reference: the same picture drawn straight with Cairo and Pango on an image surface: the
// background and axis labels drawn once and copied in, an off-screen plot copied in one blit, bars,
// gradient fill under a closed spline through the same 361 points, grid, curve line, 17 labelled
// handles and the tip text.
//
// BM_GraphFrame: a full repaint (background with its labels, then the plot), against the
//   reference's frame.
// BM_GraphDragStep/spectrum:N: one mouse move of a dragged band handled and painted, against the
//   reference recomputing the band and drawing its plot, with the spectrum bars (1) or without (0).
// BM_GraphDragBurst: eight mouse moves of a dragged band that arrive before the loop gets to them
//   (the pointer moves faster than frames are shown), handled and painted, against the reference
//   drawing one plot per move, as a program that renders on every move does.
// The drags walk a ring of distinct points, so every step and every burst ends at a new picture;
// the counter "unchanged" counts the steps or bursts that did not (it must stay 0).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/sidebyside.h"
#include "controls/drawcurve.h"
#include "model/viewstate.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/wnd.h"

namespace {

constexpr int kWidth = 960, kHeight = 267;
constexpr int kPlotL = 35, kPlotT = 10, kPlotR = 950, kPlotB = 247;

// The document with a few edited bands and a spectrum, shared by both sides.
struct Scene {
  zorbel::headless::TestEnvironment env;
  CAudioData doc;
  CWnd main;
  CDrawCurve graph;
  std::vector<double> spectrum = std::vector<double>(4096);
  bool bars;

  explicit Scene(bool withSpectrum = true) : bars(withSpectrum) {
    g_CurRouteKind = kRouteMusic;
    g_CurPage = 0;
    main.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, 300, nullptr, nullptr);
    graph.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, kWidth, kHeight), &main, 6506);
    graph.SetAudioData(&doc);
    graph.InitLayout();
    g_CurRouteKind = kRouteMusic;
    Edit(1, 40, 150, kFilterPeak);
    Edit(6, 150, 80, kFilterPeak);
    Edit(10, 250, 140, kFilterPeak);
    Edit(14, 320, 140, kFilterHighShelf);
    CFilter* hp = EQ().GetHighPassFilter();
    hp->SetCrossoverType(4);
    hp->SetCrossoverFreqIndex(30);
    hp->CalcCrossoverFreq(30);
    hp->UpdateHighPassFreq();
    for (int k = 0; k < 4096; ++k)
      spectrum[static_cast<size_t>(k)] = 120.0 * std::exp(-k / 900.0) + 15 * ((k * 7) % 5);
    graph.ShowSpectrum(bars ? TRUE : FALSE);
    if (bars) graph.SetSpectrumData(4096, spectrum.data());
    graph.m_nSelFilterIndex = 6;
    zorbel::headless::RunUntilIdle();
  }
  ~Scene() { main.DestroyWindow(); }

  CEQ& EQ() { return doc.GetMusicData(0)->GetEQ(); }
  void Edit(int band, int freq, int gain, short type) {
    CFilter* f = EQ().GetFilter(band);
    f->SetType(type);
    f->SetFreqIndex(static_cast<short>(freq));
    f->CalcFreqHz();
    f->UpdateFreq();
    f->SetGainIndex(static_cast<short>(gain));
    f->UpdateGain();
  }
  CModuleCurve& Curve() { return doc.GetMusicData(0)->GetBandSet(0); }
};

// ---- The reference: plain Cairo and Pango.

class CairoGraph {
 public:
  explicit CairoGraph(Scene& scene) : m_scene(scene) {
    m_window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    m_plot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPlotR - kPlotL, kPlotB - kPlotT);
    m_axisFont = pango_font_description_from_string("Arial 14px");
    pango_font_description_set_weight(m_axisFont, PANGO_WEIGHT_THIN);
    m_tipFont = pango_font_description_from_string("Arial Bold 16px");
    m_handleFont = pango_font_description_from_string("Arial 8");
    // One layout for every text, moved to each drawing context as it is used.
    cairo_t* cr = cairo_create(m_window);
    m_layout = pango_cairo_create_layout(cr);
    cairo_destroy(cr);
  }
  ~CairoGraph() {
    g_object_unref(m_layout);
    pango_font_description_free(m_axisFont);
    pango_font_description_free(m_tipFont);
    pango_font_description_free(m_handleFont);
    cairo_surface_destroy(m_plot);
    cairo_surface_destroy(m_window);
  }

  void Frame() {
    Background();
    Plot();
  }

  // The static layer (background and labels) is drawn straight into the window on every frame,
  // as the graph does.
  void Background() {
    cairo_t* cr = cairo_create(m_window);
    Rgb(cr, 35, 61, 78);
    cairo_paint(cr);
    PangoLayout* layout = Layout(cr);
    pango_layout_set_font_description(layout, m_axisFont);
    const int s = (kPlotB - kPlotT) / 12;
    const struct {
      const char* text;
      int x, y;
    } labels[] = {{"12", 6, 5},
                  {"6", 6, 2 * s + 6},
                  {"0dB", 6, 4 * s + 6},
                  {"-6", 6, 6 * s + 6},
                  {"-12", 6, 8 * s + 6},
                  {"-18", 6, 10 * s + 6},
                  {"-24", 6, kPlotB - kPlotT},
                  {"20", 30, 248},
                  {"50", 151, 248},
                  {"100", 240, 248},
                  {"200", 332, 248},
                  {"500", 453, 248},
                  {"1K", 548, 248},
                  {"2K", 640, 248},
                  {"5K", 761, 248},
                  {"10K", 852, 248},
                  {"20K", 942, 248}};
    for (const auto& l : labels) {
      pango_layout_set_text(layout, l.text, -1);
      int w, h;
      pango_layout_get_pixel_size(layout, &w, &h);
      Rgb(cr, 35, 61, 78);  // opaque text background
      cairo_rectangle(cr, l.x, l.y, w, h);
      cairo_fill(cr);
      Rgb(cr, 138, 199, 225);
      cairo_move_to(cr, l.x, l.y);
      pango_cairo_show_layout(cr, layout);
    }
    cairo_destroy(cr);
  }

  void Plot() {
    m_scene.Curve().UpdateCurve();
    const EQCurvePoint* pts = m_scene.Curve().m_ptCurve;
    cairo_t* cr = cairo_create(m_plot);
    cairo_translate(cr, -kPlotL, -kPlotT);
    Rgb(cr, 35, 61, 78);
    cairo_paint(cr);
    Rgb(cr, 14, 91, 106);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, kPlotL + 0.5, kPlotT + 0.5, kPlotR - kPlotL - 1, kPlotB - kPlotT - 1);
    cairo_stroke(cr);

    // Bars.
    const int w = (kPlotR - kPlotL + 127) / 128;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int i = 0; m_scene.bars && i < 117; ++i) {
      const int k = SpectrumBarBin(i, 4096);
      const double v = SpectrumBarValue(m_scene.spectrum.data(), 4096, 128, i);
      if (k < 0 || v < 0) continue;
      const int h = static_cast<int>(v);
      Rgb(cr, 0, 195, 0);
      cairo_rectangle(cr, kPlotL + i * w, kPlotB - h, w, h);
      cairo_fill(cr);
      Rgb(cr, 0, 0, 0);
      cairo_rectangle(cr, kPlotL + i * w + 0.5, kPlotB - h + 0.5, w - 1, h - 1);
      cairo_stroke(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);

    // Fill under the curve: a closed cardinal spline round the plot corners and the points.
    std::vector<std::pair<double, double>> ring;
    ring.reserve(365);
    ring.emplace_back(kPlotL, kPlotB);
    ring.emplace_back(kPlotL, kPlotT);
    for (int i = 0; i < 361; ++i) ring.emplace_back(pts[i].x, pts[i].y);
    ring.emplace_back(kPlotR, kPlotT);
    ring.emplace_back(kPlotR, kPlotB);
    cairo_save(cr);
    cairo_rectangle(cr, kPlotL, kPlotT, kPlotR - kPlotL, kPlotB - kPlotT);
    cairo_clip(cr);
    const int n = static_cast<int>(ring.size());
    auto at = [&](int i) { return ring[static_cast<size_t>(((i % n) + n) % n)]; };
    cairo_move_to(cr, ring[0].first, ring[0].second);
    for (int i = 0; i < n; ++i) {
      auto p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
      const double k = 0.5 / 3;
      cairo_curve_to(cr, p1.first + k * (p2.first - p0.first), p1.second + k * (p2.second - p0.second),
                     p2.first - k * (p3.first - p1.first), p2.second - k * (p3.second - p1.second), p2.first,
                     p2.second);
    }
    cairo_close_path(cr);
    cairo_pattern_t* grad = cairo_pattern_create_linear(kPlotL, kPlotT, kPlotL, kPlotB);
    cairo_pattern_add_color_stop_rgba(grad, 0, 100 / 255.0, 238 / 255.0, 1, 130 / 255.0);
    cairo_pattern_add_color_stop_rgba(grad, 1, 14 / 255.0, 91 / 255.0, 106 / 255.0, 55 / 255.0);
    cairo_set_source(cr, grad);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);

    // Grid.
    Rgb(cr, 14, 91, 106);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int i = 1; i < 27; ++i) {
      const double x = m_scene.graph.m_nGridX[i] + 0.5;
      cairo_move_to(cr, x, kPlotT);
      cairo_line_to(cr, x, kPlotB);
    }
    for (int i = 1; i <= 8; ++i) {
      const double y = kPlotT + static_cast<int>(i * (kPlotB - kPlotT) / 9.0) + 0.5;
      cairo_move_to(cr, kPlotL, y);
      cairo_line_to(cr, kPlotR, y);
    }
    cairo_stroke(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);

    // Curve line.
    cairo_set_source_rgb(cr, 100 / 255.0, 238 / 255.0, 1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (int i = 1; i < 361; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_stroke(cr);

    // Handles, last first.
    PangoLayout* layout = Layout(cr);
    pango_layout_set_font_description(layout, m_handleFont);
    CEQ& eq = m_scene.EQ();
    for (int i = static_cast<int>(eq.GetSize()) - 1; i >= 0; --i) {
      const CRect& r = eq.GetFilter(i)->m_rcHandle;
      cairo_new_path(cr);  // the previous label leaves a current point: no line from it
      cairo_arc(cr, r.left + 7.5, r.top + 7.5, 8, 0, 2 * M_PI);
      Rgb(cr, 178, 218, 236);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      char label[12];
      std::snprintf(label, sizeof label, "%d", i + 1);
      pango_layout_set_text(layout, i == 15 ? "H" : (i == 16 ? "L" : label), -1);
      int w2, h2;
      pango_layout_get_pixel_size(layout, &w2, &h2);
      Rgb(cr, 0, 0, 0);
      cairo_move_to(cr, r.left + (16 - w2) / 2.0, r.top + (16 - h2) / 2.0);
      pango_cairo_show_layout(cr, layout);
    }

    // Tip of the selected band.
    CFilter* sel = eq.GetFilter(6);
    pango_layout_set_font_description(layout, m_tipFont);
    pango_layout_set_text(layout, sel->GetTipText(), -1);
    cairo_set_source_rgb(cr, 100 / 255.0, 238 / 255.0, 1);
    cairo_move_to(cr, sel->m_rcHandle.right + 4, sel->m_rcHandle.top);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_plot);
    Blit(m_plot, kPlotL, kPlotT);
  }

  void Flush() { cairo_surface_flush(m_window); }

 private:
  PangoLayout* Layout(cairo_t* cr) {
    pango_cairo_update_layout(cr, m_layout);
    return m_layout;
  }
  static void Rgb(cairo_t* cr, int r, int g, int b) {
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
  }
  void Blit(cairo_surface_t* src, int x, int y) {
    cairo_t* cr = cairo_create(m_window);
    cairo_set_source_surface(cr, src, x, y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(src), cairo_image_surface_get_height(src));
    cairo_fill(cr);
    cairo_destroy(cr);
  }

  Scene& m_scene;
  cairo_surface_t* m_window;
  cairo_surface_t* m_plot;
  PangoFontDescription* m_axisFont;
  PangoFontDescription* m_tipFont;
  PangoFontDescription* m_handleFont;
  PangoLayout* m_layout;
};

// Walks a dragged band round a ring of points whose frequency and gain indexes all differ. The
// ring's length is prime, so a run of steps brings the band back to where it was only when the
// run is a multiple of it: every step, and every burst of eight (which draws only where it ends),
// each side's steps between the other's included, changes the picture.
struct DragPath {
  static constexpr int kPoints = 13;
  CPoint centre;
  int step = 0;
  CPoint Next() {
    step = (step + 1) % kPoints;
    const double angle = 2 * M_PI * step / kPoints;
    return centre + CPoint(static_cast<int>(std::lround(24 * std::cos(angle))),
                           static_cast<int>(std::lround(18 * std::sin(angle))));
  }
};

// A band of the scene held down by the mouse, and the reference's copy of the same drag.
struct Drag {
  Scene& scene;
  CFilter* band;
  CPoint start;
  DragPath path;
  int unchanged = 0;  // steps (or bursts) that left the band where it was: nothing to redraw
  int last = -1;
  explicit Drag(Scene& s)
      : scene(s),
        band(s.EQ().GetFilter(6)),
        start(band->m_rcHandle.CenterPoint()),
        path{start + CPoint(16, 0)} {
    zorbel::ui::MouseMove(start);
    zorbel::ui::MouseButton(start, VK_LBUTTON, true);
    zorbel::headless::RunUntilIdle();
  }
  ~Drag() {
    zorbel::ui::MouseButton(start, VK_LBUTTON, false);
    zorbel::headless::RunUntilIdle();
  }
  // Notes whether the band moved since the last call.
  void Moved() {
    const int now = band->GetFreqIndex() * 100000 + band->GetGainIndex();
    if (now == last) ++unchanged;
    last = now;
    benchmark::DoNotOptimize(now);
  }
};

void BM_GraphFrame(benchmark::State& state) {
  Scene scene;
  CairoGraph ref(scene);
  bench::SideBySide(
      state,
      [&] {
        scene.graph.Invalidate(FALSE);
        zorbel::headless::RunUntilIdle();
        benchmark::ClobberMemory();
      },
      [&] {
        ref.Frame();
        ref.Flush();
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_GraphFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GraphDragStep(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  CairoGraph ref(scene);
  Drag drag(scene);
  bench::SideBySide(
      state,
      [&] {
        zorbel::ui::MouseMove(drag.path.Next());
        zorbel::headless::RunUntilIdle();
        drag.Moved();
      },
      [&] {
        // The same band along the same path: every step of either side changes it.
        drag.band->DragBand(drag.path.Next(), g_CurRouteKind);
        ref.Plot();
        ref.Flush();
        benchmark::DoNotOptimize(drag.band->GetFreqIndex());
      });
  state.counters["unchanged"] = drag.unchanged;
}
BENCHMARK(BM_GraphDragStep)
    ->ArgName("spectrum")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_GraphDragBurst(benchmark::State& state) {
  constexpr int kMoves = 8;
  Scene scene;
  CairoGraph ref(scene);
  Drag drag(scene);
  bench::SideBySide(
      state,
      [&] {
        for (int i = 0; i < kMoves; ++i) zorbel::ui::MouseMove(drag.path.Next());
        zorbel::headless::RunUntilIdle();
        drag.Moved();
      },
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          drag.band->DragBand(drag.path.Next(), g_CurRouteKind);
          ref.Plot();
        }
        ref.Flush();
        benchmark::DoNotOptimize(drag.band->GetFreqIndex());
      });
  state.counters["moves"] = kMoves;
  state.counters["unchanged"] = drag.unchanged;
}
BENCHMARK(BM_GraphDragBurst)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
