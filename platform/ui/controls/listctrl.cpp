/*
 * Implements a report-style list view with a column header. ListViewControl holds the columns,
 * rows, colours, extended style and the mouse and scroll state, and CListCtrl forwards every
 * message to it through Control::Run. HeaderControl keeps no columns of its own: each time it
 * counts or paints, it sends the private kGetColumns message to its parent and copies the vector
 * whose address comes back. The list creates the header on WM_CREATE unless LVS_NOCOLUMNHEADER is
 * set, stretches it on WM_SIZE and repaints it through Changed after column edits. Each selection
 * and focus change runs inside ChangeStates, which compares row states before and after and sends
 * LVN_ITEMCHANGED for each row that changed. The CListCtrl text getters read through ReadBack,
 * which doubles its buffer until the text fits.
 */
#include "platform/ui/controls/listctrl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/scrollbar.h"
#include "platform/ui/window.h"
#include "platform/ui/wndclass.h"

namespace {

using namespace zorbel::controls;

// Height of the header band. Rows start below it unless the list has no header.
constexpr int kHeaderHeight = 20;
// Inset on each side of every cell; a column narrower than twice this shows no text.
constexpr int kCellMargin = 6;

// From the header to its list view: the list's columns (a const std::vector<Column>*).
constexpr UINT kGetColumns = WM_USER + 0x7E2;

// Width is in pixels. The format holds LVCFMT_ bits, of which only the justification is used when
// drawing.
struct Column {
  CString text;
  int width = 0;
  int format = LVCFMT_LEFT;
};

// The state holds the LVIS_SELECTED and LVIS_FOCUSED bits that selection, focus and notifications
// work on.
struct Row {
  std::vector<CString> texts;  // [0] is the item, then the sub-items
  UINT state = 0;
};

// CLR_DEFAULT is resolved to the system colour on each use, so a default colour follows the system
// setting.
COLORREF Or(COLORREF c, int sys) { return c == CLR_DEFAULT ? GetSysColor(sys) : c; }

// Copies as much of `text` as fits, with its NUL, into a caller's buffer; the length copied.
LRESULT CopyText(const CString& text, LPTSTR buffer, int size) {
  // A null buffer or a non-positive size copies nothing. The text "Column" into a 4-slot buffer
  // copies "Col" plus the NUL and returns 3.
  if (!buffer || size <= 0) return 0;
  const int n = std::min(text.GetLength(), size - 1);
  std::memcpy(buffer, text.GetString(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

// A text the control copies into a buffer of our choosing, `ask` sending the request for a
// buffer and its size: the buffer grows until the text fits.
template <typename Ask>
CString ReadBack(Ask ask) {
  // The loop ends when the length plus its NUL leaves room to spare. A 300-character text reads
  // 255 at size 256 (fails, since 256 < 256 is false) and then 300 at 512. A text of exactly 255
  // characters also needs the second round, and a zero reply gives an empty string.
  for (size_t size = 256;; size *= 2) {
    std::string buf(size, '\0');
    const auto n = static_cast<size_t>(ask(buf.data(), static_cast<int>(size)));
    if (n + 1 < size) {
      buf.resize(n);
      return CString(std::move(buf));
    }
  }
}

// Draws one line of cells across the columns.
void DrawCells(CDC& dc, const std::vector<Column>& cols, const std::vector<CString>& texts, int top,
               int height) {
  // x advances by each full column width even when a cell is skipped, so later columns stay
  // aligned. Cells without text, or narrower than both margins, are skipped.
  int x = 0;
  for (size_t c = 0; c < cols.size(); ++c) {
    CRect cell(x + kCellMargin, top, x + cols[c].width - kCellMargin, top + height);
    x += cols[c].width;
    if (c >= texts.size() || cell.right <= cell.left) continue;
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    // Only the justification bits of the format matter; anything else is drawn left-aligned.
    if ((cols[c].format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
      fmt |= DT_CENTER;
    else if ((cols[c].format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
      fmt |= DT_RIGHT;
    dc.DrawText(texts[c], &cell, fmt);
  }
}

// The comma expression runs RegisterStandardControls during static initialisation of this file;
// the bool itself is never read.
[[maybe_unused]] const bool kRegistered = (RegisterStandardControls(), true);

// ---- Header --------------------------------------------------------------------------------

// The header's behaviour: it draws the columns of the list view it belongs to.
class HeaderControl final : public Control {
 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A copy of the list's columns (none without a list).
  std::vector<Column> Columns() const;
  void OnPaint(CDC& dc, const CRect& client) override;
};

// The item count is the size of the list's column vector at the moment of asking.
LRESULT HeaderControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case HDM_GETITEMCOUNT:
      return static_cast<LRESULT>(Columns().size());
    case WM_ENABLE:
      wnd()->Invalidate(FALSE);
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

// The reply points into the list's own state, so it is copied at once. No parent, or a zero reply,
// gives no columns.
std::vector<Column> HeaderControl::Columns() const {
  HWND list = ::GetParent(wnd()->m_hWnd);
  const auto* cols =
      list ? reinterpret_cast<const std::vector<Column>*>(::SendMessage(list, kGetColumns, 0, 0)) : nullptr;
  return cols ? *cols : std::vector<Column>();
}

// The face is filled even without a parent. Each column gets a raised edge, then its caption, grey
// when the header is disabled.
void HeaderControl::OnPaint(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  if (!::GetParent(wnd()->m_hWnd)) return;
  const std::vector<Column> cols = Columns();
  int x = 0;
  for (const Column& c : cols) {
    DrawEdge3d(&dc, CRect(x, 0, x + c.width, rc.bottom), false);
    x += c.width;
  }
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(wnd()->IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  std::vector<CString> texts;
  for (const Column& c : cols) texts.push_back(c.text);
  DrawCells(dc, cols, texts, 0, rc.Height());
  dc.SelectObject(oldFont);
}

// ---- List view -----------------------------------------------------------------------------

// The list view's behaviour and state, held by its window.
class ListViewControl final : public Control {
 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int Count() const { return static_cast<int>(m_rows.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  bool ValidColumn(int c) const { return c >= 0 && c < static_cast<int>(m_columns.size()); }
  bool IsSingleSel() const { return (wnd()->GetStyle() & LVS_SINGLESEL) != 0; }
  // The font height plus 4 pixels, measured again on every call. Painting measures once and passes
  // the value on through RowTop.
  int RowHeight() const;
  int HeaderHeight() const { return (wnd()->GetStyle() & LVS_NOCOLUMNHEADER) ? 0 : kHeaderHeight; }
  int VisibleRows() const;
  int TotalWidth() const;
  CRect Client() const;
  // No WS_VSCROLL test is made, so the bar appears whenever the rows overflow the area below the
  // header.
  bool HasScrollBar() const { return Count() > VisibleRows(); }
  // The width the rows take: the client area less the scroll bar.
  int RowsWidth() const { return Client().Width() - (HasScrollBar() ? kScrollBarWidth : 0); }
  VScrollBar Bar() const;
  void SetTop(int top);
  // The top of row `i`, for rows `rowHeight` high (RowHeight(), measured once by the caller).
  int RowTop(int i, int rowHeight) const { return HeaderHeight() + (i - m_top) * rowHeight; }
  // The row a client point is on, -1 for none.
  int RowAt(CPoint p) const;
  int NextItem(int after, int flags) const;
  int FocusItem() const;
  void ClearState(UINT bits);
  // Runs `change` over the rows' states and tells the parent of every row it changed.
  template <class F>
  void ChangeStates(F change);
  // The list and its header repaint.
  void Changed();
  bool EnsureVisible(int i);
  // Moves the selection as a click with these modifier keys does.
  void ClickSelect(int i, bool ctrl, bool shift);
  void Notify(UINT code, LPARAM lParam);
  LRESULT SetColour(COLORREF& slot, LPARAM colour);

  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnSize(int cx);
  void OnButtonDown(CPoint p, bool right, bool ctrl, bool shift);
  void OnButtonUp(LPARAM lParam, bool right);
  void OnMouseMove(CPoint p);
  void OnRButtonDblClk(LPARAM lParam);
  void OnKeyDown(WPARAM key);
  void OnMouseWheel(short delta);
  void OnFocus(bool focus);
  void OnPaint(CDC& dc, const CRect& client) override;
  void PaintGridLines(CDC& dc, const CRect& rc, int rowHeight, int width);

  LRESULT OnInsertColumn(int col, const LVCOLUMN* column);
  LRESULT OnDeleteColumn(int col);
  LRESULT OnSetColumnWidth(int col, int cx);
  LRESULT OnInsertItem(const LVITEM* item);
  LRESULT OnSetItemText(int i, const LVITEM* item);
  LRESULT OnGetItemText(int i, LVITEM* item) const;
  LRESULT OnGetColumn(int col, LVCOLUMN* column) const;
  LRESULT OnDeleteAllItems();
  LRESULT OnGetItemRect(int i, RECT* r) const;
  LRESULT OnHitTest(LVHITTESTINFO* info) const;
  LRESULT OnSetItemState(int i, const LVITEM* item);
  LRESULT OnGetSelectedCount() const;
  LRESULT OnSetExtendedStyle(DWORD mask, DWORD style);

  // The header reads these through kGetColumns, so every edit here must be followed by Changed to
  // repaint it.
  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
  // CLR_DEFAULT means the matching system colour. A text background of CLR_NONE skips filling each
  // row.
  COLORREF m_bk = CLR_DEFAULT, m_text = CLR_DEFAULT, m_textBk = CLR_DEFAULT;
  DWORD m_exStyle = 0;
  // Null when the list has no header or creating one failed; LVM_GETHEADER then replies null.
  HWND m_header = nullptr;
  int m_top = 0;
  int m_anchor = -1;  // where Shift+click ranges start
  // Holds the leftover wheel delta between messages, as in the list box.
  int m_wheel = 0;
  bool m_focus = false;
  // The left and right buttons are tracked separately, and the capture is released only when
  // neither is held.
  bool m_tracking = false;
  bool m_rightTracking = false;
  ScrollBarTracker m_bar;
};

// Item and column messages take their index from wParam.
LRESULT ListViewControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  switch (message) {
    case WM_CREATE:
      return OnCreate(wParam, lParam);
    case WM_SIZE:
      OnSize(LOWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Modifier keys come from wParam for the left button only; a right press ignores them.
      OnButtonDown(CPoint(lParam), false, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_RBUTTONDOWN:
      OnButtonDown(CPoint(lParam), true, false, false);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnButtonUp(lParam, message == WM_RBUTTONUP);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(CPoint(lParam));
      return 0;
    case WM_RBUTTONDBLCLK:
      OnRButtonDblClk(lParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(message == WM_SETFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    // The header copies what the returned address points to at once.
    case kGetColumns:
      return reinterpret_cast<LRESULT>(&m_columns);
    case LVM_GETCOLUMN:
      return OnGetColumn(index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_INSERTCOLUMN:
      return OnInsertColumn(index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
      return OnDeleteColumn(index);
    case LVM_GETCOLUMNWIDTH:
      // An invalid column reports width 0.
      return ValidColumn(index) ? m_columns[static_cast<size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH:
      return OnSetColumnWidth(index, static_cast<int>(lParam));
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(m_header);
    case LVM_INSERTITEM:
      return OnInsertItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEMTEXT:
      return OnSetItemText(index, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT:
      return OnGetItemText(index, reinterpret_cast<LVITEM*>(lParam));
    case LVM_DELETEALLITEMS:
      return OnDeleteAllItems();
    case LVM_GETITEMCOUNT:
      return Count();
    case LVM_GETITEMRECT:
      return OnGetItemRect(index, reinterpret_cast<RECT*>(lParam));
    case LVM_ENSUREVISIBLE:
      return EnsureVisible(index) ? TRUE : FALSE;
    case LVM_GETTOPINDEX:
      return m_top;
    case LVM_GETCOUNTPERPAGE:
      return VisibleRows();
    case LVM_HITTEST:
      return OnHitTest(reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_SETITEMSTATE:
      return OnSetItemState(index, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
      // Only the state bits asked for in lParam are returned, and an invalid row reports 0.
      return Valid(index) ? m_rows[static_cast<size_t>(index)].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETSELECTEDCOUNT:
      return OnGetSelectedCount();
    case LVM_GETNEXTITEM:
      return NextItem(index, static_cast<int>(lParam));
    case LVM_GETBKCOLOR:
      // The colour getters report the resolved colour, never CLR_DEFAULT.
      return Or(m_bk, COLOR_WINDOW);
    case LVM_SETBKCOLOR:
      return SetColour(m_bk, lParam);
    case LVM_GETTEXTCOLOR:
      return Or(m_text, COLOR_WINDOWTEXT);
    case LVM_SETTEXTCOLOR:
      return SetColour(m_text, lParam);
    case LVM_GETTEXTBKCOLOR:
      return Or(m_textBk, COLOR_WINDOW);
    case LVM_SETTEXTBKCOLOR:
      return SetColour(m_textBk, lParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return OnSetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return m_exStyle;
    default:
      return Default(message, wParam, lParam);
  }
}

int ListViewControl::RowHeight() const {
  MeasureDC m(ControlFont(wnd()));
  return std::max(1, m.Height()) + 4;
}

CRect ListViewControl::Client() const {
  CRect rc;
  wnd()->GetClientRect(&rc);
  return rc;
}

// With a 220-pixel client, a 20-pixel header and 20-pixel rows, 10 rows fit; there is always at
// least 1.
int ListViewControl::VisibleRows() const {
  return std::max(1, (Client().Height() - HeaderHeight()) / RowHeight());
}

// Under the header, at the right edge.
VScrollBar ListViewControl::Bar() const {
  // The bar is rebuilt on every call from the current size, count and top.
  const CRect rc = Client();
  return {CRect(rc.right - kScrollBarWidth, HeaderHeight(), rc.right, rc.bottom), Count(), VisibleRows(),
          m_top};
}

// Clamps so the last page stays full and repaints only on a real change.
void ListViewControl::SetTop(int top) {
  top = std::clamp(top, 0, std::max(0, Count() - VisibleRows()));
  if (top == m_top) return;
  m_top = top;
  wnd()->Invalidate(FALSE);
}

int ListViewControl::TotalWidth() const {
  int width = 0;
  for (const Column& c : m_columns) width += c.width;
  return width;
}

// With a 20-pixel header, 20-pixel rows, top 4 and y 65, y becomes 45 and the row is 4 + 2 = 6.
// Points above the rows, left of 0, right of the hit width or past the last row give -1.
int ListViewControl::RowAt(CPoint p) const {
  const int y = p.y - HeaderHeight();
  const int i = y < 0 ? -1 : m_top + y / RowHeight();
  // Without full-row selection only the item's own column is a hit.
  const int hitWidth =
      std::min(RowsWidth(),
               (m_exStyle & LVS_EX_FULLROWSELECT) || m_columns.empty() ? TotalWidth() : m_columns[0].width);
  return p.x < 0 || p.x >= hitWidth || !Valid(i) ? -1 : i;
}

// The search starts after `after`, so -1 starts at row 0. Each requested flag must match, and with
// neither flag the next row is returned.
int ListViewControl::NextItem(int after, int flags) const {
  for (int i = std::max(after + 1, 0); i < Count(); ++i) {
    const UINT st = m_rows[static_cast<size_t>(i)].state;
    if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

// With no focused row, the anchor stands in, and it may be -1.
int ListViewControl::FocusItem() const {
  const int focused = NextItem(-1, LVNI_FOCUSED);
  return focused >= 0 ? focused : m_anchor;
}

void ListViewControl::ClearState(UINT bits) {
  for (Row& r : m_rows) r.state &= ~bits;
}

// Every row's state is saved, the change runs, and the list is repainted. Then one LVN_ITEMCHANGED
// goes out per row whose state differs, carrying the old and new state. The loop stops at the
// shorter of the two lengths.
template <class F>
void ListViewControl::ChangeStates(F change) {
  std::vector<UINT> before(m_rows.size());
  for (size_t i = 0; i < m_rows.size(); ++i) before[i] = m_rows[i].state;
  change();
  wnd()->Invalidate(FALSE);
  for (size_t i = 0; i < m_rows.size() && i < before.size(); ++i) {
    if (m_rows[i].state == before[i]) continue;
    NMLISTVIEW nm;
    nm.iItem = static_cast<int>(i);
    nm.uOldState = before[i];
    nm.uNewState = m_rows[i].state;
    nm.uChanged = LVIF_STATE;
    NotifyParent(wnd(), &nm.hdr, LVN_ITEMCHANGED);
  }
}

// Column edits also change what the header draws, so it is repainted as well.
void ListViewControl::Changed() {
  wnd()->Invalidate(FALSE);
  if (m_header) ::InvalidateRect(m_header, nullptr, FALSE);
}

// Scrolls as little as possible, as in the list box, and reports false only for an invalid row.
bool ListViewControl::EnsureVisible(int i) {
  if (!Valid(i)) return false;
  const int rows = VisibleRows();
  if (i < m_top)
    SetTop(i);
  else if (i >= m_top + rows)
    SetTop(i - rows + 1);
  return true;
}

// A plain click, or any click in single-select mode, selects only row i and sets the anchor. Ctrl
// toggles row i and sets the anchor. Shift selects the anchor..i range, deselects every other row
// and keeps the anchor: anchor 2 and a Shift-click on 5 select rows 2 to 5. Every valid click also
// moves the focus to i.
void ListViewControl::ClickSelect(int i, bool ctrl, bool shift) {
  if (!Valid(i)) {
    // A plain click off the rows clears the selection; with Ctrl or Shift it changes nothing.
    if (!ctrl && !shift) ChangeStates([&] { ClearState(LVIS_SELECTED); });
    return;
  }
  ChangeStates([&] {
    if (IsSingleSel() || (!ctrl && !shift)) {
      ClearState(LVIS_SELECTED);
      m_rows[static_cast<size_t>(i)].state |= LVIS_SELECTED;
      m_anchor = i;
    } else if (ctrl) {
      m_rows[static_cast<size_t>(i)].state ^= LVIS_SELECTED;
      m_anchor = i;
    } else {
      const int from = Valid(m_anchor) ? m_anchor : i;
      for (int k = 0; k < Count(); ++k) {
        const bool in = k >= std::min(from, i) && k <= std::max(from, i);
        Row& r = m_rows[static_cast<size_t>(k)];
        r.state = in ? (r.state | LVIS_SELECTED) : (r.state & ~static_cast<UINT>(LVIS_SELECTED));
      }
    }
    ClearState(LVIS_FOCUSED);
    m_rows[static_cast<size_t>(i)].state |= LVIS_FOCUSED;
  });
  EnsureVisible(i);
}

// The point comes from the message's lParam in client coordinates, and the item is whatever row
// lies under it, or -1.
void ListViewControl::Notify(UINT code, LPARAM lParam) {
  NMITEMACTIVATE nm;
  nm.ptAction = CPoint(lParam);
  nm.iItem = RowAt(CPoint(nm.ptAction));
  NotifyParent(wnd(), &nm.hdr, code);
}

LRESULT ListViewControl::SetColour(COLORREF& slot, LPARAM colour) {
  slot = static_cast<COLORREF>(colour);
  wnd()->Invalidate(FALSE);
  return TRUE;
}

// Default runs first, so the list window exists before the header becomes its child. The header
// starts as wide as the creation width. If creation fails, the object is released and m_header
// stays null.
LRESULT ListViewControl::OnCreate(WPARAM wParam, LPARAM lParam) {
  const LRESULT r = Default(WM_CREATE, wParam, lParam);
  if (wnd()->GetStyle() & LVS_NOCOLUMNHEADER) return r;
  CWnd* header = zorbel::ui::NewClassObject(WC_HEADER);
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (header->CreateEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE, 0, 0, cs ? cs->cx : 0, kHeaderHeight,
                       wnd()->m_hWnd, nullptr))
    m_header = header->m_hWnd;
  else
    zorbel::ui::ReleaseLayerObject(header);
  return r;
}

// Keeps the header as wide as the list.
void ListViewControl::OnSize(int cx) {
  if (m_header) ::MoveWindow(m_header, 0, 0, cx, kHeaderHeight, TRUE);
}

// Any press takes the focus. A right press on the scroll bar does nothing, and a left press there
// only scrolls.
void ListViewControl::OnButtonDown(CPoint p, bool right, bool ctrl, bool shift) {
  if (CWnd::GetFocus() != wnd()) wnd()->SetFocus();
  // The scroll bar only scrolls: no row is picked and no click is told.
  if (HasScrollBar() && p.x >= RowsWidth() && p.y >= HeaderHeight()) {
    if (right) return;
    SetTop(m_bar.Press(Bar(), p, m_top, VisibleRows()));
    if (m_bar.Dragging()) wnd()->SetCapture();
    return;
  }
  const int i = RowAt(p);
  // A right press on a selected row keeps a multiple selection as it is.
  if (!(right && Valid(i) && (m_rows[static_cast<size_t>(i)].state & LVIS_SELECTED)))
    ClickSelect(i, ctrl, shift);
  (right ? m_rightTracking : m_tracking) = true;
  wnd()->SetCapture();
}

void ListViewControl::OnMouseMove(CPoint p) {
  if (m_bar.Dragging()) SetTop(m_bar.Drag(Bar(), p));
}

// A left release during a thumb drag only ends the drag, keeping the capture while the right
// button is still tracked. Otherwise the click is reported at the release point, and the capture
// goes only when neither button is tracked.
void ListViewControl::OnButtonUp(LPARAM lParam, bool right) {
  if (!right && m_bar.Dragging()) {
    m_bar.End();
    if (CWnd::GetCapture() == wnd() && !m_rightTracking) ReleaseCapture();
    return;
  }
  bool& tracking = right ? m_rightTracking : m_tracking;
  if (!tracking) return;
  tracking = false;
  if (CWnd::GetCapture() == wnd() && !m_tracking && !m_rightTracking) ReleaseCapture();
  Notify(right ? NM_RCLICK : NM_CLICK, lParam);
}

// Right double clicks take the focus and notify only; they change no selection.
void ListViewControl::OnRButtonDblClk(LPARAM lParam) {
  if (CWnd::GetFocus() != wnd()) wnd()->SetFocus();
  Notify(NM_RDBLCLK, lParam);
}

// Keys move from the focused row, or the anchor when no row has focus. Page keys move a full
// screenful. With nothing focused, Up and Down go to row 0, and Page Up or Page Down clamp to row
// 0 from -1. Ctrl is not consulted.
void ListViewControl::OnKeyDown(WPARAM key) {
  if (Count() == 0) return;
  const int cur = FocusItem();
  int to = cur;
  switch (key) {
    case VK_UP:
      to = cur < 0 ? 0 : cur - 1;
      break;
    case VK_DOWN:
      to = cur < 0 ? 0 : cur + 1;
      break;
    case VK_PRIOR:
      to = cur - VisibleRows();
      break;
    case VK_NEXT:
      to = cur + VisibleRows();
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = Count() - 1;
      break;
    default:
      return;
  }
  // A negative GetKeyState means Shift is held. In a multi-select list that extends the range from
  // the anchor; otherwise the move acts like a plain click.
  ClickSelect(std::clamp(to, 0, Count() - 1), false, !IsSingleSel() && GetKeyState(VK_SHIFT) < 0);
}

// Notches accumulate as in the list box, with 3 rows scrolled per notch.
void ListViewControl::OnMouseWheel(short delta) {
  m_wheel += delta;
  const int notches = m_wheel / WHEEL_DELTA;
  m_wheel %= WHEEL_DELTA;
  SetTop(m_top - 3 * notches);
}

void ListViewControl::OnFocus(bool focus) {
  m_focus = focus;
  // Losing the focus drops both button tracks and any thumb drag, and gives up the capture.
  if (!focus && (m_tracking || m_rightTracking || m_bar.Dragging())) {
    m_tracking = m_rightTracking = false;
    m_bar.End();
    if (CWnd::GetCapture() == wnd()) ReleaseCapture();
  }
  wnd()->Invalidate(FALSE);
}

// Painting is clipped to the rows' width so cells never draw under the scroll bar. The DC is
// restored before the bar is drawn, so the bar itself is not clipped.
void ListViewControl::OnPaint(CDC& dc, const CRect& rc) {
  const int h = RowHeight(), width = std::min(TotalWidth(), RowsWidth());
  dc.FillSolidRect(&rc, Or(m_bk, COLOR_WINDOW));
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(0, 0, RowsWidth(), rc.bottom);
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  dc.SetBkMode(TRANSPARENT);
  // Selected rows show as selected only while the list has the focus, unless LVS_SHOWSELALWAYS is
  // set.
  const bool showSel = m_focus || (wnd()->GetStyle() & LVS_SHOWSELALWAYS);
  // One extra row is drawn so a partly visible bottom row is painted.
  const int last = std::min(Count(), m_top + VisibleRows() + 1);
  for (int i = m_top; i < last; ++i) {
    const Row& r = m_rows[static_cast<size_t>(i)];
    const int y = RowTop(i, h);
    const bool selected = (r.state & LVIS_SELECTED) && showSel;
    CRect line(0, y, width, y + h);
    if (m_textBk != CLR_NONE) dc.FillSolidRect(&line, Or(m_textBk, COLOR_WINDOW));
    if (selected) {
      CRect hl = line;
      // Without full-row selection, only the first column is highlighted, matching what RowAt
      // counts as a hit.
      if (!(m_exStyle & LVS_EX_FULLROWSELECT) && !m_columns.empty()) hl.right = m_columns[0].width;
      dc.FillSolidRect(&hl, GetSysColor(COLOR_HIGHLIGHT));
    }
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Or(m_text, COLOR_WINDOWTEXT));
    DrawCells(dc, m_columns, r.texts, y, h);
  }
  if (m_exStyle & LVS_EX_GRIDLINES) PaintGridLines(dc, rc, h, width);
  dc.SelectObject(oldFont);
  dc.RestoreDC(saved);
  if (HasScrollBar()) Bar().Draw(dc);
}

// Horizontal lines sit on each row's bottom pixel, at 39, 59 and so on for a 20-pixel header and
// rows, and run down to the client bottom even past the last row. Vertical lines sit on each
// column's right pixel.
void ListViewControl::PaintGridLines(CDC& dc, const CRect& rc, int rowHeight, int width) {
  const int headerH = HeaderHeight();
  CPen grid(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
  CPen* oldPen = dc.SelectObject(&grid);
  for (int y = headerH + rowHeight - 1; y < rc.bottom; y += rowHeight) {
    dc.MoveTo(0, y);
    dc.LineTo(width, y);
  }
  int x = 0;
  for (const Column& c : m_columns) {
    x += c.width;
    dc.MoveTo(x - 1, headerH);
    dc.LineTo(x - 1, rc.bottom);
  }
  dc.SelectObject(oldPen);
}

LRESULT ListViewControl::OnInsertColumn(int col, const LVCOLUMN* column) {
  if (!column) return -1;
  Column c;
  c.text = column->pszText ? column->pszText : "";
  c.format = column->fmt;
  c.width = column->cx;
  // A negative width means fit the caption: its measured width plus both margins.
  if (c.width < 0) {
    MeasureDC m(ControlFont(wnd()));
    c.width = m.Width(c.text) + 2 * kCellMargin;
  }
  // Positions past the end append. Row texts shift only for positions above 0, so the item text
  // stays in slot 0, and rows too short to reach the position are left as they are.
  const int at = std::clamp(col, 0, static_cast<int>(m_columns.size()));
  m_columns.insert(m_columns.begin() + at, c);
  for (Row& r : m_rows)
    if (at > 0 && static_cast<size_t>(at) <= r.texts.size()) r.texts.insert(r.texts.begin() + at, CString());
  Changed();
  // The reply is the position the column actually took.
  return at;
}

LRESULT ListViewControl::OnDeleteColumn(int col) {
  if (!ValidColumn(col)) return FALSE;
  m_columns.erase(m_columns.begin() + col);
  // Each row loses the text at that index when it has one, so deleting column 0 drops the item
  // text itself.
  for (Row& r : m_rows)
    if (static_cast<size_t>(col) < r.texts.size()) r.texts.erase(r.texts.begin() + col);
  Changed();
  return TRUE;
}

LRESULT ListViewControl::OnSetColumnWidth(int col, int cx) {
  if (!ValidColumn(col) || cx < 0) return FALSE;
  m_columns[static_cast<size_t>(col)].width = cx;
  Changed();
  return TRUE;
}

LRESULT ListViewControl::OnInsertItem(const LVITEM* item) {
  if (!item) return -1;
  // A negative or too-large index appends. The new row carries only its item text and no state
  // bits, and the anchor is moved through IndexAfterInsert.
  const int at = item->iItem < 0 ? Count() : std::min(item->iItem, Count());
  Row r;
  r.texts.push_back(item->pszText ? item->pszText : "");
  m_rows.insert(m_rows.begin() + at, r);
  m_anchor = IndexAfterInsert(m_anchor, at);
  wnd()->Invalidate(FALSE);
  return at;
}

LRESULT ListViewControl::OnSetItemText(int i, const LVITEM* item) {
  if (!item) return FALSE;
  const int sub = item->iSubItem;
  // Sub-item 0 is always allowed, even with no columns; higher sub-items need an existing column.
  // Missing slots in between are filled with empty strings.
  if (!Valid(i) || sub < 0 || (sub > 0 && !ValidColumn(sub))) return FALSE;
  Row& r = m_rows[static_cast<size_t>(i)];
  if (r.texts.size() <= static_cast<size_t>(sub)) r.texts.resize(static_cast<size_t>(sub) + 1);
  r.texts[static_cast<size_t>(sub)] = item->pszText ? item->pszText : "";
  wnd()->Invalidate(FALSE);
  return TRUE;
}

// Copies as much of the text as the buffer holds; the length copied.
LRESULT ListViewControl::OnGetItemText(int i, LVITEM* item) const {
  // A missing buffer gives 0. An invalid row or sub-item copies an empty text.
  if (!item) return 0;
  const int sub = item->iSubItem;
  CString text;
  if (Valid(i) && sub >= 0 && static_cast<size_t>(sub) < m_rows[static_cast<size_t>(i)].texts.size())
    text = m_rows[static_cast<size_t>(i)].texts[static_cast<size_t>(sub)];
  return CopyText(text, item->pszText, item->cchTextMax);
}

LRESULT ListViewControl::OnGetColumn(int col, LVCOLUMN* column) const {
  // Fills in the format and width and copies as much of the caption as the caller's buffer holds.
  if (!column || !ValidColumn(col)) return 0;
  const Column& c = m_columns[static_cast<size_t>(col)];
  column->fmt = c.format;
  column->cx = c.width;
  return CopyText(c.text, column->pszText, column->cchTextMax);
}

LRESULT ListViewControl::OnDeleteAllItems() {
  m_rows.clear();
  m_top = 0;
  m_anchor = -1;
  wnd()->Invalidate(FALSE);
  return TRUE;
}

LRESULT ListViewControl::OnGetItemRect(int i, RECT* r) const {
  if (!Valid(i) || !r) return FALSE;
  // The rectangle is as wide as all columns, not clipped to the client, and placed relative to the
  // top row.
  const int h = RowHeight();
  const int y = RowTop(i, h);
  *r = CRect(0, y, TotalWidth(), y + h);
  return TRUE;
}

LRESULT ListViewControl::OnHitTest(LVHITTESTINFO* info) const {
  if (!info) return -1;
  info->iItem = RowAt(CPoint(info->pt));
  // Any hit on a row is reported as on the label, whatever column it falls in.
  info->flags = info->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
  return info->iItem;
}

LRESULT ListViewControl::OnSetItemState(int i, const LVITEM* item) {
  if (!item) return FALSE;
  const UINT state = item->state, mask = item->stateMask;
  // Index -1 applies the masked bits to every row with no extra clearing. For one row, selecting
  // in a single-select list first clears every other selection, and focusing clears every other
  // focus. Only the bits in stateMask change.
  if (i != -1 && !Valid(i)) return FALSE;
  auto apply = [&](Row& r) { r.state = (r.state & ~mask) | (state & mask); };
  ChangeStates([&] {
    if (i == -1) {
      for (Row& r : m_rows) apply(r);
      return;
    }
    if ((mask & state & LVIS_SELECTED) && IsSingleSel()) ClearState(LVIS_SELECTED);
    if (mask & state & LVIS_FOCUSED) ClearState(LVIS_FOCUSED);
    apply(m_rows[static_cast<size_t>(i)]);
  });
  return TRUE;
}

LRESULT ListViewControl::OnGetSelectedCount() const {
  return std::count_if(m_rows.begin(), m_rows.end(),
                       [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
}

LRESULT ListViewControl::OnSetExtendedStyle(DWORD mask, DWORD style) {
  const DWORD old = m_exStyle;
  // A zero mask means every bit, so the style is replaced whole; the reply is the previous style.
  if (!mask) mask = ~DWORD{0};
  m_exStyle = (m_exStyle & ~mask) | (style & mask);
  wnd()->Invalidate(FALSE);
  return old;
}

}  // namespace

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
BEGIN_MESSAGE_MAP(CListCtrl, CWnd)
END_MESSAGE_MAP()

// ---- Header --------------------------------------------------------------------------------

int CHeaderCtrl::GetItemCount() const {
  // Counts what the header reads from its list at that moment.
  return static_cast<int>(::SendMessage(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
}

LRESULT CHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return Control::Run<HeaderControl>(this, message, wParam, lParam);
}

// ---- List view -----------------------------------------------------------------------------

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateChildControl(this, WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return Control::Run<ListViewControl>(this, message, wParam, lParam);
}

// The trailing sub-item argument is ignored.
int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int nFormat, int nWidth, int) {
  LVCOLUMN c;
  c.fmt = nFormat;
  c.cx = nWidth;
  c.pszText = const_cast<LPTSTR>(heading);
  return static_cast<int>(
      SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&c)));
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol), 0));
}

// The column's caption is read back through a growing buffer, so any length fits.
CString CListCtrl::GetColumnHeading(int nCol) const {
  return ReadBack([&](LPTSTR buffer, int size) {
    LVCOLUMN column;
    column.pszText = buffer;
    column.cchTextMax = size;
    return ::SendMessage(m_hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column));
  });
}

// Null when there is no header or its handle has no permanent CHeaderCtrl object.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  const HWND header = reinterpret_cast<HWND>(::SendMessage(m_hWnd, LVM_GETHEADER, 0, 0));
  return dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  LVITEM item;
  item.iItem = nItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  // The index goes inside the LVITEM; wParam is unused.
  return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM item;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszText);
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

// An invalid item or sub-item reads back as an empty string.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  return ReadBack([&](LPTSTR buffer, int size) {
    LVITEM item;
    item.iSubItem = nSubItem;
    item.pszText = buffer;
    item.cchTextMax = size;
    return ::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem),
                         reinterpret_cast<LPARAM>(&item));
  });
}

BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }

int CListCtrl::GetItemCount() const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

// The rectangle-kind argument is ignored; the rectangle always spans the whole row.
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const {
  return static_cast<BOOL>(
      ::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
int CListCtrl::GetCountPerPage() const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
}

// Index -1 changes every row, as OnSetItemState allows.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item;
  item.state = nState;
  item.stateMask = nMask;
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetSelectedCount() const {
  return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), nFlags));
}

COLORREF CListCtrl::GetBkColor() const {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0));
}
BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextColor() const {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0));
}
BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextBkColor() const {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0));
}
BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr));
}
// A zero mask goes with the message, so the whole extended style is replaced.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
DWORD CListCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}
