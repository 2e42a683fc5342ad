#include "app/fourier.h"

#include <cmath>
#include <cstring>
#include <numbers>

BOOL IsPowerOfTwo(unsigned n) { return n >= 2 && (n & (n - 1)) == 0; }

unsigned CountBitsNeeded(unsigned n) {
  if (n < 2) return 0;
  unsigned bits = 0;
  while (!(n & (1u << bits))) ++bits;
  return bits;
}

unsigned ReverseBitOrder(unsigned index, unsigned bits) {
  unsigned rev = 0;
  for (unsigned i = 0; i < bits; ++i) {
    rev = (rev << 1) | (index & 1);
    index >>= 1;
  }
  return rev;
}

namespace {

// Two doubles at once; loads and stores go through memcpy, so no alignment is assumed.
typedef double Pair __attribute__((vector_size(16)));

Pair Load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// Transforms up to this size take each stage's twiddles from a table on the stack.
constexpr unsigned kMaxTablePoints = 16384;

// Adds 1 to a bit-reversed counter of `bits` bits, so the copy costs no per-index bit loop.
unsigned NextReversed(unsigned rev, unsigned bits) {
  unsigned bit = 1u << (bits - 1);
  while (rev & bit) {
    rev ^= bit;
    bit >>= 1;
  }
  return rev | bit;
}

// The twiddles of one stage, e^(i delta m) for m = 0 .. half-1, from the usual sine recurrence.
struct Twiddles {
  double w, cm1, cm2, sm1, sm2;
  explicit Twiddles(double delta)
      : w(2 * std::cos(-delta)),
        cm1(std::cos(-delta)),
        cm2(std::cos(-2 * delta)),
        sm1(std::sin(-delta)),
        sm2(std::sin(-2 * delta)) {}

  template <class Use>
  void ForEach(unsigned half, Use use) const {
    double ar2 = cm2, ar1 = cm1, ai2 = sm2, ai1 = sm1;
    for (unsigned m = 0; m < half; ++m) {
      const double ar0 = w * ar1 - ar2;
      ar2 = ar1;
      ar1 = ar0;
      const double ai0 = w * ai1 - ai2;
      ai2 = ai1;
      ai1 = ai0;
      use(m, ar0, ai0);
    }
  }
};

// The butterflies of one block: element m of the lower half against element m of the upper half.
void Butterfly(double ar, double ai, double& re0, double& im0, double& re1, double& im1) {
  const double tr = ar * re1 - ai * im1;
  const double ti = ar * im1 + ai * re1;
  re1 = re0 - tr;
  im1 = im0 - ti;
  re0 += tr;
  im0 += ti;
}

// `half` is even: two butterflies per step.
void PairedButterflies(unsigned half, const double* wr, const double* wi, double* re0, double* im0,
                       double* re1, double* im1) {
  for (unsigned m = 0; m < half; m += 2) {
    const Pair ar = Load(wr + m), ai = Load(wi + m);
    const Pair r1 = Load(re1 + m), i1 = Load(im1 + m);
    const Pair r0 = Load(re0 + m), i0 = Load(im0 + m);
    const Pair tr = ar * r1 - ai * i1;
    const Pair ti = ar * i1 + ai * r1;
    Store(re1 + m, r0 - tr);
    Store(im1 + m, i0 - ti);
    Store(re0 + m, r0 + tr);
    Store(im0 + m, i0 + ti);
  }
}

// The bit-reversed copy fused with the first two stages (twiddles 1, and 1 and e^(i delta) = +-i):
// output group g of four takes inputs rev(g), rev(g) + n/2, + n/4 and + 3n/4.
template <bool kComplexInput>
void CopyWithFirstTwoStages(unsigned n, unsigned bits, double s, const double* inRe, const double* inIm,
                            double* re, double* im) {
  const unsigned q = n / 4;
  unsigned base = 0;
  for (unsigned g = 0; g < n; g += 4) {
    const double x0r = inRe[base], x1r = inRe[base + 2 * q], x2r = inRe[base + q], x3r = inRe[base + 3 * q];
    double x0i = 0, x1i = 0, x2i = 0, x3i = 0;
    if constexpr (kComplexInput) {
      x0i = inIm[base];
      x1i = inIm[base + 2 * q];
      x2i = inIm[base + q];
      x3i = inIm[base + 3 * q];
    }
    const double ar = x0r + x1r, ai = x0i + x1i, br = x0r - x1r, bi = x0i - x1i;
    const double cr = x2r + x3r, ci = x2i + x3i, dr = x2r - x3r, di = x2i - x3i;
    const double tr = -s * di, ti = s * dr;
    re[g] = ar + cr;
    im[g] = ai + ci;
    re[g + 2] = ar - cr;
    im[g + 2] = ai - ci;
    re[g + 1] = br + tr;
    im[g + 1] = bi + ti;
    re[g + 3] = br - tr;
    im[g + 3] = bi - ti;
    if (g + 4 < n) base = NextReversed(base, bits - 2);
  }
}

}  // namespace

