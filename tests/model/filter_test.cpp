/*
 * Tests CFilter, one EQ band or one crossover filter. Once Place has set its EQ type, channel,
 * index and plot, each setter writes one word of g_ParamImage at a place those fix and raises a
 * change flag; the Update and Calc calls turn indexes into hertz, Q and dB values, recompute the
 * response at every grid point and move the 16-pixel handle. Drags map pixels back to indexes, and
 * a fixed 68-byte record is serialized, checked on load and copied.
 */
#include "model/filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/viewtable.h"
#include "platform/io/archive.h"
#include "platform/io/file.h"
#include "tests/model/modelstate.h"

namespace {

// Three decades from 20 Hz to 20 kHz at 200 px each across, and 36 dB at 10 px each down.
constexpr int kW = 600, kH = 360;

// 20 log10 |H| of one section at curve point i, straight from its transfer function. The curve is
// evaluated at the table's frequencies in tenths of a hertz, its last point at 20 kHz.
double SectionDB(const BiquadCoeffs& s, int i) {
  // 19.7 Hz becomes 197 tenths; the last point is 200000 tenths, 20 kHz, rather than the table's
  // 20200 Hz.
  const double tenths = i == g_FreqCount - 1 ? 200000.0 : std::floor(g_FreqTable[i] * 10.0 + 0.5);
  const double w = std::numbers::pi * tenths / (5.0 * kCurveSampleRate);  // 2 pi f / rate
  const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2.0 * w);
  // Evaluates (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) with z^-1 = e^(-jw).
  return 20.0 * std::log10(std::abs((s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2)));
}

// Each case starts, and leaves the program's state, as the program starts.
class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override { modeltest::ResetModelState(); }
  void TearDown() override { modeltest::ResetModelState(); }
  // Sets EQ type, channel and index, which fix the filter's image words, before the layout, so
  // later setters know where to write and updates can place the handle.
  static void Place(CFilter& f, int eqType, int channel, int index) {
    f.SetEQType(eqType);
    f.SetChannel(channel);
    f.SetIndex(index);
    f.SetPlotRect(CRect(kPlotLeft, kPlotTop, kPlotLeft + kW, kPlotTop + kH));
  }
  // Clears the band flag before the crossover setters, then turns the index into hertz with
  // CalcCrossoverFreq so that UpdateFreq draws at that frequency.
  static void MakeCrossover(CFilter& f, short type, short slope, short index) {
    f.InitType(type);
    f.SetEQBand(FALSE);
    f.SetCrossoverType(slope);
    f.SetCrossoverFreqIndex(index);
    f.CalcCrossoverFreq(index);
    f.UpdateFreq();
  }
};

double Round(double v, int decimals) {
  double s = std::pow(10.0, decimals);
  return std::round(v * s) / s;
}

// A new filter is a flat peak band at index 0 with gain index 120 (0 dB) and Q index 16, with no
// flag raised. Its Q value, 2.05, is not the table's 1.0 at index 16.
TEST_F(FilterTest, NewFilterDefaults) {
  CFilter f;
  EXPECT_TRUE(f.IsEQBand());
  EXPECT_EQ(f.GetType(), kFilterPeak);
  EXPECT_EQ(f.GetFreqIndex(), 0);
  EXPECT_EQ(f.GetGainIndex(), 120);
  EXPECT_EQ(f.GetQIndex(), 16);
  EXPECT_EQ(f.GetSlopeIndex(), 0);
  EXPECT_DOUBLE_EQ(f.GetFreq(), 19.7);
  EXPECT_DOUBLE_EQ(f.GetQ(), 2.05);
  EXPECT_DOUBLE_EQ(f.GetGain(), 0.0);
  EXPECT_EQ(f.GetCrossoverType(), 0);
  EXPECT_EQ(f.GetCrossoverFreqIndex(), 0);
  EXPECT_DOUBLE_EQ(f.GetCrossoverFreq(), 19.7);
  EXPECT_TRUE(f.IsFlat());
  EXPECT_FALSE(f.IsTypeChanged() || f.IsFreqChanged() || f.IsGainChanged() || f.IsQChanged() ||
               f.IsSlopeChanged() || f.IsCrossoverTypeChanged() || f.IsCrossoverFreqChanged());
  EXPECT_EQ(f.m_nReserved1 | f.m_nReserved2 | f.m_nReserved3 | f.m_nReserved4, 0);
}

