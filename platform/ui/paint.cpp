// Painting: window DCs on the top-level surface, BeginPaint / EndPaint from the update area,
// erasing, fonts of windows.
#include <algorithm>
#include <cstring>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/internal/dcinternal.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/display.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/internal/uiinternal.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndclass.h"
#include "platform/ui/wndtree.h"

namespace zorbel::ui {
namespace {

// Returns the intersection, with every empty result normalised to all zeros. Example: {0,0,10,10}
// and {5,5,20,20} give {5,5,10,10}.
RECT Clip(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

// Binds `dc` to the window's top-level surface; `area` (client coordinates) limits the drawing.
// Returns the surface rectangle the DC may touch.
RECT AttachToWindow(HWND hwnd, CDC* dc, bool wholeWindow, const RECT* area) {
  POINT origin{0, 0};
  RECT visible{0, 0, 0, 0};
  HWND top = nullptr;
  // When placement fails, the DC is left unattached and the returned rectangle is empty.
  if (!ClientPlacement(hwnd, wholeWindow, &origin, &visible, &top)) return RECT{0, 0, 0, 0};
  std::shared_ptr<Surface> surface = WindowSurface(top);
  if (!surface) return RECT{0, 0, 0, 0};
  RECT clip = visible;
  if (area) {
    // area is in client coordinates and is moved by origin into surface coordinates. Example:
    // origin (10,30) and area {0,0,50,20} give {10,30,60,50}, which is then clipped to the visible
    // part.
    RECT a = *area;
    a.left += origin.x;
    a.right += origin.x;
    a.top += origin.y;
    a.bottom += origin.y;
    clip = Clip(clip, a);
  }
  // An empty clip would mean "everything" to the DC: keep it to a point outside the surface.
  RECT dcClip = clip;
  if (dcClip.right <= dcClip.left || dcClip.bottom <= dcClip.top) dcClip = RECT{-2, -2, -1, -1};
  dc->AttachSurface(surface, origin, dcClip);
  return clip;
}

// The frame around a child's client area: one pixel in the window-frame colour for WS_BORDER, a
// sunken edge for WS_EX_CLIENTEDGE. Drawn with every paint, after the parent's.
void DrawFrame(HWND hwnd) {
  const int frame = FrameWidth(hwnd);
  if (frame == 0) return;
  CDC dc;
  // The DC covers the whole window, so whole is expressed in window coordinates, built from the
  // window's size.
  AttachToWindow(hwnd, &dc, true, nullptr);
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  CRect whole(0, 0, r.right - r.left, r.bottom - r.top);
  if (frame == 1) {
    CBrush brush(GetSysColor(COLOR_WINDOWFRAME));
    dc.FrameRect(&whole, &brush);
  } else {
    dc.DrawEdge(&whole, EDGE_SUNKEN, BF_RECT);
  }
}

void MarkWindowDirty(HWND hwnd) {
  RECT visible{};
  HWND top = nullptr;
  // Passing true includes the frame, so the window's whole visible rectangle is marked on its
  // top-level surface.
  if (ClientPlacement(hwnd, true, nullptr, &visible, &top)) MarkDirty(top, visible);
}

// A window DC cannot reach past the surface rectangle it was attached with, so only that part of
// the window has changed; a frame is drawn by a DC of its own at each paint, so a framed window's
// paint changed the whole window.
void MarkDrawn(HWND hwnd, const CDC* dc, bool painted) {
  // The whole window is marked when there is no DC impl, the DC draws to memory, its surface clip
  // is empty, or a framed window was painted. Otherwise only the part of the visible area the DC
  // could reach is marked.
  const DCImpl* d = dc ? dc->Impl() : nullptr;
  if (!d || d->memory || d->surfaceClip.IsRectEmpty() || (painted && FrameWidth(hwnd) != 0)) {
    MarkWindowDirty(hwnd);
    return;
  }
  RECT visible{};
  HWND top = nullptr;
  if (!ClientPlacement(hwnd, true, nullptr, &visible, &top)) return;
  const RECT drawn = Clip(visible, d->surfaceClip);
  if (drawn.right > drawn.left) MarkDirty(top, drawn);
}

class Provider final : public WindowDCProvider {
 public:
  // The update area is taken before the frame is drawn, and the client DC is clipped to that area.
  // A nonzero WM_ERASEBKGND result means the background was erased, so fErase becomes FALSE.
  BOOL BeginPaint(CWnd* wnd, CDC* dc, PAINTSTRUCT* ps) override {
    if (!wnd || !wnd->m_hWnd || !dc || !ps) return FALSE;
    RECT update{};
    bool erase = false;
    TakeUpdate(wnd->m_hWnd, &update, &erase);
    DrawFrame(wnd->m_hWnd);
    AttachToWindow(wnd->m_hWnd, dc, false, &update);
    std::memset(ps, 0, sizeof *ps);
    ps->hdc = dc->m_hDC;
    ps->rcPaint = update;
    ps->fErase = erase ? TRUE : FALSE;
    if (erase)
      ps->fErase =
          ::SendMessage(wnd->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->m_hDC), 0) ? FALSE : TRUE;
    return TRUE;
  }
  void EndPaint(CWnd* wnd, CDC* dc, const PAINTSTRUCT*) override {
    if (wnd && wnd->m_hWnd) MarkDrawn(wnd->m_hWnd, dc, true);
  }
  BOOL GetDC(CWnd* wnd, CDC* dc, bool wholeWindow, const RECT* part) override {
    if (!wnd || !wnd->m_hWnd || !dc) return FALSE;
    // part is used only for a client DC; a whole-window DC ignores it.
    AttachToWindow(wnd->m_hWnd, dc, wholeWindow, wholeWindow ? nullptr : part);
    return TRUE;
  }
  void ReleaseDC(CWnd* wnd, CDC* dc) override {
    if (wnd && wnd->m_hWnd) MarkDrawn(wnd->m_hWnd, dc, false);
  }
};

}  // namespace

void InstallWindowDCProvider() {
  // The function-local static lives until the program ends, so the registered address stays valid.
  static Provider provider;
  SetWindowDCProvider(&provider);
}

// Only top-level windows have a surface, at least 1×1. The new surface is made and filled outside
// the table lock; its old pixels are copied row by row over the common width and height (4 bytes
// per pixel, stride counted in words). The lookup is then repeated because the window or its
// surface may have changed in the meantime.
std::shared_ptr<Surface> WindowSurface(HWND topLevel) {
  std::shared_ptr<Surface> old;
  int w = 0, h = 0;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(topLevel);
    if (!r || IsChildStyle(r->style)) return nullptr;
    w = std::max(1, static_cast<int>(r->rect.right - r->rect.left));
    h = std::max(1, static_cast<int>(r->rect.bottom - r->rect.top));
    if (r->surface && r->surface->Width() == w && r->surface->Height() == h) return r->surface;
    old = r->surface;
  }
  std::shared_ptr<Surface> fresh = Display().MakeWindowSurface(w, h);
  if (!fresh) return nullptr;
  if (old) {
    // Keep what was shown while the window repaints at its new size.
    std::lock_guard<std::recursive_mutex> ol(old->Mutex());
    old->Flush();
    const int cw = std::min(fresh->PixelWidth(), old->PixelWidth()),
              ch = std::min(fresh->PixelHeight(), old->PixelHeight());
    for (int y = 0; y < ch; ++y)
      std::memcpy(fresh->Pixels() + y * fresh->StrideWords(), old->Pixels() + y * old->StrideWords(),
                  static_cast<size_t>(cw) * 4);
    fresh->MarkDirty();
  }
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(topLevel);
  if (!r) return nullptr;
  // If a surface of the right size was installed meanwhile, that one is returned and fresh is
  // discarded.
  if (r->surface && r->surface->Width() == w && r->surface->Height() == h) return r->surface;
  r->surface = fresh;
  return fresh;
}

