/*
 * A skinned slider control: a channel bitmap and a thumb bitmap, each with an optional active face
 * and, when transparent, a mask cut from a key colour, mapped between positions and pixels along
 * the track. OnPaint draws the channel, with its active face up to the thumb centre, then puts
 * back what was saved under the last thumb, then saves and draws the thumb. A press either grabs
 * the thumb or steps once toward the click; moves while dragging set the position, a timer posts
 * WM_SLIDER_MOVING at most once a tick, and release, keys and wheel post WM_SLIDER_MOVED.
 * SetBitmapThumb asserts the extent that SetBitmapChannel or the client rect has already set.
 */
#include "controls/bitmapslider.h"

#include <cstdlib>

#include "controls/memdc.h"
#include "controls/skin.h"
#include "platform/core/trace.h"
#include "platform/gfx/dc.h"
#include "platform/ui/window.h"

namespace {
// Wheel delta that makes one step; OnMouseWheel keeps its running sum within plus or minus this.
constexpr int kNotch = 120;
using zorbel::controls::BitmapSize;
}  // namespace

BEGIN_MESSAGE_MAP(CBitmapSlider, CStatic)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- Position and pixel ----------------------------------------------------------------------

int CBitmapSlider::PositionToPixel(int nPos) const {
  const int track = TrackLength();
  const int range = m_nMax - m_nMin;
  // A thumb that fills the track, or an empty range, has one place only.
  if (track <= 0 || range <= 0) return LowEnd();
  // Truncates toward the low end: track 100, range 50, nPos 25 gives LowEnd() + 50.
  return LowEnd() + static_cast<int>(static_cast<double>(track) * (nPos - m_nMin) / range);
}

int CBitmapSlider::PixelToPosition(int nPixel) const {
  const int track = TrackLength();
  const int range = m_nMax - m_nMin;
  if (track <= 0 || range <= 0) return m_nMin;
  // Inverse of PositionToPixel, also truncated, so a round trip can lose a position: track 100,
  // range 3, position 1 maps to pixel 33, and 33 / 100 * 3 = 0.99 maps back to 0.
  return static_cast<int>(m_nMin + static_cast<double>(nPixel - LowEnd()) / track * range);
}

// When HighEnd() is below LowEnd() the result is LowEnd(), since that test comes last.
int CBitmapSlider::ClampToTrack(int t) const {
  if (t > HighEnd()) t = HighEnd();
  if (t < LowEnd()) t = LowEnd();
  return t;
}

// ---- Configuration ---------------------------------------------------------------------------

void CBitmapSlider::DeleteFaces(Face face) {
  // m_bmp holds each face as four consecutive slots from `face`: normal, its mask, active, its
  // mask.
  for (int i = 0; i < 4; ++i) m_bmp[face + i].DeleteObject();
}

BOOL CBitmapSlider::LoadFaces(UINT nId, UINT nActiveId, Face face, BOOL bTransparent, COLORREF clrMask,
                              int xMask, int yMask, BOOL* pHasActive) {
  CBitmap& normal = m_bmp[face];
  CBitmap& normalMask = m_bmp[face + 1];
  CBitmap& active = m_bmp[face + 2];
  CBitmap& activeMask = m_bmp[face + 3];
  // An opaque face is only ever copied from, so every slider with the same skin shares it; a
  // transparent one gets its own, which the mask is cut into.
  auto load = [bTransparent](CBitmap& bmp, UINT id) {
    return bTransparent ? bmp.LoadBitmap(id) : bmp.LoadSharedBitmap(id);
  };
  // Whatever was loaded before is released first, so a failed load leaves no normal face.
  normal.DeleteObject();
  if (!load(normal, nId)) return FALSE;
  if (bTransparent) BuildMask(normal, normalMask, clrMask, xMask, yMask);
  if (nActiveId != 0) {
    active.DeleteObject();
    // A missing active face undoes the normal face as well; *pHasActive is written only on
    // success.
    if (!load(active, nActiveId)) {
      normal.DeleteObject();
      if (bTransparent) normalMask.DeleteObject();
      return FALSE;
    }
    if (bTransparent) BuildMask(active, activeMask, clrMask, xMask, yMask);
    *pHasActive = TRUE;
  } else {
    *pHasActive = FALSE;
  }
  return TRUE;
}

