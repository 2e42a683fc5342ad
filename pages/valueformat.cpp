#include "pages/valueformat.h"

#include <iterator>

#include "controls/conversiontool.h"
#include "model/datadefine.h"

namespace zorbel::pages {

namespace {
template <size_t N>
bool InTable(int index, const float (&)[N]) {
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
      return CConversionTool::FormatFloatOffset(value, 20, 1, "dBu");
    case ValueFormat::kDynamicLevel:
      return CConversionTool::FormatFloatOffset(value, 60, 1, "dBu");
    case ValueFormat::kDelay:
      return CConversionTool::FormatFloat(value, 0.1, "ms");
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
  return kNoValueText;
}

}  // namespace zorbel::pages
