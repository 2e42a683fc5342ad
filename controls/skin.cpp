/*
 * Shared helpers for the skinned controls: a hand cursor registered once from a vector outline,
 * and a per-height cache of Arial fonts that FittingCaptionFont walks down to shrink captions. It
 * also holds a bitmap holder that reloads only when its id changes, bitmap sizing and stretching,
 * mouse tracking, and the WM_COMMAND notice that value controls send to their parent.
 */
#include "controls/skin.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/gfx/dc.h"
#include "platform/gfx/icon.h"
#include "platform/ui/window.h"

namespace zorbel::controls {

namespace {

// The pointing hand: a white hand with a black outline, its index finger up, in a 32-unit square.
// Lines run through the middles of the units, so at scale 1 its straight edges are whole pixels.
IconOutline HandOutline() {
  using S = OutlineStep;
  IconOutline hand;
  hand.size = SIZE{32, 32};
  hand.hotSpot = POINT{6, 0};  // the tip of the index finger
  hand.fill = RGB(255, 255, 255);
  hand.line = RGB(0, 0, 0);
  hand.body = {
      {S::kMove, 4.5, 10.5},
      {S::kLine, 4.5, 2},
      {S::kArc, 6, 2, 1.5, 180, 360},  // index finger
      {S::kLine, 7.5, 7},
      {S::kArc, 9, 7, 1.5, 180, 360},  // middle finger
      {S::kLine, 10.5, 8},
      {S::kArc, 12, 8, 1.5, 180, 360},  // ring finger
      {S::kLine, 13.5, 8.5},
      {S::kArc, 14.5, 8.5, 1, 180, 360},  // little finger
      {S::kLine, 15.5, 12},
      {S::kCurve, 15.5, 13.75, 13.5, 14.25, 13.5, 16},
      {S::kLine, 13.5, 18.5},
      {S::kLine, 4.5, 18.5},  // the wrist
      {S::kLine, 4.5, 16.5},
      {S::kLine, 1.5, 11.5},
      {S::kCurve, 0, 10.5, 0.25, 8.5, 2, 8.5},  // the thumb
      {S::kLine, 4.5, 10.5},
      {S::kClose},
  };
  // Where the fingers part.
  hand.creases = {
      {S::kMove, 7.5, 7},   {S::kLine, 7.5, 9.5},  {S::kMove, 10.5, 8},
      {S::kLine, 10.5, 10}, {S::kMove, 13.5, 8.5}, {S::kLine, 13.5, 10.5},
  };
  return hand;
}

}  // namespace

HCURSOR LoadHandCursor() {
  // Cursor 139 is an outline, drawn at the scale the windows are shown at.
  static const bool registered = (ui::RegisterCursorOutline(kHandCursorId, HandOutline()), true);
  (void)registered;
  HCURSOR h = ::LoadCursor(nullptr, MAKEINTRESOURCE(kHandCursorId));
  if (h == nullptr) h = ::LoadCursor(nullptr, IDC_HAND);
  return h;
}

void ShowHandOrArrow(HCURSOR hand, BOOL useHand) {
  ::SetCursor(useHand && hand != nullptr ? hand : ::LoadCursor(nullptr, IDC_ARROW));
}

namespace {
bool Fits(CDC* pDC, CFont* font, const CString& text, const CRect& room) {
  // The previous font is selected back, so the caller's DC is left as it was.
  CFont* old = pDC->SelectObject(font);
  const CSize extent = pDC->GetTextExtent(text);
  pDC->SelectObject(old);
  return extent.cx <= room.Width() && extent.cy <= room.Height();
}

}  // namespace

LOGFONT ArialLogFont(int height, LONG weight) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;  // default precisions and quality
  lf.lfPitchAndFamily = FF_SWISS;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

CFont* ArialOfHeight(int height) {
  static std::mutex lock;
  // std::map nodes do not move on insertion, so pointers handed out for earlier heights stay valid
  // as new heights are added.
  static auto* fonts = new std::map<int, CFont>;  // lives as long as the program's windows
  std::lock_guard<std::mutex> hold(lock);
  CFont& font = (*fonts)[height];
  // A new map entry has no handle yet, so each height's font is created once, under the lock.
  if (font.GetSafeHandle() == nullptr) {
    const LOGFONT lf = ArialLogFont(height);
    font.CreateFontIndirect(&lf);
  }
  return &font;
}

CFont* FittingCaptionFont(CDC* pDC, const CString& text, const CRect& room, CFont* own, int ownHeight) {
  if (pDC == nullptr || text.IsEmpty() || Fits(pDC, own, text, room)) return own;
  CFont* font = own;
  // Example: with ownHeight 14 the loop tries 13, then 12, and returns 12 if the text fits there.
  // If nothing fits, it ends on height 10 and returns that font. An ownHeight of 10 or less skips
  // the loop and returns own.
  for (int height = ownHeight - 1; height >= kSmallestCaptionHeight; --height) {
    font = ArialOfHeight(height);
    if (Fits(pDC, font, text, room)) break;
  }
  return font;
}

CBitmap& KeptFace::For(UINT id) {
  // Reloads when the id changes or no bitmap is held, so the first call, and any call after a
  // failed load, tries again.
  if (id != m_id || m_bitmap.GetSafeHandle() == nullptr) {
    m_bitmap.DeleteObject();
    m_id = id;
    m_bitmap.LoadSharedBitmap(id);
  }
  return m_bitmap;
}

CSize BitmapSize(const CBitmap& bmp) {
  BITMAP bm{};
  if (bmp.GetSafeHandle() == nullptr || bmp.GetBitmap(&bm) == 0) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

void ResizeToBitmap(CWnd* wnd, const CBitmap& bmp) {
  const CSize size = BitmapSize(bmp);
  // Does nothing without a window or for an empty bitmap.
  if (wnd->GetSafeHwnd() == nullptr || size.cx <= 0 || size.cy <= 0) return;
  wnd->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void DrawStretched(CDC* pDC, CBitmap& bmp, const CRect& dest) {
  const CSize size = BitmapSize(bmp);
  if (size.cx <= 0 || size.cy <= 0) return;
  CDC src;
  src.CreateCompatibleDC(pDC);
  CBitmap* old = src.SelectObject(&bmp);
  // Colour-on-colour stretching drops rows and columns instead of blending. The old mode and the
  // old bitmap are put back, so bmp is not left selected in the temporary DC.
  const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
  pDC->StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), &src, 0, 0, size.cx, size.cy, SRCCOPY);
  pDC->SetStretchBltMode(oldMode);
  src.SelectObject(old);
}

void TrackMouse(CWnd* wnd, DWORD flags, DWORD hoverMs) {
  TRACKMOUSEEVENT tme;
  tme.dwFlags = flags;
  tme.hwndTrack = wnd->GetSafeHwnd();
  tme.dwHoverTime = hoverMs;
  ::TrackMouseEvent(&tme);
}

void SendValueChanged(CWnd* ctl) {
  CWnd* parent = ctl->GetParent();
  if (parent == nullptr) return;
  // SendMessage waits for the parent's handler, so the control's value must be final before this
  // call.
  const auto handle = static_cast<LPARAM>(reinterpret_cast<std::uintptr_t>(ctl->m_hWnd) & 0xFFFF);
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(ctl->GetDlgCtrlID(), 0), handle);
}

}  // namespace zorbel::controls