// For each route the five band setters fill five consecutive words from bandWord0 in the order
// type, frequency, gain, Q, slope, and touch no other word; type 0, channel 1, index 2 starts at
// 105 + 5 × 2 = 115.
TEST_F(FilterTest, SettersWriteTheirImageWordAndRaiseTheirFlag) {
  const struct {
    int eqType, channel, index;
    int bandWord0;  // image word of the band's type
  } rows[] = {{0, 1, 2, 115},   {1, 0, 1, 202},   {2, 1, 3, 366},   {3, 0, 6, 495},  {4, 0, 0, 560},
              {5, 3, 9, 874},   {6, 2, 0, 1042},  {7, 1, 4, 1275},  {8, 0, 9, 1371}, {9, 0, 2, 1474},
              {12, 0, 4, 1543}, {13, 1, 0, 1575}, {14, 0, 2, 1490}, {15, 0, 1, 1500}};
  for (const auto& r : rows) {
    std::memset(g_ParamImage, 0, sizeof g_ParamImage);
    CFilter f;
    Place(f, r.eqType, r.channel, r.index);
    f.SetType(3);
    f.SetFreqIndex(301);
    f.SetGainIndex(133);
    f.SetQIndex(44);
    f.SetSlopeIndex(27);
    const short expected[5] = {3, 301, 133, 44, 27};
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(g_ParamImage[r.bandWord0 + k], expected[k]) << r.eqType << " word " << k;
    EXPECT_TRUE(f.IsTypeChanged() && f.IsFreqChanged() && f.IsGainChanged() && f.IsQChanged() &&
                f.IsSlopeChanged());
    int nonZero = 0;
    for (short w : g_ParamImage) nonZero += w != 0;
    EXPECT_EQ(nonZero, 5) << r.eqType;
  }
}

TEST_F(FilterTest, CrossoverSettersWriteHighOrLowPassWords) {
  CFilter hp, lp;
  Place(hp, 6, 3, 10);  // surround channel 3: crossover at 879 + 213 + 16
  Place(lp, 6, 3, 11);
  // The high-pass writes slope type and index to the first pair of crossover words, the low-pass
  // to the second pair.
  MakeCrossover(hp, kFilterHighPass, 8, 40);
  MakeCrossover(lp, kFilterLowPass, 12, 300);
  EXPECT_EQ(g_ParamImage[1108], 8);
  EXPECT_EQ(g_ParamImage[1109], 40);
  EXPECT_EQ(g_ParamImage[1110], 12);
  EXPECT_EQ(g_ParamImage[1111], 300);
  EXPECT_TRUE(lp.IsCrossoverTypeChanged() && lp.IsCrossoverFreqChanged());

  // An EQ without a crossover stores and flags but writes nothing.
  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  CFilter dyn;
  Place(dyn, 1, 0, 3);
  MakeCrossover(dyn, kFilterLowPass, 2, 100);
  EXPECT_EQ(dyn.GetCrossoverFreqIndex(), 100);
  EXPECT_TRUE(dyn.IsCrossoverFreqChanged());
  for (short w : g_ParamImage) ASSERT_EQ(w, 0);
}

// With g_MicLink 1, frequency and gain edits to mic B (EQ type 2, channel 1) on route 2 raise no
// flag; another route, type, channel or link value raises them.
TEST_F(FilterTest, MicLinkHoldsMicBFrequencyAndGainFlags) {
  const struct {
    int route, eqType, channel, link;
    bool flagged;
  } rows[] = {
      {2, 2, 1, 1, false},  // mic B while linked on the mic route
      {2, 2, 1, 0, true},  {2, 2, 0, 1, true},
      {5, 2, 1, 1, true},  {2, 5, 1, 1, true},  // another module's channel 1 is not mic B
  };
  for (const auto& r : rows) {
    g_MicLink = r.link;
    CFilter f;
    Place(f, r.eqType, r.channel, 3);
    f.SetGainIndex(150, r.route);
    f.SetFreqIndex(77, r.route);
    EXPECT_EQ(f.IsGainChanged() != 0, r.flagged) << r.route << r.eqType << r.channel << r.link;
    EXPECT_EQ(f.IsFreqChanged() != 0, r.flagged);
    // Mic B's band 3 starts at word 366, so its gain index is word 368.
    if (r.eqType == 2 && r.channel == 1) {
      EXPECT_EQ(g_ParamImage[368], 150);  // written all the same
    }
  }
}

// Type 0 is flat; type 1 is flat only while the gain index is 120, and 121 (+0.2 dB) already bends
// it.
TEST_F(FilterTest, TypeGainAndCrossoverTypeDriveFlatness) {
  CFilter f;
  Place(f, 2, 0, 0);
  f.SetType(0);
  EXPECT_TRUE(f.IsFlat());
  f.SetType(1);
  f.SetGainIndex(121);
  f.UpdateGain();
  EXPECT_FALSE(f.IsFlat());
  f.SetGainIndex(120);
  f.UpdateGain();
  EXPECT_TRUE(f.IsFlat());

  // An unknown type is written to the image but not taken.
  f.SetType(9);
  EXPECT_EQ(f.GetType(), 1);
  EXPECT_EQ(g_ParamImage[221 + 15], 9);

  CFilter x;
  Place(x, 2, 0, 20);
  // Slope type 11 gives family 2 and order 12; switching to crossover type 0 flattens every point
  // to 0 dB and keeps both codes.
  MakeCrossover(x, kFilterHighPass, 11, 50);
  EXPECT_EQ(x.m_nCrossoverFamily, 2);
  EXPECT_EQ(x.m_nCrossoverOrder, 12);
  EXPECT_FALSE(x.IsFlat());
  x.SetCrossoverType(0);
  EXPECT_TRUE(x.IsFlat());
  EXPECT_EQ(x.m_nCrossoverFamily, 2);
  EXPECT_EQ(x.m_nCrossoverOrder, 12);
  for (double r : x.m_dResponse) ASSERT_EQ(r, 0.0);
}