BOOL CBitmapSlider::SetBitmapChannel(UINT nChannelId, UINT nActiveId, BOOL bTransparent, COLORREF clrMask,
                                     int xMask, int yMask) {
  if (nChannelId == 0) {
    m_bChannel = FALSE;
    DeleteFaces(kChannel);
    return TRUE;
  }
  if (!LoadFaces(nChannelId, nActiveId, kChannel, bTransparent, clrMask, xMask, yMask, &m_bChannelActive))
    return FALSE;
  // The channel bitmap fixes the control's size, and a live window is resized to it.
  const CSize size = BitmapSize(m_bmp[kChannel]);
  m_nWidth = size.cx;
  m_nHeight = size.cy;
  ASSERT(!m_bChannelActive || BitmapSize(m_bmp[kActiveChannel]) == size);
  if (GetSafeHwnd() != nullptr) {
    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOMOVE);
    GetClientRect(&m_rect);
  }
  m_bTransparentChannel = bTransparent;
  m_bChannel = TRUE;
  // The parent repaints what the old size covered.
  if (GetSafeHwnd() != nullptr && GetParent() != nullptr) {
    CRect rc;
    GetWindowRect(&rc);
    GetParent()->ScreenToClient(&rc);
    GetParent()->InvalidateRect(&rc, TRUE);
  }
  return TRUE;
}

BOOL CBitmapSlider::SetBitmapThumb(UINT nThumbId, UINT nActiveId, BOOL bTransparent, COLORREF clrMask,
                                   int xMask, int yMask) {
  if (nThumbId == 0) {
    m_bThumb = FALSE;
    DeleteFaces(kThumb);
    m_bmp[kThumbBackground].DeleteObject();
    return TRUE;
  }
  if (!LoadFaces(nThumbId, nActiveId, kThumb, bTransparent, clrMask, xMask, yMask, &m_bThumbActive))
    return FALSE;
  const CSize size = BitmapSize(m_bmp[kThumb]);
  m_nThumbWidth = size.cx;
  m_nThumbHeight = size.cy;
  // With no channel the thumb moves within the control's present client rect.
  if (!m_bChannel && GetSafeHwnd() != nullptr) {
    GetClientRect(&m_rect);
    m_nWidth = m_rect.Width();
    m_nHeight = m_rect.Height();
  }
  ASSERT(m_nWidth >= m_nThumbWidth && m_nHeight >= m_nThumbHeight);
  ASSERT(!m_bThumbActive || BitmapSize(m_bmp[kActiveThumb]) == size);
  m_bTransparentThumb = bTransparent;
  m_bThumb = TRUE;
  return TRUE;
}

void CBitmapSlider::SetMargin(int nLeft, int nTop, int nRight, int nBottom) {
  m_nMarginLeft = nLeft;
  m_nMarginTop = nTop;
  m_nMarginRight = nRight;
  m_nMarginBottom = nBottom;
}

// The position is reset to nMin whatever it was; nMax below nMin is stored as given and makes the
// mapping functions return their single place.
void CBitmapSlider::SetRange(int nMin, int nMax, BOOL bRedraw) {
  m_nMin = nMin;
  m_nMax = nMax;
  if (bRedraw && GetSafeHwnd() != nullptr) Invalidate();
  m_nPos = nMin;
}

void CBitmapSlider::SetPos(int nPos) {
  m_nPos = nPos;
  // If m_nMax is below m_nMin the last test wins and the position becomes m_nMin.
  if (m_nPos > m_nMax) m_nPos = m_nMax;
  if (m_nPos < m_nMin) m_nPos = m_nMin;
  if (GetSafeHwnd() != nullptr) Invalidate();
}

// ---- Drawing ---------------------------------------------------------------------------------

