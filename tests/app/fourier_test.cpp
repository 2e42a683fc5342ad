/*
 * Checks the FFT and the spectrum reader built on it. The transform is compared bin by bin with a
 * direct DFT, for real-only and complex input, and must invert back to its input unscaled. Large
 * sizes must round trip and find a pure tone, and refused sizes or null arrays must leave the
 * outputs untouched. The spectrum checks feed 16384 stereo frames and cover silence, single tones,
 * every bin against a full transform of the left channel, clamping and a short buffer.
 */
#include "app/fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/spectrum.h"

namespace {

// Reduces j * k modulo n before forming the angle, so the angle stays below 2π and keeps its
// precision even for the 512-point case.
std::vector<std::complex<double>> NaiveDft(const std::vector<double>& re, const std::vector<double>& im) {
  const std::size_t n = re.size();
  std::vector<std::complex<double>> out(n);
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t j = 0; j < n; ++j)
      out[k] +=
          std::complex<double>(re[j], im[j]) * std::polar(1.0, -2 * std::numbers::pi * double(j * k % n) / n);
  return out;
}

TEST(FourierTest, BitHelpers) {
  struct Case {
    unsigned n;
    bool power;
    unsigned bits;
  } cases[] = {{0, false, 0}, {1, false, 0}, {2, true, 1}, {3, false, 0}, {6000, false, 4}, {8192, true, 13}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsPowerOfTwo(c.n) != 0, c.power) << c.n;
    EXPECT_EQ(CountBitsNeeded(c.n), c.bits) << c.n;
  }
}

TEST(FourierTest, MatchesTheDefinitionAndInvertsBack) {
  for (unsigned n : {2u, 4u, 8u, 16u, 32u, 64u, 128u, 512u}) {
    std::vector<double> re(n), im(n);
    for (unsigned j = 0; j < n; ++j) {
      // A fixed signal with content in every bin, so a wrong twiddle factor or a wrong output
      // order changes some bin.
      re[j] = std::sin(0.37 * j) + (j % 5) * 0.25;
      im[j] = std::cos(1.3 * j) - 0.5;
    }
    std::vector<double> outRe(n), outIm(n);
    // Real input alone (no imaginary array) first, then the complex input.
    FftTransform(n, FALSE, re.data(), nullptr, outRe.data(), outIm.data());
    const auto wantReal = NaiveDft(re, std::vector<double>(n, 0.0));
    for (unsigned k = 0; k < n; ++k) {
      // The tolerance grows with n because each bin sums n rounded terms: 1e-9 * 512 allows about
      // 5e-7 at the largest size.
      ASSERT_NEAR(outRe[k], wantReal[k].real(), 1e-9 * n) << "n " << n << " bin " << k;
      ASSERT_NEAR(outIm[k], wantReal[k].imag(), 1e-9 * n) << "n " << n << " bin " << k;
    }
    FftTransform(n, FALSE, re.data(), im.data(), outRe.data(), outIm.data());
    const auto want = NaiveDft(re, im);
    for (unsigned k = 0; k < n; ++k) {
      ASSERT_NEAR(outRe[k], want[k].real(), 1e-9 * n) << "n " << n << " bin " << k;
      ASSERT_NEAR(outIm[k], want[k].imag(), 1e-9 * n) << "n " << n << " bin " << k;
    }
    std::vector<double> backRe(n), backIm(n);
    // The inverse must include the 1/n scaling, because the round trip has to give back the
    // samples themselves and not n times them.
    FftTransform(n, TRUE, outRe.data(), outIm.data(), backRe.data(), backIm.data());
    for (unsigned j = 0; j < n; ++j) {
      ASSERT_NEAR(backRe[j], re[j], 1e-12 * n);
      ASSERT_NEAR(backIm[j], im[j], 1e-12 * n);
    }
  }
}

