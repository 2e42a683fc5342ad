// The drop-down kit of the combo button: an owner-drawn list in the program's dark colours
// (CDropListBox) inside a borderless top-most pop-up (CDropWnd). The highlight follows the mouse,
// and a pick is sent to the pop-up's owner. An open list closes without a pick when it loses the
// focus (a click anywhere else, the keyboard gone to another window), on Escape, and as soon as
// its owner is hidden, disabled, minimised or moved: a pick only ever edits a control that is
// shown, under the list.
#pragma once

#include <memory>
#include <vector>

#include "model/appmessages.h"  // WM_DROPLIST_SELCHANGE
#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/listbox.h"

class CDropListBox : public CListBox {
 public:
  CDropListBox() = default;

  int AddString(LPCTSTR lpszItem);
  void ResetContent();
  // Works once; the item height becomes the font's height.
  void SetFont(CFont* pFont);
  void SetLastSel(int nSel) { m_nLastSel = nSel; }
  int GetLastSel() const { return m_nLastSel; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  static constexpr UINT kListId = 1825;
  // The rows' background, the highlighted row's, and the rows' text on both.
  static constexpr COLORREF kBackColor = 0x32221B;
  static constexpr COLORREF kHighlightColor = 0x87820D;
  static constexpr COLORREF kRowText = 0xFFFFFF;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct ItemColors {
    COLORREF text = kRowText;
    COLORREF highlightText = kRowText;
  };

  int m_nLastSel = 0;
  std::vector<ItemColors> m_items;
  CFont* m_pFont = nullptr;
  CString m_strDraw;
  CPen m_penFrame;
  CBrush m_brBk;
  CBrush m_brHighlight;
};

class CDropWnd : public CWnd {
 public:
  CDropWnd() = default;
  ~CDropWnd() override;

  // An owned top-level pop-up, created hidden; the notify id is the owner's business.
  BOOL Create(CWnd* pOwner, UINT nNotifyId);
  using CWnd::Create;  // the general form stays reachable

  // The list lost the focus to a mouse press at this screen point.
  void NoteClosedByPress(CPoint screen) {
    m_bClosedByPress = TRUE;
    m_ptClosedAt = screen;
  }
  // Whether the press at this point is the one that closed the list; forgets it either way.
  BOOL TakeClosedByPress(CPoint screen);

  // Whether the owner is shown, enabled and not minimised, so that a pick could edit it.
  BOOL OwnerTakesPicks() const;
  // Where the owner's window is on the screen (empty without an owner).
  CRect OwnerWindowRect() const;

  // Status of the last WM_SHOWWINDOW: 0 whenever ShowWindow showed or hid the pop-up.
  UINT m_nShowStatus = 0;
  CDropListBox* m_pList = nullptr;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pOwner = nullptr;
  BOOL m_bClosedByPress = FALSE;
  CPoint m_ptClosedAt;
  CRect m_rcOwnerWindow;  // where the owner's window was when the list opened
  std::unique_ptr<CDropListBox> m_list;
};