void CBitmapSlider::BuildMask(CBitmap& face, CBitmap& mask, COLORREF clrMask, int xMask, int yMask) {
  const CSize size = BitmapSize(face);
  mask.DeleteObject();
  mask.CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
  CDC faceDC, maskDC;
  faceDC.CreateCompatibleDC(nullptr);
  maskDC.CreateCompatibleDC(nullptr);
  CBitmap* oldFace = faceDC.SelectObject(&face);
  CBitmap* oldMask = maskDC.SelectObject(&mask);
  // kMaskFromPixel takes the key colour from the face's own pixel at (xMask, yMask).
  const COLORREF transparent = clrMask == kMaskFromPixel ? faceDC.GetPixel(xMask, yMask) : clrMask;
  // Transparent pixels become 1 in the mask, then black in the face, so the face can be ORed
  // onto a background that the mask has cut out.
  const COLORREF oldBk = faceDC.SetBkColor(transparent);
  maskDC.BitBlt(0, 0, size.cx, size.cy, &faceDC, 0, 0, SRCCOPY);
  // A monochrome source blitted onto colour gives the text colour for 0 bits and the background
  // for 1 bits, so this AND keeps opaque pixels and blackens keyed ones.
  const COLORREF oldText = faceDC.SetTextColor(RGB(255, 255, 255));
  faceDC.SetBkColor(RGB(0, 0, 0));
  faceDC.BitBlt(0, 0, size.cx, size.cy, &maskDC, 0, 0, SRCAND);
  faceDC.SetTextColor(oldText);
  faceDC.SetBkColor(oldBk);
  faceDC.SelectObject(oldFace);
  maskDC.SelectObject(oldMask);
}

void CBitmapSlider::DrawFace(CDC* pDest, int x, int y, int w, int h, CBitmap& face, CBitmap& mask, int xSrc,
                             int ySrc, BOOL bTransparent) {
  // An empty part, as when the split between active and normal channel falls at an edge, draws
  // nothing.
  if (w <= 0 || h <= 0) return;
  CDC src;
  src.CreateCompatibleDC(pDest);
  CBitmap* old = nullptr;
  // The mask becomes white where transparent and black elsewhere, so the AND clears only the
  // face's opaque area, and the OR of the blackened face then fills it.
  if (bTransparent) {
    old = src.SelectObject(&mask);
    const COLORREF oldBk = pDest->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = pDest->SetTextColor(RGB(0, 0, 0));
    pDest->BitBlt(x, y, w, h, &src, xSrc, ySrc, SRCAND);
    pDest->SetBkColor(oldBk);
    pDest->SetTextColor(oldText);
    src.SelectObject(&face);
    pDest->BitBlt(x, y, w, h, &src, xSrc, ySrc, SRCPAINT);
  } else {
    old = src.SelectObject(&face);
    pDest->BitBlt(x, y, w, h, &src, xSrc, ySrc, SRCCOPY);
  }
  src.SelectObject(old);
}

// Keeps a copy of the thumb-sized area at (x, y) and where it was, for RestoreUnderThumb on the
// next paint; m_nThumbBgX of -1 means nothing is kept.
void CBitmapSlider::SaveUnderThumb(CDC* pDC, int x, int y) {
  CBitmap& bg = m_bmp[kThumbBackground];
  bg.DeleteObject();
  bg.CreateCompatibleBitmap(pDC, m_nThumbWidth, m_nThumbHeight);
  CDC dc;
  dc.CreateCompatibleDC(pDC);
  CBitmap* old = dc.SelectObject(&bg);
  dc.BitBlt(0, 0, m_nThumbWidth, m_nThumbHeight, pDC, x, y, SRCCOPY);
  dc.SelectObject(old);
  m_nThumbBgX = x;
  m_nThumbBgY = y;
}

void CBitmapSlider::RestoreUnderThumb(CDC* pDC) {
  CDC dc;
  dc.CreateCompatibleDC(pDC);
  CBitmap* old = dc.SelectObject(&m_bmp[kThumbBackground]);
  pDC->BitBlt(m_nThumbBgX, m_nThumbBgY, m_nThumbWidth, m_nThumbHeight, &dc, 0, 0, SRCCOPY);
  dc.SelectObject(old);
}

