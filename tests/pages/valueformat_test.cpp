// Value labels of the output and dynamic EQ pages, the ends of every range, and indexes the box
// may send beyond a table.
#include "pages/valueformat.h"

#include <gtest/gtest.h>

namespace {

using zorbel::pages::FormatValue;
using zorbel::pages::ValueFormat;

TEST(ValueFormat, LabelsShowTheRangeEndsAndAPlaceholderPastATable) {
  struct Case {
    ValueFormat format;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {ValueFormat::kLevel, 0, "0%"},
      {ValueFormat::kLevel, 200, "200%"},
      {ValueFormat::kDoubleLevel, 100, "200%"},
      {ValueFormat::kDoubleLevel, 200, "400%"},
      {ValueFormat::kLimitLevel, 0, "-20.0dBu"},
      {ValueFormat::kLimitLevel, 34, "14.0dBu"},
      {ValueFormat::kDynamicLevel, 0, "-60.0dBu"},
      {ValueFormat::kDynamicLevel, 20, "-40.0dBu"},
      {ValueFormat::kDynamicLevel, 60, "0.0dBu"},
      {ValueFormat::kAttack, 0, "0.5ms"},
      {ValueFormat::kAttack, 6, "4.0ms"},
      {ValueFormat::kAttack, 19, "400.0ms"},
      {ValueFormat::kRelease, 0, "Atkx2"},
      {ValueFormat::kRelease, 7, "Atkx32"},
      {ValueFormat::kRatio, 1, "1.2"},
      {ValueFormat::kRatio, 40, "100.0"},
      {ValueFormat::kDelay, 0, "0.0ms"},
      {ValueFormat::kDelay, 500, "50.0ms"},
      {ValueFormat::kFreq, 0, "19.7Hz"},
      // Past the tables: never a neighbour's entry.
      {ValueFormat::kAttack, 20, "--"},
      {ValueFormat::kAttack, -1, "--"},
      {ValueFormat::kRelease, 8, "--"},
      {ValueFormat::kRatio, 41, "--"},
      {ValueFormat::kFreq, 361, "--"},
      {ValueFormat::kFreq, -3, "--"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.format, c.value), c.text) << c.value;
  EXPECT_EQ(FormatValue(ValueFormat::kFreq, 360).Right(2), "Hz");
}

}  // namespace