// Paints nothing itself: BeginPaint still draws the frame, takes the update area and may erase,
// and EndPaint marks the window drawn.
void DefaultPaint(CWnd* wnd) {
  PAINTSTRUCT ps{};
  wnd->BeginPaint(&ps);
  wnd->EndPaint(&ps);
}

// The class name is copied under the lock and the class is looked up after it is released. Returns
// false when the window has no record, its class has no background brush, or hdc maps to no DC.
bool EraseWithClassBrush(HWND hwnd, HDC hdc) {
  CString className;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return false;
    className = r->className;
  }
  const WindowClassInfo info = FindWindowClass(className.GetString());
  CDC* dc = CDC::FromHandle(hdc);
  if (!info.background || !dc) return false;
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  dc->FillRect(&rc, CBrush::FromHandle(info.background));
  return true;
}

bool EraseDialogBackground(HWND hwnd, HDC hdc) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return false;
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  dc->FillRect(&rc, CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE)));
  return true;
}

HFONT DialogFont() {
  static HFONT font = [] {
    LOGFONT lf{};
    lf.lfHeight = -12;  // 9 pt at 96 DPI
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, zorbel::kDialogFace, sizeof lf.lfFaceName - 1);
    return ::CreateFontIndirect(&lf);
  }();
  return font;
}

}  // namespace zorbel::ui

// The DC is allocated on the heap and its pointer is stored in rgbReserved, so the same
// PAINTSTRUCT must be handed to EndPaint, which deletes the DC.
CDC* CWnd::BeginPaint(PAINTSTRUCT* lpPaint) {
  if (lpPaint) std::memset(lpPaint, 0, sizeof *lpPaint);
  auto* dc = new CDC;
  if (zorbel::WindowDCProvider* p = zorbel::GetWindowDCProvider()) p->BeginPaint(this, dc, lpPaint);
  if (lpPaint) {
    lpPaint->hdc = dc->m_hDC;
    std::memcpy(lpPaint->rgbReserved, &dc, sizeof dc);  // EndPaint deletes it
  }
  return dc;
}

void CWnd::EndPaint(PAINTSTRUCT* lpPaint) {
  // The provider receives no DC, so MarkDrawn marks the whole window dirty.
  if (zorbel::WindowDCProvider* p = zorbel::GetWindowDCProvider()) p->EndPaint(this, nullptr, lpPaint);
  if (!lpPaint) return;
  CDC* dc = nullptr;
  std::memcpy(&dc, lpPaint->rgbReserved, sizeof dc);
  std::memset(lpPaint->rgbReserved, 0, sizeof dc);
  delete dc;
  lpPaint->hdc = nullptr;
}

// A client-area DC; ReleaseDC deletes it.
CDC* CWnd::GetDC() {
  auto* dc = new CDC;
  if (zorbel::WindowDCProvider* p = zorbel::GetWindowDCProvider()) p->GetDC(this, dc, false);
  return dc;
}

int CWnd::ReleaseDC(CDC* pDC) {
  if (!pDC) return 0;
  // Only the part this DC could reach is marked dirty before the DC is deleted.
  if (zorbel::WindowDCProvider* p = zorbel::GetWindowDCProvider()) p->ReleaseDC(this, pDC);
  delete pDC;
  return 1;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  // bRedraw travels in lParam; a null font sends a zero handle.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  // Gives null when WM_GETFONT returns 0.
  return f ? CFont::FromHandle(f) : nullptr;
}
