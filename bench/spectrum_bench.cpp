// The spectrum's cost per captured buffer: the radix-2 transform of 8192 points, and the whole
// hand-over (left channel, transform, magnitudes), beside FFTW's complex transform of the same size.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/fourier.h"
#include "app/spectrum.h"

namespace {

constexpr unsigned kN = kSpectrumPoints;

std::vector<double> Signal() {
  std::vector<double> x(kN);
  for (unsigned i = 0; i < kN; ++i)
    x[i] = 20000 * std::sin(2 * std::numbers::pi * 93 * i / kN) + 3000 * std::sin(0.731 * i);
  return x;
}

void BM_FftTransform(benchmark::State& state) {
  const std::vector<double> in = Signal();
  std::vector<double> re(kN), im(kN);
  for (auto _ : state) {
    FftTransform(kN, FALSE, in.data(), nullptr, re.data(), im.data());
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FftTransform)->Unit(benchmark::kMicrosecond);

// The reference: FFTW's complex 8192-point forward transform, planned once (as measured as FFTW
// allows) and timed from a real signal copied in, as the program's transform gets it.
void BM_FftwReference(benchmark::State& state) {
  const std::vector<double> in = Signal();
  fftw_complex* buf = fftw_alloc_complex(kN);
  fftw_complex* out = fftw_alloc_complex(kN);
  const unsigned flags = state.range(0) ? FFTW_MEASURE : FFTW_ESTIMATE;
  fftw_plan plan = fftw_plan_dft_1d(kN, buf, out, FFTW_FORWARD, flags);
  for (auto _ : state) {
    for (unsigned i = 0; i < kN; ++i) {
      buf[i][0] = in[i];
      buf[i][1] = 0;
    }
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(buf);
  fftw_free(out);
}
BENCHMARK(BM_FftwReference)->Arg(0)->Arg(1)->ArgName("measured")->Unit(benchmark::kMicrosecond);

void BM_SpectrumHandOver(benchmark::State& state) {
  const std::vector<double> x = Signal();
  std::vector<std::int16_t> frames(2 * 16384);
  for (unsigned i = 0; i < frames.size() / 2; ++i)
    frames[2 * i] = frames[2 * i + 1] = std::int16_t(x[i % kN]);
  WAVEHDR h{};
  h.lpData = reinterpret_cast<LPSTR>(frames.data());
  h.dwBufferLength = h.dwBytesRecorded = DWORD(frames.size() * 2);
  std::vector<double> values(kN);
  for (auto _ : state) {
    SpectrumValues(&h, values.data());
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpectrumHandOver)->Unit(benchmark::kMicrosecond);

}  // namespace
