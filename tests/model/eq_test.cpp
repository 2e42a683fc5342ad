/*
 * Tests CEQ, which creates a filter list for an EQ type and channel (bands, then a high-pass and a
 * low-pass when a crossover is asked for), loads bands and crossovers, sums every filter's
 * response into the drawn curve m_ptCurve, copies between EQs of the same shape and serializes
 * presets. Creation and SetBand or SetCrossover write indexes into the global g_ParamImage, while
 * CopyFrom and preset loading leave it alone. Every case resets the shared model state before and
 * after because of those globals.
 */
#include "model/eq.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "model/paramimage.h"
#include "model/viewtable.h"
#include "platform/io/archive.h"
#include "platform/io/file.h"
#include "tests/model/modelstate.h"

namespace {

// The expected pixels add 35 on x and 10 on y, the plot's offset, to positions within this 600 ×
// 360 plot.
constexpr int kW = 600, kH = 360;
const CRect kPlot(kPlotLeft, kPlotTop, kPlotLeft + kW, kPlotTop + kH);

class EQTest : public ::testing::Test {
 protected:
  void SetUp() override { modeltest::ResetModelState(); }
  void TearDown() override { modeltest::ResetModelState(); }
};

// Music type 0, channel 1, 17 filters with a crossover: 15 peak bands at the kind-0 defaults, then
// the high-pass and low-pass. Each band takes five image words from 105 + 5 b (type, frequency,
// gain, Q, slope), so band 2's frequency index is word 116.
TEST_F(EQTest, MusicChannelOneGetsItsDefaultsInTheImage) {
  CEQ eq;
  eq.CreateFilters(0, 1, 17, TRUE, 5, 0);
  ASSERT_EQ(eq.GetSize(), 17);
  const int expected[15] = {2, 25, 49, 73, 96, 120, 144, 167, 187, 215, 238, 262, 287, 309, 333};
  for (int b = 0; b < 15; ++b) {
    CFilter* f = eq.GetFilter(b);
    EXPECT_TRUE(f->IsEQBand());
    EXPECT_EQ(f->GetType(), kFilterPeak);
    EXPECT_EQ(f->GetIndex(), b);
    EXPECT_EQ(f->GetFreqIndex(), expected[b]);
    EXPECT_EQ(f->GetFreq(), g_FreqTable[expected[b]]);
    EXPECT_EQ(f->GetQ(), 1.0);
    EXPECT_TRUE(f->IsFreqChanged());
    EXPECT_EQ(g_ParamImage[106 + 5 * b], expected[b]);
  }
  CFilter* hp = eq.GetHighPassFilter();
  CFilter* lp = eq.GetLowPassFilter();
  EXPECT_EQ(hp, eq.GetFilter(15));
  EXPECT_EQ(lp, eq.GetFilter(16));
  EXPECT_EQ(hp->GetType(), kFilterHighPass);
  EXPECT_EQ(lp->GetType(), kFilterLowPass);
  EXPECT_FALSE(hp->IsEQBand());
  EXPECT_EQ(hp->GetCrossoverFreqIndex(), 0);
  EXPECT_EQ(lp->GetCrossoverFreqIndex(), 360);
  EXPECT_EQ(lp->GetCrossoverFreq(), 20200.0);
  EXPECT_TRUE(lp->IsCrossoverFreqChanged());
  // The crossover frequency words come before the bands, 100 for the high-pass and 102 for the
  // low-pass, holding the grid ends 0 and 360.
  EXPECT_EQ(g_ParamImage[100], 0);
  EXPECT_EQ(g_ParamImage[102], 360);
  // Types, gains, Q and slopes are not written by creation.
  EXPECT_EQ(g_ParamImage[105], 0);
  EXPECT_EQ(g_ParamImage[107], 0);
}

// A shape is made only when count and crossover flag fit the type, such as 17 with a crossover for
// type 0 or 3 without one for type 1; other combinations, and types 10, 18 and -1, give an empty
// list.
TEST_F(EQTest, ShapesPerEQType) {
  const struct {
    int type, count;
    BOOL crossover;
    int made;
  } rows[] = {{0, 17, FALSE, 0}, {1, 3, FALSE, 3},  {1, 3, TRUE, 0},   {2, 22, TRUE, 22},
              {3, 9, TRUE, 9},   {9, 5, TRUE, 5},   {12, 5, FALSE, 5}, {13, 5, TRUE, 0},
              {15, 3, FALSE, 3}, {10, 5, FALSE, 0}, {18, 5, TRUE, 0},  {-1, 5, TRUE, 0}};
  for (const auto& r : rows) {
    CEQ eq;
    eq.CreateFilters(r.type, 0, r.count, r.crossover, 5, 0);
    EXPECT_EQ(eq.GetSize(), r.made) << r.type << "/" << r.crossover;
  }
  CEQ mic;
  mic.CreateFilters(2, 1, 22, TRUE, 5, 0);
  // Creating a second time leaves 22 filters, not 44.
  mic.CreateFilters(2, 1, 22, TRUE, 5, 0);
  EXPECT_EQ(mic.GetSize(), 22);
  // Band 19, the last of the 20 mic bands, defaults to index 360, written at 336 + 15 + 5 × 19 + 1
  // = 447.
  EXPECT_EQ(mic.GetFilter(19)->GetFreqIndex(), 360);
  EXPECT_EQ(g_ParamImage[336 + 15 + 5 * 19 + 1], 360);
}

// SetBand and SetCrossover take a stored record: the indexes reach the filters and the image
// words, but no change flag is raised.
TEST_F(EQTest, LoadingBandsAndCrossoverFromTheImageSendsNothing) {
  CEQ eq;
  eq.CreateFilters(5, 2, 12, TRUE, 5, 0);
  eq.SetPlotRect(kPlot);
  // Frequency index 500 is clamped to 360, and the clamped value reaches word 737 + 21 + 5 × 4 + 1
  // = 779; gain index 150 is +6 dB and slope index 16 is 1.0.
  eq.SetBand(EQBand{kFilterLowShelf, 500, 150, 30, 16}, 4);
  CFilter* f = eq.GetFilter(4);
  EXPECT_EQ(f->GetFreqIndex(), 360);
  EXPECT_EQ(g_ParamImage[737 + 21 + 20 + 1], 360);
  EXPECT_DOUBLE_EQ(f->GetGain(), 6.0);
  EXPECT_DOUBLE_EQ(f->GetQ(), 1.0);  // the slope, for a shelf
  EXPECT_FALSE(f->IsTypeChanged() || f->IsFreqChanged() || f->IsGainChanged() || f->IsQChanged() ||
               f->IsSlopeChanged());
  EQBand back{};
  eq.GetBand(back, 4);
  EXPECT_EQ(back.FreqIndex, 360);
  EXPECT_EQ(back.QIndex, 30);

  // Fields are high-pass type and index, then low-pass type and index; type 0 makes the high-pass
  // flat at 0 dB, while the low-pass at 300 cuts more than 10 dB by point 340.
  eq.SetCrossover(EQCrossover{0, 40, 9, 300});
  CFilter* hp = eq.GetHighPassFilter();
  CFilter* lp = eq.GetLowPassFilter();
  EXPECT_TRUE(hp->IsFlat());
  EXPECT_FALSE(lp->IsFlat());
  for (double v : hp->m_dResponse) ASSERT_EQ(v, 0.0);
  EXPECT_LT(lp->m_dResponse[340], -10.0);
  EXPECT_FALSE(hp->IsCrossoverTypeChanged() || lp->IsCrossoverFreqChanged());
  EXPECT_EQ(g_ParamImage[737 + 18], 9);
  EXPECT_EQ(g_ParamImage[737 + 19], 300);

  // Low-pass index 1000 is clamped to 360, and GetCrossover hands back the clamped value.
  eq.SetCrossover(EQCrossover{9, 40, 0, 1000});
  EXPECT_FALSE(hp->IsFlat());
  EXPECT_TRUE(lp->IsFlat());
  EXPECT_EQ(lp->GetCrossoverFreqIndex(), 360);
  EQCrossover c{};
  eq.GetCrossover(c);
  EXPECT_EQ(c.HighPassType, 9);
  EXPECT_EQ(c.HighPassFreqIndex, 40);
  EXPECT_EQ(c.LowPassType, 0);
  EXPECT_EQ(c.LowPassFreqIndex, 360);
}

// On every type with its filter count, a band written with SetBand comes back byte for byte from
// GetBand; with a crossover the last two filters are not bands, hence count - 2.
TEST_F(EQTest, BandRecordsRoundTripOnEveryRoute) {
  const struct {
    int type, count;
    BOOL crossover;
  } routes[] = {{0, 17, TRUE},  {1, 3, FALSE},  {2, 22, TRUE},  {3, 9, TRUE},  {4, 9, TRUE},
                {5, 12, TRUE},  {6, 12, TRUE},  {7, 12, TRUE},  {8, 12, TRUE}, {9, 5, TRUE},
                {12, 5, FALSE}, {13, 5, FALSE}, {14, 3, FALSE}, {15, 3, FALSE}};
  for (const auto& r : routes) {
    CEQ eq;
    eq.CreateFilters(r.type, 0, r.count, r.crossover, 5, 0);
    int bands = r.crossover ? r.count - 2 : r.count;
    for (int b = 0; b < bands; ++b) {
      // Every field stays inside its table for b up to 19, frequency up to 190, gain 100 to 119, Q
      // up to 19 and slope 9 to 28, so nothing is clamped and memcmp can match.
      EQBand in{static_cast<short>(b % 4), static_cast<short>(10 * b), static_cast<short>(100 + b),
                static_cast<short>(b), static_cast<short>(28 - b % 29)};
      eq.SetBand(in, b);
      EQBand out{};
      eq.GetBand(out, b);
      EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0) << r.type << " band " << b;
    }
  }
}

