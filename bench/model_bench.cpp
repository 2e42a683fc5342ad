// One drag step on the busiest route: the microphone EQ (20 bands and a crossover).
#include <benchmark/benchmark.h>

#include "model/eq.h"

namespace {

const CRect kPlot(kPlotLeft, kPlotTop, kPlotLeft + 940, kPlotTop + 300);

struct MicEQ {
  CEQ eq;
  MicEQ() {
    eq.CreateFilters(2, 0, 22, TRUE, 5, 0);
    eq.SetPlotRect(kPlot);
    eq.SetCrossover(EQCrossover{12, 40, 12, 320});
    for (int b = 0; b < 20; ++b)
      eq.SetBand(EQBand{static_cast<short>(1 + b % 3), static_cast<short>(18 * b), 140, 16, 16}, b);
    eq.UpdateCurve();
  }
};

// A peak band follows the pointer: its curve, then the summed curve.
void BM_DragBandStep(benchmark::State& state) {
  MicEQ mic;
  CFilter* f = mic.eq.GetFilter(5);
  f->BeginDrag(f->m_rcHandle.CenterPoint());
  int step = 0;
  for (auto _ : state) {
    CPoint pt(100 + (step % 700), 40 + (step % 200));
    benchmark::DoNotOptimize(f->DragBand(pt));
    mic.eq.UpdateCurve();
    benchmark::DoNotOptimize(mic.eq.m_ptCurve[100].y);
    ++step;
  }
}
BENCHMARK(BM_DragBandStep);

// The 36 dB low-pass follows the pointer: three sections, then the summed curve.
void BM_DragCrossoverStep(benchmark::State& state) {
  MicEQ mic;
  CFilter* f = mic.eq.GetLowPassFilter();
  f->BeginDrag(f->m_rcHandle.CenterPoint());
  int step = 0;
  for (auto _ : state) {
    CPoint pt(100 + (step % 800), 160);
    benchmark::DoNotOptimize(f->DragCrossover(pt));
    mic.eq.UpdateCurve();
    benchmark::DoNotOptimize(mic.eq.m_ptCurve[100].y);
    ++step;
  }
}
BENCHMARK(BM_DragCrossoverStep);

}  // namespace