TEST_F(FilterTest, CrossoverCodesFollowTheSlopeType) {
  // Codes by slope type, read from 1 up. Order codes 9, 10 and 14 never occur, and the record test
  // below refuses 9 and 14.
  const short family[] = {0, 0, 1, 1, 2, 1, 2, 1, 2, 0, 1, 2, 0};
  const short order[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13};
  for (short t = 1; t <= 12; ++t) {
    CFilter f;
    Place(f, 5, 0, 10);
    MakeCrossover(f, kFilterLowPass, t, 100);
    EXPECT_EQ(f.m_nCrossoverFamily, family[t]) << t;
    EXPECT_EQ(f.m_nCrossoverOrder, order[t]) << t;
  }
}

// Peak at 1000 Hz, +6 dB and Q 1.0: 6.00 dB at the centre and 1.88 dB at points 168 and 240, an
// octave either side.
TEST_F(FilterTest, BandCurvesAtKnownPoints) {
  CFilter peak;
  Place(peak, 2, 0, 0);
  peak.SetFreqIndex(204);
  peak.SetGainIndex(150);
  peak.UpdateGain();
  peak.SetQIndex(16);
  peak.UpdateQ();
  EXPECT_EQ(Round(peak.m_dResponse[204], 2), 6.00);
  EXPECT_EQ(Round(peak.m_dResponse[168], 2), 1.88);
  EXPECT_EQ(Round(peak.m_dResponse[240], 2), 1.88);

  // A low shelf at 1000 Hz with slope 1.0 gives the full +6 dB at the bottom, half of it, 3 dB, at
  // the corner and -0.01 dB at the top.
  CFilter low;
  Place(low, 2, 0, 1);
  low.SetType(kFilterLowShelf);
  low.SetFreqIndex(204);
  low.SetGainIndex(150);
  low.UpdateGain();
  low.SetSlopeIndex(16);
  low.UpdateSlope();
  EXPECT_EQ(Round(low.m_dResponse[0], 2), 6.00);
  EXPECT_EQ(Round(low.m_dResponse[204], 2), 3.00);
  EXPECT_EQ(Round(low.m_dResponse[360], 2), -0.01);

  CFilter high;
  Place(high, 2, 0, 2);
  // The high shelf mirrors it: 0 dB at the bottom, 3 dB at the corner and within 0.05 dB of +6 at
  // the top.
  high.SetType(kFilterHighShelf);
  high.SetFreqIndex(204);
  high.SetGainIndex(150);
  high.UpdateGain();
  high.SetSlopeIndex(16);
  high.UpdateSlope();
  EXPECT_EQ(Round(high.m_dResponse[204], 2), 3.00);
  EXPECT_EQ(Round(high.m_dResponse[0], 2), 0.00);
  EXPECT_NEAR(high.m_dResponse[360], 6.0, 0.05);

  // Bypass is flat whatever its gain.
  CFilter bypass;
  Place(bypass, 2, 0, 3);
  bypass.SetGainIndex(170);
  bypass.UpdateGain();
  // The type changes after the gain update, so SetType alone must redraw the curve.
  bypass.SetType(kFilterBypass);
  for (double r : bypass.m_dResponse) ASSERT_EQ(r, 0.0);
}

// Every point of a single-section curve is 20 log10 |H| of the section's own response, to far
// below anything drawn, from deep cuts to boosts and across the whole grid.
TEST_F(FilterTest, SingleSectionCurvesMatchTheSectionResponseEverywhere) {
  // Rows run from full cuts (gain index 0) to full boosts (180) and from index 10 to 355; gain
  // index 121 is a +0.2 dB boost.
  struct Case {
    short type, freqIndex, gainIndex, widthIndex;
  } cases[] = {
      {kFilterPeak, 204, 150, 16}, {kFilterPeak, 10, 0, 0},          {kFilterPeak, 355, 180, 100},
      {kFilterLowShelf, 60, 0, 0}, {kFilterHighShelf, 300, 180, 28}, {kFilterHighShelf, 120, 121, 5},
  };
  for (const Case& c : cases) {
    CFilter f;
    Place(f, 2, 0, 0);
    f.SetType(c.type);
    f.SetFreqIndex(c.freqIndex);
    f.SetGainIndex(c.gainIndex);
    f.UpdateGain();
    const bool shelf = c.type != kFilterPeak;
    f.SetQIndex(c.widthIndex);
    f.SetSlopeIndex(c.widthIndex);
    if (shelf)
      f.UpdateSlope();
    else
      f.UpdateQ();
    // The reference section is built from the table frequency and the filter's own Q and gain
    // values, so only the curve evaluation is compared.
    const BiquadKind kind = c.type == kFilterPeak       ? kBiquadPeak
                            : c.type == kFilterLowShelf ? kBiquadLowShelf
                                                        : kBiquadHighShelf;
    const BiquadCoeffs s = CalcBiquadCoeffs(kind, g_FreqTable[c.freqIndex], f.GetQ(), f.GetGain());
    for (int i = 0; i < g_FreqCount; ++i)
      ASSERT_NEAR(f.m_dResponse[i], SectionDB(s, i), 1e-9) << c.type << "/" << c.freqIndex << " at " << i;
  }
}

