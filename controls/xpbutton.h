// The push button of every window: drawn from bitmap faces (one per state, an unchecked and a
// checked set) with an optional caption on top, with a hand cursor over it. Checked only picks the
// set of faces; owners keep what it means.
#pragma once

#include "controls/skin.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/button.h"

class CXPButton : public CButton {
 public:
  // The caption's Arial (cell height in pixels), normal and small, before it shrinks to fit.
  static constexpr int kCaptionHeight = 14, kSmallCaptionHeight = 12;

  CXPButton();

  void SetBitmaps(UINT nNormal, UINT nHover, UINT nDown, UINT nNormalChecked, UINT nHoverChecked,
                  UINT nDownChecked);
  // Repaints at once.
  void SetCheck(int nCheck);
  int GetCheck() const { return m_bChecked; }
  // Both repaint when they change what the button shows.
  void SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_crText; }
  void SetSmallFont(BOOL bSmall);
  BOOL IsHover() const { return m_bHover; }
  // The face id the button shows in its current state (a disabled button shows the disabled
  // face stretched over it).
  UINT CurrentFace() const;
  // Where the caption is drawn and the font it is drawn in: the normal or small font, or a smaller
  // one where the caption would not fit that room otherwise.
  CRect CaptionRect() const;
  CFont* CaptionFont(CDC* pDC);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PaintFace();
  // The bitmap of CurrentFace(), decoded when the face changes and shared with every button
  // that shows it; no handle when the resource is missing.
  CBitmap& Face() const;

  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_crText = 0x0000FF;
  UINT m_faces[6] = {};
  BOOL m_bSmallFont = FALSE;  // the caption in Arial 12 rather than 14, fonts every button shares
  BOOL m_bChecked = TRUE;
  mutable zorbel::controls::KeptFace m_face;
  zorbel::controls::KeptFace m_disabledFace;
  HCURSOR m_hHand = nullptr;
  BOOL m_bUseHand = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bPressed = FALSE;
};
