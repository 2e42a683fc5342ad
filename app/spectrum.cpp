#include "app/spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/fourier.h"
#include "controls/drawcurve.h"

namespace {
constexpr DWORD kFrameBytes = 4;  // 16-bit stereo
constexpr int kSpectrumBars = 128;
constexpr int kSpectrumTop = 256;
}  // namespace

bool SpectrumValues(const WAVEHDR* header, double* values) {
  if (!header || !header->lpData || header->dwBytesRecorded < kSpectrumPoints * kFrameBytes) return false;
  double left[kSpectrumPoints];
  double re[kSpectrumPoints];
  double im[kSpectrumPoints];
  for (int i = 0; i < kSpectrumPoints; ++i) {
    std::int16_t sample;
    std::memcpy(&sample, header->lpData + i * kFrameBytes, sizeof sample);
    left[i] = sample;
  }
  FftTransform(kSpectrumPoints, FALSE, left, nullptr, re, im);
  values[0] = 0;
  for (int i = 1; i < kSpectrumPoints; ++i) {
    const double magnitude = std::sqrt(re[i] * re[i] + im[i] * im[i]);
    const int v = std::min(static_cast<int>(magnitude / kSpectrumPoints), kSpectrumBinLimit);
    values[i] = v / 2;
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
