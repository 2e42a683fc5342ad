// A free-text field that refuses every character outside the box's text set (or everything but
// digits) and colours itself like the labels.
#pragma once

#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/edit.h"

class CLimitInputEdit : public CEdit {
 public:
  CLimitInputEdit() = default;

  void SetTextColor(COLORREF color);
  // -1 paints no background of our own.
  void SetBkColor(COLORREF color);
  void SetDigitsOnly(BOOL bDigitsOnly) { m_bDigitsOnly = bDigitsOnly; }
  void InvalidateParentRect();

  // Whether a WM_CHAR code gets through the filter.
  static bool IsAcceptedChar(UINT nChar, BOOL bDigitsOnly);

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnTextChanged();

  COLORREF m_crText = 0xFFFFFF;
  COLORREF m_crBk = 0x000000;
  CBrush m_brBk;
  BOOL m_bDigitsOnly = FALSE;

  DECLARE_MESSAGE_MAP()
};
