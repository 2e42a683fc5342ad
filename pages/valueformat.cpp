/*
 * Turns a page's stored integer into its label text. Each ValueFormat picks a step, offset and
 * unit for CConversionTool, or a lookup table guarded by a bounds check. A table index that fails
 * that check breaks out of the switch to the placeholder.
 */
#include "pages/valueformat.h"

#include <iterator>

#include "controls/conversiontool.h"
#include "model/datadefine.h"

namespace zorbel::pages {

namespace {
// The table argument is unnamed: only its length N, deduced from the array type, is used, so the
// bound always matches the table's declared size.
template <size_t N>
bool InTable(int index, const float (&)[N]) {
  // Negative indexes are refused too, so a stored -1 gives the placeholder rather than reading
  // before the table.
  return index >= 0 && index < static_cast<int>(N);
}
}  // namespace

CString FormatValue(ValueFormat format, int value) {
  switch (format) {
    case ValueFormat::kLevel:
      return CConversionTool::FormatInt(value, 1, "%");
    case ValueFormat::kDoubleLevel:
      return CConversionTool::FormatInt(value, 2, "%");
    case ValueFormat::kLimitLevel:
      // The enum's ranges fit value times step minus offset: stored 0 reads -20.0dBu and 34 reads
      // 14.0dBu.
      return CConversionTool::FormatFloatOffset(value, 20, 1, "dBu");
    case ValueFormat::kDynamicLevel:
      return CConversionTool::FormatFloatOffset(value, 60, 1, "dBu");
    case ValueFormat::kDelay:
      return CConversionTool::FormatFloat(value, 0.1, "ms");
    case ValueFormat::kKeyShift:
      return CConversionTool::FormatIntOffset(value, 7, 1, "");
    case ValueFormat::kMicInput:
      // Half-dB steps: stored 25 gives 25 * 0.5 - 10 = 2.5dBu, and 0..40 spans -10.0 to 10.0 dBu.
      return CConversionTool::FormatFloatOffset(value, 10, 0.5, "dBu");
    case ValueFormat::kCount:
      return CConversionTool::FormatInt(value, 1, "");
    case ValueFormat::kGateLevel:
      return CConversionTool::FormatFloatOffset(value, 90, 1, "dBu");
    case ValueFormat::kMicLimitLevel:
      return CConversionTool::FormatFloatOffset(value, 34, 1, "dBu");
    case ValueFormat::kEchoPreDelay:
      return CConversionTool::FormatIntOffset(value, 100, 1, "ms");
    case ValueFormat::kDelay2ms:
      return CConversionTool::FormatInt(value, 2, "ms");
    case ValueFormat::kRightDelay:
      return CConversionTool::FormatIntOffset(value, 50, 1, "%");
    case ValueFormat::kReverbTime:
      if (InTable(value, g_ReverbTimeTable))
        return CConversionTool::FormatTable(value, g_ReverbTimeTable, "ms");
      break;
    case ValueFormat::kAttack:
      if (InTable(value, g_AttackTable)) return CConversionTool::FormatTable(value, g_AttackTable, "ms");
      break;
    case ValueFormat::kRelease:
      if (InTable(value, g_ReleaseTable))
        return CConversionTool::FormatPrefixTable("Atkx", value, g_ReleaseTable);
      break;
    case ValueFormat::kRatio:
      if (InTable(value, g_RatioTable)) return CConversionTool::FormatTable(value, g_RatioTable, "");
      break;
    case ValueFormat::kFreq:
      if (InTable(value, g_FreqTable)) return CConversionTool::FormatTable(value, g_FreqTable, "Hz");
      break;
  }
  // Reached only from a table case whose index failed InTable, since every other case returns.
  return kNoValueText;
}

}  // namespace zorbel::pages
