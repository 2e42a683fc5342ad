// A group-box frame with a caption that the program paints itself, so frame and caption take
// the program's colours.
#pragma once

#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/button.h"

// A LOGFONT filled for a point-size font: height in tenths of a point.
struct CSXLogFont : public LOGFONT {
  CSXLogFont(int nHeightTenths, int nWeight, BYTE bItalic, LPCTSTR lpszFace);
};

class CSXGroupBox : public CButton {
 public:
  CSXGroupBox();

  void SetTextColor(COLORREF color, BOOL bRedraw = FALSE);
  // 0 puts the system's shadow and highlight colours back.
  void SetBorderColor(COLORREF color, BOOL bRedraw = FALSE);
  void SetText(const CString& text, BOOL bRedraw = FALSE);

  // The frame's rectangle in client coordinates, fixed when the control is taken over.
  const CRect& GetFrameRect() const { return m_rcFrame; }

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_crFrame1;
  COLORREF m_crFrame2;
  COLORREF m_crSysShadow;
  COLORREF m_crSysHighlight;
  BOOL m_bHideCaption = FALSE;
  COLORREF m_crText = 0;
  CFont m_font;
  CString m_strCaption;
  UINT m_nAlign = BS_LEFT;
  int m_nMargin = 8;
  CRect m_rcFrame;
};
