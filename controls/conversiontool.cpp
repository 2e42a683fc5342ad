/*
 * Turns a position into label text by multiplying it by a step, optionally subtracting an offset,
 * and appending a unit. The table functions clamp the index through ClampIndex before reading an
 * entry, and return an empty string for a null or empty table.
 */
#include "controls/conversiontool.h"

CString CConversionTool::FormatInt(int nPos, int nStep, CString strUnit) {
  CString s;
  s.Format("%d%s", nPos * nStep, static_cast<const char*>(strUnit));
  return s;
}

CString CConversionTool::FormatFloat(int nPos, double dStep, CString strUnit) {
  CString s;
  s.Format("%.1f%s", nPos * dStep, static_cast<const char*>(strUnit));
  return s;
}

CString CConversionTool::FormatIntOffset(int nPos, double dOffset, double dStep, CString strUnit) {
  CString s;
  // The cast truncates toward zero: nPos 3, dStep 2.5, dOffset 10 gives -2.5, shown as "-2".
  s.Format("%d%s", static_cast<int>(nPos * dStep - dOffset), static_cast<const char*>(strUnit));
  return s;
}

CString CConversionTool::FormatFloatOffset(int nPos, double dOffset, double dStep, CString strUnit) {
  CString s;
  s.Format("%.1f%s", nPos * dStep - dOffset, static_cast<const char*>(strUnit));
  return s;
}

// Past-end indexes go to the last entry first; then negatives, and the -1 an empty count gives,
// become 0.
int CConversionTool::ClampIndex(int nIndex, int nCount) {
  if (nIndex >= nCount) nIndex = nCount - 1;
  return nIndex < 0 ? 0 : nIndex;
}

CString CConversionTool::FormatPrefixTable(CString strPrefix, int nIndex, const float* pTable, int nCount) {
  if (pTable == nullptr || nCount <= 0) return CString();
  CString s;
  // "%.f" has precision zero, so 12.6 shows as "13" with no decimal point.
  s.Format("%s%.f", static_cast<const char*>(strPrefix),
           static_cast<double>(pTable[ClampIndex(nIndex, nCount)]));
  return s;
}

CString CConversionTool::FormatTable(int nIndex, const float* pTable, int nCount, CString strUnit) {
  if (pTable == nullptr || nCount <= 0) return CString();
  CString s;
  s.Format("%.1f%s", static_cast<double>(pTable[ClampIndex(nIndex, nCount)]),
           static_cast<const char*>(strUnit));
  return s;
}
