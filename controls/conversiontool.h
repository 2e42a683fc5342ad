// Turns a stored parameter (a step count or a table index) into the text of a label.
#pragma once

#include <cstddef>

#include "platform/core/cstring.h"

class CConversionTool {
 public:
  CConversionTool() = delete;

  // "%d" of nPos × nStep, then the unit.
  static CString FormatInt(int nPos, int nStep, CString strUnit);
  // "%.1f" of nPos × dStep, then the unit.
  static CString FormatFloat(int nPos, double dStep, CString strUnit);
  // nPos × dStep − dOffset truncated toward zero, "%d", then the unit.
  static CString FormatIntOffset(int nPos, double dOffset, double dStep, CString strUnit);
  // "%.1f" of nPos × dStep − dOffset, then the unit.
  static CString FormatFloatOffset(int nPos, double dOffset, double dStep, CString strUnit);

  // Table lookups. Indexes come from the box or a preset file, so they are clamped into the table:
  // a bad index shows the nearest end instead of reading past it. An empty table gives "".
  // The prefix, then the entry with no decimals.
  static CString FormatPrefixTable(CString strPrefix, int nIndex, const float* pTable, int nCount);
  // "%.1f" of the entry, then the unit.
  static CString FormatTable(int nIndex, const float* pTable, int nCount, CString strUnit);

  template <std::size_t N>
  static CString FormatPrefixTable(CString strPrefix, int nIndex, const float (&table)[N]) {
    return FormatPrefixTable(strPrefix, nIndex, table, static_cast<int>(N));
  }
  template <std::size_t N>
  static CString FormatTable(int nIndex, const float (&table)[N], CString strUnit) {
    return FormatTable(nIndex, table, static_cast<int>(N), strUnit);
  }

  // nIndex limited to 0..nCount − 1 (0 for an empty table).
  static int ClampIndex(int nIndex, int nCount);
};