// Crossovers at index 100, read at point 99 next to the corner and at 63 or 135, about an octave
// away at 36 points per octave.
TEST_F(FilterTest, CrossoverCurvesAtKnownPoints) {
  const struct {
    short type, slope;
    int point;
    int decimals;
    double db;
  } rows[] = {
      {kFilterHighPass, 3, 99, 2, -3.01}, {kFilterHighPass, 3, 63, 1, -12.3},
      {kFilterHighPass, 9, 99, 2, -5.95}, {kFilterHighPass, 1, 99, 2, -5.33},
      {kFilterHighPass, 1, 63, 1, -13.5}, {kFilterLowPass, 1, 99, 2, -3.01},
      {kFilterLowPass, 1, 135, 2, -7.02},
  };
  for (const auto& r : rows) {
    CFilter f;
    Place(f, 5, 0, r.type == kFilterHighPass ? 10 : 11);
    MakeCrossover(f, r.type, r.slope, 100);
    EXPECT_EQ(Round(f.m_dResponse[r.point], r.decimals), r.db) << r.type << "/" << r.slope << " @" << r.point;
  }
  // Every real slope type is actually drawn, and none yields a non-finite point.
  for (short type : {kFilterHighPass, kFilterLowPass})
    for (short slope = 1; slope <= 12; ++slope) {
      CFilter f;
      Place(f, 5, 0, 10);
      MakeCrossover(f, type, slope, 200);
      // 100 points past the corner at 200, nearly three octaves into the stop band, every slope
      // must cut more than 10 dB.
      int farPoint = type == kFilterHighPass ? 100 : 300;
      EXPECT_LT(f.m_dResponse[farPoint], -10.0) << type << "/" << slope;
      for (double v : f.m_dResponse) ASSERT_TRUE(std::isfinite(v));
    }
}

// A high-pass at index 0 or a low-pass at 360 passes the whole grid, and crossover type 0
// bypasses; each must give exactly 0 dB at every point.
TEST_F(FilterTest, CrossoverAtTheEndsOrBypassedIsFlat) {
  const struct {
    short type, slope, index;
  } rows[] = {{kFilterHighPass, 12, 0},
              {kFilterLowPass, 12, 360},
              {kFilterHighPass, 0, 150},
              {kFilterLowPass, 0, 150}};
  for (const auto& r : rows) {
    CFilter f;
    Place(f, 5, 0, 10);
    // Bypass rows are built with slope 12 and switched to type 0 after a real curve exists, so the
    // switch itself must clear it.
    MakeCrossover(f, r.type, 12, r.index);
    if (r.slope == 0) f.SetCrossoverType(0);
    for (double v : f.m_dResponse) ASSERT_EQ(v, 0.0) << r.type << "/" << r.index;
  }
}

TEST_F(FilterTest, HandleGeometry) {
  CFilter f;
  Place(f, 2, 0, 0);
  f.SetFreqIndex(204);
  f.UpdateFreq();
  // 1 kHz: FreqToX = log10(50) × 200 = 339.79; 0 dB at y 120.
  EXPECT_EQ(f.m_rcHandle, CRect(331 + 35, 112 + 10, 347 + 35, 128 + 10));
  f.SetFreqIndex(0);
  f.SetGainIndex(180);
  f.UpdateGain();
  EXPECT_EQ(f.m_rcHandle, CRect(35, 10, 16 + 35, 26));  // held in the top-left corner, wholly on the plot
  f.SetFreqIndex(360);
  f.SetGainIndex(0);
  f.UpdateGain();
  EXPECT_EQ(f.m_rcHandle, CRect(584 + 35, 344 + 10, 600 + 35, 360 + 10));  // the bottom-right corner

  // A low-pass handle at index 360 sits at the right edge on the 0 dB line, y 120 plus the offset.
  CFilter lp;
  Place(lp, 2, 0, 21);
  MakeCrossover(lp, kFilterLowPass, 3, 360);
  EXPECT_EQ(lp.m_rcHandle, CRect(584 + 35, 112 + 10, 600 + 35, 128 + 10));

  // Gains far beyond the plot put the handle at its edge; nothing overflows on the way.
  for (double gain : {-1e300, 1e300, -1e9}) {
    // m_dGain is set directly, bypassing the gain index, so values no index could give reach
    // CalcBandHandle.
    f.m_dGain = gain;
    f.CalcBandHandle();
    EXPECT_EQ(f.m_rcHandle.top, gain > 0 ? 10 : 344 + 10) << gain;
  }
}

