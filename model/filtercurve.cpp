// Response curves of a filter: cascades of biquad sections at 192 kHz, summed in dB.
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "model/filter.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The evaluation points padded to a whole number of vector lanes, so that the per-point loops
// vectorise without a scalar remainder; the padding points sit at 0 Hz and are never read back.
constexpr int kLanes = (g_FreqCount + 7) / 8 * 8;

// Evaluation points: the grid frequencies as decimals, in tenths of a hertz, the last one at 20 kHz.
struct EvalTable {
  double cos1[kLanes], sin1[kLanes], cos2[kLanes], sin2[kLanes];
  EvalTable() {
    for (int i = 0; i < kLanes; ++i) {
      double tenths = i >= g_FreqCount       ? 0.0
                      : i == g_FreqCount - 1 ? 200000.0
                                             : std::floor(g_FreqTable[i] * 10.0 + 0.5);
      double w = kPi * tenths / 960000.0;
      cos1[i] = std::cos(w), sin1[i] = std::sin(w);
      cos2[i] = std::cos(2 * w), sin2[i] = std::sin(2 * w);
    }
  }
};

// Squared magnitudes of a cascade, multiplied up section by section; starts at 1 (0 dB).
struct Power {
  double at[kLanes];
  Power() {
    for (double& p : at) p = 1.0;
  }
};

const EvalTable& Eval() {
  static const EvalTable table;
  return table;
}

// Second-order section Qs of each crossover order code (single precision, as the box's designer
// tabled them). Code 0's value belongs to the high-pass only.
struct CrossoverRow {
  int order;
  float q[3];
};
constexpr CrossoverRow kCrossoverRows[14] = {
    {1, {0.5412f}},                    // 0  6dB 1st Order
    {2, {0.5773f}},                    // 1  12dB Bessel
    {2, {0.7071f}},                    // 2  12dB Butterworth
    {2, {0.5f}},                       // 3  12dB Link-Riley
    {3, {0.691f}},                     // 4  18dB Bessel
    {3, {1.0f}},                       // 5  18dB Butterworth
    {4, {0.5219f, 0.8055f}},           // 6  24dB Bessel
    {4, {0.5412f, 1.3065f}},           // 7  24dB Butterworth
    {4, {0.71f, 0.71f}},               // 8  24dB Link-Riley
    {0, {}},                           // 9  never produced
    {0, {}},                           // 10 never produced
    {6, {0.5103f, 0.6112f, 1.0234f}},  // 11 36dB Bessel
    {6, {0.5177f, 0.7071f, 1.932f}},   // 12 36dB Butterworth
    {6, {0.5f, 1.0f, 1.0f}},           // 13 36dB Link-Riley
};

// Squared magnitude of one section at every point, multiplied into `power`. Quotients and the
// test of their denominators are kept apart, so both loops run without branches and vectorise.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
// Four points per instruction where the processor has AVX2; the same operations, so the same values.
__attribute__((target_clones("avx2", "default")))
#endif
void MultiplySectionPower(const BiquadCoeffs& c, Power& power) {
  const EvalTable& e = Eval();
  double den[kLanes], ratio[kLanes];
  for (int i = 0; i < kLanes; ++i) {
    double nr = c.b0 + c.b1 * e.cos1[i] + c.b2 * e.cos2[i];
    double ni = -(c.b1 * e.sin1[i] + c.b2 * e.sin2[i]);
    double dr = 1.0 + c.a1 * e.cos1[i] + c.a2 * e.cos2[i];
    double di = -(c.a1 * e.sin1[i] + c.a2 * e.sin2[i]);
    den[i] = dr * dr + di * di;
    ratio[i] = (nr * nr + ni * ni) / den[i];
  }
  for (int i = 0; i < kLanes; ++i) power.at[i] *= den[i] > 0 ? ratio[i] : 0.0;
}

// log10 of every lane, within two units in the last place of the C library's: x = 2^k * m with m
// in [sqrt(2)/2, sqrt(2)), log(m) by the classic series in s = (m - 1) / (m + 1), then
// log10(x) = k * log10(2) + log(m) / ln(10), the constant split in two for precision. Written
// without branches so it runs on whole vectors (libm's log10 took half of a drag step). Lanes must
// hold positive finite normal numbers; other lanes get a meaningless value.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void Log10Lanes(const double* __restrict x, double* __restrict out) {
  constexpr double kLg1 = 6.666666666666735130e-01, kLg2 = 3.999999999940941908e-01,
                   kLg3 = 2.857142874366239149e-01, kLg4 = 2.222219843214978396e-01,
                   kLg5 = 1.818357216161805012e-01, kLg6 = 1.531383769920937332e-01,
                   kLg7 = 1.479819860511658591e-01;
  constexpr double kInvLn10 = 4.34294481903251816668e-01, kLog10Of2Hi = 3.01029995663611771306e-01,
                   kLog10Of2Lo = 3.69423907715893078616e-13;
  constexpr std::uint64_t kMantissa = 0x000FFFFFFFFFFFFFull, kSqrt2Mantissa = 0x6A09E667F3BCCull;
  constexpr double kTwoTo52 = 4503599627370496.0;
  for (int i = 0; i < kLanes; ++i) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x[i]);
    const std::uint64_t mantissa = bits & kMantissa;
    const std::uint64_t high = mantissa > kSqrt2Mantissa ? 1 : 0;  // then m is halved, k one up
    const double m = std::bit_cast<double>(mantissa | ((0x3FFull - high) << 52));
    // The biased exponent read as a double without an integer conversion.
    const double k = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kTwoTo52) | ((bits >> 52) + high)) -
                     (kTwoTo52 + 1023.0);
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s, w = z * z;
    const double t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
    const double t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const double hfsq = 0.5 * f * f;
    const double logm = f - (hfsq - s * (hfsq + t1 + t2));
    out[i] = k * kLog10Of2Lo + kInvLn10 * logm + k * kLog10Of2Hi;
  }
}

