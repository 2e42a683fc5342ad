// Turns one filled wave-in buffer into the magnitudes the response graph draws as bars.
#pragma once

#include "platform/audio/wavein.h"

// Points of one transform: the left channel of the first 8192 frames of a buffer.
constexpr int kSpectrumPoints = 8192;
// Bins handed to the graph: 0 Hz to about 22 kHz.
constexpr int kSpectrumBins = 4096;
// A bin's value before halving never goes past this, so a very loud bin shows as a full bar.
constexpr int kSpectrumBinLimit = 16383;

// values[0..kSpectrumPoints-1]; bin 0 is 0. False (values untouched) when the buffer holds fewer
// frames than one transform needs.
bool SpectrumValues(const WAVEHDR* header, double* values);

// The recorder's sample callback: `context` points at where the main window keeps the response
// graph's address. Hands the bins 0 .. kSpectrumBins-1 to the graph when it exists; returns 1.
int SpectrumCallback(void* context, WAVEHDR* header);
