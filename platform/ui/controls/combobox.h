// The drop-down list combo box: a field that shows the selected item and a list that drops below
// it (above it when there is no room below on the screen). Picking an item in the list, or
// changing the selection with Up / Down / the wheel while the list is closed, sends
// CBN_SELCHANGE. Setting the selection sends nothing; -1 or an index out of range selects nothing.
// The template's height is the height of the dropped list; the field keeps the font's height.
#pragma once

#include "platform/ui/wnd.h"

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L

#define CB_GETLBTEXTLEN_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_GETDROPPEDSTATE 0x0157
#define CB_ERR (-1)
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  CComboBox() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;  // the general form stays reachable

  int AddString(LPCTSTR lpszString);
  void ResetContent();
  int GetCount() const;
  int SetCurSel(int nSelect);
  int GetCurSel() const;
  void GetLBText(int nIndex, CString& rString) const;
  BOOL GetDroppedState() const;
  // Screen rectangle the dropped list takes (or would take).
  void GetDroppedControlRect(LPRECT lprect) const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
