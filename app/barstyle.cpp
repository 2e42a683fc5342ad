/*
 * Styles skinned buttons and plain backgrounds. SetButtonState quietly skips a window that is not
 * a CXPButton or has no handle yet. PaintBackground serves as a whole WM_PAINT body.
 */
#include "app/barstyle.h"

#include "controls/xpbutton.h"
#include "platform/gfx/dc.h"

void SetFaces(CXPButton& button, UINT face, UINT checkedFace) {
  button.SetBitmaps(face, face, face, checkedFace, checkedFace, checkedFace);
}

void SetButtonState(CWnd* button, COLORREF textColor, BOOL checked) {
  auto* xp = dynamic_cast<CXPButton*>(button);
  if (!xp || !xp->GetSafeHwnd()) return;
  xp->SetTextColor(textColor);
  xp->SetCheck(checked);
}

void SetButtonState(CWnd* button, COLORREF textColor, BOOL checked, BOOL visible) {
  SetButtonState(button, textColor, checked);
  // Visibility is applied to any window that has a handle, skinned or not.
  if (button && button->GetSafeHwnd()) button->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void PaintBackground(CWnd& wnd, COLORREF color) {
  CPaintDC dc(&wnd);
  CRect rc;
  wnd.GetClientRect(&rc);
  dc.FillSolidRect(&rc, color);
}
