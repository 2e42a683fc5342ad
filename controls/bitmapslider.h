// The slider of every page: a channel and a thumb drawn from bitmaps (each with an optional
// second, active face), vertical or horizontal, over an integer range. It tells its parent of
// the user's changes with posted notices and never touches the model.
#pragma once

#include "model/appmessages.h"  // WM_SLIDER_MOVING, WM_SLIDER_MOVED
#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/static.h"

class CBitmapSlider : public CStatic {
 public:
  CBitmapSlider() = default;

  // nActiveId 0: no active face; nChannelId 0 unloads the channel. clrMask 0xFF000000 takes the
  // transparent colour from the face's pixel at (xMask, yMask). Resizes the control to the channel.
  BOOL SetBitmapChannel(UINT nChannelId, UINT nActiveId, BOOL bTransparent = FALSE,
                        COLORREF clrMask = kMaskFromPixel, int xMask = 0, int yMask = 0);
  BOOL SetBitmapThumb(UINT nThumbId, UINT nActiveId, BOOL bTransparent = FALSE,
                      COLORREF clrMask = kMaskFromPixel, int xMask = 0, int yMask = 0);
  void SetMargin(int nLeft, int nTop, int nRight, int nBottom);
  void SetVertical(BOOL bVertical) { m_bVertical = bVertical; }
  // Sets the position to nMin, unclamped and without repaint.
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  // Clamped into the range; repaints; never notifies.
  void SetPos(int nPos);
  int GetPos() const { return m_nPos; }
  BOOL IsDragging() const { return m_bDragging; }

  // Along the slider's axis: the thumb-centre pixel of a position and the position of a pixel.
  int PositionToPixel(int nPos) const;
  int PixelToPosition(int nPixel) const;

  static constexpr COLORREF kMaskFromPixel = 0xFF000000;
  static constexpr UINT_PTR kDragTimer = 5;
  static constexpr UINT kDragTimerMs = 50;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  enum Face {
    kChannel,
    kChannelMask,
    kActiveChannel,
    kActiveChannelMask,
    kThumb,
    kThumbMask,
    kActiveThumb,
    kActiveThumbMask,
    kThumbBackground,
    kFaceCount
  };

  // Loads a face and, for transparent faces, the mask; an active face that fails takes the
  // normal face (and its mask) down with it.
  BOOL LoadFaces(UINT nId, UINT nActiveId, Face face, BOOL bTransparent, COLORREF clrMask, int xMask,
                 int yMask, BOOL* pHasActive);
  // A face, its mask, its active face and that one's mask.
  void DeleteFaces(Face face);
  void BuildMask(CBitmap& face, CBitmap& mask, COLORREF clrMask, int xMask, int yMask);
  void DrawFace(CDC* pDest, int x, int y, int w, int h, CBitmap& face, CBitmap& mask, int xSrc, int ySrc,
                BOOL bTransparent);
  void SaveUnderThumb(CDC* pDC, int x, int y);
  void RestoreUnderThumb(CDC* pDC);

  int AxisLength() const { return m_bVertical ? m_nHeight : m_nWidth; }
  int LowMargin() const { return m_bVertical ? m_nMarginTop : m_nMarginLeft; }
  int HighMargin() const { return m_bVertical ? m_nMarginBottom : m_nMarginRight; }
  int ThumbSize() const { return m_bVertical ? m_nThumbHeight : m_nThumbWidth; }
  int TrackLength() const { return AxisLength() - LowMargin() - HighMargin() - ThumbSize(); }
  int LowEnd() const { return LowMargin() + ThumbSize() / 2; }
  int HighEnd() const { return AxisLength() - HighMargin() - ThumbSize() / 2; }
  int ClampToTrack(int t) const;
  int Along(CPoint p) const { return m_bVertical ? p.y : p.x; }
  void Notify(UINT message);

  int m_nMax = 100;
  int m_nMin = 0;
  int m_nPos = 0;
  int m_nPage = 20;
  CRect m_rect;
  int m_nWidth = 0, m_nHeight = 0;
  int m_nThumbWidth = 0, m_nThumbHeight = 0;
  int m_nMarginLeft = 0, m_nMarginRight = 0, m_nMarginTop = 0, m_nMarginBottom = 0;
  int m_nThumbBgX = -1, m_nThumbBgY = -1;
  int m_nGrabOffset = 0;
  BOOL m_bMoved = FALSE;
  BOOL m_bVertical = TRUE;
  BOOL m_bChannelActive = FALSE, m_bThumbActive = FALSE;
  BOOL m_bTransparentChannel = FALSE, m_bTransparentThumb = FALSE;
  BOOL m_bThumb = FALSE, m_bChannel = FALSE;
  BOOL m_bDragging = FALSE;
  CBitmap m_bmp[kFaceCount];
  short m_nWheelDelta = 0;
  // The position at the last button press: a release reports any change since then.
  int m_nPressPos = 0;
  BOOL m_bPressed = FALSE;
};
