/*
 * Holds an integer position and shows it as text: linear kinds as position × step − offset, the
 * table kind as a table entry. Typing only sets a modified flag. GetPos and focus loss parse the
 * text back, check it against the limits as displayed, and map it to a position through
 * LinearPosition or FindTableIndex. Focus loss also rewrites the text and notifies the parent.
 */
#include "controls/numedit.h"

#include <cmath>
#include <cstdlib>

#include "controls/skin.h"
#include "controls/statictrans.h"
#include "model/datadefine.h"
#include "platform/gfx/dc.h"
#include "platform/ui/msgbox.h"

namespace {
// Typed values sit a hair below their step after the division (0.2 dB → 120.99999…); truncation
// must not drop them a whole step.
constexpr double kStepEpsilon = 1e-6;
}  // namespace

// The edit draws its own client area completely, so the field looks like the edit it is; its
// colours come from the reflected colour request.
BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(EN_CHANGE, OnTextChange)
ON_CONTROL_REFLECT(EN_UPDATE, OnTextChange)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CNumEdit::CNumEdit() = default;

void CNumEdit::SetKind(int nKind) {
  m_nKind = nKind;
  UpdateText();
}

void CNumEdit::SetTable(const float* pTable, int nCount) {
  // A null table or a negative count empties the table, and counts above kTableCapacity are cut to
  // it. The floats are widened to double.
  if (pTable == nullptr || nCount < 0) nCount = 0;
  if (nCount > kTableCapacity) nCount = kTableCapacity;
  for (int i = 0; i < nCount; ++i) m_table[i] = pTable[i];
  m_nTableCount = nCount;
}

void CNumEdit::SetTextColor(COLORREF color) {
  m_crText = color;
  zorbel::controls::InvalidateUnderControl(this);
}

void CNumEdit::SetRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

// An empty table gives −1 (unless the maximum is lower), so lookups loop over nothing.
int CNumEdit::TableLast() const { return m_nMax < m_nTableCount - 1 ? m_nMax : m_nTableCount - 1; }

void CNumEdit::SetPos(int nPos) {
  if (nPos < m_nMin || nPos > m_nMax) return;
  if (m_nKind == kTable && nPos > TableLast()) return;
  m_nPos = nPos;
  UpdateText();
}

double CNumEdit::ShownValue(int nPos) const {
  CString s;
  // Round-trips through the display format, so a limit that computes to 120.99999… is compared as
  // the 121.0 the field shows.
  s.Format("%.1f", Value(nPos));
  return std::atof(s);
}

bool CNumEdit::ReadNumber(double* pValue) const {
  if (GetSafeHwnd() == nullptr) return false;
  CString text;
  GetWindowText(text);
  const char* start = text;
  char* end = nullptr;
  // strtod stops at the first non-numeric character, so a trailing unit such as the one kLinear
  // appends does not block parsing.
  const double v = std::strtod(start, &end);
  if (end == start || !std::isfinite(v)) return false;
  *pValue = v;
  return true;
}

int CNumEdit::LinearPosition(double v) const {
  if (m_dStep == 0.0) return m_nMin;
  // Example for kLinear with step 0.5 and offset 10: v = 3.2 gives 13.2 / 0.5 = 26.4 steps, which
  // rounds to 26.
  const double steps = (v + m_dOffset) / m_dStep;
  // Gains and levels go to the nearest step; the step-mode fields keep whole steps.
  const double p = m_nKind == kLinear ? std::floor(steps + 0.5) : std::floor(steps + kStepEpsilon);
  if (p > m_nMax) return m_nMax;
  if (p < m_nMin) return m_nMin;
  return static_cast<int>(p);
}

int CNumEdit::GetPos() {
  if (m_bModified) {
    double v = 0.0;
    if (ReadNumber(&v)) {
      if (m_nKind == kLinear || m_nKind == kLinearStep) {
        // Text outside the shown limits leaves the position as it was. The flag is still cleared
        // below, so that text is not parsed again.
        if (ShownValue(m_nMin) <= v && v <= ShownValue(m_nMax)) m_nPos = LinearPosition(v);
      } else if (m_nKind == kTable && m_nMin <= TableLast()) {
        if (m_table[m_nMin] <= v && v <= m_table[TableLast()]) {
          const int i = FindTableIndex(v);
          if (i >= 0) m_nPos = i;
        }
      }
    }
    m_bModified = FALSE;
  }
  return m_nPos;
}

BOOL CNumEdit::UpdateText() {
  if (GetSafeHwnd() == nullptr) return TRUE;
  CString s;
  switch (m_nKind) {
    case kLinear:
      s.Format("%.1f%s", Value(m_nPos), static_cast<const char*>(m_strUnit));
      break;
    case kTable:
      if (m_nPos < 0 || m_nPos >= m_nTableCount) return TRUE;
      s.Format("%0.2f", m_table[m_nPos]);
      break;
    case kLinearStep:
      if (m_nPos > m_nMax) m_nPos = m_nMax;
      if (m_nPos < m_nMin) m_nPos = m_nMin;
      s.Format("%.1f", Value(m_nPos));
      break;
    default:
      return TRUE;
  }
  SetWindowText(s);
  return TRUE;
}

int CNumEdit::FindTableIndex(double v) const {
  const int last = TableLast();
  for (int i = 0; i <= last; ++i) {
    if (m_table[i] >= v) {
      if (i == 0) return 0;
      // Assumes an ascending table. Example with entries 100, 125 and 160, and v = 140: the first
      // entry not below v is 160, and 15 < 20 picks 125.
      return (v - m_table[i - 1]) < (m_table[i] - v) ? i - 1 : i;
    }
  }
  // Above the whole frequency table: its last entry.
  if (last == kMaxFreqIndex) return last;
  AfxMessageBox("错误的Freq值", MB_OK);
  return -1;
}

void CNumEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  if (m_nKind != kLinear && m_nKind != kLinearStep && m_nKind != kTable) return;
  double v = 0.0;
  if (!ReadNumber(&v)) {
    // Not a number (or "nan", "inf"): the field shows its value again.
    if (m_bModified) {
      UpdateText();
      m_bModified = FALSE;
    }
    return;
  }
  // Table values are clamped into the table only after an edit. Linear kinds set the position on
  // every focus loss, but rewrite the text and notify only after an edit.
  if (m_nKind == kTable) {
    const int last = TableLast();
    if (m_bModified && last >= 0) {
      if (v < m_table[0]) v = m_table[0];
      if (v > m_table[last]) v = m_table[last];
      const int i = FindTableIndex(v);
      if (i >= 0) m_nPos = i;
    }
  } else if (v > ShownValue(m_nMax)) {
    m_nPos = m_nMax;
  } else if (ShownValue(m_nMin) > v) {
    m_nPos = m_nMin;
  } else {
    m_nPos = LinearPosition(v);
  }
  if (m_bModified) {
    UpdateText();
    zorbel::controls::SendValueChanged(this);
  }
}

void CNumEdit::OnTextChange() {
  // Runs for both EN_CHANGE and EN_UPDATE. Only the edit's own modify flag marks the text as
  // typed.
  if (CEdit::GetModify()) m_bModified = TRUE;
  zorbel::controls::InvalidateUnderControl(this);
}

HBRUSH CNumEdit::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  // A fresh brush is made from the current background colour on each request. Holding it in a
  // member keeps the returned handle alive after the call.
  m_brBk.DeleteObject();
  m_brBk.CreateSolidBrush(m_crBk);
  if (pDC != nullptr) {
    pDC->SetBkColor(m_crBk);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_crText);
  }
  return m_brBk;
}
