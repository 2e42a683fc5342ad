#include "app/spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "app/fourier.h"
#include "controls/drawcurve.h"

namespace {
constexpr DWORD kFrameBytes = 4;  // 16-bit stereo
constexpr int kSpectrumBars = 128;
constexpr int kSpectrumTop = 256;
}  // namespace

namespace {

// e^(-2 pi i k / kSpectrumPoints) for k < kSpectrumPoints / 2, made once.
struct HalfTurn {
  double re[kSpectrumPoints / 2];
  double im[kSpectrumPoints / 2];
  HalfTurn() {
    for (int k = 0; k < kSpectrumPoints / 2; ++k) {
      re[k] = std::cos(2 * std::numbers::pi * k / kSpectrumPoints);
      im[k] = -std::sin(2 * std::numbers::pi * k / kSpectrumPoints);
    }
  }
};

// A bin's magnitude as the bars take it.
double BinValue(double re, double im) {
  const double magnitude = std::sqrt(re * re + im * im);
  const int v = std::min(static_cast<int>(magnitude / kSpectrumPoints), kSpectrumBinLimit);
  return v / 2;
}

}  // namespace

bool SpectrumValues(const WAVEHDR* header, double* values) {
  if (!header || !header->lpData || header->dwBytesRecorded < kSpectrumPoints * kFrameBytes) return false;
  // The input is real: its even samples as the real part and its odd ones as the imaginary part
  // make a transform of half the points, from which every bin follows (X[n - k] is X[k]
  // conjugated), at half the cost of the full complex transform.
  constexpr int kHalf = kSpectrumPoints / 2;
  double evenIn[kHalf], oddIn[kHalf], zr[kHalf], zi[kHalf];
  for (int i = 0; i < kHalf; ++i) {
    std::int16_t sample[3];  // left, right, left of the next frame
    std::memcpy(sample, header->lpData + 2 * i * kFrameBytes, sizeof sample);
    evenIn[i] = sample[0];
    oddIn[i] = sample[2];
  }
  FftTransform(kHalf, FALSE, evenIn, oddIn, zr, zi);
  static const HalfTurn turn;
  values[0] = 0;
  values[kHalf] = BinValue(zr[0] - zi[0], 0);
  for (int k = 1; k < kHalf; ++k) {
    // E and O: the transforms of the even and the odd samples at bin k.
    const double ar = zr[k], ai = zi[k], br = zr[kHalf - k], bi = -zi[kHalf - k];
    const double er = (ar + br) / 2, ei = (ai + bi) / 2;
    const double or_ = (ai - bi) / 2, oi = -(ar - br) / 2;
    const double tr = turn.re[k] * or_ - turn.im[k] * oi, ti = turn.re[k] * oi + turn.im[k] * or_;
    values[k] = values[kSpectrumPoints - k] = BinValue(er + tr, ei + ti);
  }
  return true;
}

int SpectrumCallback(void* context, WAVEHDR* header) {
  double values[kSpectrumPoints];
  if (!SpectrumValues(header, values)) return 1;
  CDrawCurve* graph = context ? *static_cast<CDrawCurve**>(context) : nullptr;
  if (!graph || !graph->GetSafeHwnd()) return 1;
  graph->SetBarCount(kSpectrumBars);
  graph->SetSpectrumRange(0, kSpectrumTop);
  graph->SetSpectrumData(kSpectrumBins, values);
  return 1;
}
