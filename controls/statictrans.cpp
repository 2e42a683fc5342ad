#include "controls/statictrans.h"

#include "platform/gfx/dc.h"

namespace zorbel::controls {

void InvalidateUnderControl(CWnd* ctl, int inset) {
  if (ctl == nullptr || ctl->GetSafeHwnd() == nullptr) return;
  CWnd* parent = ctl->GetParent();
  if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return;
  CRect rc;
  ctl->GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  rc.DeflateRect(inset, inset);
  parent->InvalidateRect(&rc, FALSE);
}

}  // namespace zorbel::controls

BEGIN_MESSAGE_MAP(CStaticTrans, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

void CStaticTrans::SetTextColor(COLORREF color) {
  m_crText = color;
  InvalidateParentRect();
}

void CStaticTrans::SetBkColor(COLORREF color) {
  m_crBk = color;
  InvalidateParentRect();
}

void CStaticTrans::InvalidateParentRect() { zorbel::controls::InvalidateUnderControl(this); }

HBRUSH CStaticTrans::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  m_brBk.DeleteObject();
  if (pDC == nullptr) return nullptr;
  HBRUSH brush;
  if (m_crBk == CLR_TRANSPARENT_BK) {
    brush = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    pDC->SetBkMode(TRANSPARENT);
  } else {
    m_brBk.CreateSolidBrush(m_crBk);
    brush = m_brBk;
    pDC->SetBkColor(m_crBk);
  }
  pDC->SetTextColor(m_crText);
  return brush;
}

LRESULT CStaticTrans::OnSetText(WPARAM, LPARAM) {
  const LRESULT result = Default();
  // Drawn over its old text, a transparent label would keep the old glyphs' pixels at its edges:
  // the parent repaints all of its area under the label first.
  if (m_crBk == CLR_TRANSPARENT_BK) zorbel::controls::InvalidateUnderControl(this, 0);
  return result;
}