BOOL CBitmapSlider::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CBitmapSlider::OnPaint() {
  CPaintDC paint(this);
  GetClientRect(&m_rect);
  CMemDC dc(&paint, &m_rect, m_bTransparentChannel);
  // Pixel of the thumb centre along the track, which splits the channel faces and places the
  // thumb.
  const int c = PositionToPixel(m_nPos);

  if (m_bChannel) {
    const BOOL t = m_bTransparentChannel;
    CBitmap& ch = m_bmp[kChannel];
    CBitmap& chMask = m_bmp[kChannelMask];
    if (m_bChannelActive) {
      // From the minimum end to the thumb centre the channel shows its active face.
      CBitmap& act = m_bmp[kActiveChannel];
      CBitmap& actMask = m_bmp[kActiveChannelMask];
      if (m_bVertical) {
        DrawFace(&dc, 0, c, m_nWidth, m_nHeight - c, ch, chMask, 0, c, t);
        DrawFace(&dc, 0, 0, m_nWidth, c, act, actMask, 0, 0, t);
      } else {
        DrawFace(&dc, c, 0, m_nWidth - c, m_nHeight, ch, chMask, c, 0, t);
        DrawFace(&dc, 0, 0, c, m_nHeight, act, actMask, 0, 0, t);
      }
    } else {
      DrawFace(&dc, 0, 0, m_nWidth, m_nHeight, ch, chMask, 0, 0, t);
    }
  }

  // The old thumb's area is put back before the new thumb is saved and drawn, then marked as no
  // longer kept.
  if (m_nThumbBgX != -1) {
    RestoreUnderThumb(&dc);
    m_nThumbBgX = -1;
  }

  if (m_bThumb) {
    // The active thumb face shows only while dragging, not after a step click.
    const BOOL active = m_bThumbActive && m_bDragging;
    CBitmap& face = m_bmp[active ? kActiveThumb : kThumb];
    CBitmap& mask = m_bmp[active ? kActiveThumbMask : kThumbMask];
    const int x = m_bVertical ? m_nMarginLeft : c - m_nThumbWidth / 2;
    const int y = m_bVertical ? c - m_nThumbHeight / 2 : m_nMarginTop;
    // The background is kept only when it shows through, that is with a transparent channel or
    // none.
    if (m_bTransparentChannel || !m_bChannel) SaveUnderThumb(&dc, x, y);
    DrawFace(&dc, x, y, m_nThumbWidth, m_nThumbHeight, face, mask, 0, 0, m_bTransparentThumb);
  }
}

// ---- Input -----------------------------------------------------------------------------------

void CBitmapSlider::Notify(UINT message) {
  CWnd* parent = GetParent();
  // Posted, not sent, with the control's ID and the position as it is now.
  if (parent != nullptr) parent->PostMessage(message, GetDlgCtrlID(), m_nPos);
}

void CBitmapSlider::OnLButtonDown(UINT nFlags, CPoint point) {
  SetCapture();
  SetFocus();
  m_bDragging = TRUE;
  m_bPressed = TRUE;
  m_nPressPos = m_nPos;
  const int c = PositionToPixel(m_nPos);
  const int d = Along(point) - c;
  // A press within half a thumb of the centre keeps its offset so the thumb does not jump: thumb
  // 10, centre 50, press at 53 gives offset 3 and t = 50, a drag; a press at 80 gives offset 0 and
  // t = 80, a step.
  m_nGrabOffset = std::abs(d) <= ThumbSize() / 2 ? d : 0;
  const int t = ClampToTrack(Along(point) - m_nGrabOffset);
  if (t != c) {
    // Beside the thumb: one step toward the click, no drag.
    SetPos(PixelToPosition(t) < m_nPos ? m_nPos - 1 : m_nPos + 1);
    m_bDragging = FALSE;
    m_bMoved = TRUE;
  }
  // Started for a step as well; m_bMoved then makes the first tick post WM_SLIDER_MOVING.
  SetTimer(kDragTimer, kDragTimerMs, nullptr);
  Invalidate();
  CStatic::OnLButtonDown(nFlags, point);
}

