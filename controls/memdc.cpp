/*
 * Double-buffers painting: the constructor sets up a memory DC with a bitmap over the target
 * rectangle and the target's mapping, so callers draw in the target's logical coordinates. The
 * destructor copies the bitmap back in one blit and reselects the original bitmap.
 */
#include "controls/memdc.h"

#include "platform/core/trace.h"

CMemDC::CMemDC(CDC* pDC, const CRect* pRect, BOOL bCopyFirst) : m_pDC(pDC) {
  ASSERT(pDC != nullptr);
  if (pDC == nullptr) return;
  if (pRect == nullptr)
    pDC->GetClipBox(&m_rect);
  else
    m_rect = *pRect;

  CreateCompatibleDC(pDC);
  // The bitmap is sized in device pixels. The rectangle then goes back to logical units to serve
  // as the window origin.
  pDC->LPtoDP(&m_rect);
  m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
  m_oldBitmap = SelectObject(&m_bitmap);
  SetMapMode(pDC->GetMapMode());
  SetWindowExt(pDC->GetWindowExt());
  SetViewportExt(pDC->GetViewportExt());
  pDC->DPtoLP(&m_rect);
  SetWindowOrg(m_rect.left, m_rect.top);

  if (bCopyFirst)
    BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC, m_rect.left, m_rect.top, SRCCOPY);
  else
    FillSolidRect(&m_rect, pDC->GetBkColor());
}

CMemDC::~CMemDC() {
  if (m_pDC == nullptr) return;
  m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                SRCCOPY);
  SelectObject(m_oldBitmap);
}
