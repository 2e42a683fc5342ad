// The spectrum's cost per captured buffer: the radix-2 transform of 8192 points, and the whole
// hand-over (left channel, transform, magnitudes), each timed side by side (bench/sidebyside.h)
// with FFTW's transform of the same real input (r2c: the input is real, so that is the transform
// a program would ask FFTW for), planned once.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/fourier.h"
#include "app/spectrum.h"
#include "bench/sidebyside.h"

namespace {

constexpr unsigned kN = kSpectrumPoints;

std::vector<double> Signal() {
  std::vector<double> x(kN);
  for (unsigned i = 0; i < kN; ++i)
    x[i] = 20000 * std::sin(2 * std::numbers::pi * 93 * i / kN) + 3000 * std::sin(0.731 * i);
  return x;
}

// FFTW's forward transform of a real 8192-point signal, copied in as the program's transform gets
// it. "measured": planned with FFTW_MEASURE rather than FFTW_ESTIMATE.
class FftwReal {
 public:
  explicit FftwReal(bool measured)
      : m_in(fftw_alloc_real(kN)),
        m_out(fftw_alloc_complex(kN / 2 + 1)),
        m_plan(fftw_plan_dft_r2c_1d(kN, m_in, m_out, measured ? FFTW_MEASURE : FFTW_ESTIMATE)) {}
  ~FftwReal() {
    fftw_destroy_plan(m_plan);
    fftw_free(m_in);
    fftw_free(m_out);
  }
  FftwReal(const FftwReal&) = delete;
  FftwReal& operator=(const FftwReal&) = delete;

  void Run(const std::vector<double>& signal) {
    std::copy(signal.begin(), signal.end(), m_in);
    fftw_execute(m_plan);
    benchmark::DoNotOptimize(m_out);
    benchmark::ClobberMemory();
  }

 private:
  double* m_in;
  fftw_complex* m_out;
  fftw_plan m_plan;
};

void BM_FftTransform(benchmark::State& state) {
  const std::vector<double> in = Signal();
  std::vector<double> re(kN), im(kN);
  FftwReal fftw(state.range(0) != 0);
  bench::SideBySide(
      state,
      [&] {
        FftTransform(kN, FALSE, in.data(), nullptr, re.data(), im.data());
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
        benchmark::ClobberMemory();
      },
      [&] { fftw.Run(in); }, bench::Clock::kThreadCpu);
}
BENCHMARK(BM_FftTransform)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("measured")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

void BM_SpectrumHandOver(benchmark::State& state) {
  const std::vector<double> x = Signal();
  std::vector<std::int16_t> frames(2 * 16384);
  for (unsigned i = 0; i < frames.size() / 2; ++i)
    frames[2 * i] = frames[2 * i + 1] = std::int16_t(x[i % kN]);
  WAVEHDR h{};
  h.lpData = reinterpret_cast<LPSTR>(frames.data());
  h.dwBufferLength = h.dwBytesRecorded = DWORD(frames.size() * 2);
  std::vector<double> values(kN);
  FftwReal fftw(true);
  bench::SideBySide(
      state,
      [&] {
        SpectrumValues(&h, values.data());
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
      },
      [&] { fftw.Run(x); }, bench::Clock::kThreadCpu);
}
BENCHMARK(BM_SpectrumHandOver)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
