#include "platform/ui/controls/listbox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

using zorbel::controls::kScrollBarWidth;

using Item = zorbel::controls::StringItem;

struct ListState : zorbel::controls::ControlState {
  std::vector<Item> items;
  int sel = -1;
  int top = 0;
  int itemHeight = 0;  // 0: not measured yet
  int wheel = 0;       // wheel turns not yet worth a line
  bool focus = false;
  bool tracking = false;
  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
};

ListState& S(HWND h) { return zorbel::controls::StateOf<ListState>(h); }

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CListBox, CWnd)
BEGIN_MESSAGE_MAP(CListBox, CWnd)
END_MESSAGE_MAP()

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, "ListBox", "", dwStyle, rect, pParentWnd, nID);
}

int CListBox::AddString(LPCTSTR s) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
}
int CListBox::InsertString(int i, LPCTSTR s) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s)));
}
int CListBox::DeleteString(UINT i) { return static_cast<int>(SendMessage(LB_DELETESTRING, i)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
int CListBox::GetText(int i, LPTSTR buf) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)));
}
void CListBox::GetText(int i, CString& r) const {
  const int n = GetTextLen(i);
  if (n < 0) {
    r.Empty();
    return;
  }
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  GetText(i, buf.data());
  buf.resize(static_cast<size_t>(n));
  r = CString(std::move(buf));
}
int CListBox::GetTextLen(int i) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
}
int CListBox::SetCurSel(int i) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(i))); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)); }
int CListBox::GetItemRect(int i, LPRECT r) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r)));
}
int CListBox::SetItemHeight(int i, UINT h) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), MAKELPARAM(h, 0)));
}
int CListBox::GetItemHeight(int i) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
}
DWORD_PTR CListBox::GetItemData(int i) const {
  return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}
