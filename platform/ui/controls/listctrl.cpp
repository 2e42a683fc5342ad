#include "platform/ui/controls/listctrl.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/window.h"
#include "platform/ui/wndclass.h"

namespace {

using namespace zorbel::controls;

constexpr int kHeaderHeight = 20;
constexpr int kCellMargin = 6;

struct Column {
  CString text;
  int width = 0;
  int format = LVCFMT_LEFT;
};

struct Row {
  std::vector<CString> texts;  // [0] is the item, then the sub-items
  UINT state = 0;
  DWORD_PTR data = 0;
};

struct ListViewState : ControlState {
  std::vector<Column> columns;
  std::vector<Row> rows;
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, textBk = CLR_DEFAULT;
  DWORD exStyle = 0;
  HWND header = nullptr;
  int top = 0;
  int anchor = -1;  // where Shift+click ranges start
  int wheel = 0;
  bool focus = false;
  bool tracking = false;
  bool rightTracking = false;
  int Count() const { return static_cast<int>(rows.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
};

ListViewState& S(HWND h) { return StateOf<ListViewState>(h); }

COLORREF Or(COLORREF c, int sys) { return c == CLR_DEFAULT ? GetSysColor(sys) : c; }

int RowHeight(CWnd* w) {
  MeasureDC m(ControlFont(w));
  return std::max(1, m.Height()) + 4;
}

int HeaderHeight(CWnd* w) { return (w->GetStyle() & LVS_NOCOLUMNHEADER) ? 0 : kHeaderHeight; }

// Draws one line of cells across the columns.
void DrawCells(CDC& dc, const std::vector<Column>& cols, const std::vector<CString>& texts, int top,
               int height) {
  int x = 0;
  for (size_t c = 0; c < cols.size(); ++c) {
    CRect cell(x + kCellMargin, top, x + cols[c].width - kCellMargin, top + height);
    x += cols[c].width;
    if (c >= texts.size() || cell.right <= cell.left) continue;
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if ((cols[c].format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
      fmt |= DT_CENTER;
    else if ((cols[c].format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
      fmt |= DT_RIGHT;
    dc.DrawText(texts[c], &cell, fmt);
  }
}

[[maybe_unused]] const bool kRegistered = (RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
BEGIN_MESSAGE_MAP(CListCtrl, CWnd)
END_MESSAGE_MAP()

// ---- Header --------------------------------------------------------------------------------

int CHeaderCtrl::GetItemCount() const {
  HWND list = ::GetParent(m_hWnd);
  return list ? static_cast<int>(S(list).columns.size()) : 0;
}

LRESULT CHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      Invalidate(FALSE);
      return 0;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      CRect rc;
      GetClientRect(&rc);
      dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
      HWND list = ::GetParent(m_hWnd);
      if (!list) return 0;
      const std::vector<Column> cols = S(list).columns;
      int x = 0;
      for (const Column& c : cols) {
        DrawEdge3d(&dc, CRect(x, 0, x + c.width, rc.bottom), false);
        x += c.width;
      }
      CFont* oldFont = dc.SelectObject(ControlFont(this));
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      std::vector<CString> texts;
      for (const Column& c : cols) texts.push_back(c.text);
      DrawCells(dc, cols, texts, 0, rc.Height());
      dc.SelectObject(oldFont);
      return 0;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- List view -----------------------------------------------------------------------------

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int nFormat, int nWidth, int) {
  ListViewState& s = S(m_hWnd);
  Column c;
  c.text = heading ? heading : "";
  c.format = nFormat;
  if (nWidth < 0) {
    MeasureDC m(ControlFont(this));
    nWidth = m.Width(c.text) + 2 * kCellMargin;
  }
  c.width = nWidth;
  const int at = std::clamp(nCol, 0, static_cast<int>(s.columns.size()));
  s.columns.insert(s.columns.begin() + at, c);
  for (Row& r : s.rows)
    if (at > 0 && static_cast<size_t>(at) <= r.texts.size()) r.texts.insert(r.texts.begin() + at, CString());
  Invalidate(FALSE);
  if (s.header) ::InvalidateRect(s.header, nullptr, FALSE);
  return at;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  ListViewState& s = S(m_hWnd);
  if (nCol < 0 || nCol >= static_cast<int>(s.columns.size())) return FALSE;
  s.columns.erase(s.columns.begin() + nCol);
  for (Row& r : s.rows)
    if (static_cast<size_t>(nCol) < r.texts.size()) r.texts.erase(r.texts.begin() + nCol);
  Invalidate(FALSE);
  if (s.header) ::InvalidateRect(s.header, nullptr, FALSE);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  const ListViewState& s = S(m_hWnd);
  return nCol >= 0 && nCol < static_cast<int>(s.columns.size()) ? s.columns[static_cast<size_t>(nCol)].width
                                                                : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  ListViewState& s = S(m_hWnd);
  if (nCol < 0 || nCol >= static_cast<int>(s.columns.size()) || cx < 0) return FALSE;
  s.columns[static_cast<size_t>(nCol)].width = cx;
  Invalidate(FALSE);
  if (s.header) ::InvalidateRect(s.header, nullptr, FALSE);
  return TRUE;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(S(m_hWnd).header));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  ListViewState& s = S(m_hWnd);
  const int at = nItem < 0 ? s.Count() : std::min(nItem, s.Count());
  Row r;
  r.texts.push_back(lpszItem ? lpszItem : "");
  s.rows.insert(s.rows.begin() + at, r);
  if (s.anchor >= at) ++s.anchor;
  Invalidate(FALSE);
  return at;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  ListViewState& s = S(m_hWnd);
  if (!s.Valid(nItem) || nSubItem < 0 || (nSubItem > 0 && nSubItem >= static_cast<int>(s.columns.size())))
    return FALSE;
  Row& r = s.rows[static_cast<size_t>(nItem)];
  if (r.texts.size() <= static_cast<size_t>(nSubItem)) r.texts.resize(static_cast<size_t>(nSubItem) + 1);
  r.texts[static_cast<size_t>(nSubItem)] = lpszText ? lpszText : "";
  Invalidate(FALSE);
  return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  const ListViewState& s = S(m_hWnd);
  if (!s.Valid(nItem) || nSubItem < 0) return CString();
  const Row& r = s.rows[static_cast<size_t>(nItem)];
  return static_cast<size_t>(nSubItem) < r.texts.size() ? r.texts[static_cast<size_t>(nSubItem)] : CString();
}

BOOL CListCtrl::DeleteItem(int nItem) {
  ListViewState& s = S(m_hWnd);
  if (!s.Valid(nItem)) return FALSE;
  s.rows.erase(s.rows.begin() + nItem);
  if (s.anchor == nItem)
    s.anchor = -1;
  else if (s.anchor > nItem)
    --s.anchor;
  s.top = std::clamp(s.top, 0, std::max(0, s.Count() - 1));
  Invalidate(FALSE);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  ListViewState& s = S(m_hWnd);
  s.rows.clear();
  s.top = 0;
  s.anchor = -1;
  Invalidate(FALSE);
  return TRUE;
}

int CListCtrl::GetItemCount() const { return S(m_hWnd).Count(); }

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  ListViewState& s = S(m_hWnd);
  if (!s.Valid(nItem)) return FALSE;
  s.rows[static_cast<size_t>(nItem)].data = dwData;
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  const ListViewState& s = S(m_hWnd);
  return s.Valid(nItem) ? s.rows[static_cast<size_t>(nItem)].data : 0;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const {
  const ListViewState& s = S(m_hWnd);
  if (!s.Valid(nItem) || !lpRect) return FALSE;
  CWnd* self = const_cast<CListCtrl*>(this);
  const int h = RowHeight(self);
  int width = 0;
  for (const Column& c : s.columns) width += c.width;
  const int y = HeaderHeight(self) + (nItem - s.top) * h;
  *lpRect = CRect(0, y, width, y + h);
  return TRUE;
}

int CListCtrl::GetTopIndex() const { return S(m_hWnd).top; }

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
  ListViewState& s = S(m_hWnd);
  if (!s.Valid(nItem)) return FALSE;
  CRect rc;
  GetClientRect(&rc);
  const int rows = std::max(1, (rc.Height() - HeaderHeight(this)) / RowHeight(this));
  if (nItem < s.top)
    s.top = nItem;
  else if (nItem >= s.top + rows)
    s.top = nItem - rows + 1;
  Invalidate(FALSE);
  return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  const ListViewState& s = S(m_hWnd);
  CWnd* self = const_cast<CListCtrl*>(this);
  int width = 0;
  for (const Column& c : s.columns) width += c.width;
  const int y = pt.y - HeaderHeight(self);
  int i = y < 0 ? -1 : s.top + y / RowHeight(self);
  // Without full-row selection only the item's own column is a hit.
  const int hitWidth = (s.exStyle & LVS_EX_FULLROWSELECT) || s.columns.empty() ? width : s.columns[0].width;
  if (pt.x < 0 || pt.x >= hitWidth || !s.Valid(i)) i = -1;
  if (pFlags) *pFlags = i >= 0 ? 0x0004 /* on the item label */ : 0x0001 /* nowhere */;
  return i;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  ListViewState& s = S(m_hWnd);
  auto apply = [&](Row& r) { r.state = (r.state & ~nMask) | (nState & nMask); };
  if (nItem == -1) {
    for (Row& r : s.rows) apply(r);
  } else {
    if (!s.Valid(nItem)) return FALSE;
    if ((nMask & nState & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL))
      for (Row& r : s.rows) r.state &= ~static_cast<UINT>(LVIS_SELECTED);
    if (nMask & nState & LVIS_FOCUSED)
      for (Row& r : s.rows) r.state &= ~static_cast<UINT>(LVIS_FOCUSED);
    apply(s.rows[static_cast<size_t>(nItem)]);
  }
  Invalidate(FALSE);
  return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  const ListViewState& s = S(m_hWnd);
  return s.Valid(nItem) ? s.rows[static_cast<size_t>(nItem)].state & nMask : 0;
}

UINT CListCtrl::GetSelectedCount() const {
  UINT n = 0;
  for (const Row& r : S(m_hWnd).rows)
    if (r.state & LVIS_SELECTED) ++n;
  return n;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  const ListViewState& s = S(m_hWnd);
  for (int i = std::max(nItem + 1, 0); i < s.Count(); ++i) {
    const UINT st = s.rows[static_cast<size_t>(i)].state;
    if ((nFlags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
    if ((nFlags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

// Positions are the row index plus one, so that null means "no more".
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const int i = GetNextItem(-1, LVNI_SELECTED);
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  const int i = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
  const int next = GetNextItem(i, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next) + 1);
  return i;
}

COLORREF CListCtrl::GetBkColor() const { return Or(S(m_hWnd).bk, COLOR_WINDOW); }
BOOL CListCtrl::SetBkColor(COLORREF cr) {
  S(m_hWnd).bk = cr;
  Invalidate(FALSE);
  return TRUE;
}
COLORREF CListCtrl::GetTextColor() const { return Or(S(m_hWnd).text, COLOR_WINDOWTEXT); }
BOOL CListCtrl::SetTextColor(COLORREF cr) {
  S(m_hWnd).text = cr;
  Invalidate(FALSE);
  return TRUE;
}
COLORREF CListCtrl::GetTextBkColor() const { return Or(S(m_hWnd).textBk, COLOR_WINDOW); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
  S(m_hWnd).textBk = cr;
  Invalidate(FALSE);
  return TRUE;
}
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  const DWORD old = S(m_hWnd).exStyle;
  S(m_hWnd).exStyle = dwNewStyle;
  Invalidate(FALSE);
  return old;
}
DWORD CListCtrl::GetExtendedStyle() const { return S(m_hWnd).exStyle; }

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD style = GetStyle();
  const bool single = (style & LVS_SINGLESEL) != 0;

  auto visibleRows = [this] {
    CRect rc;
    GetClientRect(&rc);
    return std::max(1, (rc.Height() - HeaderHeight(this)) / RowHeight(this));
  };
  auto focusItem = [this](ListViewState& s) {
    return GetNextItem(-1, LVNI_FOCUSED) >= 0 ? GetNextItem(-1, LVNI_FOCUSED) : s.anchor;
  };
  // Moves the selection as a click with these modifier keys does.
  auto clickSelect = [&](ListViewState& s, int i, bool ctrl, bool shift) {
    if (!s.Valid(i)) {
      if (!ctrl && !shift)
        for (Row& r : s.rows) r.state &= ~static_cast<UINT>(LVIS_SELECTED);
      Invalidate(FALSE);
      return;
    }
    if (single || (!ctrl && !shift)) {
      for (Row& r : s.rows) r.state &= ~static_cast<UINT>(LVIS_SELECTED);
      s.rows[static_cast<size_t>(i)].state |= LVIS_SELECTED;
      s.anchor = i;
    } else if (ctrl) {
      s.rows[static_cast<size_t>(i)].state ^= LVIS_SELECTED;
      s.anchor = i;
    } else {
      const int from = s.Valid(s.anchor) ? s.anchor : i;
      for (int k = 0; k < s.Count(); ++k) {
        const bool in = k >= std::min(from, i) && k <= std::max(from, i);
        Row& r = s.rows[static_cast<size_t>(k)];
        r.state = in ? (r.state | LVIS_SELECTED) : (r.state & ~static_cast<UINT>(LVIS_SELECTED));
      }
    }
    for (Row& r : s.rows) r.state &= ~static_cast<UINT>(LVIS_FOCUSED);
    s.rows[static_cast<size_t>(i)].state |= LVIS_FOCUSED;
    EnsureVisible(i, FALSE);
    Invalidate(FALSE);
  };
  auto notify = [this](UINT code, LPARAM lp) {
    NMITEMACTIVATE nm;
    nm.ptAction = CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    nm.iItem = HitTest(CPoint(nm.ptAction));
    NotifyParent(this, &nm.hdr, code);
  };

  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
      ListViewState& s = S(m_hWnd);
      if (!(style & LVS_NOCOLUMNHEADER)) {
        CWnd* header = zorbel::ui::NewClassObject(WC_HEADER);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (header->CreateEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE, 0, 0, cs ? cs->cx : 0, kHeaderHeight,
                             m_hWnd, nullptr))
          s.header = header->m_hWnd;
        else
          zorbel::ui::ReleaseLayerObject(header);
      }
      return r;
    }
    case WM_SIZE: {
      ListViewState& s = S(m_hWnd);
      if (s.header) ::MoveWindow(s.header, 0, 0, LOWORD(lParam), kHeaderHeight, TRUE);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      if (GetFocus() != this) SetFocus();
      ListViewState& s = S(m_hWnd);
      const int i = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      const bool right = message == WM_RBUTTONDOWN;
      // A right press on a selected row keeps a multiple selection as it is.
      if (!(right && s.Valid(i) && (s.rows[static_cast<size_t>(i)].state & LVIS_SELECTED)))
        clickSelect(s, i, !right && (wParam & MK_CONTROL), !right && (wParam & MK_SHIFT));
      (right ? s.rightTracking : s.tracking) = true;
      SetCapture();
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      ListViewState& s = S(m_hWnd);
      bool& tracking = message == WM_LBUTTONUP ? s.tracking : s.rightTracking;
      if (!tracking) return 0;
      tracking = false;
      if (GetCapture() == this && !s.tracking && !s.rightTracking) ReleaseCapture();
      notify(message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, lParam);
      return 0;
    }
    case WM_RBUTTONDBLCLK:
      if (GetFocus() != this) SetFocus();
      notify(NM_RDBLCLK, lParam);
      return 0;
    case WM_KEYDOWN: {
      ListViewState& s = S(m_hWnd);
      if (s.Count() == 0) return 0;
      const int cur = focusItem(s);
      int to = cur;
      switch (wParam) {
        case VK_UP:
          to = cur < 0 ? 0 : cur - 1;
          break;
        case VK_DOWN:
          to = cur < 0 ? 0 : cur + 1;
          break;
        case VK_PRIOR:
          to = cur - visibleRows();
          break;
        case VK_NEXT:
          to = cur + visibleRows();
          break;
        case VK_HOME:
          to = 0;
          break;
        case VK_END:
          to = s.Count() - 1;
          break;
        default:
          return 0;
      }
      clickSelect(s, std::clamp(to, 0, s.Count() - 1), false, !single && GetKeyState(VK_SHIFT) < 0);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      ListViewState& s = S(m_hWnd);
      s.wheel += static_cast<short>(HIWORD(wParam));
      const int notches = s.wheel / WHEEL_DELTA;
      s.wheel %= WHEEL_DELTA;
      s.top = std::clamp(s.top - 3 * notches, 0, std::max(0, s.Count() - visibleRows()));
      Invalidate(FALSE);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      ListViewState& s = S(m_hWnd);
      s.focus = message == WM_SETFOCUS;
      if (!s.focus && (s.tracking || s.rightTracking)) {
        s.tracking = s.rightTracking = false;
        if (GetCapture() == this) ReleaseCapture();
      }
      Invalidate(FALSE);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      ListViewState& s = S(m_hWnd);
      CRect rc;
      GetClientRect(&rc);
      const int headerH = HeaderHeight(this), h = RowHeight(this);
      dc.FillSolidRect(&rc, Or(s.bk, COLOR_WINDOW));
      int width = 0;
      for (const Column& c : s.columns) width += c.width;
      CFont* oldFont = dc.SelectObject(ControlFont(this));
      dc.SetBkMode(TRANSPARENT);
      const bool showSel = s.focus || (style & LVS_SHOWSELALWAYS);
      const int last = std::min(s.Count(), s.top + visibleRows() + 1);
      for (int i = s.top; i < last; ++i) {
        const Row& r = s.rows[static_cast<size_t>(i)];
        const int y = headerH + (i - s.top) * h;
        const bool selected = (r.state & LVIS_SELECTED) && showSel;
        CRect line(0, y, width, y + h);
        if (s.textBk != CLR_NONE) dc.FillSolidRect(&line, Or(s.textBk, COLOR_WINDOW));
        if (selected) {
          CRect hl = line;
          if (!(s.exStyle & LVS_EX_FULLROWSELECT) && !s.columns.empty()) hl.right = s.columns[0].width;
          dc.FillSolidRect(&hl, GetSysColor(COLOR_HIGHLIGHT));
        }
        dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Or(s.text, COLOR_WINDOWTEXT));
        DrawCells(dc, s.columns, r.texts, y, h);
      }
      if (s.exStyle & LVS_EX_GRIDLINES) {
        CPen grid(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
        CPen* oldPen = dc.SelectObject(&grid);
        for (int y = headerH + h - 1; y < rc.bottom; y += h) {
          dc.MoveTo(0, y);
          dc.LineTo(width, y);
        }
        int x = 0;
        for (const Column& c : s.columns) {
          x += c.width;
          dc.MoveTo(x - 1, headerH);
          dc.LineTo(x - 1, rc.bottom);
        }
        dc.SelectObject(oldPen);
      }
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
