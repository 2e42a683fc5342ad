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

// One pointer x for each grid frequency the plot can show, in order: a move between neighbours
// always changes the dragged filter's frequency, so every step recomputes its curve.
std::vector<int> PixelPerGridIndex() {
  std::vector<int> xs;
  int last = -1;
  for (int x = kPlotLeft + 6; x <= kPlot.right; ++x) {
    const int index = FreqToIndex(XToFreq(x - kPlotLeft, kPlot.Width()));
    if (index != last) xs.push_back(x), last = index;
  }
  return xs;
}

// Back and forth over `xs`, one neighbour per step.
class PingPong {
 public:
  explicit PingPong(size_t size) : size_(size) {}
  size_t Next() {
    if (at_ + 1 >= size_) direction_ = -1;
    if (at_ == 0) direction_ = 1;
    at_ += static_cast<size_t>(direction_);
    return at_;
  }

 private:
  size_t size_;
  size_t at_ = 0;
  int direction_ = 1;
};

// The peak band 6 follows the pointer to a new frequency (and gain) on every step.
void BM_DragPeakBandStep(benchmark::State& state) {
  MicEQ mic;
  CFilter* f = mic.eq.GetFilter(6);
  if (f->GetType() != kFilterPeak) {
    state.SkipWithError("band 6 is not a peak");
    return;
  }
  f->BeginDrag(f->m_rcHandle.CenterPoint());
  const std::vector<int> xs = PixelPerGridIndex();
  PingPong walk(xs.size());
  const CPoint offset = f->m_ptDragOffset;
  long changed = 0, step = 0;
  for (auto _ : state) {
    const int y = kPlotTop + 40 + static_cast<int>((step++ * 7) % 200);
    changed += f->DragBand(CPoint(xs[walk.Next()], y) + offset, kRouteMic) ? 1 : 0;
    mic.eq.UpdateCurve();
    benchmark::DoNotOptimize(f->m_dResponse);
    benchmark::DoNotOptimize(mic.eq.m_ptCurve);
    benchmark::ClobberMemory();
  }
  // Must be 1: every step recomputed the band.
  state.counters["changed_share"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragPeakBandStep);

// The 36 dB low-pass follows the pointer to a new frequency on every step (three sections).
void BM_DragCrossoverStep(benchmark::State& state) {
  MicEQ mic;
  CFilter* f = mic.eq.GetLowPassFilter();
  f->BeginDrag(f->m_rcHandle.CenterPoint());
  const std::vector<int> xs = PixelPerGridIndex();
  PingPong walk(xs.size());
  const CPoint offset = f->m_ptDragOffset;
  const int y = f->m_rcHandle.CenterPoint().y;
  long changed = 0;
  for (auto _ : state) {
    changed += f->DragCrossover(CPoint(xs[walk.Next()], y) + offset) ? 1 : 0;
    mic.eq.UpdateCurve();
    benchmark::DoNotOptimize(f->m_dResponse);
    benchmark::DoNotOptimize(mic.eq.m_ptCurve);
    benchmark::ClobberMemory();
  }
  // Must be 1: every step recomputed the filter.
  state.counters["changed_share"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragCrossoverStep);

}  // namespace
