// What the document does once a read-back has filled the image: every module loads from it (each
// curve computed) and the graph's plot rectangle is laid out over every band set. The link's part
// of the read-back is measured in readback_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/audiodata.h"
#include "model/paramimage.h"

namespace {

// An image as a read-back might leave it: every band a peak with its own gain and Q.
std::vector<short> ReadBackImage(CAudioData& doc) {
  std::vector<short> image(kParamImageWords, 0);
  doc.StoreToImage(image.data());
  for (int b = 0; b < 20; ++b) {
    short* band = image.data() + 221 + 15 + 5 * b;
    band[0] = 1;
    band[2] = static_cast<short>(100 + b);
    band[3] = static_cast<short>(10 + b);
  }
  return image;
}

void BM_LoadFromImageAndSetPlotRect(benchmark::State& state) {
  auto doc = std::make_unique<CAudioData>();
  const std::vector<short> image = ReadBackImage(*doc);
  const CRect plot(0, 0, 700, 300);
  for (auto _ : state) {
    doc->LoadFromImage(image.data());
    doc->SetPlotRect(plot);
    benchmark::DoNotOptimize(doc.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadFromImageAndSetPlotRect)->Unit(benchmark::kMillisecond);

}  // namespace
