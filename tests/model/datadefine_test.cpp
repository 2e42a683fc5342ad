/*
 * Pins the shared lookup tables at rows that show each table's steps, and the conversions between
 * grid indexes, decibels, hertz and plot pixels at their edges and clamps. The tables covered are
 * the frequency grid, the Q, slope, dynamics and reverb tables, default band frequencies per EQ
 * kind, spectrum bars and the allowed name characters; a few compiled-in settings are checked at
 * their start values.
 */
#include "model/datadefine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/boxsettings.h"
#include "model/viewstate.h"

// Above 500 Hz the grid doubles every 36 indexes: 168 is 500 Hz, 204 is 1000, 240 is 2000, up to
// 312 at 8000. Below that the steps are rounded, 0.4 Hz at the bottom and whole hertz from index
// 81.
TEST(ValueTables, FrequencyGridAtTellingRows) {
  const struct {
    int index;
    float hz;
  } rows[] = {{0, 19.7f},   {1, 20.1f},   {2, 20.5f},   {24, 31.3f}, {36, 39.4f},  {80, 91.9f},
              {81, 94.0f},  {82, 95.0f},  {83, 97.0f},  {84, 99.0f}, {85, 101.0f}, {96, 125.0f},
              {120, 198},   {168, 500},   {204, 1000},  {240, 2000}, {276, 4000},  {312, 8000},
              {324, 10100}, {348, 16000}, {359, 19800}, {360, 20200}};
  for (const auto& r : rows) EXPECT_EQ(g_FreqTable[r.index], r.hz) << "index " << r.index;
  // Each entry must exceed the one before, so no two indexes share a frequency and the nearest
  // index is well defined.
  for (int i = 1; i < g_FreqCount; ++i) EXPECT_LT(g_FreqTable[i - 1], g_FreqTable[i]) << i;
}

// The Q grid doubles every 12 indexes, 0.5 at 4, 1.0 at 16, 2.0 at 28, up to 128 at 100, with
// rounded steps between such as 1.26 at 20 and 1.3 at 21.
TEST(ValueTables, QAndSlopeGridsAtTellingRows) {
  const struct {
    int index;
    float q;
  } rows[] = {{0, 0.4f},   {1, 0.42f},  {4, 0.5f},   {16, 1.0f},   {20, 1.26f}, {21, 1.3f},
              {28, 2.0f},  {40, 4.0f},  {52, 8.0f},  {56, 10.1f},  {61, 13.5f}, {62, 14.0f},
              {64, 16.0f}, {76, 32.0f}, {88, 64.0f}, {100, 128.0f}};
  for (const auto& r : rows) EXPECT_EQ(g_QTable[r.index], r.q) << "index " << r.index;
  for (int i = 0; i < kSlopeCount; ++i) EXPECT_EQ(g_SlopeTable[i], g_QTable[i]) << i;
}

TEST(ValueTables, DynamicsAndReverbTables) {
  EXPECT_EQ(g_AttackTable[0], 0.5f);
  EXPECT_EQ(g_AttackTable[19], 400.0f);
  EXPECT_EQ(g_ReleaseTable[7], 32.0f);
  const struct {
    int index;
    float ratio;
  } ratios[] = {{0, 1.0f},   {5, 2.0f},   {6, 2.4f},   {21, 8.4f},  {22, 9.0f},  {27, 12.0f},
                {28, 13.0f}, {35, 20.0f}, {36, 22.0f}, {39, 30.0f}, {40, 100.0f}};
  for (const auto& r : ratios) EXPECT_FLOAT_EQ(g_RatioTable[r.index], r.ratio) << r.index;
  EXPECT_EQ(g_ReverbTimeTable[1], 63.0f);
  EXPECT_EQ(g_ReverbTimeTable[3], 188.0f);
  EXPECT_EQ(g_ReverbTimeTable[80], 5000.0f);
}

