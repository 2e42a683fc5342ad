// One drag step on the busiest route: the microphone EQ (20 bands and a crossover), laid out in a
// 940 x 300 plot. A step is what the graph does on a pointer move: the dragged filter follows the
// pointer (its curve recomputed), then the summed curve is updated.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/eq.h"

namespace {

const CRect kPlot(kPlotLeft, kPlotTop, kPlotLeft + 940, kPlotTop + 300);

struct MicEQ {
  CEQ eq;
  MicEQ() {
    eq.CreateFilters(2, 0, 22, TRUE, 5, 0);
    eq.SetPlotRect(kPlot);
    eq.SetCrossover(EQCrossover{12, 40, 12, 320});  // 36 dB Butterworth both sides
    // Bands 0, 3, 6, ... are peaks, the others low and high shelves, all at +4 dB.
    for (int b = 0; b < 20; ++b)
      eq.SetBand(EQBand{static_cast<short>(1 + b % 3), static_cast<short>(18 * b), 140, 16, 16}, b);
    eq.UpdateCurve();
  }
};

// The peak band 6 follows the pointer across the plot, changing frequency and gain.
void BM_DragPeakBandStep(benchmark::State& state) {
  MicEQ mic;
  CFilter* f = mic.eq.GetFilter(6);
  if (f->GetType() != kFilterPeak) {
    state.SkipWithError("band 6 is not a peak");
    return;
  }
  f->BeginDrag(f->m_rcHandle.CenterPoint());
  int step = 0;
  for (auto _ : state) {
    CPoint pt(100 + (step % 700), 40 + (step % 200));
    benchmark::DoNotOptimize(f->DragBand(pt));
    mic.eq.UpdateCurve();
    benchmark::DoNotOptimize(f->m_ptCurve);
    benchmark::DoNotOptimize(mic.eq.m_ptCurve);
    benchmark::ClobberMemory();
    ++step;
  }
}
BENCHMARK(BM_DragPeakBandStep);

// The 36 dB low-pass follows the pointer back and forth between pixels of neighbouring grid
// frequencies, so every step moves it to another frequency (three sections recomputed).
void BM_DragCrossoverStep(benchmark::State& state) {
  MicEQ mic;
  CFilter* f = mic.eq.GetLowPassFilter();
  f->BeginDrag(f->m_rcHandle.CenterPoint());
  // One pointer x for each grid index the plot can show, in order.
  std::vector<int> xs;
  int last = -1;
  for (int x = kPlotLeft + 6; x <= kPlot.right; ++x) {
    const int index = FreqToIndex(XToFreq(x - kPlotLeft, kPlot.Width()));
    if (index != last) xs.push_back(x), last = index;
  }
  const CPoint offset = f->m_ptDragOffset;
  const int y = f->m_rcHandle.CenterPoint().y;
  size_t at = 0;
  int direction = 1;
  long changed = 0;
  for (auto _ : state) {
    if (at + 1 >= xs.size()) direction = -1;
    if (at == 0) direction = 1;
    at += direction;
    const BOOL moved = f->DragCrossover(CPoint(xs[at], y) + offset);
    changed += moved ? 1 : 0;
    mic.eq.UpdateCurve();
    benchmark::DoNotOptimize(f->m_ptCurve);
    benchmark::DoNotOptimize(mic.eq.m_ptCurve);
    benchmark::ClobberMemory();
  }
  // Must be 1: every step recomputed the filter.
  state.counters["changed_share"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragCrossoverStep);

}  // namespace
