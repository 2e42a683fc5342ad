// Radix-2 complex FFT for the spectrum of the audio input.
#pragma once

#include "platform/core/types.h"

// TRUE when n >= 2 and n is a power of two.
BOOL IsPowerOfTwo(unsigned n);
// Index of the lowest set bit of n (log2 n for a power of two); 0 for n < 2.
unsigned CountBitsNeeded(unsigned n);

// X[k] = sum x[j] e^(-2 pi i jk/n) (the inverse divides by n). `imagIn` may be null (real input).
// Does nothing for a null input or output, or when n is not a power of two of at least 2.
void FftTransform(unsigned n, BOOL inverse, const double* realIn, const double* imagIn, double* realOut,
                  double* imagOut);