// Every default band frequency of a kind must land on its listed grid index. Kinds 0 and 2 share
// their first 13 indexes, and kinds 3 and 4, 5 and 8, 12 and 13, and 1, 9 and 15 have the same
// tables.
TEST(ValueTables, DefaultBandFrequenciesLandOnTheirGridIndexes) {
  const struct {
    int kind;
    std::vector<int> indexes;
  } kinds[] = {
      {0, {2, 25, 49, 73, 96, 120, 144, 167, 187, 215, 238, 262, 287, 309, 333}},
      {1, {20, 129, 280}},
      {2, {2, 25, 49, 73, 96, 120, 144, 167, 187, 215, 238, 262, 287, 299, 313, 323, 333, 343, 353, 360}},
      {3, {2, 50, 100, 150, 200, 250, 300}},
      {4, {2, 50, 100, 150, 200, 250, 300}},
      {5, {2, 32, 62, 92, 122, 152, 182, 212, 242, 272}},
      {8, {2, 32, 62, 92, 122, 152, 182, 212, 242, 272}},
      {9, {20, 129, 280}},
      {12, {2, 70, 140, 210, 280}},
      {13, {2, 70, 140, 210, 280}},
      {15, {20, 129, 280}},
  };
  for (const auto& k : kinds) {
    int count = 0;
    const double* table = GetDefaultEQFreqTable(k.kind, &count);
    ASSERT_NE(table, nullptr) << k.kind;
    ASSERT_EQ(count, static_cast<int>(k.indexes.size())) << k.kind;
    for (int b = 0; b < count; ++b) EXPECT_EQ(FreqToIndex(table[b]), k.indexes[b]) << k.kind << "/" << b;
  }
  // Count starts at -1 so the check shows that a kind without a table sets it to 0 as well as
  // returning null.
  int count = -1;
  EXPECT_EQ(GetDefaultEQFreqTable(10, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetDefaultEQFreqTable(-1, &count), nullptr);
}

TEST(ValueTables, SpectrumBarsAndValidChars) {
  EXPECT_EQ(g_SpectrumFreqTable[0], 20.1);
  EXPECT_EQ(g_SpectrumFreqTable[116], 18300.0);
  for (double hz : g_SpectrumFreqTable) EXPECT_EQ(g_FreqTable[FreqToIndex(hz)], static_cast<float>(hz));
  EXPECT_EQ(std::strlen(g_ValidChars), 91u);
  EXPECT_EQ(std::strchr(g_ValidChars, '\''), nullptr);
  EXPECT_EQ(std::strchr(g_ValidChars, '\\'), nullptr);
  EXPECT_NE(std::strchr(g_ValidChars, '`'), nullptr);
  EXPECT_NE(std::strchr(g_ValidChars, '$'), nullptr);
  EXPECT_NE(std::strchr(g_ValidChars, 'z'), nullptr);
  EXPECT_EQ(std::strchr(g_ValidChars, '{'), nullptr);
}

// 20000 Hz lies midway between 19800 (359) and 20200 (360) and goes up to 360. 19.91 Hz just
// passes the 19.9 midpoint to index 1, and anything below 19.7, negatives too, clamps to 0.
TEST(ValueTables, FreqToIndexNearestWithTiesGoingUp) {
  const struct {
    double hz;
    int index;
  } rows[] = {{1000, 204}, {10, 0},    {25000, 360}, {1010, 205},   {20000, 360},
              {19.7, 0},   {19.91, 1}, {20.2, 1},    {1009.9, 204}, {-5, 0}};
  for (const auto& r : rows) EXPECT_EQ(FreqToIndex(r.hz), r.index) << r.hz;
  EXPECT_EQ(FreqToIndex(20200), 360);
}

// Gain indexes step 0.2 dB from -24 dB at index 0, so 120 is 0 dB and 180 is +12 dB.
TEST(ValueTables, GainEncoding) {
  EXPECT_DOUBLE_EQ(GainIndexToDB(0), -24.0);
  EXPECT_DOUBLE_EQ(GainIndexToDB(120), 0.0);
  EXPECT_DOUBLE_EQ(GainIndexToDB(180), 12.0);
}

// The plot runs from +12 dB at y 0 to -24 dB at the bottom, 36 dB in all, so 0 dB sits a third of
// the way down: 120 of 360, 100 of 300.
TEST(Geometry, GainAndFrequencyToPixels) {
  EXPECT_FLOAT_EQ(GainToY(12, 300), 0.0f);
  EXPECT_FLOAT_EQ(GainToY(-24, 300), 300.0f);
  EXPECT_FLOAT_EQ(GainToY(0, 360), 120.0f);
  // Floating point throughout: integer division of the height would give 96.
  EXPECT_FLOAT_EQ(GainToY(0, 300), 100.0f);
  // Widths 601 and 602 still put 20 kHz at x 600.
  for (int w : {600, 601, 602}) {
    EXPECT_FLOAT_EQ(FreqToX(20, w), 0.0f) << w;
    EXPECT_FLOAT_EQ(FreqToX(20000, w), 600.0f) << w;
  }
}

TEST(Geometry, PixelsToGainAndFrequency) {
  EXPECT_DOUBLE_EQ(YToGain(0, 300), 12.0);
  EXPECT_DOUBLE_EQ(YToGain(300, 300), -24.0);
  EXPECT_EQ(XToFreq(0, 600), 20);
  EXPECT_EQ(XToFreq(600, 600), 20000);
  EXPECT_EQ(XToFreq(5000, 600), 20000);
  EXPECT_EQ(XToFreq(-50, 600), 20);
  // x 200 of 600 is one of three decades above 20 Hz, giving 200 Hz.
  EXPECT_EQ(XToFreq(200, 600), 200);
  // An unlaid plot maps to the edges rather than dividing by zero.
  EXPECT_EQ(XToFreq(10, 2), 20);
  EXPECT_DOUBLE_EQ(YToGain(5, 0), 12.0);
}

TEST(CompiledSettings, InitialValues) {
  EXPECT_EQ(g_TcpPort, 8899);
  EXPECT_EQ(g_MusicSourceMax, 5);
  EXPECT_EQ(g_MainOutLeft, 1);
  EXPECT_EQ(g_AroundLeft, 1);
  EXPECT_FALSE(g_DeviceIP.IsEmpty());
  EXPECT_TRUE(g_UIText[14][49].IsEmpty());
}