// Tips number the band from 1 and give frequency to one decimal, Q to two and gain to one; a shelf
// shows its slope (index 28 is 2.00), and gain index 95 is (95 - 120) × 0.2 = -5.0 dB.
TEST_F(FilterTest, TipTexts) {
  CFilter f;
  Place(f, 2, 0, 0);
  f.SetFreqIndex(2);
  EXPECT_EQ(f.GetTipText(), "EQ1\nFre:20.5Hz\nQ:1.00\nGain:0.0dB");
  f.SetIndex(4);
  f.SetType(kFilterLowShelf);
  f.SetSlopeIndex(28);
  f.SetGainIndex(95);
  f.UpdateGain();
  EXPECT_EQ(f.GetTipText(), "EQ5\nFre:20.5Hz\nQ:2.00\nGain:-5.0dB");
  EXPECT_EQ(f.m_strTip, "EQ5\nFre:20.5Hz\nQ:2.00\nGain:-5.0dB");

  CFilter hp, lp;
  Place(hp, 2, 0, 20);
  Place(lp, 2, 0, 21);
  MakeCrossover(hp, kFilterHighPass, 2, 204);
  MakeCrossover(lp, kFilterLowPass, 2, 360);
  EXPECT_EQ(hp.GetTipText(), "HPF:1000.0Hz");
  EXPECT_EQ(lp.GetTipText(), "LPF:20200.0Hz");
}

// Band drags on a 600 × 360 plot; the grab point is the handle centre.
TEST_F(FilterTest, DragBandCases) {
  // User limits: music row 0 at most +6 dB (150), at least -10 dB (70); mic row 1 at most +2 dB (130).
  g_ParamImage[1479 + 31] = 150;
  g_ParamImage[1479 + 32] = 70;
  g_ParamImage[1479 + 31 + 2 * 4] = 130;
  g_ParamImage[1479 + 32 + 2 * 4] = 0;
  // Limits no limit field can hold (a box or file may carry them) count as their fields show them.
  g_ParamImage[1479 + 31 + 2 * 5] = 200;
  g_ParamImage[1479 + 31 + 2 * 2] = -10;
  g_ParamImage[1479 + 32 + 2 * 3] = 500;
  // Each row drags a band at index 203 from its handle centre and gives the expected indexes and
  // return value. Above the plot the gain clamps to 180 and below it to 0, unless the route's
  // limit words narrow that, as route 14 row 0 stops at 150 and 70.
  const struct {
    const char* name;
    int route, eqType, index;
    CPoint to;
    int freqIndex, gainIndex;
    BOOL result;
  } rows[] = {
      {"left edge", 2, 2, 0, CPoint(35, 130), 1, 120, TRUE},
      {"right edge", 2, 2, 0, CPoint(635, 130), 360, 120, TRUE},
      {"above the top", 2, 2, 0, CPoint(373, -40), 203, 180, TRUE},
      {"at the bottom", 2, 2, 0, CPoint(373, 400), 203, 0, TRUE},
      {"route 14 top", 14, 14, 0, CPoint(373, 10), 203, 150, TRUE},
      {"route 14 bottom", 14, 14, 0, CPoint(373, 370), 203, 70, TRUE},
      {"route 15 top", 15, 15, 1, CPoint(373, 0), 203, 130, TRUE},
      {"route 15 max gain above +12 dB", 15, 15, 2, CPoint(373, 0), 203, 180, TRUE},
      {"route 14 max gain below every gain", 14, 14, 2, CPoint(373, 10), 203, 120, TRUE},
      {"route 15 max cut above every gain", 15, 15, 0, CPoint(373, 370), 203, 120, FALSE},
      {"onto its own handle", 2, 2, 0, CPoint(373, 130), 203, 120, FALSE},
      {"small move on the same indexes", 2, 2, 0, CPoint(374, 130), 203, 120, FALSE},
  };
  for (const auto& r : rows) {
    CFilter f;
    Place(f, r.eqType, 0, r.index);
    // Index, frequency value and handle are brought in step, so a grab at the handle centre leaves
    // a zero drag offset.
    f.SetFreqIndex(203);
    f.CalcFreqHz();
    f.UpdateFreq();
    f.BeginDrag(f.m_rcHandle.CenterPoint());
    EXPECT_EQ(f.m_ptDragOffset, CPoint(0, 0));
    EXPECT_EQ(f.DragBand(r.to, r.route), r.result) << r.name;
    EXPECT_EQ(f.GetFreqIndex(), r.freqIndex) << r.name;
    EXPECT_EQ(f.GetGainIndex(), r.gainIndex) << r.name;
    EXPECT_DOUBLE_EQ(f.GetFreq(), g_FreqTable[r.freqIndex]) << r.name;
    EXPECT_DOUBLE_EQ(f.GetGain(), GainIndexToDB(r.gainIndex)) << r.name;
  }
  // A crossover filter ignores band drags: false is returned and its band index stays 0.
  CFilter hp;
  Place(hp, 2, 0, 20);
  MakeCrossover(hp, kFilterHighPass, 3, 100);
  EXPECT_FALSE(hp.DragBand(CPoint(300, 50), kRouteMic));
  EXPECT_EQ(hp.GetFreqIndex(), 0);
}

