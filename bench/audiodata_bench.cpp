// What the document does once a read-back has filled the image: every module loads from it (each
// curve computed) and the graph's plot rectangle is laid out over every band set. The link's part
// of the read-back is measured in readback_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/filter.h"
#include "model/paramimage.h"

namespace {

// An image as a read-back might leave it: every band of every module a peak or shelf with its own
// frequency, gain and width, every crossover in use. `variant` moves every gain and crossover
// frequency one step, so that loading the two variants in turn changes every curve, as a real
// read-back after a recall does (loading the same image again would change none).
std::vector<short> ReadBackImage(CAudioData& doc, short variant) {
  std::vector<short> image(kParamImageWords, 0);
  doc.StoreToImage(image.data());
  for (int kind = 0; kind < 16; ++kind) {
    int bands = 0;
    if (!GetDefaultEQFreqTable(kind, &bands)) continue;
    EQImageLayout layout;
    // Single-channel EQs give the same layout for every channel: at most four are looked at.
    for (int ch = 0; ch < 4 && GetEQImageLayout(kind, ch, layout); ++ch) {
      for (int b = 0; b < bands; ++b) {
        short* band = image.data() + layout.block + layout.first + layout.stride * b;
        band[0] = static_cast<short>(kFilterPeak + b % 3);
        band[1] = static_cast<short>((10 + 23 * b) % 361);
        band[2] = static_cast<short>(60 + (7 * b + kind) % 100 + variant);
        band[3] = static_cast<short>(10 + b % 50);
        band[4] = static_cast<short>(b % 29);
      }
      if (layout.crossover >= 0) {
        short* crossover = image.data() + layout.block + layout.crossover;
        crossover[0] = static_cast<short>(1 + kind % 12);
        crossover[1] = static_cast<short>(20 + variant);
        crossover[2] = static_cast<short>(1 + (kind + 5) % 12);
        crossover[3] = static_cast<short>(300 + variant);
      }
    }
  }
  return image;
}

void BM_LoadFromImageAndSetPlotRect(benchmark::State& state) {
  auto doc = std::make_unique<CAudioData>();
  const std::vector<short> images[2] = {ReadBackImage(*doc, 0), ReadBackImage(*doc, 1)};
  const CRect plot(0, 0, 700, 300);
  int load = 0;
  for (auto _ : state) {
    doc->LoadFromImage(images[load++ % 2].data());
    doc->SetPlotRect(plot);
    benchmark::DoNotOptimize(doc.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadFromImageAndSetPlotRect)->Unit(benchmark::kMillisecond);

}  // namespace
