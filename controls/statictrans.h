// A label that colours itself: text colour of our choosing over either the parent's painted
// background (transparent, the default) or a solid colour.
#pragma once

#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/static.h"

class CStaticTrans : public CStatic {
 public:
  CStaticTrans() = default;

  void SetTextColor(COLORREF color);
  // CLR_TRANSPARENT_BK (-1) lets the parent's background show through.
  void SetBkColor(COLORREF color);
  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetBkColor() const { return m_crBk; }
  // Repaints the parent under the label (shrunk by 2 pixels) so the parent draws its own
  // background before the label is drawn over it.
  void InvalidateParentRect();

  static constexpr COLORREF CLR_TRANSPARENT_BK = static_cast<COLORREF>(-1);

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  COLORREF m_crText = 0xFFFFFF;
  COLORREF m_crBk = CLR_TRANSPARENT_BK;
  CBrush m_brBk;

  DECLARE_MESSAGE_MAP()
};

namespace zorbel::controls {
// The parent-client rectangle of `ctl`, shrunk by `inset` on every side, invalidated without
// erasing.
void InvalidateUnderControl(CWnd* ctl, int inset = 2);
}  // namespace zorbel::controls
