// The value field of every page: an edit that holds an integer position (a step count or a table
// index, as the model stores it) and shows it as a physical value. Pages talk to it through its
// CNumSpin; when the user has typed and leaves the field it tells the parent with a plain
// WM_COMMAND carrying its id.
#pragma once

#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/edit.h"

class CNumEdit : public CEdit {
 public:
  // Display kinds.
  static constexpr int kLinear = 101;      // "%.1f" of position × step − offset, then the unit
  static constexpr int kTable = 103;       // "%0.2f" of table[position]
  static constexpr int kLinearStep = 105;  // as kLinear without unit; the spin steps by the step mode
  static constexpr int kTableCapacity = 400;

  CNumEdit();

  void SetKind(int nKind);
  int GetKind() const { return m_nKind; }
  void SetStep(double dStep) { m_dStep = dStep; }
  void SetOffset(double dOffset) { m_dOffset = dOffset; }
  void SetUnit(CString strUnit) { m_strUnit = strUnit; }
  // Copies the value table of kind 103 (at most kTableCapacity entries). The length travels with
  // the table, so the call order against the range does not matter.
  void SetTable(const float* pTable, int nCount);
  template <int N>
  void SetTable(const float (&table)[N]) {
    SetTable(table, N);
  }
  void SetTextColor(COLORREF color);
  void SetStepMode(int nMode) { m_nStepMode = nMode; }
  int GetStepMode() const { return m_nStepMode; }

  // Called by the spin.
  void SetRange(int nMin, int nMax);
  // Outside the range (or the table): ignored.
  void SetPos(int nPos);
  // Reparses typed text first.
  int GetPos();
  BOOL GetModify() const { return m_bModified; }

  virtual BOOL UpdateText();

  // The nearest table entry of a value; a tie goes to the upper entry. −1 when no entry up to the
  // maximum reaches it (after a message box).
  int FindTableIndex(double v) const;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTextChange();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  double Value(int nPos) const { return nPos * m_dStep - m_dOffset; }
  // The limits as the field shows them ("%.1f" read back).
  double ShownValue(int nPos) const;
  // The number at the start of the text; false for no number or a non-finite one.
  bool ReadNumber(double* pValue) const;
  // The nearest position of a linear value: both parse paths use it, so text and index agree.
  int LinearPosition(double v) const;
  // The last table index a lookup may use.
  int TableLast() const;

  COLORREF m_crText = 0xB4A683;
  COLORREF m_crBk = 0x322614;
  CBrush m_brBk;
  int m_nStepMode = 1;
  int m_nPos = 0;
  int m_nKind = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  double m_dStep = 0.0;
  double m_dOffset = 0.0;
  CString m_strUnit;
  BOOL m_bModified = FALSE;
  double m_table[kTableCapacity] = {};
  int m_nTableCount = 0;
};