void FftTransform(unsigned n, BOOL inverse, const double* realIn, const double* imagIn, double* realOut,
                  double* imagOut) {
  if (!realIn || !realOut || !imagOut || !IsPowerOfTwo(n)) return;
  // The twiddle recurrence turns e^(i delta m) out of its seeds, so the forward transform starts
  // from -2 pi to get the e^(-2 pi i jk/n) kernel.
  const double angleNumerator = inverse ? 2.0 * std::numbers::pi : -2.0 * std::numbers::pi;
  const unsigned bits = CountBitsNeeded(n);

  unsigned blockSize = 2;
  if (n >= 4) {
    const double s = std::sin(angleNumerator / 4);
    if (imagIn)
      CopyWithFirstTwoStages<true>(n, bits, s, realIn, imagIn, realOut, imagOut);
    else
      CopyWithFirstTwoStages<false>(n, bits, s, realIn, nullptr, realOut, imagOut);
    blockSize = 8;
  } else {
    for (unsigned j = 0, rev = 0; j < n; ++j) {
      realOut[rev] = realIn[j];
      imagOut[rev] = imagIn ? imagIn[j] : 0.0;
      if (j + 1 < n) rev = NextReversed(rev, bits);
    }
  }
  // Each stage's twiddles e^(i delta m) come from the stage before: the even ones are its twiddles,
  // the odd ones those turned by the new delta, so no long recurrence chain limits the speed.
  double twiddleRe[kMaxTablePoints / 2];
  double twiddleIm[kMaxTablePoints / 2];
  unsigned tabled = 0;  // entries of the table, for the stage with that half size
  for (unsigned half = blockSize / 2; blockSize <= n; half = blockSize, blockSize <<= 1) {
    const double delta = angleNumerator / blockSize;
    if (half >= 2 && half <= kMaxTablePoints / 2) {
      if (tabled == 0) {
        for (unsigned m = 0; m < half; ++m) {
          twiddleRe[m] = std::cos(delta * m);
          twiddleIm[m] = std::sin(delta * m);
        }
      } else {
        const double turnRe = std::cos(delta), turnIm = std::sin(delta);
        for (unsigned m = tabled; m-- > 0;) {
          const double r = twiddleRe[m], i = twiddleIm[m];
          twiddleRe[2 * m] = r;
          twiddleIm[2 * m] = i;
          twiddleRe[2 * m + 1] = r * turnRe - i * turnIm;
          twiddleIm[2 * m + 1] = r * turnIm + i * turnRe;
        }
      }
      tabled = half;
      for (unsigned i = 0; i < n; i += blockSize)
        PairedButterflies(half, twiddleRe, twiddleIm, realOut + i, imagOut + i, realOut + i + half,
                          imagOut + i + half);
      continue;
    }
    const Twiddles tw(delta);
    for (unsigned i = 0; i < n; i += blockSize) {
      tw.ForEach(half, [&](unsigned m, double ar, double ai) {
        Butterfly(ar, ai, realOut[i + m], imagOut[i + m], realOut[i + m + half], imagOut[i + m + half]);
      });
    }
  }

  if (inverse) {
    for (unsigned i = 0; i < n; ++i) {
      realOut[i] /= n;
      imagOut[i] /= n;
    }
  }
}
