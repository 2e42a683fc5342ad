// Small pieces the skinned controls share: the hand cursor, bitmap faces and hover tracking.
#pragma once

#include "platform/core/geometry.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/wnd.h"

class CDC;

namespace zorbel::controls {

// The program's own pointing-hand cursor.
inline constexpr UINT kHandCursorId = 139;

// The light blue of the arrow heads on spins and selectors.
inline constexpr COLORREF kArrowColour = 0xE1C78A;

// The face a disabled button or selector shows, stretched to its size, and its caption colour.
inline constexpr UINT kDisabledFaceId = 290;
inline constexpr COLORREF kDisabledCaption = 0x9B9B9B;

// The program's hand cursor, else the system's hand; never loads anything but a cursor.
HCURSOR LoadHandCursor();
// Shows the hand when there is one and its use is on, else the arrow (WM_SETCURSOR answers).
void ShowHandOrArrow(HCURSOR hand, BOOL useHand);

// The face of one bitmap id, decoded when the id changes and kept while it is shown: a paint
// draws from it instead of decoding the picture again. Faces of one id are shared between
// controls, so nobody may draw into one.
class KeptFace {
 public:
  CBitmap& For(UINT id);

 private:
  CBitmap m_bitmap;
  UINT m_id = 0;
};

// Width and height of a bitmap; 0 × 0 when it holds nothing.
CSize BitmapSize(const CBitmap& bmp);
// Gives the window the bitmap's size, without moving it or changing its z-order.
void ResizeToBitmap(CWnd* wnd, const CBitmap& bmp);
// The whole bitmap stretched (colour on colour) onto dest in pDC.
void DrawStretched(CDC* pDC, CBitmap& bmp, const CRect& dest);
// Arial (swiss) with a cell of `height` pixels.
LOGFONT ArialLogFont(int height, LONG weight = FW_NORMAL);
// Arial of `height` pixels, weight 400, swiss: the skin's caption font. Made on first use and
// shared by every control that draws in it; nobody may change or delete it.
CFont* ArialOfHeight(int height);
// The font a caption is drawn in on a face: `own` when the text fits `room` on one line in it,
// else the largest smaller Arial (down to kSmallestCaptionHeight) in which it fits, else the
// smallest. A face never cuts its caption where a smaller font can show it whole.
inline constexpr int kSmallestCaptionHeight = 10;
CFont* FittingCaptionFont(CDC* pDC, const CString& text, const CRect& room, CFont* own, int ownHeight);
// Asks for WM_MOUSELEAVE (and WM_MOUSEHOVER with TME_HOVER) for the window.
void TrackMouse(CWnd* wnd, DWORD flags, DWORD hoverMs);

// Tells the control's parent that the user changed the value: WM_COMMAND with the control's id
// (code 0) and the low 16 bits of its handle, sent. The parent reads the value back.
void SendValueChanged(CWnd* ctl);

}  // namespace zorbel::controls