// Types -1 to 6 with words outside every table must still yield tip texts and a curve without
// reading past any table.
TEST_F(EQTest, LoadedWordsOutsideTheTablesAreDrawnSafely) {
  CEQ eq;
  eq.CreateFilters(2, 0, 22, TRUE, 5, 0);
  eq.SetPlotRect(kPlot);
  for (short bad : {static_cast<short>(-1), static_cast<short>(-32768), static_cast<short>(101),
                    static_cast<short>(32767)}) {
    for (short type = -1; type <= 6; ++type) {
      eq.SetBand(EQBand{type, bad, bad, bad, bad}, 3);
      eq.GetFilter(3)->GetTipText();
    }
    eq.SetCrossover(EQCrossover{bad, bad, bad, bad});
    eq.GetHighPassFilter()->GetTipText();
    eq.UpdateCurve();
    EQBand out{};
    eq.GetBand(out, 3);
    EXPECT_EQ(out.GainIndex, bad);  // kept as received
  }
}

TEST_F(EQTest, SummedCurveAndLayout) {
  CEQ eq;
  eq.CreateFilters(3, 0, 9, TRUE, 5, 0);
  eq.SetPlotRect(kPlot);
  EXPECT_FLOAT_EQ(eq.m_ptCurve[0].x, FreqToX(19.7f, kW) + 35);
  EXPECT_FLOAT_EQ(eq.m_ptCurve[204].x, FreqToX(1000, kW) + 35);
  EXPECT_EQ(eq.m_ptCurve[100].y, 180.0f);  // half the height until the first update
  eq.UpdateCurve();
  // All filters are flat: 0 dB is 12 of 36 dB below the top, 120 px, plus the 10 px offset gives
  // 130 at every point.
  for (const EQCurvePoint& p : eq.m_ptCurve) ASSERT_FLOAT_EQ(p.y, kH / 36.0f * 12 + 10);

  // Two bands of +6 dB at the same frequency sum to +12 dB there.
  for (int b : {1, 2}) {
    // Index 204 is 1000 Hz, which is also curve point 204; gain index 150 is +6 dB.
    eq.SetBand(EQBand{kFilterPeak, 204, 150, 16, 0}, b);
  }
  eq.UpdateCurve();
  EXPECT_NEAR(eq.m_ptCurve[204].y, GainToY(12.0, kH) + 10, 1e-3);
}