TEST_F(FilterTest, DragBandComparesWithTheStoredIndexes) {
  // A page set index 200 and gain 150 without touching the frequency and gain values.
  CFilter f;
  Place(f, 2, 0, 0);
  f.SetFreqIndex(200);
  f.SetGainIndex(150);
  f.UpdateFreq();
  f.SetFreqChanged(FALSE);
  f.SetGainChanged(FALSE);
  ASSERT_DOUBLE_EQ(f.GetFreq(), 19.7);
  // Dragged to where the stale frequency value pointed: the stored index does change.
  EXPECT_TRUE(f.DragBand(CPoint(35, 130), kRouteMic));
  EXPECT_EQ(f.GetFreqIndex(), 1);
  EXPECT_TRUE(f.IsFreqChanged());
  // Band 0 of type 2, channel 0 keeps its frequency index in word 221 + 16 = 237.
  EXPECT_EQ(g_ParamImage[221 + 16], 1);
}

TEST_F(FilterTest, DragCrossoverCases) {
  CFilter lp;
  Place(lp, 5, 0, 11);
  MakeCrossover(lp, kFilterLowPass, 3, 200);  // frequency value still 20200 Hz from creation
  lp.m_dCrossoverFreq = 20200;
  lp.SetCrossoverFreqChanged(FALSE);
  // To the right edge: index 360 differs from the stored 200.
  EXPECT_TRUE(lp.DragCrossover(CPoint(700, 130)));
  EXPECT_EQ(lp.GetCrossoverFreqIndex(), 360);
  // Type 5, channel 0 keeps the low-pass index in word 595 + 19 = 614, and the frequency value
  // follows the new index.
  EXPECT_EQ(g_ParamImage[595 + 19], 360);
  EXPECT_DOUBLE_EQ(lp.GetCrossoverFreq(), 20200.0f);
  // A move that stays on the same index changes nothing.
  lp.SetCrossoverFreqChanged(FALSE);
  EXPECT_FALSE(lp.DragCrossover(CPoint(640, 130)));
  EXPECT_FALSE(lp.IsCrossoverFreqChanged());
  // Within 5 pixels of the left edge: index 0, for a low-pass too.
  EXPECT_TRUE(lp.DragCrossover(CPoint(40, 130)));
  EXPECT_EQ(lp.GetCrossoverFreqIndex(), 0);
  EXPECT_TRUE(lp.IsCrossoverFreqChanged());
  EXPECT_TRUE(lp.DragCrossover(CPoint(0, 130)));  // reported every time

  CFilter hp;
  Place(hp, 5, 0, 10);
  MakeCrossover(hp, kFilterHighPass, 3, 0);
  EXPECT_TRUE(hp.DragCrossover(CPoint(35 + 200, 130)));  // 200 Hz
  EXPECT_EQ(hp.GetCrossoverFreqIndex(), 121);            // 200 Hz lies midway: the upper index
  EXPECT_EQ(g_ParamImage[595 + 17], 121);
}

// Runs every update, tip and crossover path with words outside every table, both ends of short
// included; each call must finish and every response point must stay below 1000 dB, which also
// rules out NaN.
TEST_F(FilterTest, OutOfRangeIndexesNeverLeaveTheTables) {
  // Words as a box's read-back may deliver them.
  const short bad[] = {-1, -32768, 361, 500, 32767};
  for (short v : bad) {
    CFilter f;
    Place(f, 2, 1, 0);
    f.InitType(kFilterPeak);
    f.SetFreqIndex(v);
    f.SetGainIndex(v);
    f.SetQIndex(v);
    f.SetSlopeIndex(v);
    f.UpdateGain();
    f.UpdateQ();
    f.UpdateFreq();
    f.UpdateSlope();
    f.CalcFreqHz();
    f.CalcQ();
    f.GetTipText();
    f.SetType(kFilterLowShelf);
    f.UpdateSlope();
    f.GetTipText();
    CFilter x;
    Place(x, 2, 1, 21);
    MakeCrossover(x, kFilterLowPass, v, v);
    x.GetTipText();
    x.SetCrossoverType(4);
    x.UpdateLowPassFreq();
    for (double r : x.m_dResponse) ASSERT_TRUE(r < 1000.0) << v;  // no runaway boost, no NaN
  }
}

