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

namespace {

// Two doubles at once; loads and stores go through memcpy, so no alignment is assumed.
typedef double Pair __attribute__((vector_size(16)));

Pair Load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// Stages of transforms up to this size take their twiddles from tables on the stack.
constexpr unsigned kMaxTablePoints = 8192;

// The twiddles e^(i delta m) of one stage, m < count, split for paired loads.
struct TwiddleTable {
  double re[kMaxTablePoints / 2];
  double im[kMaxTablePoints / 2];
  unsigned count = 0;

  void Fill(unsigned n, double delta) {
    for (unsigned m = 0; m < n; ++m) {
      re[m] = std::cos(delta * m);
      im[m] = std::sin(delta * m);
    }
    count = n;
  }
  // The next stage's table from this one: its even twiddles are these, its odd ones these turned
  // by its delta, so no long recurrence chain limits the speed.
  void DoubleInto(double delta, TwiddleTable& next) const {
    const double turnRe = std::cos(delta), turnIm = std::sin(delta);
    for (unsigned m = 0; m < count; ++m) {
      next.re[2 * m] = re[m];
      next.im[2 * m] = im[m];
      next.re[2 * m + 1] = re[m] * turnRe - im[m] * turnIm;
      next.im[2 * m + 1] = re[m] * turnIm + im[m] * turnRe;
    }
    next.count = 2 * count;
  }
};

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

// Two stages in one pass over a block of 4h: the stage of half h (twiddles w1) pairs a with b and
// c with d, the stage of half 2h (twiddles w2) then a with c and b with d. h is even.
void TwoStages(unsigned h, const TwiddleTable& w1, const TwiddleTable& w2, double* re, double* im) {
  for (unsigned m = 0; m < h; m += 2) {
    double *ra = re + m, *rb = ra + h, *rc = rb + h, *rd = rc + h;
    double *ia = im + m, *ib = ia + h, *ic = ib + h, *id = ic + h;
    const Pair t1r = Load(w1.re + m), t1i = Load(w1.im + m);
    const Pair br = Load(rb), bi = Load(ib), dr = Load(rd), di = Load(id);
    const Pair tbr = t1r * br - t1i * bi, tbi = t1r * bi + t1i * br;
    const Pair tdr = t1r * dr - t1i * di, tdi = t1r * di + t1i * dr;
    const Pair ar = Load(ra), ai = Load(ia), cr = Load(rc), ci = Load(ic);
    const Pair a1r = ar + tbr, a1i = ai + tbi, b1r = ar - tbr, b1i = ai - tbi;
    const Pair c1r = cr + tdr, c1i = ci + tdi, d1r = cr - tdr, d1i = ci - tdi;
    const Pair t2r = Load(w2.re + m), t2i = Load(w2.im + m);
    const Pair t3r = Load(w2.re + m + h), t3i = Load(w2.im + m + h);
    const Pair tcr = t2r * c1r - t2i * c1i, tci = t2r * c1i + t2i * c1r;
    const Pair ter = t3r * d1r - t3i * d1i, tei = t3r * d1i + t3i * d1r;
    Store(ra, a1r + tcr);
    Store(ia, a1i + tci);
    Store(rc, a1r - tcr);
    Store(ic, a1i - tci);
    Store(rb, b1r + ter);
    Store(ib, b1i + tei);
    Store(rd, b1r - ter);
    Store(id, b1i - tei);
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
  TwiddleTable small, large;  // the stages of half h and 2h
  for (unsigned half = blockSize / 2; 2 * half <= n;) {
    const double delta = angleNumerator / (2 * half);
    if (half < 2 || half > kMaxTablePoints / 2) {
      const Twiddles tw(delta);
      for (unsigned i = 0; i < n; i += 2 * half) {
        tw.ForEach(half, [&](unsigned m, double ar, double ai) {
          Butterfly(ar, ai, realOut[i + m], imagOut[i + m], realOut[i + m + half], imagOut[i + m + half]);
        });
      }
      small.count = 0;
      half *= 2;
      continue;
    }
    if (small.count != half) small.Fill(half, delta);
    if (4 * half <= n && 2 * half <= kMaxTablePoints / 2) {
      small.DoubleInto(angleNumerator / (4 * half), large);
      for (unsigned i = 0; i < n; i += 4 * half) TwoStages(half, small, large, realOut + i, imagOut + i);
      half *= 4;
      small.count = 0;
      if (half <= kMaxTablePoints / 2) large.DoubleInto(angleNumerator / (2 * half), small);
      continue;
    }
    for (unsigned i = 0; i < n; i += 2 * half)
      PairedButterflies(half, small.re, small.im, realOut + i, imagOut + i, realOut + i + half,
                        imagOut + i + half);
    half *= 2;
    small.count = 0;
  }

  if (inverse) {
    for (unsigned i = 0; i < n; ++i) {
      realOut[i] /= n;
      imagOut[i] /= n;
    }
  }
}