// The summed curve and each filter's curve follow every change, however updates and layouts are
// interleaved with edits: the same result as summing and computing afresh.
TEST_F(EQTest, CurvesFollowEveryChangeWhateverTheOrderOfUpdates) {
  CEQ eq;
  eq.CreateFilters(2, 0, 22, TRUE, 5, 0);
  eq.SetPlotRect(kPlot);
  // Bands cycle types 1 to 3 at frequency index 18 b with gain index 140, +4 dB.
  for (int b = 0; b < 20; ++b)
    eq.SetBand(EQBand{static_cast<short>(1 + b % 3), static_cast<short>(18 * b), 140, 16, 16}, b);
  eq.SetCrossover(EQCrossover{12, 40, 12, 320});
  // The drawn y at each grid point must be the plot position of the summed dB of every filter's
  // own response there.
  auto expectSummed = [&](const char* when) {
    for (int i = 0; i < g_FreqCount; ++i) {
      double sum = 0.0;
      for (int k = 0; k < eq.GetSize(); ++k) sum += eq.GetFilter(k)->m_dResponse[i];
      ASSERT_FLOAT_EQ(eq.m_ptCurve[i].y, GainToY(sum, kH) + 10) << when << " at " << i;
    }
  };
  // A new filter given f's type, band flag and record and laid out on the same plot shows f's
  // curve computed from scratch; f must match it exactly.
  auto expectFresh = [&](CFilter* f, const char* when) {
    CFilter fresh;
    fresh.InitType(f->GetType());
    fresh.SetEQBand(f->IsEQBand());
    fresh.CopyFrom(*f);
    fresh.SetPlotRect(kPlot);
    for (int i = 0; i < g_FreqCount; ++i)
      ASSERT_EQ(f->m_dResponse[i], fresh.m_dResponse[i]) << when << " at " << i;
  };
  eq.UpdateCurve();
  expectSummed("after loading");

  CFilter* band = eq.GetFilter(5);
  band->BeginDrag(band->m_rcHandle.CenterPoint());
  for (int step = 0; step < 5; ++step) {
    band->DragBand(CPoint(100 + 90 * step, 40 + 30 * step), kRouteMic);
    eq.UpdateCurve();
    expectSummed("while dragging one band");
  }
  eq.GetFilter(9)->SetGainIndex(60);  // two filters change before the next update
  eq.GetFilter(9)->UpdateGain();
  band->DragBand(CPoint(300, 200), kRouteMic);
  eq.UpdateCurve();
  expectSummed("after two filters changed");
  CFilter* lowPass = eq.GetLowPassFilter();
  lowPass->BeginDrag(lowPass->m_rcHandle.CenterPoint());
  lowPass->DragCrossover(CPoint(400, 160));
  eq.UpdateCurve();
  expectSummed("after the other filter moved alone");

  // An index set without its update is drawn by the next layout, as a fresh computation would.
  band->SetFreqIndex(300);
  band->SetQIndex(40);
  band->CalcQ();
  eq.SetPlotRect(kPlot);
  expectFresh(band, "after a layout");
  eq.UpdateCurve();
  expectSummed("after a layout");
}

