/*
 * Implements a single-selection list box whose state lives in ListBoxControl, an object that
 * CListBox::DefWindowProc hands every message to through Control::Run. Dispatch turns each message
 * into a call on the item store (m_items), the scroll position (m_top) or an input handler, and
 * the CListBox wrappers below do nothing but send those same LB_ messages. Item height is measured
 * once from the control font, unless WM_MEASUREITEM at creation or LB_SETITEMHEIGHT sets it. Every
 * row, the hit test and the scroll bar geometry are derived from that one height. Owner-drawn
 * items are measured and drawn by the parent window for a child list, and by the CListBox virtuals
 * otherwise. A mouse pick holds the capture until the button goes up, and the change notification
 * is sent only then.
 */
#include "platform/ui/controls/listbox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/scrollbar.h"
#include "platform/ui/window.h"

namespace {

using zorbel::controls::kScrollBarWidth;

// The comma expression runs RegisterStandardControls during static initialisation of this file;
// the bool itself is never read.
[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

// The list box's behaviour and state, held by its window.
class ListBoxControl final : public zorbel::controls::Control {
 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CListBox& List() const { return *static_cast<CListBox*>(wnd()); }
  DWORD Style() const { return wnd()->GetStyle(); }
  // Either owner-draw style counts, but every item still shares the one height kept in
  // m_itemHeight.
  bool IsOwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  // Plain lists always hold text; an owner-drawn list holds text only with LBS_HASSTRINGS, and
  // otherwise the add message's lParam is stored as item data.
  bool HasStrings() const { return !IsOwnerDraw() || (Style() & LBS_HASSTRINGS); }
  bool IsChild() const { return zorbel::IsChildStyle(Style()); }
  // The parent draws and measures owner-drawn items of a child list; a pop-up list does it itself.
  HWND OwnerDrawParent() const { return IsChild() ? ::GetParent(wnd()->m_hWnd) : nullptr; }
  CRect Client() const;
  int ItemHeight();
  int VisibleRows();
  // Page keys move one row less than a screenful so that one known row stays in view; the floor of
  // 1 keeps a one-row list moving.
  int PageRows() { return std::max(1, VisibleRows() - 1); }
  bool HasScrollBar();
  int ItemsWidth() { return Client().Width() - (HasScrollBar() ? kScrollBarWidth : 0); }
  // Rebuilt on every call from the current client size, count, visible rows and top, so it is
  // never stale after a resize or scroll.
  zorbel::controls::VScrollBar Bar() {
    const CRect rc = Client();
    return {CRect(ItemsWidth(), 0, rc.right, rc.bottom), m_items.Count(), VisibleRows(), m_top};
  }
  // With 10 items and 4 visible rows, the largest top is 6, which leaves the last row at the
  // bottom.
  int MaxTop() { return std::max(0, m_items.Count() - VisibleRows()); }
  void SetTop(int top);
  void EnsureVisible(int i);
  // No bounds check is made here, so callers validate the index. With top 5, height 16 and y 40,
  // the result is 5 + 2 = 7.
  int Hit(CPoint p) { return m_top + p.y / ItemHeight(); }
  void NotifySelChange();
  void EndTracking();
  void DrawOwnerItem(CDC& dc, int id, const CRect& r, UINT state, DWORD_PTR data);

  void OnCreate();
  LRESULT OnAddString(int at, LPARAM lParam, bool sorted);
  LRESULT OnDeleteString(int i);
  void OnResetContent();
  LRESULT OnSetCurSel(int i);
  LRESULT OnGetItemRect(int i, RECT* r);
  LRESULT OnSetItemHeight(int h);
  void OnKeyDown(WPARAM key);
  void OnLButtonDown(CPoint p);
  void OnMouseMove(CPoint p);
  void OnLButtonUp();
  void OnMouseWheel(short delta);
  void OnSetFocus();
  void OnKillFocus();
  void OnSize();
  void OnPaint(CDC& dc, const CRect& client) override;

  zorbel::controls::StringItems m_items;
  int m_top = 0;
  // A non-positive value makes ItemHeight measure the font again.
  int m_itemHeight = 0;  // 0: not measured yet
  // Holds the leftover wheel delta between messages, so that small deltas add up to a full notch.
  int m_wheel = 0;       // wheel turns not yet worth a line
  bool m_focus = false;
  // True while a left-button pick is under way and the capture is held for it.
  bool m_tracking = false;
  // Holds the scroll-bar press and drag state; a drag on it never sets m_tracking.
  zorbel::controls::ScrollBarTracker m_bar;
};

// Owner-drawn measuring in OnCreate runs before Default. Text lookups and item data go straight to
// StringItems::Answer with LB_ERR as its failure value.
LRESULT ListBoxControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  using zorbel::controls::ItemRequest;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return Default(message, wParam, lParam);
    case LB_ADDSTRING:
      // Sorting applies only to lists with text; LB_INSERTSTRING below never sorts, whatever the
      // style.
      return OnAddString(-1, lParam, (Style() & LBS_SORT) && HasStrings());
    case LB_INSERTSTRING:
      return OnAddString(static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING:
      return OnDeleteString(static_cast<int>(wParam));
    case LB_RESETCONTENT:
      OnResetContent();
      return 0;
    case LB_GETCOUNT:
      return m_items.Count();
    case LB_GETTEXTLEN:
      return m_items.Answer(ItemRequest::kTextLength, wParam, lParam, LB_ERR);
    case LB_GETTEXT:
      return m_items.Answer(ItemRequest::kText, wParam, lParam, LB_ERR);
    case LB_GETITEMDATA:
      return m_items.Answer(ItemRequest::kGetData, wParam, lParam, LB_ERR);
    case LB_SETITEMDATA:
      return m_items.Answer(ItemRequest::kSetData, wParam, lParam, LB_ERR);
    case LB_SETCURSEL:
      return OnSetCurSel(static_cast<int>(wParam));
    case LB_GETCURSEL:
      return m_items.sel;
    case LB_GETTOPINDEX:
      return m_top;
    case LB_GETITEMRECT:
      return OnGetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LB_SETITEMHEIGHT:
      // Only the low word of lParam is read, and the item index in wParam is ignored because all
      // rows share one height.
      return OnSetItemHeight(static_cast<int>(LOWORD(lParam)));
    case LB_GETITEMHEIGHT:
      return ItemHeight();
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    // A double click is handled exactly as a press.
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(CPoint(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(CPoint(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp();
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus();
      return 0;
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_ENABLE:
      wnd()->Invalidate(FALSE);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass arrow keys and characters to the list rather than using
      // them for navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      return Default(message, wParam, lParam);
  }
}

CRect ListBoxControl::Client() const {
  CRect rc;
  wnd()->GetClientRect(&rc);
  return rc;
}

// The floor of 1 keeps the divisions in VisibleRows and Hit from dividing by zero.
int ListBoxControl::ItemHeight() {
  if (m_itemHeight <= 0) {
    zorbel::controls::MeasureDC m(zorbel::controls::ControlFont(wnd()));
    m_itemHeight = std::max(1, m.Height());
  }
  return m_itemHeight;
}

// A partly shown row is not counted: a 100-pixel client with 16-pixel rows gives 6 rows.
int ListBoxControl::VisibleRows() { return std::max(1, Client().Height() / ItemHeight()); }

// Needs WS_VSCROLL. The bar then shows when the rows overflow, for example 7 × 16 = 112 > 100, or
// always with LBS_DISABLENOSCROLL.
bool ListBoxControl::HasScrollBar() {
  const DWORD style = Style();
  return (style & WS_VSCROLL) &&
         (m_items.Count() * ItemHeight() > Client().Height() || (style & LBS_DISABLENOSCROLL));
}

// Clamps into 0..MaxTop and repaints only on a real change, so callers can pass any value,
// including the current top, to re-clamp it.
void ListBoxControl::SetTop(int top) {
  top = std::clamp(top, 0, MaxTop());
  if (top == m_top) return;
  m_top = top;
  wnd()->Invalidate(FALSE);
}

// Scrolls as little as possible. With top 0 and 6 rows, index 8 sets the top to 3. An invalid
// index, including -1, leaves the scroll position alone.
void ListBoxControl::EnsureVisible(int i) {
  if (!m_items.Valid(i)) return;
  if (i < m_top)
    SetTop(i);
  else if (i >= m_top + VisibleRows())
    SetTop(i - VisibleRows() + 1);
}

// Only a child list with LBS_NOTIFY tells its parent; a pop-up list sends nothing.
void ListBoxControl::NotifySelChange() {
  if (IsChild() && (Style() & LBS_NOTIFY)) zorbel::controls::NotifyCommand(wnd(), LBN_SELCHANGE);
}

// Releases the capture only when this window holds it, so a capture taken by another window is
// left alone.
void ListBoxControl::EndTracking() {
  m_tracking = false;
  m_bar.End();
  if (CWnd::GetCapture() == wnd()) ReleaseCapture();
}

// Non-owner-drawn lists keep the lazily measured font height. The measure request is seeded with
// that height, and a handler that leaves zero keeps it.
void ListBoxControl::OnCreate() {
  if (!IsOwnerDraw()) return;
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_LISTBOX;
  mis.CtlID = static_cast<UINT>(wnd()->GetDlgCtrlID());
  mis.itemHeight = static_cast<UINT>(ItemHeight());
  if (HWND parent = OwnerDrawParent())
    ::SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  else
    List().MeasureItem(&mis);
  if (mis.itemHeight > 0) m_itemHeight = static_cast<int>(mis.itemHeight);
}

// A null string is stored as empty text. The position and sort flag pass straight to
// StringItems::Insert, and a negative index from it is reported as LB_ERR.
LRESULT ListBoxControl::OnAddString(int at, LPARAM lParam, bool sorted) {
  zorbel::controls::StringItem item;
  if (HasStrings())
    item.text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
  else
    item.data = static_cast<DWORD_PTR>(lParam);
  const int i = m_items.Insert(std::move(item), at, sorted);
  if (i < 0) return LB_ERR;
  wnd()->Invalidate(FALSE);
  return i;
}

LRESULT ListBoxControl::OnDeleteString(int i) {
  if (!m_items.Remove(i)) return LB_ERR;
  // Re-clamps the top after the list shrank, so the last screen of rows stays filled.
  SetTop(m_top);
  wnd()->Invalidate(FALSE);
  // On success the reply is the number of items left.
  return m_items.Count();
}

void ListBoxControl::OnResetContent() {
  m_items.Clear();
  // Zero is always a valid top, so no clamping is needed.
  m_top = 0;
  wnd()->Invalidate(FALSE);
}

// Sends nothing; -1 or an index past the end leaves no selection.
LRESULT ListBoxControl::OnSetCurSel(int i) {
  m_items.sel = m_items.Valid(i) ? i : -1;
  EnsureVisible(m_items.sel);
  wnd()->Invalidate(FALSE);
  // The selection is cleared even when the index is rejected, and only the reply differs.
  return m_items.Valid(i) ? i : LB_ERR;
}

LRESULT ListBoxControl::OnGetItemRect(int i, RECT* r) {
  // Index 0 of an empty list is also accepted and yields the first row's rectangle. Rectangles are
  // relative to the top row: with top 3, height 16 and index 5, the rectangle spans y 32 to 48,
  // and rows above the top get negative y.
  if (!r || (!m_items.Valid(i) && !(i == 0 && m_items.Count() == 0))) return LB_ERR;
  const int h = ItemHeight();
  *r = CRect(0, (i - m_top) * h, ItemsWidth(), (i - m_top + 1) * h);
  return 1;
}

LRESULT ListBoxControl::OnSetItemHeight(int h) {
  // Heights outside 1..255 are rejected without changing anything.
  if (h <= 0 || h > 255) return LB_ERR;
  m_itemHeight = h;
  wnd()->Invalidate(FALSE);
  return 0;
}

// With no selection, Up, Down and the page keys all land on row 0. Example: 20 items, selection
// 18, 6 visible rows, Page Down gives 18 + 5 = 23, which is clamped to 19.
void ListBoxControl::OnKeyDown(WPARAM key) {
  const int count = m_items.Count(), sel = m_items.sel;
  if (count == 0) return;
  int to = sel;
  switch (key) {
    case VK_UP:
      to = sel < 0 ? 0 : sel - 1;
      break;
    case VK_DOWN:
      to = sel < 0 ? 0 : sel + 1;
      break;
    case VK_PRIOR:
      to = sel < 0 ? 0 : sel - PageRows();
      break;
    case VK_NEXT:
      to = sel < 0 ? 0 : sel + PageRows();
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = count - 1;
      break;
    default:
      return;
  }
  to = std::clamp(to, 0, count - 1);
  // No notification is sent when the key leaves the selection where it was, such as Up on row 0.
  if (to == sel) return;
  m_items.sel = to;
  EnsureVisible(to);
  wnd()->Invalidate(FALSE);
  NotifySelChange();
}

void ListBoxControl::OnLButtonDown(CPoint p) {
  // Only child lists take the focus on a click.
  if (IsChild() && CWnd::GetFocus() != wnd()) wnd()->SetFocus();
  // Presses in the scroll-bar strip only scroll. The capture is taken only when the tracker
  // reports a thumb drag.
  if (HasScrollBar() && p.x >= ItemsWidth()) {
    SetTop(m_bar.Press(Bar(), p, m_top, PageRows()));
    if (m_bar.Dragging()) wnd()->SetCapture();
    return;
  }
  const int i = Hit(p);
  // A click below the last item changes nothing.
  if (!m_items.Valid(i)) return;
  // The selection moves at once, but LBN_SELCHANGE waits for the button to go up.
  m_items.sel = i;
  m_tracking = true;
  wnd()->SetCapture();
  wnd()->Invalidate(FALSE);
}

void ListBoxControl::OnMouseMove(CPoint p) {
  if (m_bar.Dragging()) {
    SetTop(m_bar.Drag(Bar(), p));
    return;
  }
  if (!m_tracking) return;
  // Dragging above the client area targets the row above the top, and dragging below it targets a
  // row past the visible ones, so EnsureVisible then scrolls the list one row per mouse move.
  int i = p.y < 0 ? m_top - 1 : Hit(p);
  i = std::clamp(i, 0, m_items.Count() - 1);
  if (!m_items.Valid(i) || i == m_items.sel) return;
  m_items.sel = i;
  EnsureVisible(i);
  wnd()->Invalidate(FALSE);
}

void ListBoxControl::OnLButtonUp() {
  // A scroll-bar drag ends here; since it never sets m_tracking, the next test then returns.
  if (m_bar.Dragging()) EndTracking();
  if (!m_tracking) return;
  EndTracking();
  // Every pick counts, also of the item already selected.
  if (m_items.Valid(m_items.sel)) NotifySelChange();
}

// Deltas accumulate until a full WHEEL_DELTA. Two deltas of 60 give one notch and scroll 3 rows
// toward the start; -180 gives -1 notch (3 rows down) and keeps -60.
void ListBoxControl::OnMouseWheel(short delta) {
  m_wheel += delta;
  const int lines = m_wheel / WHEEL_DELTA;
  m_wheel %= WHEEL_DELTA;
  SetTop(m_top - 3 * lines);
}

void ListBoxControl::OnSetFocus() {
  m_focus = true;
  wnd()->Invalidate(FALSE);
}

void ListBoxControl::OnKillFocus() {
  m_focus = false;
  // Losing the focus ends any pick or thumb drag and gives up the capture, so no button-up is
  // waited for.
  if (m_tracking || m_bar.Dragging()) EndTracking();
  wnd()->Invalidate(FALSE);
}

void ListBoxControl::OnSize() {
  // The visible row count may have changed, so the top is re-clamped.
  SetTop(m_top);
  wnd()->Invalidate(FALSE);
}

// Every call asks for the whole item, and the window's disabled state is added to the state bits
// passed in.
void ListBoxControl::DrawOwnerItem(CDC& dc, int id, const CRect& r, UINT state, DWORD_PTR data) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = static_cast<UINT>(wnd()->GetDlgCtrlID());
  dis.itemID = static_cast<UINT>(id);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state | (wnd()->IsWindowEnabled() ? 0 : ODS_DISABLED);
  dis.hwndItem = wnd()->m_hWnd;
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = r;
  dis.itemData = data;
  if (HWND parent = OwnerDrawParent())
    ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  else
    List().DrawItem(&dis);
}

void ListBoxControl::OnPaint(CDC& dc, const CRect& rc) {
  using namespace zorbel::controls;
  // The parent picks the background brush through WM_CTLCOLORLISTBOX. The text colour is read
  // afterwards, so any colour RequestColours leaves in the DC is used for unselected rows.
  HBRUSH brush = RequestColours(wnd(), &dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
  FillWith(&dc, rc, brush);
  const COLORREF text = dc.GetTextColor();
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  const bool ownerDraw = IsOwnerDraw();
  const int h = ItemHeight(), w = ItemsWidth();
  // One extra row is drawn so that a partly visible row at the bottom is painted.
  const int last = std::min(m_items.Count(), m_top + VisibleRows() + 1);
  // An empty owner-drawn list still gets one draw call with item id -1, carrying the focus state.
  if (ownerDraw && m_items.Count() == 0) DrawOwnerItem(dc, -1, CRect(0, 0, w, h), m_focus ? ODS_FOCUS : 0, 0);
  for (int i = m_top; i < last; ++i) {
    const CRect r(0, (i - m_top) * h, w, (i - m_top + 1) * h);
    const StringItem& item = m_items.items[static_cast<size_t>(i)];
    const bool selected = i == m_items.sel;
    if (ownerDraw) {
      DrawOwnerItem(dc, i, r, (selected ? ODS_SELECTED : 0) | (selected && m_focus ? ODS_FOCUS : 0),
                    item.data);
      continue;
    }
    // Non-owner-drawn rows are highlighted with the system colours, with the text inset 2 pixels
    // and drawn on one line without prefix processing.
    if (selected) dc.FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    dc.SetBkMode(TRANSPARENT);
    CRect tr = r;
    tr.left += 2;
    dc.DrawText(item.text, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (HasScrollBar()) Bar().Draw(dc);
  dc.SelectObject(oldFont);
}

}  // namespace

IMPLEMENT_DYNAMIC(CListBox, CWnd)
BEGIN_MESSAGE_MAP(CListBox, CWnd)
END_MESSAGE_MAP()

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Creates the window under the "ListBox" class name, whose messages then reach the DefWindowProc
  // below.
  return zorbel::controls::CreateChildControl(this, "ListBox", "", dwStyle, rect, pParentWnd, nID);
}

int CListBox::AddString(LPCTSTR s) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
}
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
void CListBox::GetText(int i, CString& r) const {
  // ItemText reads the length and then the text, using the two message codes it is given.
  r = zorbel::controls::ItemText(this, i, LB_GETTEXTLEN, LB_GETTEXT);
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
  // The height travels in the low word of lParam, which is the only part Dispatch reads.
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), MAKELPARAM(h, 0)));
}
int CListBox::GetItemHeight(int i) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
}
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
// The defaults draw and measure nothing; owner-drawn lists without a parent handler override
// these.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Reflected WM_DRAWITEM and WM_MEASUREITEM go to the list's own virtuals and are reported as
// handled with a TRUE result. Other messages, and these two with a null lParam, fall through to
// CWnd.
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
  // Every message goes through the list's behaviour object, whose Default serves whatever Dispatch
  // does not handle.
  return zorbel::controls::Control::Run<ListBoxControl>(this, message, wParam, lParam);
}