int CListBox::SetItemData(int i, DWORD_PTR d) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(d)));
}
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
int CListBox::SetTopIndex(int i) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(i)));
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  if (message == WM_MEASUREITEM && lParam) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;
  const DWORD style = GetStyle();
  const bool ownerDraw = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  const bool isChild = zorbel::IsChildStyle(style);

  auto itemHeight = [this](ListState& s) {
    if (s.itemHeight <= 0) {
      MeasureDC m(ControlFont(this));
      s.itemHeight = std::max(1, m.Height());
    }
    return s.itemHeight;
  };
  auto client = [this] {
    CRect rc;
    GetClientRect(&rc);
    return rc;
  };
  auto visibleRows = [&](ListState& s) { return std::max(1, client().Height() / itemHeight(s)); };
  auto hasScrollBar = [&](ListState& s) {
    return (style & WS_VSCROLL) &&
           (s.Count() * itemHeight(s) > client().Height() || (style & LBS_DISABLENOSCROLL));
  };
  auto itemsWidth = [&](ListState& s) { return client().Width() - (hasScrollBar(s) ? kScrollBarWidth : 0); };
  auto maxTop = [&](ListState& s) { return std::max(0, s.Count() - visibleRows(s)); };
  auto setTop = [&](ListState& s, int top) {
    top = std::clamp(top, 0, maxTop(s));
    if (top != s.top) {
      s.top = top;
      Invalidate(FALSE);
    }
  };
  auto ensureVisible = [&](ListState& s, int i) {
    if (!s.Valid(i)) return;
    if (i < s.top)
      setTop(s, i);
    else if (i >= s.top + visibleRows(s))
      setTop(s, i - visibleRows(s) + 1);
  };
  auto hit = [&](ListState& s, CPoint p) { return s.top + p.y / itemHeight(s); };
  auto notifySel = [&] {
    if (isChild && (style & LBS_NOTIFY)) NotifyCommand(this, LBN_SELCHANGE);
  };

  switch (message) {
    case WM_CREATE: {
      ListState& s = S(m_hWnd);
      if (ownerDraw) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        mis.itemHeight = static_cast<UINT>(itemHeight(s));
        if (isChild && ::GetParent(m_hWnd))
          ::SendMessage(::GetParent(m_hWnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        else
          MeasureItem(&mis);
        if (mis.itemHeight > 0) s.itemHeight = static_cast<int>(mis.itemHeight);
      }
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      ListState& s = S(m_hWnd);
      Item item;
      if (!ownerDraw || (style & LBS_HASSTRINGS))
        item.text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
      else
        item.data = static_cast<DWORD_PTR>(lParam);
      int at = s.Count();
      if (message == LB_INSERTSTRING) {
        const int want = static_cast<int>(wParam);
        if (want > s.Count()) return LB_ERR;
        if (want >= 0) at = want;
      } else if ((style & LBS_SORT) && (!ownerDraw || (style & LBS_HASSTRINGS))) {
        at = static_cast<int>(
            std::upper_bound(s.items.begin(), s.items.end(), item,
                             [](const Item& a, const Item& b) { return a.text.CompareNoCase(b.text) < 0; }) -
            s.items.begin());
      }
      s.items.insert(s.items.begin() + at, item);
      if (s.sel >= at) ++s.sel;
      Invalidate(FALSE);
      return at;
    }
    case LB_DELETESTRING: {
      ListState& s = S(m_hWnd);
      const int i = static_cast<int>(wParam);
      if (!s.Valid(i)) return LB_ERR;
      s.items.erase(s.items.begin() + i);
      if (s.sel == i)
        s.sel = -1;
      else if (s.sel > i)
        --s.sel;
      setTop(s, s.top);
      Invalidate(FALSE);
      return s.Count();
    }
    case LB_RESETCONTENT: {
      ListState& s = S(m_hWnd);
      s.items.clear();
      s.sel = -1;
      s.top = 0;
      Invalidate(FALSE);
      return 0;
    }
    case LB_GETCOUNT:
      return S(m_hWnd).Count();
    case LB_GETTEXTLEN:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kTextLength,
                                                 wParam, lParam, LB_ERR);
    case LB_GETTEXT:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kText,
                                                 wParam, lParam, LB_ERR);
    case LB_GETITEMDATA:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kGetData,
                                                 wParam, lParam, LB_ERR);
    case LB_SETITEMDATA:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kSetData,
                                                 wParam, lParam, LB_ERR);
    case LB_SETCURSEL: {
      // Sends nothing; -1 or an index past the end leaves no selection.
      ListState& s = S(m_hWnd);
      const int i = static_cast<int>(wParam);
      s.sel = s.Valid(i) ? i : -1;
      ensureVisible(s, s.sel);
      Invalidate(FALSE);
      return s.Valid(i) ? i : LB_ERR;
    }
    case LB_GETCURSEL:
      return S(m_hWnd).sel;
    case LB_GETTOPINDEX:
      return S(m_hWnd).top;
    case LB_SETTOPINDEX: {
      ListState& s = S(m_hWnd);
      if (!s.Valid(static_cast<int>(wParam)) && wParam != 0) return LB_ERR;
      setTop(s, static_cast<int>(wParam));
      return 0;
    }
    case LB_GETITEMRECT: {
      ListState& s = S(m_hWnd);
      const int i = static_cast<int>(wParam);
      if (!lParam || (!s.Valid(i) && !(i == 0 && s.Count() == 0))) return LB_ERR;
      const int h = itemHeight(s);
      *reinterpret_cast<RECT*>(lParam) = CRect(0, (i - s.top) * h, itemsWidth(s), (i - s.top + 1) * h);
      return 1;
    }
    case LB_SETITEMHEIGHT: {
      const int h = static_cast<int>(LOWORD(lParam));
      if (h <= 0 || h > 255) return LB_ERR;
      S(m_hWnd).itemHeight = h;
      Invalidate(FALSE);
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return itemHeight(S(m_hWnd));
    case WM_KEYDOWN: {
      ListState& s = S(m_hWnd);
      if (s.Count() == 0) return 0;
      int to = s.sel;
      const int page = std::max(1, visibleRows(s) - 1);
      switch (wParam) {
        case VK_UP:
          to = s.sel < 0 ? 0 : s.sel - 1;
          break;
        case VK_DOWN:
          to = s.sel < 0 ? 0 : s.sel + 1;
          break;
        case VK_PRIOR:
          to = s.sel < 0 ? 0 : s.sel - page;
          break;
        case VK_NEXT:
          to = s.sel < 0 ? 0 : s.sel + page;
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
      to = std::clamp(to, 0, s.Count() - 1);
      if (to == s.sel) return 0;
      s.sel = to;
      ensureVisible(s, to);
      Invalidate(FALSE);
      notifySel();
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ListState& s = S(m_hWnd);
      const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (isChild && GetFocus() != this) SetFocus();
      if (hasScrollBar(s) && p.x >= itemsWidth(s)) {
        // The upper half of the bar pages up, the lower half pages down.
        const int page = std::max(1, visibleRows(s) - 1);
        setTop(s, s.top + (p.y < client().Height() / 2 ? -page : page));
        return 0;
      }
      const int i = hit(s, p);
      if (!s.Valid(i)) return 0;
      s.sel = i;
      s.tracking = true;
      SetCapture();
      Invalidate(FALSE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ListState& s = S(m_hWnd);
      if (!s.tracking) return 0;
      const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      int i = hit(s, p);
      if (p.y < 0) i = s.top - 1;
      i = std::clamp(i, 0, s.Count() - 1);
      if (s.Valid(i) && i != s.sel) {
        s.sel = i;
        ensureVisible(s, i);
        Invalidate(FALSE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      ListState& s = S(m_hWnd);
      if (!s.tracking) return 0;
      s.tracking = false;
      if (GetCapture() == this) ReleaseCapture();
      // Every pick counts, also of the item already selected.
      if (s.Valid(s.sel)) notifySel();
      return 0;
    }
    case WM_MOUSEWHEEL: {
      ListState& s = S(m_hWnd);
      s.wheel += static_cast<short>(HIWORD(wParam));
      const int lines = s.wheel / WHEEL_DELTA;
      s.wheel %= WHEEL_DELTA;
      setTop(s, s.top - 3 * lines);
      return 0;
    }
    case WM_SETFOCUS:
      S(m_hWnd).focus = true;
      Invalidate(FALSE);
      return 0;
    case WM_KILLFOCUS: {
      ListState& s = S(m_hWnd);
      s.focus = false;
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == this) ReleaseCapture();
      }
      Invalidate(FALSE);
      return 0;
    }
    case WM_SIZE:
      setTop(S(m_hWnd), S(m_hWnd).top);
      Invalidate(FALSE);
      return 0;
    case WM_ENABLE:
      Invalidate(FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      ListState& s = S(m_hWnd);
      const CRect rc = client();
      HBRUSH brush = RequestColours(this, &dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
      FillWith(&dc, rc, brush);
      const COLORREF text = dc.GetTextColor();
      CFont* oldFont = dc.SelectObject(ControlFont(this));
      const int h = itemHeight(s), w = itemsWidth(s);
      const int last = std::min(s.Count(), s.top + visibleRows(s) + 1);
      auto ownerDrawItem = [&](int id, const CRect& r, UINT state, DWORD_PTR data) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state | (IsWindowEnabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = r;
        dis.itemData = data;
        if (isChild && ::GetParent(m_hWnd))
          ::SendMessage(::GetParent(m_hWnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        else
          DrawItem(&dis);
      };
      if (ownerDraw && s.Count() == 0) ownerDrawItem(-1, CRect(0, 0, w, h), s.focus ? ODS_FOCUS : 0, 0);
      for (int i = s.top; i < last; ++i) {
        const CRect r(0, (i - s.top) * h, w, (i - s.top + 1) * h);
        const Item& item = s.items[static_cast<size_t>(i)];
        const bool selected = i == s.sel;
        if (ownerDraw) {
          ownerDrawItem(i, r, (selected ? ODS_SELECTED : 0) | (selected && s.focus ? ODS_FOCUS : 0),
                        item.data);
          continue;
        }
        if (selected) dc.FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        dc.SetBkMode(TRANSPARENT);
        CRect tr = r;
        tr.left += 2;
        dc.DrawText(item.text, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      if (hasScrollBar(s)) {
        const CRect bar(w, 0, rc.right, rc.bottom);
        dc.FillSolidRect(&bar, GetSysColor(COLOR_SCROLLBAR));
        const int total = std::max(1, s.Count());
        const int thumbH = std::max(8, bar.Height() * visibleRows(s) / total);
        const int range = std::max(1, maxTop(s));
        const int y = (bar.Height() - thumbH) * s.top / range;
        CRect thumb(bar.left, y, bar.right, y + thumbH);
        dc.FillSolidRect(&thumb, GetSysColor(COLOR_BTNFACE));
        DrawEdge3d(&dc, thumb, false);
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