TEST_F(EQTest, DragAfterLoadingFromTheImage) {
  CEQ eq;
  eq.CreateFilters(5, 0, 12, TRUE, 5, 0);
  eq.SetPlotRect(kPlot);
  eq.SetBand(EQBand{kFilterPeak, 203, 150, 16, 0}, 0);
  CFilter* f = eq.GetFilter(0);
  // The frequency value is still the creation default; the stored index is what counts.
  ASSERT_EQ(f->GetFreq(), g_FreqTable[2]);
  f->BeginDrag(f->m_rcHandle.CenterPoint());
  // Dropped back on its own centre, the indexes stay the same and no change is reported.
  EXPECT_FALSE(f->DragBand(f->m_rcHandle.CenterPoint(), 5));
  // Every drag step stores its indexes, so the flags are raised even when nothing moved.
  EXPECT_TRUE(f->IsFreqChanged() && f->IsGainChanged());
  // Dragged to the plot's left edge, near where the stale value points: a real change.
  EXPECT_TRUE(f->DragBand(CPoint(35, f->m_rcHandle.CenterPoint().y), 5));
  // x 35 is the left edge, 20 Hz, nearer 20.1 Hz than 19.7 Hz, hence index 1, written to word 595
  // + 22 = 617, band 0's frequency word here.
  EXPECT_EQ(f->GetFreqIndex(), 1);
  EXPECT_EQ(g_ParamImage[595 + 22], 1);

  // The crossover likewise: the low-pass loaded at 200 while its value still says 20200 Hz.
  eq.SetCrossover(EQCrossover{0, 0, 3, 200});
  CFilter* lp = eq.GetLowPassFilter();
  lp->BeginDrag(lp->m_rcHandle.CenterPoint());
  // x 35 + 600 + 20 lies past the right edge, clamped to 20 kHz and index 360, which differs from
  // the loaded 200.
  EXPECT_TRUE(lp->DragCrossover(CPoint(35 + kW + 20, 0)));
  EXPECT_EQ(lp->GetCrossoverFreqIndex(), 360);
}