void CBitmapSlider::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bDragging) {
    const int t = ClampToTrack(Along(point) - m_nGrabOffset);
    // The low end is forced to m_nMin because truncation can put a higher position on that pixel:
    // track 100, range 300, position 1 maps to LowEnd() + 0, which the pixel test alone would
    // never leave.
    const bool atLowEnd = t == LowEnd();
    const int p = atLowEnd ? m_nMin : PixelToPosition(t);
    // Staying on the current position's own pixel moves nothing, so a pointer resting at pixel 33
    // in the range-3 case keeps position 1 rather than dropping to 0.
    if (p != m_nPos && (atLowEnd || t != PositionToPixel(m_nPos))) {
      SetPos(p);
      m_bMoved = TRUE;
    }
  }
  CStatic::OnMouseMove(nFlags, point);
}

void CBitmapSlider::OnLButtonUp(UINT nFlags, CPoint point) {
  ReleaseCapture();
  Invalidate();
  // A click beside the thumb released before the first tick has moved the position too.
  if (m_bDragging || (m_bPressed && m_nPos != m_nPressPos)) Notify(WM_SLIDER_MOVED);
  m_bDragging = FALSE;
  m_bMoved = FALSE;
  m_bPressed = FALSE;
  KillTimer(kDragTimer);
  CStatic::OnLButtonUp(nFlags, point);
}

void CBitmapSlider::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kDragTimer) return;
  // However many moves came since the last tick, one WM_SLIDER_MOVING is posted.
  if (m_bMoved) {
    Notify(WM_SLIDER_MOVING);
    m_bMoved = FALSE;
  }
}

UINT CBitmapSlider::OnGetDlgCode() {
  // While Tab is held the base class answers; otherwise the control asks for the arrow keys.
  if (::GetKeyState(VK_TAB) < 0) return CStatic::OnGetDlgCode();
  return DLGC_WANTARROWS;
}

void CBitmapSlider::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  bool handled = true;
  switch (nChar) {
    case VK_PRIOR:
      SetPos(m_nPos - m_nPage);
      break;
    case VK_NEXT:
      SetPos(m_nPos + m_nPage);
      break;
    case VK_END:
      SetPos(m_nMax);
      break;
    case VK_HOME:
      SetPos(m_nMin);
      break;
    // Up lowers a vertical slider's position and raises a horizontal one's; Down does the reverse.
    case VK_UP:
      SetPos(m_bVertical ? m_nPos - 1 : m_nPos + 1);
      break;
    case VK_DOWN:
      SetPos(m_bVertical ? m_nPos + 1 : m_nPos - 1);
      break;
    // Left and Right change nothing but still count as handled, so they post WM_SLIDER_MOVED.
    case VK_LEFT:
    case VK_RIGHT:
      break;
    default:
      handled = false;
  }
  if (handled) Notify(WM_SLIDER_MOVED);
  CStatic::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CBitmapSlider::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  // Deltas add up until a full notch: three messages of 40 reach 120, step once and reset the sum.
  int acc = m_nWheelDelta + zDelta;
  if (acc > kNotch) acc = kNotch;
  if (acc < -kNotch) acc = -kNotch;
  m_nWheelDelta = static_cast<short>(acc);
  // A notch away from the user moves a vertical slider up (toward the minimum) and a horizontal
  // one right; one message moves one position at most.
  int step = 0;
  if (acc == -kNotch) step = -1;
  if (acc == kNotch) step = 1;
  if (step != 0) {
    SetPos(m_bVertical ? m_nPos - step : m_nPos + step);
    m_nWheelDelta = 0;
  }
  // A vertical slider notifies on every wheel message, a horizontal one only when it stepped.
  if (m_bVertical || step != 0) Notify(WM_SLIDER_MOVED);
  return CStatic::OnMouseWheel(nFlags, zDelta, pt);
}

void CBitmapSlider::OnSetFocus(CWnd* pOldWnd) {
  CStatic::OnSetFocus(pOldWnd);
  Invalidate();
}

void CBitmapSlider::OnKillFocus(CWnd* pNewWnd) {
  CStatic::OnKillFocus(pNewWnd);
  Invalidate();
}

void CBitmapSlider::OnDestroy() {
  CStatic::OnDestroy();
  // Every face, mask and the kept background are released when the window goes.
  for (CBitmap& b : m_bmp) b.DeleteObject();
}
