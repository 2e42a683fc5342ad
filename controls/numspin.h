// The up-down control paired with every CNumEdit. Pages set and read a value field only through
// its spin; the spin turns up-down steps into steps of the field's position and keeps a held arrow
// from flooding the page (one notice per 400 ms and one at release).
#pragma once

#include "platform/ui/controls/spinbuttonctrl.h"

class CNumEdit;

class CNumSpin : public CSpinButtonCtrl {
 public:
  CNumSpin() = default;

  virtual CWnd* SetBuddy(CWnd* pBuddy);
  virtual CWnd* GetBuddy() const;
  virtual void GetRange32(int& lower, int& upper) const;
  // Passes the range on to the buddy and takes its kind; set the buddy first.
  virtual void SetRange32(int nLower, int nUpper);
  // The buddy's position (typed text is parsed first).
  virtual int GetPos();
  // Outside the range: ignored. Rewrites the buddy's text; sends no notice.
  virtual void SetPos(int nPos);
  virtual BOOL GetBuddyModify();

  static constexpr UINT_PTR kNoticeTimer = 550;

 protected:
  afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CNumEdit* Buddy() const;
  void NotifyParent();

  int m_nPos = 0;
  int m_nLower = 0;
  int m_nUpper = 0;
  int m_nRepeatMs = 400;
  BOOL m_bHeld = FALSE;
  BOOL m_bChanged = FALSE;
  int m_nBuddyKind = 0;
};