// CopyFrom takes bands and crossover from an EQ of the same shape but keeps the target's channel,
// raises no flags and writes no image word; an EQ of another shape is left unchanged.
TEST_F(EQTest, CopyAndFlags) {
  CEQ a, b, other;
  a.CreateFilters(2, 0, 22, TRUE, 5, 0);
  b.CreateFilters(2, 1, 22, TRUE, 5, 0);
  other.CreateFilters(3, 1, 9, TRUE, 5, 0);
  a.SetBand(EQBand{kFilterHighShelf, 250, 90, 10, 20}, 7);
  a.SetCrossover(EQCrossover{4, 30, 8, 320});
  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  // Flags are cleared first so the check after the copy sees only what CopyFrom raised.
  for (int i = 0; i < 22; ++i) b.SetFilterChanged(FALSE, i);
  b.CopyFrom(a);
  EQBand band{};
  b.GetBand(band, 7);
  EXPECT_EQ(band.Type, kFilterHighShelf);
  EXPECT_EQ(band.FreqIndex, 250);
  EQCrossover c{};
  b.GetCrossover(c);
  EXPECT_EQ(c.LowPassType, 8);
  EXPECT_EQ(c.LowPassFreqIndex, 320);
  EXPECT_EQ(b.GetFilter(7)->GetChannel(), 1);
  EXPECT_FALSE(b.GetFilter(7)->IsFreqChanged());
  for (short w : g_ParamImage) ASSERT_EQ(w, 0);

  other.CopyFrom(a);  // another shape: left alone
  EXPECT_EQ(other.GetFilter(0)->GetFreqIndex(), 2);

  // Flagging index 21, the low-pass, raises its crossover flags along with its band flags; index
  // 99 is past the end and ignored.
  b.SetFilterChanged(TRUE, 21);
  EXPECT_TRUE(b.GetLowPassFilter()->IsCrossoverFreqChanged() && b.GetLowPassFilter()->IsTypeChanged());
  b.SetFilterChanged(TRUE, 99);  // no such filter
}

// Each filter writes a 68-byte record, 17 × 68 = 1156 bytes, and reading them back restores bands
// and crossover without writing the image.
TEST_F(EQTest, PresetRecordsRoundTrip) {
  CString path = CString(ZORBEL_TEST_OUTPUT) + "/eq.rec";
  CEQ a;
  a.CreateFilters(0, 0, 17, TRUE, 5, 0);
  a.SetBand(EQBand{kFilterPeak, 111, 160, 40, 3}, 14);
  a.SetCrossover(EQCrossover{11, 60, 2, 280});
  {
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    a.Serialize(ar);
    ar.Close();
  }
  std::ifstream in(path.GetString(), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.size(), 17u * 68u);

  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  CEQ b;
  b.CreateFilters(0, 0, 17, TRUE, 5, 0);
  // Creation wrote default words, so the image is cleared again to see only what loading writes.
  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    b.Serialize(ar);
  }
  EQBand band{};
  b.GetBand(band, 14);
  EXPECT_EQ(band.FreqIndex, 111);
  EXPECT_EQ(band.GainIndex, 160);
  EQCrossover c{};
  b.GetCrossover(c);
  EXPECT_EQ(c.HighPassType, 11);
  EXPECT_EQ(c.LowPassFreqIndex, 280);
  // The order code follows the loaded slope type: type 11 gives order 12.
  EXPECT_EQ(b.GetHighPassFilter()->m_nCrossoverOrder, 12);
  for (short w : g_ParamImage) ASSERT_EQ(w, 0);
}

}  // namespace