void PowerToDB(const Power& power, double db[g_FreqCount]) {
  double log10[kLanes];
  Log10Lanes(power.at, log10);
  for (int i = 0; i < g_FreqCount; ++i) {
    double p = power.at[i];
    // A zero (or broken) section would give -inf; keep the curve finite.
    db[i] = (p > 1e-30 && std::isfinite(p)) ? 10.0 * log10[i] : -300.0;
  }
}

}  // namespace

int CrossoverOrder(int orderCode) {
  if (orderCode < 0 || orderCode >= 14) return 0;
  return kCrossoverRows[orderCode].order;
}

BiquadCoeffs CalcBiquadCoeffs(BiquadKind kind, double hz, double q, double gainDB) {
  double w0 = 2.0 * kPi * hz / kCurveSampleRate;
  double A = std::pow(10.0, gainDB / 40.0);
  double cs = std::cos(w0), sn = std::sin(w0);
  double alpha = sn / (2.0 * q);
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (kind) {
    case kBiquadPeak:
      b0 = 1 + alpha * A, b1 = -2 * cs, b2 = 1 - alpha * A;
      a0 = 1 + alpha / A, a1 = -2 * cs, a2 = 1 - alpha / A;
      break;
    case kBiquadLowShelf: {
      double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) - (A - 1) * cs + s);
      b1 = 2 * A * ((A - 1) - (A + 1) * cs);
      b2 = A * ((A + 1) - (A - 1) * cs - s);
      a0 = (A + 1) + (A - 1) * cs + s;
      a1 = -2 * ((A - 1) + (A + 1) * cs);
      a2 = (A + 1) + (A - 1) * cs - s;
      break;
    }
    case kBiquadHighShelf: {
      double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) + (A - 1) * cs + s);
      b1 = -2 * A * ((A - 1) + (A + 1) * cs);
      b2 = A * ((A + 1) + (A - 1) * cs - s);
      a0 = (A + 1) - (A - 1) * cs + s;
      a1 = 2 * ((A - 1) - (A + 1) * cs);
      a2 = (A + 1) - (A - 1) * cs - s;
      break;
    }
    case kBiquadHighPass:
      b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2;
      a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
      break;
    case kBiquadLowPass:
      b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2;
      a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
      break;
  }
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

BiquadCoeffs CalcFirstOrderCoeffs(BOOL highPass, double hz) {
  double wc = 2.0 * kPi * hz;
  double k = wc / std::tan(kPi * hz / kCurveSampleRate);
  double a1 = (wc - k) / (k + wc);
  if (highPass) {
    double b0 = k / (k + wc);
    return {b0, -b0, 0, a1, 0};
  }
  double b = wc / (k + wc);
  return {b, b, 0, a1, 0};
}

void CFilter::SetFlatResponse() {
  for (double& r : m_dResponse) r = 0.0;
  m_bResponseValid = false;  // set outside a computation: the next request computes afresh
  ++m_nResponseStamp;
}

void CFilter::CalcPeakCurve() {
  Power power;
  MultiplySectionPower(CalcBiquadCoeffs(kBiquadPeak, GridFreq(m_nFreqIndex), m_dQ, m_dGain), power);
  PowerToDB(power, m_dResponse);
}

void CFilter::CalcShelfCurve() {
  Power power;
  BiquadKind kind = m_nType == kFilterLowShelf ? kBiquadLowShelf : kBiquadHighShelf;
  MultiplySectionPower(CalcBiquadCoeffs(kind, GridFreq(m_nFreqIndex), m_dQ, m_dGain), power);
  PowerToDB(power, m_dResponse);
}

void CFilter::CalcHighPassCurve() { CalcCrossoverCurve(TRUE); }
void CFilter::CalcLowPassCurve() { CalcCrossoverCurve(FALSE); }

void CFilter::CalcCrossoverCurve(BOOL highPass) {
  int order = CrossoverOrder(m_nCrossoverOrder);
  if (order == 0) {
    SetFlatResponse();
    return;
  }
  // The curve's corner sits one grid step below the handle's frequency.
  int index = ClampFreqIndex(m_nCrossoverFreqIndex);
  double fc = g_FreqTable[index > 0 ? index - 1 : 0];
  const CrossoverRow& row = kCrossoverRows[m_nCrossoverOrder];
  BiquadKind kind = highPass ? kBiquadHighPass : kBiquadLowPass;
  Power power;
  for (int s = 0; s < order / 2; ++s) MultiplySectionPower(CalcBiquadCoeffs(kind, fc, row.q[s], 0.0), power);
  if (order == 1) {
    // The 6 dB high-pass is drawn as a second-order section; only the low-pass is first order.
    if (highPass)
      MultiplySectionPower(CalcBiquadCoeffs(kBiquadHighPass, fc, row.q[0], 0.0), power);
    else
      MultiplySectionPower(CalcFirstOrderCoeffs(FALSE, fc), power);
  } else if (order == 3) {
    MultiplySectionPower(CalcFirstOrderCoeffs(highPass, fc), power);
  }
  PowerToDB(power, m_dResponse);
}
