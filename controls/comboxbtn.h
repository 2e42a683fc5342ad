// The program's drop-down selector: a push button drawn from a face bitmap with the chosen item
// as its caption, opening a CDropWnd list under itself. A pick or a wheel step is posted to the
// parent page as WM_DROPLIST_SELCHANGE (notify id, item index); the page reads the choice back.
#pragma once

#include <memory>

#include "controls/dropbtn.h"
#include "controls/skin.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/button.h"

class CComboxBtn : public CButton {
 public:
  CComboxBtn();
  ~CComboxBtn() override;

  // Loads the normal face and takes its size.
  void SetBitmaps(UINT nNormal, UINT nHover);
  void SetTextColors(COLORREF crNormal, COLORREF crHover);
  BOOL CreateDropList(CWnd* pPage, UINT nNotifyId);
  void SetDropWidth(int nWidth) { m_nDropWidth = nWidth; }
  int GetDropWidth() const { return m_nDropWidth; }
  void SetListFocusOnHover(BOOL bOn) { m_bListFocusOnHover = bOn; }

  // The list operations need CreateDropList; without a list they do nothing (−1 as a result).
  int AddString(LPCTSTR lpszItem);
  void ResetContent();
  // An index the list does not hold is ignored: caption and selection stay. Posts nothing.
  void SetCurSel(int nIndex);
  int GetCurSel() const;

  BOOL IsHover() const { return m_bHover; }
  CDropWnd* GetDropWnd() const { return m_pDrop.get(); }

  // Where the caption is drawn (clear of the arrow) and the font it is drawn in: the own font, or
  // a smaller one where the caption would not fit otherwise.
  CRect CaptionRect() const;
  CFont* CaptionFont(CDC* pDC);
  // The font `caption` would be drawn in.
  CFont* CaptionFontFor(CDC* pDC, const CString& caption);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  static constexpr int kMaxDropHeight = 130;

 protected:
  void PreSubclassWindow() override;
  void DrawFace(CDC* pDC, UINT nState);
  void ShowDropList();

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg LRESULT OnDropListSelChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CDropListBox* List() const { return m_pDrop ? m_pDrop->m_pList : nullptr; }
  // The item's text as the caption, repainted at once.
  void ShowItemText(int nIndex);
  // The item the caption shows: the one shown last while the caption is still its text, else the
  // first item of the caption's text (a caption the page set itself); -1 when it names none.
  int ShownItem() const;
  void PostSelChange(int nIndex);

  UINT m_nNormalId = 0;
  UINT m_nHoverId = 0;
  zorbel::controls::KeptFace m_face;
  zorbel::controls::KeptFace m_hoverFace;
  zorbel::controls::KeptFace m_disabledFace;
  COLORREF m_crNormal = 0xFFFFFF;
  COLORREF m_crHover = 0xFFFFFF;
  CFont m_fontNormal;
  CFont m_fontHover;
  BOOL m_bHover = FALSE;
  HCURSOR m_hHand = nullptr;
  BOOL m_bUseHand = TRUE;
  std::unique_ptr<CDropWnd> m_pDrop;
  int m_nDropWidth = 0;
  UINT m_nNotifyId = 0;
  CRect m_rcClient;
  CRect m_rcDrop;
  int m_nWheel = 0;
  int m_nShown = -1;  // the item ShowItemText showed last
  BOOL m_bListFocusOnHover = FALSE;
  CPoint m_ptLast{-1, -1};
};