TEST(FourierTest, LargeTransformsRoundTripAndFindTheirTone) {
  for (unsigned n : {8192u, 16384u, 65536u}) {
    std::vector<double> x(n), re(n), im(n), backRe(n), backIm(n);
    // A cosine of exactly 1234 cycles splits its energy between bins 1234 and n - 1234. Each gets
    // n/2 in the real part, for example 4096 when n is 8192.
    for (unsigned j = 0; j < n; ++j) x[j] = std::cos(2 * std::numbers::pi * 1234.0 * j / n);
    FftTransform(n, FALSE, x.data(), nullptr, re.data(), im.data());
    EXPECT_NEAR(re[1234], n / 2.0, 1e-6 * n);
    EXPECT_NEAR(re[n - 1234], n / 2.0, 1e-6 * n);
    FftTransform(n, TRUE, re.data(), im.data(), backRe.data(), backIm.data());
    for (unsigned j = 0; j < n; ++j) {
      // For a real input, the imaginary part must vanish after the round trip.
      ASSERT_NEAR(backRe[j], x[j], 1e-8) << n;
      ASSERT_NEAR(backIm[j], 0.0, 1e-8) << n;
    }
  }
}

TEST(FourierTest, RefusedSizesAndMissingArraysLeaveTheOutputAlone) {
  std::vector<double> in(6000, 1.0), re(6000, 7.0), im(6000, 7.0);
  // Each of these five calls must be refused: size 1, size 6000 (not a power of two), null input,
  // null imaginary output and null real output. Every output element keeps its 7.0.
  FftTransform(1, FALSE, in.data(), nullptr, re.data(), im.data());
  FftTransform(6000, FALSE, in.data(), nullptr, re.data(), im.data());
  FftTransform(8, FALSE, nullptr, nullptr, re.data(), im.data());
  FftTransform(8, FALSE, in.data(), nullptr, re.data(), nullptr);
  FftTransform(8, FALSE, in.data(), nullptr, nullptr, im.data());
  for (double v : re) ASSERT_EQ(v, 7.0);
  for (double v : im) ASSERT_EQ(v, 7.0);
}

// A buffer of 16384 stereo frames whose left channel is `left(frame)` and right channel noise.
template <class F>
std::vector<char> StereoBuffer(F left, WAVEHDR* header) {
  // 16384 frames of two 16-bit samples each give 65536 bytes.
  std::vector<char> data(16384 * 4);
  auto* s = reinterpret_cast<std::int16_t*>(data.data());
  for (int f = 0; f < 16384; ++f) {
    s[2 * f] = left(f);
    // The right channel is a fixed pattern in -15000..14999, so any of it leaking into the
    // spectrum would break the expected values.
    s[2 * f + 1] = static_cast<std::int16_t>((f * 7919) % 30000 - 15000);
  }
  *header = WAVEHDR{};
  // lpData points into the vector. Returning the vector keeps its buffer, so the pointer stays
  // valid as long as the caller keeps `data` alive.
  header->lpData = data.data();
  header->dwBufferLength = header->dwBytesRecorded = static_cast<DWORD>(data.size());
  return data;
}

TEST(SpectrumTest, SilenceGivesZeroEverywhere) {
  WAVEHDR h;
  auto data = StereoBuffer([](int) { return std::int16_t{0}; }, &h);
  std::vector<double> values(kSpectrumPoints, -1.0);
  // Every point must be exactly 0, including bin 0 and the mirrored upper half.
  ASSERT_TRUE(SpectrumValues(&h, values.data()));
  for (double v : values) ASSERT_EQ(v, 0.0);
}

TEST(SpectrumTest, FullScaleSineOnABinPeaksThereAt8191) {
  for (int bin : {1, 93, 1000, 4095}) {
    WAVEHDR h;
    auto data = StereoBuffer(
        [bin](int f) {
          // A full-scale sine with exactly `bin` whole cycles per 8192 samples puts all its energy
          // on that bin.
          return static_cast<std::int16_t>(
              std::lround(32767 * std::sin(2 * std::numbers::pi * bin * f / 8192.0)));
        },
        &h);
    std::vector<double> values(kSpectrumPoints);
    ASSERT_TRUE(SpectrumValues(&h, values.data()));
    // Amplitude 32767 gives a magnitude of 32767 * 8192 / 2, which divided by 8192 is 16383.5.
    // Truncated that is 16383, and halved by integer division it is 8191.
    EXPECT_EQ(values[bin], 8191.0) << bin;
    // The upper half mirrors the lower, so bin 8192 - bin carries the same value.
    EXPECT_EQ(values[8192 - bin], 8191.0) << "mirror of " << bin;
    EXPECT_EQ(values[0], 0.0);
    for (int i = 1; i < kSpectrumBins; ++i) {
      if (i == bin) continue;
      // With whole cycles in the window the other bins stay near zero, below 2 after scaling.
      ASSERT_LT(values[i], 2.0) << "bin " << i << " beside " << bin;
    }
  }
}