// Store writes a filter through an archive, StoreBytes and ReadBytes move raw bytes so records can
// be read field by field or damaged, and Load reports whether Serialize threw.
class BandRecordTest : public FilterTest {
 protected:
  CString Path(const char* name) { return CString(ZORBEL_TEST_OUTPUT) + "/" + name; }
  void Store(CFilter& f, const CString& path) {
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    f.Serialize(ar);
    ar.Close();
    // The archive is closed first so its buffered bytes reach the file before the file closes.
    file.Close();
  }
  void StoreBytes(const std::vector<BYTE>& bytes, const CString& path) {
    std::ofstream out(path.GetString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<BYTE> ReadBytes(const CString& path) {
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
  }
  // Loads the file into f; false when the archive refused it.
  bool Load(CFilter& f, const CString& path) {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    try {
      f.Serialize(ar);
    } catch (CException* e) {
      e->Delete();
      return false;
    }
    return true;
  }
};

// memcpy reads fields at offsets such as 14 and 22, which are not aligned for double.
template <typename T>
T At(const std::vector<BYTE>& b, size_t offset) {
  T v;
  std::memcpy(&v, &b[offset], sizeof v);
  return v;
}

// The record: band flag int at 0; type, frequency, gain, Q and slope index shorts at 4 to 12;
// frequency, Q and gain doubles at 14, 22 and 30; a reserved int at 38; crossover type, index,
// family and order shorts at 42 to 48; a reserved short at 50; the crossover frequency double at
// 52; reserved shorts at 60 and 62; an int at 64 written as 0.
TEST_F(BandRecordTest, LayoutAndRoundTrip) {
  CFilter f;
  Place(f, 5, 0, 3);
  f.SetType(kFilterHighShelf);
  f.SetFreqIndex(250);
  f.SetGainIndex(99);
  f.SetQIndex(30);
  f.SetSlopeIndex(20);
  // The frequency value is set apart from its index, to show the record stores the value as it
  // stands.
  f.m_dFreq = 2420.0;
  f.UpdateGain();
  f.UpdateSlope();
  f.m_nReserved1 = 0x11223344;
  f.m_nCrossoverType = 7;
  f.m_nCrossoverFreqIndex = 77;
  f.m_nCrossoverFamily = 1;
  f.m_nCrossoverOrder = 6;
  f.m_nReserved2 = 0x5566;
  f.m_dCrossoverFreq = 77.5;
  f.m_nReserved3 = 0x0102;
  f.m_nReserved4 = 0x0304;
  Store(f, Path("band.rec"));
  std::vector<BYTE> b = ReadBytes(Path("band.rec"));
  ASSERT_EQ(b.size(), static_cast<size_t>(kBandRecordBytes));
  EXPECT_EQ(At<int>(b, 0), 1);
  EXPECT_EQ(At<short>(b, 4), 3);
  EXPECT_EQ(At<short>(b, 6), 250);
  EXPECT_EQ(At<short>(b, 8), 99);
  EXPECT_EQ(At<short>(b, 10), 30);
  EXPECT_EQ(At<short>(b, 12), 20);
  EXPECT_EQ(At<double>(b, 14), 2420.0);
  // For a shelf the Q double holds the slope value, slope table entry 20; the gain double for
  // index 99 is (99 - 120) × 0.2 = -4.2 dB.
  EXPECT_EQ(At<double>(b, 22), static_cast<double>(g_SlopeTable[20]));
  EXPECT_EQ(At<double>(b, 30), GainIndexToDB(99));
  EXPECT_EQ(At<int>(b, 38), 0x11223344);
  EXPECT_EQ(At<short>(b, 42), 7);
  EXPECT_EQ(At<short>(b, 44), 77);
  EXPECT_EQ(At<short>(b, 46), 1);
  EXPECT_EQ(At<short>(b, 48), 6);
  EXPECT_EQ(At<short>(b, 50), 0x5566);
  EXPECT_EQ(At<double>(b, 52), 77.5);
  EXPECT_EQ(At<short>(b, 60), 0x0102);
  EXPECT_EQ(At<short>(b, 62), 0x0304);
  EXPECT_EQ(At<int>(b, 64), 0);
  EXPECT_TRUE(f.IsTypeChanged() && f.IsGainChanged());  // storing leaves the edits to be sent

  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  CFilter g;
  // Loaded into a channel-1 filter with every flag raised: it keeps its own channel and ends with
  // no flags and with the source's curve and handle.
  Place(g, 5, 1, 3);
  g.SetAllChanged(TRUE);
  ASSERT_TRUE(Load(g, Path("band.rec")));
  EXPECT_EQ(g.GetType(), 3);
  EXPECT_EQ(g.GetFreqIndex(), 250);
  EXPECT_EQ(g.GetGainIndex(), 99);
  EXPECT_EQ(g.m_nReserved1, 0x11223344);
  EXPECT_EQ(g.m_nReserved2, 0x5566);
  EXPECT_EQ(g.m_dCrossoverFreq, 77.5);
  EXPECT_EQ(g.GetChannel(), 1);
  EXPECT_FALSE(g.IsTypeChanged() || g.IsFreqChanged() || g.IsGainChanged() || g.IsCrossoverFreqChanged());
  for (int i = 0; i < g_FreqCount; ++i) ASSERT_EQ(g.m_dResponse[i], f.m_dResponse[i]);
  EXPECT_EQ(g.m_rcHandle, f.m_rcHandle);
  for (short w : g_ParamImage) ASSERT_EQ(w, 0);  // loading writes no image word

  // A new crossover filter's record keeps the band fields of creation.
  CFilter x;
  Place(x, 5, 0, 10);
  x.InitType(kFilterLowPass);
  x.SetEQBand(FALSE);
  Store(x, Path("crossover.rec"));
  b = ReadBytes(Path("crossover.rec"));
  // A crossover record stores band flag 0 and the low-pass type 5, with the creation values 19.7
  // Hz, Q 2.05 and 0 dB in the band doubles.
  EXPECT_EQ(At<int>(b, 0), 0);
  EXPECT_EQ(At<short>(b, 4), 5);
  EXPECT_EQ(At<double>(b, 14), 19.7);
  EXPECT_EQ(At<double>(b, 22), 2.05);
  EXPECT_EQ(At<double>(b, 30), 0.0);
}

// Each row damages one field of a valid band record, or cuts it to 60 bytes; loading must throw
// and leave the target's indexes and band flag exactly as they were.
TEST_F(BandRecordTest, DamagedRecordsAreRefusedAndLeaveTheFilterAlone) {
  CFilter good;
  Place(good, 2, 0, 0);
  Store(good, Path("good.rec"));
  const std::vector<BYTE> base = ReadBytes(Path("good.rec"));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each helper copies the valid record and overwrites one field at its byte offset from the
  // layout test.
  auto withShort = [&](size_t at, short v) {
    std::vector<BYTE> b = base;
    std::memcpy(&b[at], &v, 2);
    return b;
  };
  auto withInt = [&](size_t at, int v) {
    std::vector<BYTE> b = base;
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  auto withDouble = [&](size_t at, double v) {
    std::vector<BYTE> b = base;
    std::memcpy(&b[at], &v, 8);
    return b;
  };
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
  } rows[] = {
      {"band flag 2", withInt(0, 2)},
      {"band of crossover type", withShort(4, 4)},
      {"type 6", withShort(4, 6)},
      {"negative frequency index", withShort(6, -1)},
      {"frequency index 361", withShort(6, 361)},
      {"gain index 181", withShort(8, 181)},
      {"Q index 101", withShort(10, 101)},
      {"slope index 29", withShort(12, 29)},
      {"frequency 20201 Hz", withDouble(14, 20201)},
      {"NaN frequency", withDouble(14, nan)},
      {"zero Q", withDouble(22, 0)},
      {"NaN Q", withDouble(22, nan)},
      {"infinite gain", withDouble(30, inf)},
      {"gain -1e300 dB", withDouble(30, -1e300)},
      {"gain beyond any gain index", withDouble(30, 6530)},
      {"frequency 5 Hz", withDouble(14, 5)},
      {"Q 0.1", withDouble(22, 0.1)},
      {"Q 500", withDouble(22, 500)},
      {"negative crossover frequency", withDouble(52, -20)},
      {"crossover type 13", withShort(42, 13)},
      {"crossover index 400", withShort(44, 400)},
      {"order code 9", withShort(48, 9)},
      {"order code 14", withShort(48, 14)},
      {"NaN crossover frequency", withDouble(52, nan)},
      {"short record", std::vector<BYTE>(base.begin(), base.begin() + 60)},
  };
  for (const auto& r : rows) {
    StoreBytes(r.bytes, Path("bad.rec"));
    CFilter f;
    Place(f, 2, 0, 0);
    // Non-default indexes, so a partial load would show.
    f.SetFreqIndex(100);
    f.SetGainIndex(130);
    EXPECT_FALSE(Load(f, Path("bad.rec"))) << r.name;
    EXPECT_EQ(f.GetFreqIndex(), 100) << r.name;
    EXPECT_EQ(f.GetGainIndex(), 130) << r.name;
    EXPECT_TRUE(f.IsEQBand()) << r.name;
  }
  // A crossover record of a low-pass is fine.
  std::vector<BYTE> lp = withShort(4, 5);
  // The band flag is cleared, since a low-pass record is a crossover record.
  std::memset(&lp[0], 0, 4);
  StoreBytes(lp, Path("lp.rec"));
  CFilter f;
  Place(f, 2, 0, 21);
  EXPECT_TRUE(Load(f, Path("lp.rec")));
  EXPECT_EQ(f.GetType(), kFilterLowPass);
}

// CopyFrom takes the band fields and curve but not the channel, the flags or m_nReserved2, which
// stays 0 on the target, and writes no image word.
TEST_F(FilterTest, CopyTakesTheRecordButNotIdentityFlagsOrImage) {
  CFilter src, dst;
  Place(src, 2, 0, 4);
  Place(dst, 2, 1, 4);
  src.SetType(kFilterLowShelf);
  src.SetFreqIndex(180);
  src.SetGainIndex(140);
  src.UpdateGain();
  src.m_nReserved2 = 9;
  // Cleared after the source's setters so only the copy's writes could show.
  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  dst.CopyFrom(src);
  EXPECT_EQ(dst.GetType(), kFilterLowShelf);
  EXPECT_EQ(dst.GetFreqIndex(), 180);
  EXPECT_EQ(dst.GetGainIndex(), 140);
  EXPECT_EQ(dst.GetChannel(), 1);
  EXPECT_EQ(dst.m_nReserved2, 0);
  EXPECT_FALSE(dst.IsTypeChanged() || dst.IsFreqChanged() || dst.IsGainChanged());
  for (short w : g_ParamImage) ASSERT_EQ(w, 0);
  for (int i = 0; i < g_FreqCount; ++i) ASSERT_EQ(dst.m_dResponse[i], src.m_dResponse[i]);
}

}  // namespace
