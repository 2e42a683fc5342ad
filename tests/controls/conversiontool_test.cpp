/*
 * Checks that CConversionTool's formatters turn raw parameter values into the label strings the
 * program shows, and that table lookups clamp out-of-range indexes to the nearest end of the
 * table. Each case pairs a formatter call with the text it must produce, and the calls run when
 * the case array is built.
 */
#include "controls/conversiontool.h"

#include <gtest/gtest.h>

#include "model/datadefine.h"

namespace {

// Holds the formatted result itself rather than the inputs, so every formatter call runs when the
// array is initialised, before any comparison.
struct Case {
  CString got;
  const char* want;
};

TEST(ConversionTool, FormatsEachKindAsTheLabelsShowIt) {
  // The numbers trace as value times step, minus the offset: 25*2 gives 50ms; 40*1-100 gives
  // -60ms; 250*2-100 gives 400ms; 41*0.5-10 gives 10.5dBu; 3*0.5 = 1.5 and -3*0.5 = -1.5 show as
  // 1ms and -1ms.
  const Case cases[] = {
      {CConversionTool::FormatInt(25, 2, "ms"), "50ms"},
      {CConversionTool::FormatInt(7, 1, ""), "7"},
      {CConversionTool::FormatFloat(3, 0.5, "dB"), "1.5dB"},
      {CConversionTool::FormatIntOffset(40, 100.0, 1.0, "ms"), "-60ms"},
      {CConversionTool::FormatIntOffset(250, 100.0, 2.0, "ms"), "400ms"},
      // Truncation toward zero, not downward.
      {CConversionTool::FormatIntOffset(3, 0.0, 0.5, "ms"), "1ms"},
      {CConversionTool::FormatIntOffset(-3, 0.0, 0.5, "ms"), "-1ms"},
      {CConversionTool::FormatIntOffset(10, 7.0, 1.0, ""), "3"},
      {CConversionTool::FormatFloatOffset(0, 10.0, 0.5, "dBu"), "-10.0dBu"},
      {CConversionTool::FormatFloatOffset(41, 10.0, 0.5, "dBu"), "10.5dBu"},
      {CConversionTool::FormatPrefixTable("Atkx", 0, g_ReleaseTable), "Atkx2"},
      {CConversionTool::FormatTable(0, g_FreqTable, "Hz"), "19.7Hz"},
  };
  // EXPECT_STREQ reads each CString through its conversion to a C string.
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.want);
}

// Indexes from the box or a preset file may lie outside the table; the label shows the nearest end.
TEST(ConversionTool, TableIndexesOutsideTheTableShowTheNearestEnd) {
  // 360 must already show what an index far past the end shows, the table's last entry.
  EXPECT_EQ(CConversionTool::FormatTable(360, g_FreqTable, "Hz"),
            CConversionTool::FormatTable(5000, g_FreqTable, "Hz"));
  // A negative index shows the first entry, the same as index 0.
  EXPECT_EQ(CConversionTool::FormatTable(0, g_AttackTable, "ms"),
            CConversionTool::FormatTable(-1, g_AttackTable, "ms"));
  EXPECT_EQ(CConversionTool::FormatTable(40, g_RatioTable, ""),
            CConversionTool::FormatTable(41, g_RatioTable, ""));
  EXPECT_EQ(CConversionTool::FormatTable(80, g_ReverbTimeTable, ""),
            CConversionTool::FormatTable(32767, g_ReverbTimeTable, ""));
  EXPECT_EQ(CConversionTool::FormatPrefixTable("Atkx", 7, g_ReleaseTable),
            CConversionTool::FormatPrefixTable("Atkx", 8, g_ReleaseTable));
  // A null table with a count of zero gives an empty string and reads nothing.
  EXPECT_EQ(CConversionTool::FormatTable(0, nullptr, 0, "Hz"), CString());
}

}  // namespace
