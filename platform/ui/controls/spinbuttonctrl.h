// The up-down control. Every step asks the parent first with UDN_DELTAPOS (reflected to the
// control itself), whatever the control's own position, so a program that keeps its own value
// hears every key press and click. Up (or the upper arrow) is +1. With UDS_ARROWKEYS it takes Up
// and Down from its buddy window, also while it is hidden. A press on an arrow gives the focus to
// an enabled buddy edit first. Holding the mouse on an arrow repeats the step and speeds it up
// (deltas of 5 and 20 after 2 and 5 seconds).
#pragma once

#include "platform/ui/wnd.h"

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080

#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_GETPOS32 (WM_USER + 114)
#define UPDOWN_CLASS "msctls_updown32"

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  CSpinButtonCtrl() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;  // the general form stays reachable
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  void SetRange32(int nLower, int nUpper);
  void GetRange32(int& lower, int& upper) const;
  int GetPos32(BOOL* lpbError = nullptr) const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
