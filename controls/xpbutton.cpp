#include "controls/xpbutton.h"

#include "controls/skin.h"
#include "platform/gfx/dc.h"

using namespace zorbel::controls;

namespace {
constexpr int kCaptionInset = 2;
}  // namespace

BEGIN_MESSAGE_MAP(CXPButton, CButton)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CXPButton::CXPButton() { m_hHand = LoadHandCursor(); }

void CXPButton::SetBitmaps(UINT nNormal, UINT nHover, UINT nDown, UINT nNormalChecked, UINT nHoverChecked,
                           UINT nDownChecked) {
  const UINT faces[6] = {nNormal, nHover, nDown, nNormalChecked, nHoverChecked, nDownChecked};
  for (int i = 0; i < 6; ++i) m_faces[i] = faces[i];
}

void CXPButton::SetCheck(int nCheck) {
  m_bChecked = nCheck;
  PaintFace();
}

void CXPButton::SetTextColor(COLORREF color) {
  if (color == m_crText) return;
  m_crText = color;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CXPButton::SetSmallFont(BOOL bSmall) {
  if (bSmall == m_bSmallFont) return;
  m_bSmallFont = bSmall;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

UINT CXPButton::CurrentFace() const {
  // Pressed counts only while the mouse is over the button.
  const int state = m_bHover ? (m_bPressed ? 2 : 1) : 0;
  return m_faces[(m_bChecked ? 3 : 0) + state];
}

CBitmap& CXPButton::Face() const {
  return m_face.For(CurrentFace());  // only ever copied from
}

void CXPButton::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) { PaintFace(); }

CRect CXPButton::CaptionRect() const {
  // The face decides the button's size from its first paint on; until then the template does.
  CRect rc;
  GetClientRect(&rc);
  const CSize size = BitmapSize(Face());
  if (size.cx > 0 && size.cy > 0) rc = CRect(CPoint(0, 0), size);
  rc.DeflateRect(kCaptionInset, 0);  // clear of the face's frame
  return rc;
}

CFont* CXPButton::CaptionFont(CDC* pDC) {
  CString text;
  GetWindowText(text);
  const int height = m_bSmallFont ? kSmallCaptionHeight : kCaptionHeight;
  return FittingCaptionFont(pDC, text, CaptionRect(), ArialOfHeight(height), height);
}

void CXPButton::PaintFace() {
  // A button on a hidden page has nothing on screen to repaint; its next paint shows the state.
  if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return;
  CClientDC dc(this);
  CBitmap& face = Face();
  if (face.GetSafeHandle() != nullptr) {
    // The first paint stretches the face to the template's size; from then on the button has
    // the face's size.
    ResizeToBitmap(this, face);
  }
  CRect rc;
  GetClientRect(&rc);
  const BOOL enabled = IsWindowEnabled();
  CBitmap* disabled = enabled ? nullptr : &m_disabledFace.For(kDisabledFaceId);
  if (disabled && disabled->GetSafeHandle() != nullptr)
    DrawStretched(&dc, *disabled, rc);
  else if (face.GetSafeHandle() != nullptr)
    DrawStretched(&dc, face, rc);
  else
    dc.FillSolidRect(&rc, 0x322614);
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  CFont* oldFont = dc.SelectObject(CaptionFont(&dc));
  const COLORREF oldColor = dc.SetTextColor(enabled ? m_crText : kDisabledCaption);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  CRect room = CaptionRect();
  dc.DrawText(text, &room, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
  dc.SelectObject(oldFont);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
}

BOOL CXPButton::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  ShowHandOrArrow(m_hHand, m_bUseHand);
  return TRUE;
}

void CXPButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bHover) {
    m_bHover = TRUE;
    Invalidate(FALSE);
    TrackMouse(this, TME_LEAVE, 0);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CXPButton::OnMouseLeave() {
  m_bHover = FALSE;
  Invalidate(FALSE);
}

void CXPButton::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bPressed = TRUE;
  CButton::OnLButtonDown(nFlags, point);
}

void CXPButton::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bPressed = FALSE;
  CButton::OnLButtonUp(nFlags, point);
}