// Every bin of a busy left channel (tones, a step and noise) as the full transform of the 8192
// samples gives it, the right channel left out.
TEST(SpectrumTest, EveryBinIsTheFullTransformsMagnitudeOfTheLeftChannel) {
  WAVEHDR h;
  auto data = StereoBuffer(
      [](int f) {
        // Two tones, a 6000 step for 40 of every 1500 samples, and hashed noise of ±800 (unsigned
        // multiplication wraps). The peak stays within 16-bit range: 9000 + 4000 + 6000 + 800 =
        // 19800.
        const double v = 9000 * std::sin(2 * std::numbers::pi * 440 * f / 44100.0) +
                         4000 * std::sin(2 * std::numbers::pi * 3000 * f / 44100.0) +
                         (f % 1500 < 40 ? 6000 : 0) + ((f * 2654435761u) >> 20) % 1600 - 800.0;
        return static_cast<std::int16_t>(std::lround(v));
      },
      &h);
  const auto* frames = reinterpret_cast<const std::int16_t*>(data.data());
  std::vector<double> left(kSpectrumPoints), zero(kSpectrumPoints), re(kSpectrumPoints), im(kSpectrumPoints);
  // Takes only the left samples, the even indices, of the first kSpectrumPoints frames.
  for (int i = 0; i < kSpectrumPoints; ++i) left[i] = frames[2 * i];
  FftTransform(kSpectrumPoints, FALSE, left.data(), zero.data(), re.data(), im.data());
  std::vector<double> values(kSpectrumPoints, -1.0);
  ASSERT_TRUE(SpectrumValues(&h, values.data()));
  EXPECT_EQ(values[0], 0.0);
  int differ = 0;
  for (int k = 1; k < kSpectrumPoints; ++k) {
    // The expected value follows the spectrum's scaling. The magnitude is divided by the point
    // count, truncated, clamped to kSpectrumBinLimit, and then halved by integer division.
    const int full =
        std::min(static_cast<int>(std::hypot(re[k], im[k]) / kSpectrumPoints), kSpectrumBinLimit);
    // The same value; one a rounding apart only where a magnitude lies on a whole number.
    ASSERT_NEAR(values[k], full / 2, 1.0) << "bin " << k;
    differ += values[k] != full / 2;
  }
  // At most two bins may differ by that one step.
  EXPECT_LE(differ, 2);
}

TEST(SpectrumTest, ALoudBinIsClampedNotWrapped) {
  // A square wave of full scale puts more than 16384 into its first bin.
  WAVEHDR h;
  // The sign flips every 64 samples, a period of 128, so the fundamental lands in bin 8192 / 128 =
  // 64.
  auto data = StereoBuffer([](int f) { return std::int16_t((f / 64) % 2 ? -32767 : 32767); }, &h);
  std::vector<double> values(kSpectrumPoints);
  ASSERT_TRUE(SpectrumValues(&h, values.data()));
  // The expected value is the limit halved, because the clamp comes before the halving.
  EXPECT_EQ(values[64], kSpectrumBinLimit / 2);
}

TEST(SpectrumTest, AShortBufferIsNotAnalysed) {
  WAVEHDR h;
  auto data = StereoBuffer([](int) { return std::int16_t{1000}; }, &h);
  // Only 8191 frames are recorded, one short of the 8192 analysed, so the call must report failure
  // and leave the output as it was.
  h.dwBytesRecorded = 8191 * 4;
  std::vector<double> values(kSpectrumPoints, 5.0);
  EXPECT_FALSE(SpectrumValues(&h, values.data()));
  EXPECT_EQ(values[1], 5.0);
}

}  // namespace
