#include "platform/ui/controls/static.h"

#include <cstdlib>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

struct StaticState : zorbel::controls::ControlState {
  HBITMAP bitmap = nullptr;
  CBitmap owned;  // a picture loaded from the template's resource id
  bool pressed = false;
};

StaticState& S(HWND h) { return zorbel::controls::StateOf<StaticState>(h); }

// "#233" or "233": the resource id of a picture; 0 for anything else.
UINT ResourceIdOf(const CString& text) {
  const char* s = text.GetString();
  if (*s == '#') ++s;
  if (*s < '0' || *s > '9') return 0;
  return static_cast<UINT>(std::strtoul(s, nullptr, 10));
}

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CStatic, CWnd)
BEGIN_MESSAGE_MAP(CStatic, CWnd)
END_MESSAGE_MAP()

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, "Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(
      SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;
  const DWORD style = GetStyle();
  const bool picture = (style & SS_TYPEMASK) == SS_BITMAP;
  switch (message) {
    case WM_CREATE: {
      if (picture) {
        CString text;
        GetWindowText(text);
        StaticState& s = S(m_hWnd);
        if (UINT id = ResourceIdOf(text); id && s.owned.LoadBitmap(id))
          SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(s.owned)));
      }
      return 0;
    }
    case STM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP) return 0;
      StaticState& s = S(m_hWnd);
      HBITMAP old = s.bitmap;
      s.bitmap = reinterpret_cast<HBITMAP>(lParam);
      BITMAP bm{};
      if (s.bitmap && ::GetObject(s.bitmap, sizeof bm, &bm) && !(style & SS_CENTERIMAGE))
        SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      Invalidate();
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(S(m_hWnd).bitmap);
    case WM_SETTEXT: {
      const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
      Invalidate();
      return r;
    }
    case WM_ENABLE:
      Invalidate();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (style & SS_NOTIFY) S(m_hWnd).pressed = true;
      return 0;
    case WM_LBUTTONUP: {
      // Each press and release is one click: callers count them.
      StaticState& s = S(m_hWnd);
      if ((style & SS_NOTIFY) && s.pressed) {
        s.pressed = false;
        NotifyCommand(this, STN_CLICKED);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // painting fills what the brush asks for; a hollow brush leaves the parent showing
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      CRect rc;
      GetClientRect(&rc);
      HBRUSH brush = RequestColours(this, &dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
      if (picture) {
        FillWith(&dc, rc, brush);
        if (HBITMAP bmp = S(m_hWnd).bitmap) {
          BITMAP bm{};
          ::GetObject(bmp, sizeof bm, &bm);
          CDC mem;
          mem.CreateCompatibleDC(&dc);
          CBitmap* old = mem.SelectObject(CBitmap::FromHandle(bmp));
          int x = 0, y = 0;
          if (style & SS_CENTERIMAGE) {
            x = (rc.Width() - bm.bmWidth) / 2;
            y = (rc.Height() - bm.bmHeight) / 2;
          }
          dc.BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
          mem.SelectObject(old);
        }
        return 0;
      }
      FillWith(&dc, rc, brush);
      CString text;
      GetWindowText(text);
      CFont* oldFont = dc.SelectObject(ControlFont(this));
      // The brush already painted the background; text itself never fills behind.
      dc.SetBkMode(TRANSPARENT);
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
      if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      dc.DrawText(text, &rc, fmt);
      dc.SelectObject(oldFont);
      return 0;
    }
    case WM_NCDESTROY:
      DropState(m_hWnd);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
