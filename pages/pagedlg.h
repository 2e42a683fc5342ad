// The frame every page shares: it paints its own background, keeps key-downs away from the
// dialog manager (no Tab navigation, no default or cancel button: Enter and Escape only move the
// focus to the page, which commits a typed value), and lets go of a graph handle the mouse left
// hot when it comes over the page.
#pragma once

#include "platform/ui/dialog.h"

class CPageDlg : public CDialog {
 public:
  explicit CPageDlg(UINT nIDTemplate, CWnd* pParent = nullptr);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A page never closes.
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  // FALSE: only the inner panel is painted (pages hosted inside another page).
  BOOL m_bPaintBackground = TRUE;
  // FALSE: only the background is painted (a host page whose children bring their own panel).
  BOOL m_bPaintPanel = TRUE;

  DECLARE_MESSAGE_MAP()
};
