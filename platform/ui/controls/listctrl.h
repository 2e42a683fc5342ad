// The list view in report mode: a header with columns (width, left / centred / right text), rows
// of item and sub-item texts, single or multiple selection walked with GetNextItem, grid lines, full-row
// selection, background / text / text-background colours, and a header that can be disabled. Clicks send
// NM_CLICK (and right clicks NM_RCLICK) after the selection has moved; a right double-click sends NM_RDBLCLK.
// The notices carry an NMITEMACTIVATE with the row under the mouse (-1 for none). Every change of a row's
// selected or focused state, by the mouse, the keys or a caller, sends LVN_ITEMCHANGED (an NMLISTVIEW) first.
// Rows that do not fit show a vertical scroll bar; Up, Down, Page Up, Page Down, Home and End
// move the selection and keep it in view.
#pragma once

#include "platform/core/collections.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/wnd.h"

#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_FULLROWSELECT 0x00000020

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002

#define LVIR_BOUNDS 0

#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

#define WC_LISTVIEW "SysListView32"
#define WC_HEADER "SysHeader32"

// The requests the list view answers; CListCtrl's members send them.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)  // lParam: the colour
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_INSERTITEM (LVM_FIRST + 7)  // lParam: LVITEM (iItem, pszText)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)    // wParam: the row to start after, lParam: LVNI_*
#define LVM_GETITEMRECT (LVM_FIRST + 14)    // wParam: the row, lParam: RECT
#define LVM_HITTEST (LVM_FIRST + 18)        // lParam: LVHITTESTINFO
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)  // wParam: the row
#define LVM_GETCOLUMN (LVM_FIRST + 25)      // wParam: the column, lParam: LVCOLUMN (buffer); the length
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)   // wParam: the column, lParam: LVCOLUMN
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)  // wParam: the column, lParam: the width
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)  // wParam: the row (-1: all), lParam: LVITEM (state, stateMask)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)  // wParam: the row, lParam: the mask
#define LVM_GETITEMTEXT (LVM_FIRST + 45)   // wParam: the row, lParam: LVITEM (iSubItem, buffer); the length
#define LVM_SETITEMTEXT (LVM_FIRST + 46)   // wParam: the row, lParam: LVITEM (iSubItem, pszText)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE \
  (LVM_FIRST + 54)  // wParam: the bits to change (0: all), lParam: the style
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)

#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVIF_STATE 0x0008

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMLABEL 0x0004

struct LVCOLUMN {
  int fmt = LVCFMT_LEFT;
  int cx = 0;  // -1 fits the heading
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
};

struct LVITEM {
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  LPARAM lParam = 0;
};

struct LVHITTESTINFO {
  POINT pt{0, 0};
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

// LVN_ITEMCHANGED's record; the click notices' record starts the same way.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction{0, 0};
  LPARAM lParam = 0;
};
typedef NMLISTVIEW* LPNMLISTVIEW;

struct NMITEMACTIVATE : NMLISTVIEW {
  UINT uKeyFlags = 0;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

// The list view's header: draws the columns of the list view it belongs to.
class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  CHeaderCtrl() = default;
  int GetItemCount() const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;  // the general form stays reachable

  // Columns. A width of -1 fits the heading.
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  int GetColumnWidth(int nCol) const;
  CString GetColumnHeading(int nCol) const;
  CHeaderCtrl* GetHeaderCtrl() const;

  // Rows.
  int InsertItem(int nItem, LPCTSTR lpszItem);
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  int GetTopIndex() const;
  // The rows that fit whole below the header.
  int GetCountPerPage() const;

  // Selection and focus.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetSelectedCount() const;
  int GetNextItem(int nItem, int nFlags) const;

  // Looks.
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF cr);
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  DWORD GetExtendedStyle() const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
