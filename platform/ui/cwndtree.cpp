// CWnd's window-tree members: thin calls into the handle-level functions.
#include <algorithm>

#include "platform/ui/display.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndclass.h"

// Markers for the insert-after argument of SetWindowPos; InsertAfterHandle compares only their
// addresses.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// Maps each marker's address to its HWND_* value; a null pointer also means top, and any other
// window gives its own handle.
HWND InsertAfterHandle(const CWnd* p) {
  if (!p || p == &CWnd::wndTop) return HWND_TOP;
  if (p == &CWnd::wndBottom) return HWND_BOTTOM;
  if (p == &CWnd::wndTopMost) return HWND_TOPMOST;
  if (p == &CWnd::wndNoTopMost) return HWND_NOTOPMOST;
  return p->m_hWnd;
}

}  // namespace

void CWnd::GetWindowRect(LPRECT lpRect) const {
  // On failure the rectangle is zeroed, so callers don't read stale values; a null pointer is left
  // alone.
  if (!::GetWindowRect(m_hWnd, lpRect) && lpRect) *lpRect = RECT{0, 0, 0, 0};
}

void CWnd::GetClientRect(LPRECT lpRect) const {
  if (!::GetClientRect(m_hWnd, lpRect) && lpRect) *lpRect = RECT{0, 0, 0, 0};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  // Converts the rectangle to origin and size; a null rectangle does nothing.
  if (lpRect)
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                 lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, InsertAfterHandle(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  if (!lpRect) return;
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
  if (!lpRect) return;
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Centres over the given window, or else the owner, when it exists and isn't minimised, otherwise
// over the opening work area. Top-level windows are then kept inside the work area, child windows
// turned into parent client coordinates. Example: an owner spanning x 100..500 and a 200-wide
// window give x = 300 - 100 = 200.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  if (!m_hWnd) return;
  const bool child = zorbel::IsChildStyle(GetStyle());
  CWnd* center = pAlternateOwner ? pAlternateOwner : GetOwner();
  const bool overOwner = center && center->m_hWnd && !center->IsIconic();
  // A window centred over its owner stays on its owner's monitor.
  const RECT work = overOwner ? zorbel::ui::WindowWorkArea(center->m_hWnd) : zorbel::ui::OpeningWorkArea();
  RECT area = work;
  // The owner's rectangle replaces the work area as the centring reference, while the work area
  // still bounds the result.
  if (overOwner) center->GetWindowRect(&area);
  RECT me{};
  GetWindowRect(&me);
  const int w = me.right - me.left, h = me.bottom - me.top;
  int x = (area.left + area.right) / 2 - w / 2;
  int y = (area.top + area.bottom) / 2 - h / 2;
  if (!child) {
    const RECT kept = zorbel::ui::KeptInside(RECT{x, y, x + w, y + h}, work);
    x = kept.left;
    y = kept.top;
  } else if (CWnd* parent = GetParent()) {
    POINT p{x, y};
    parent->ScreenToClient(&p);
    x = p.x;
    y = p.y;
  }
  // Only moves the window: size, z-order and activation stay as they are.
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn*, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, nullptr, flags);
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* PASCAL CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* PASCAL CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* PASCAL CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

// Swaps the icon slot under the window-table lock and returns the old icon; an unknown handle
// returns null and changes nothing. The display is told only for top-level windows, after the lock
// is released.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  HICON old = nullptr;
  bool top = false;
  {
    std::lock_guard<std::mutex> lk(zorbel::WindowTableMutex());
    zorbel::WindowRecord* r = zorbel::FindWindowRecord(m_hWnd);
    if (!r) return nullptr;
    HICON& slot = bBigIcon ? r->bigIcon : r->smallIcon;
    old = slot;
    slot = hIcon;
    top = !zorbel::IsChildStyle(r->style);
  }
  if (top) zorbel::ui::Display().TopLevelChanged(m_hWnd);
  return old;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  std::lock_guard<std::mutex> lk(zorbel::WindowTableMutex());
  zorbel::WindowRecord* r = zorbel::FindWindowRecord(m_hWnd);
  return r ? (bBigIcon ? r->bigIcon : r->smallIcon) : nullptr;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  // Fails when this object already has a window; once it has taken over the control's handle, the
  // dialog's earlier object for that control is released, unless it is this one.
  if (!pParent || m_hWnd) return FALSE;
  CWnd* placeholder = pParent->GetDlgItem(static_cast<int>(nID));
  if (!placeholder) return FALSE;
  const HWND hwnd = placeholder->m_hWnd;
  if (!SubclassWindow(hwnd)) return FALSE;
  if (placeholder != this) zorbel::ui::ReleaseLayerObject(placeholder);
  return TRUE;
}

// Wraps around both ways; a control not in the list, or null, gives the first stop going forward
// and the last going back. Example: with stops A, B, C, B gives C forward and A backward, and C
// forward gives A.
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  // Controls in z-order (the template's order) that Tab can reach.
  std::vector<CWnd*> stops;
  for (HWND h : zorbel::ui::ChildWindows(m_hWnd)) {
    const DWORD style = static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE));
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
      if (CWnd* w = FromHandle(h)) stops.push_back(w);
  }
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), pWndCtl);
  if (it == stops.end()) return bPrevious ? stops.back() : stops.front();
  if (bPrevious) return it == stops.begin() ? stops.back() : *(it - 1);
  ++it;
  return it == stops.end() ? stops.front() : *it;
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing control yields an empty string and 0.
  rString.Empty();
  if (CWnd* w = GetDlgItem(nID)) w->GetWindowText(rString);
  return rString.GetLength();
}
