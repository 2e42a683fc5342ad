/*
 * Implements the static control behind CStatic: messages reach StaticControl::Dispatch through
 * DefWindowProc, and the SS_TYPEMASK bits of the style decide whether the window is a text label,
 * an SS_BITMAP picture or an SS_ICON. For pictures and icons, WM_CREATE reads the window text as a
 * resource id and loads the bitmap, which then goes through STM_SETIMAGE like a caller's own, or
 * the icon. Painting fills with the brush from the parent's WM_CTLCOLORSTATIC answer, then draws
 * the icon, the bitmap or the text. With SS_NOTIFY a press followed by a release sends one
 * STN_CLICKED.
 */
#include "platform/ui/controls/static.h"

#include <cstdlib>

#include "platform/gfx/dc.h"
#include "platform/gfx/icon.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

// "#233" or "233": the resource id of a picture; 0 for anything else.
UINT ResourceIdOf(const CString& text) {
  // Only the first character after an optional '#' is checked; strtoul then stops at the first
  // non-digit, so "#12ab" gives 12 and "x12" gives 0.
  const char* s = text.GetString();
  if (*s == '#') ++s;
  if (*s < '0' || *s > '9') return 0;
  return static_cast<UINT>(std::strtoul(s, nullptr, 10));
}

// Runs RegisterStandardControls during static initialisation whenever this file is linked in.
[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

namespace zorbel::controls {

class StaticControl final : public Control {
 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DWORD Style() const { return wnd()->GetStyle(); }
  bool IsPicture() const { return (Style() & SS_TYPEMASK) == SS_BITMAP; }
  bool IsIcon() const { return (Style() & SS_TYPEMASK) == SS_ICON; }

  void OnCreate();
  LRESULT OnSetImage(WPARAM type, LPARAM bitmap);
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  void OnLButtonDown();
  void OnLButtonUp();
  void OnPaint(CDC& dc, const CRect& rc) override;
  void PaintPicture(CDC& dc, const CRect& rc);
  void PaintText(CDC& dc, const CRect& rc);

  // The picture being shown, set only through OnSetImage; this class never deletes the handle
  // itself.
  HBITMAP m_bitmap = nullptr;
  CBitmap m_owned;         // a picture loaded from the template's resource id
  HICON m_icon = nullptr;  // an icon named by the template's resource id (shared, never freed)
  // Set by a press with SS_NOTIFY and cleared by the matching release; a release with no earlier
  // press on this control sends nothing.
  bool m_pressed = false;
};

// Double clicks count as presses, so two quick clicks report two STN_CLICKED.
LRESULT StaticControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case STM_SETIMAGE:
      return OnSetImage(wParam, lParam);
    case WM_SETTEXT:
      return OnSetText(wParam, lParam);
    case WM_ENABLE:
      wnd()->Invalidate();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown();
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp();
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

// Labels keep their text as text; only picture and icon styles read it as a resource id, and an id
// of 0 leaves them without an image.
void StaticControl::OnCreate() {
  if (!IsPicture() && !IsIcon()) return;
  CString text;
  wnd()->GetWindowText(text);
  const UINT id = ResourceIdOf(text);
  if (IsIcon()) {
    m_icon = id ? ::LoadIcon(nullptr, MAKEINTRESOURCE(id)) : nullptr;
    return;
  }
  // The loaded bitmap goes through STM_SETIMAGE so the resize to its size happens in one place.
  if (id && m_owned.LoadBitmap(id))
    wnd()->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_owned)));
}

// Only IMAGE_BITMAP is taken; other types return 0 and change nothing. Without SS_CENTERIMAGE the
// window takes the bitmap's size in place (a 32x24 bitmap makes the control 32x24); with it, the
// size stays and PaintPicture centres the image. Returns the previous handle.
LRESULT StaticControl::OnSetImage(WPARAM type, LPARAM bitmap) {
  if (type != IMAGE_BITMAP) return 0;
  HBITMAP old = m_bitmap;
  m_bitmap = reinterpret_cast<HBITMAP>(bitmap);
  BITMAP bm{};
  if (m_bitmap && ::GetObject(m_bitmap, sizeof bm, &bm) && !(Style() & SS_CENTERIMAGE))
    wnd()->SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  wnd()->Invalidate();
  return reinterpret_cast<LRESULT>(old);
}

LRESULT StaticControl::OnSetText(WPARAM wParam, LPARAM lParam) {
  // The default handling stores the text; the repaint follows, and its result is passed back
  // unchanged.
  const LRESULT r = Default(WM_SETTEXT, wParam, lParam);
  wnd()->Invalidate();
  return r;
}

void StaticControl::OnLButtonDown() {
  if (Style() & SS_NOTIFY) m_pressed = true;
}

void StaticControl::OnLButtonUp() {
  // Each press and release is one click: callers count them.
  if (!(Style() & SS_NOTIFY) || !m_pressed) return;
  m_pressed = false;
  NotifyCommand(wnd(), STN_CLICKED);
}

void StaticControl::OnPaint(CDC& dc, const CRect& rc) {
  HBRUSH brush = RequestColours(wnd(), &dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
  FillWith(&dc, rc, brush);
  // Icons always draw at the control's top-left corner, whatever its size.
  if (IsIcon())
    dc.DrawIcon(0, 0, m_icon);
  else if (IsPicture())
    PaintPicture(dc, rc);
  else
    PaintText(dc, rc);
}

void StaticControl::PaintPicture(CDC& dc, const CRect& rc) {
  if (!m_bitmap) return;
  BITMAP bm{};
  ::GetObject(m_bitmap, sizeof bm, &bm);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(CBitmap::FromHandle(m_bitmap));
  int x = 0, y = 0;
  // Centred offsets may be negative: a 100-wide bitmap in a 60-wide control starts at x = -20 and
  // is cut on both sides.
  if (Style() & SS_CENTERIMAGE) {
    x = (rc.Width() - bm.bmWidth) / 2;
    y = (rc.Height() - bm.bmHeight) / 2;
  }
  dc.BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
  // The previous bitmap is put back into the memory DC before that DC goes away.
  mem.SelectObject(old);
}

void StaticControl::PaintText(CDC& dc, const CRect& rc) {
  CString text;
  wnd()->GetWindowText(text);
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  // The brush already painted the background; text itself never fills behind.
  dc.SetBkMode(TRANSPARENT);
  const DWORD style = Style();
  // DT_NOPREFIX draws ampersands as they are, with no mnemonic underline.
  UINT fmt = DT_WORDBREAK | DT_NOPREFIX;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      fmt |= DT_CENTER;
      break;
    case SS_RIGHT:
      fmt |= DT_RIGHT;
      break;
    default:
      break;
  }
  // SS_CENTERIMAGE on a label trades word wrapping for a single line centred vertically.
  if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  CRect textRect = rc;
  dc.DrawText(text, &textRect, fmt);
  dc.SelectObject(oldFont);
}

}  // namespace zorbel::controls

IMPLEMENT_DYNAMIC(CStatic, CWnd)
BEGIN_MESSAGE_MAP(CStatic, CWnd)
END_MESSAGE_MAP()

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, "Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return zorbel::controls::Control::Run<zorbel::controls::StaticControl>(this, message, wParam, lParam);
}
