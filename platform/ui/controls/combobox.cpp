/*
 * Implements the drop-down list combo box as a Control held by its window. Dispatch hands each CB_
 * request and input message to a handler that works on the StringItems list and its selection.
 * Dropping makes a topmost pop-up DropList once, refills it from the items and gives it the focus.
 * The list reports back with kDropEnded on Enter, Escape, a mouse release that ended its tracking,
 * or losing the focus. CloseUp only hides the list; its window is destroyed on WM_DESTROY or with
 * the control. The selected item's text is mirrored into the window text by ShowSelection, and
 * OnPaint draws that text and the arrow button.
 */
#include "platform/ui/controls/combobox.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/window.h"

namespace {

// The list tells its combo box what became of the drop: wParam = picked index, lParam = 1 for a
// pick, 0 for closing without one.
constexpr UINT kDropEnded = WM_USER + 0x7E1;
// Width in pixels of the arrow button at the field's right edge; OnPaint gives the text only what
// is left of the client area.
constexpr int kButtonWidth = 16;
// Key that drops the list, like Alt+Up and Alt+Down in OnKeyDown.
constexpr WPARAM kF4 = 0x73;

// The dropped list: a pop-up list box that reports picks and closing to its combo box.
class DropList : public CListBox {
 public:
  // Keeps the combo's handle rather than a wrapper object, and reports with plain SendMessage to
  // it.
  explicit DropList(HWND combo) : m_combo(combo) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Both keys are consumed here, so the list box itself never sees Enter or Escape; Escape
    // reports its index but with lParam 0, so nothing is picked.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
      const bool pick = wParam == VK_RETURN;
      ::SendMessage(m_combo, kDropEnded, static_cast<WPARAM>(GetCurSel()), pick ? 1 : 0);
      return 0;
    }
    // Sampled before the base handler runs, because the release ends the capture; only a release
    // that ended the list's own tracking counts, and only when a row is then selected.
    const bool wasTracking = message == WM_LBUTTONUP && GetCapture() == this;
    const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
    if (wasTracking && GetCurSel() >= 0)
      ::SendMessage(m_combo, kDropEnded, static_cast<WPARAM>(GetCurSel()), 1);
    // Losing the focus closes without a pick. After a pick, OnDropEnded has already cleared
    // m_dropped before focusing the combo, so the report this focus change causes does nothing.
    if (message == WM_KILLFOCUS) ::SendMessage(m_combo, kDropEnded, 0, 0);
    return r;
  }

 private:
  HWND m_combo;
};

// Calls RegisterStandardControls during static initialisation, so the classes exist once this unit
// is linked in; the bool only carries the call.
[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

// The combo box's behaviour and state, held by its window.
class ComboBoxControl final : public zorbel::controls::Control {
 public:
  // Destroys the pop-up window, if it still exists, before the unique_ptr frees its DropList
  // object.
  ~ComboBoxControl() override { DestroyList(); }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int ItemHeight() const;
  // What the list's frame adds to its rows, top and bottom together.
  int ListFrame() const;
  void ShowSelection();
  // Where the list goes: below the field, or above it when the screen ends first.
  CRect DropRect() const;
  bool MakeList(const CRect& r);
  void DestroyList();
  void DropDown();
  void CloseUp();
  // Moves the selection (clamped to the items) and tells the parent, when it moved.
  void Select(int i);

  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnAddString(int at, LPARAM lParam, bool sorted);
  LRESULT OnDeleteString(int i);
  void OnResetContent();
  LRESULT OnSetCurSel(int i);
  void OnDropEnded(int index, bool picked);
  void OnLButtonDown();
  void OnKeyDown(WPARAM key);
  void OnMouseWheel(short delta);
  void OnFocus(bool focus);
  LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);
  void OnEnable(bool enable);
  LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
  void OnPaint(CDC& dc, const CRect& client) override;
  void PaintButton(CDC& dc, const CRect& button);

  // The only copy of the items and selection; the dropped list is refilled from these on each
  // drop.
  zorbel::controls::StringItems m_items;
  // Height of the whole drop in pixels, field included, taken from the create height; DropRect
  // subtracts the field and the list's frame from it.
  int m_dropHeight = 100;
  // Wheel delta below one notch, carried from one message to the next.
  int m_wheel = 0;
  // True from DropDown to CloseUp; both return early on repeat, and OnDropEnded ignores reports
  // while it is false.
  bool m_dropped = false;
  // Follows focus messages; the selected text is highlighted only with the focus and the list
  // closed.
  bool m_focus = false;
  std::unique_ptr<DropList> m_list;
};

LRESULT ComboBoxControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  using zorbel::controls::ItemRequest;
  switch (message) {
    case WM_CREATE:
      return OnCreate(wParam, lParam);
    case CB_ADDSTRING:
      // Only CB_ADDSTRING sorts, and only with CBS_SORT; CB_INSERTSTRING keeps its index, and a
      // negative index appends.
      return OnAddString(-1, lParam, (wnd()->GetStyle() & CBS_SORT) != 0);
    case CB_INSERTSTRING:
      return OnAddString(static_cast<int>(wParam), lParam, false);
    case CB_DELETESTRING:
      return OnDeleteString(static_cast<int>(wParam));
    case CB_RESETCONTENT:
      OnResetContent();
      return 0;
    case CB_GETCOUNT:
      return m_items.Count();
    case CB_SETCURSEL:
      return OnSetCurSel(static_cast<int>(wParam));
    case CB_GETCURSEL:
      return m_items.sel;
    case CB_GETLBTEXTLEN:
      return m_items.Answer(ItemRequest::kTextLength, wParam, lParam, CB_ERR);
    case CB_GETLBTEXT:
      return m_items.Answer(ItemRequest::kText, wParam, lParam, CB_ERR);
    case CB_GETITEMDATA:
      return m_items.Answer(ItemRequest::kGetData, wParam, lParam, CB_ERR);
    case CB_SETITEMDATA:
      return m_items.Answer(ItemRequest::kSetData, wParam, lParam, CB_ERR);
    case CB_GETDROPPEDSTATE:
      return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      // Computed whether or not the list is dropped; a null lParam still answers TRUE.
      if (lParam) *reinterpret_cast<RECT*>(lParam) = DropRect();
      return TRUE;
    case kDropEnded:
      OnDropEnded(static_cast<int>(wParam), lParam != 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown();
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
    case WM_SHOWWINDOW:
      return OnShowWindow(wParam, lParam);
    case WM_ENABLE:
      OnEnable(wParam != 0);
      return 0;
    case WM_GETDLGCODE:
      // Keeps the arrow keys and characters coming to the combo, where a dialog would otherwise
      // take them for navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_DESTROY:
      return OnDestroy(wParam, lParam);
    default:
      return Default(message, wParam, lParam);
  }
}

// At least 1, so the division in DropRect never divides by zero.
int ComboBoxControl::ItemHeight() const {
  zorbel::controls::MeasureDC m(zorbel::controls::ControlFont(wnd()));
  return std::max(1, m.Height());
}

void ComboBoxControl::ShowSelection() {
  const CString text =
      m_items.Valid(m_items.sel) ? m_items.items[static_cast<size_t>(m_items.sel)].text : CString();
  // Goes to the base handling, not through Dispatch, so the window text follows the selection; it
  // is empty when nothing is selected.
  Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
  wnd()->Invalidate(FALSE);
}

int ComboBoxControl::ListFrame() const {
  // Gives 0 before the list window exists, so a DropRect made before MakeList counts no frame.
  if (!m_list || !m_list->m_hWnd) return 0;
  CRect window, client;
  m_list->GetWindowRect(&window);
  m_list->GetClientRect(&client);
  return std::max(0, window.Height() - client.Height());
}

CRect ComboBoxControl::DropRect() const {
  CRect field;
  wnd()->GetWindowRect(&field);
  const int ih = ItemHeight();
  // Whole rows only: a part of a row would show an item that cannot be picked where it shows.
  const int frame = ListFrame();
  // Example: m_dropHeight 100, field 20, frame 2, row 13 gives (100-20-2)/13 = 6 rows of room;
  // with 3 items rows is 3 and h = 3*13+2 = 41. With no items rows is still 1.
  const int room = std::max(1, (m_dropHeight - field.Height() - frame) / ih);
  const int rows = std::max(1, std::min(m_items.Count(), room));
  const int h = rows * ih + frame;
  RECT work{0, 0, 0, 0};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  CRect r(field.left, field.bottom, field.right, field.bottom + h);
  // Moves above the field only when the drop overflows the work area below and fits above;
  // otherwise it stays below, even if cut off.
  if (r.bottom > work.bottom && field.top - h >= work.top)
    r = CRect(field.left, field.top - h, field.right, field.top);
  return r;
}

bool ComboBoxControl::MakeList(const CRect& r) {
  // The object is made once and kept; a window is created only when it has none, on the first drop
  // or after WM_DESTROY.
  if (!m_list) m_list = std::make_unique<DropList>(wnd()->m_hWnd);
  if (m_list->m_hWnd) return true;
  CWnd* top = wnd()->GetTopLevelParent();
  // A topmost pop-up owned by the top-level window, so it is not clipped by the dialog.
  if (!m_list->CreateEx(WS_EX_TOPMOST, "ComboLBox", "", WS_POPUP | WS_BORDER | WS_VSCROLL, r.left, r.top,
                        r.Width(), r.Height(), top ? top->m_hWnd : nullptr, nullptr))
    return false;
  // Gives the list the combo's font, so its rows match ItemHeight.
  m_list->SendMessage(WM_SETFONT,
                      reinterpret_cast<WPARAM>(zorbel::controls::ControlFont(wnd())->GetSafeHandle()), FALSE);
  return true;
}

void ComboBoxControl::DestroyList() {
  if (m_list && m_list->m_hWnd) m_list->DestroyWindow();
}

void ComboBoxControl::DropDown() {
  if (m_dropped) return;
  // Sent before the list is filled, so items the parent changes in its handler appear in this
  // drop.
  zorbel::controls::NotifyCommand(wnd(), CBN_DROPDOWN);
  // The list first: its frame is part of the drop's height.
  if (!MakeList(DropRect())) return;
  const CRect r = DropRect();
  // Rebuilt on every drop, so changes made while the list is closed show.
  m_list->ResetContent();
  for (const auto& it : m_items.items) m_list->AddString(it.text);
  m_list->SetItemHeight(0, static_cast<UINT>(ItemHeight()));
  m_list->SetCurSel(m_items.sel);
  // SWP_NOACTIVATE and SW_SHOWNA keep activation on the owner window.
  m_list->SetWindowPos(&CWnd::wndTopMost, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
  // Set before the list takes the focus, so any kDropEnded that follows is handled.
  m_dropped = true;
  m_list->ShowWindow(SW_SHOWNA);
  // Keys now reach DropList::WindowProc, which turns Enter and Escape into reports.
  m_list->SetFocus();
  wnd()->Invalidate(FALSE);
}

void ComboBoxControl::CloseUp() {
  if (!m_dropped) return;
  // Cleared first, so a CloseUp reached again from the parent's CBN_CLOSEUP handler returns early.
  m_dropped = false;
  if (m_list && m_list->m_hWnd) m_list->ShowWindow(SW_HIDE);
  wnd()->Invalidate(FALSE);
  zorbel::controls::NotifyCommand(wnd(), CBN_CLOSEUP);
}

void ComboBoxControl::Select(int i) {
  // Example: 5 items, sel 4, Down asks for 5, which clamps to 4; that equals sel, so no
  // CBN_SELCHANGE is sent.
  i = std::clamp(i, 0, m_items.Count() - 1);
  if (!m_items.Valid(i) || i == m_items.sel) return;
  m_items.sel = i;
  ShowSelection();
  zorbel::controls::NotifyCommand(wnd(), CBN_SELCHANGE);
}

LRESULT ComboBoxControl::OnCreate(WPARAM wParam, LPARAM lParam) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  // A negative create height counts as 0.
  if (cs) m_dropHeight = std::max(cs->cy, 0);
  const LRESULT r = Default(WM_CREATE, wParam, lParam);
  // The template's height is the dropped list's; the field keeps the font's height.
  if (cs)
    wnd()->SetWindowPos(nullptr, 0, 0, cs->cx, ItemHeight() + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return r;
}

LRESULT ComboBoxControl::OnAddString(int at, LPARAM lParam, bool sorted) {
  // A null string adds an empty item.
  const CString text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
  const int i = m_items.Insert(zorbel::controls::StringItem{text, 0}, at, sorted);
  return i < 0 ? CB_ERR : i;
}

LRESULT ComboBoxControl::OnDeleteString(int i) {
  const bool selected = i == m_items.sel;
  // Remove sets sel to -1 when the removed item was selected, so only then does the field's text
  // need refreshing; the answer is the remaining count.
  if (!m_items.Remove(i)) return CB_ERR;
  if (selected) ShowSelection();
  return m_items.Count();
}

void ComboBoxControl::OnResetContent() {
  // Closes first, so no dropped list goes on showing the old rows.
  CloseUp();
  m_items.Clear();
  ShowSelection();
}

// Sends nothing; -1 or an index out of range selects nothing.
LRESULT ComboBoxControl::OnSetCurSel(int i) {
  m_items.sel = m_items.Valid(i) ? i : -1;
  ShowSelection();
  // A dropped list follows the new selection.
  if (m_dropped && m_list) m_list->SetCurSel(m_items.sel);
  return m_items.Valid(i) ? i : CB_ERR;
}

void ComboBoxControl::OnDropEnded(int index, bool picked) {
  if (!m_dropped) return;
  CloseUp();
  // Only a pick brings the focus back, and only when the combo is visible and enabled; a close
  // without a pick leaves the focus alone.
  if (::IsWindowVisible(wnd()->m_hWnd) && wnd()->IsWindowEnabled() && picked) wnd()->SetFocus();
  // After CloseUp, so the parent gets CBN_CLOSEUP before CBN_SELCHANGE.
  if (picked) Select(index);
}

void ComboBoxControl::OnLButtonDown() {
  // Focus is taken only on a click that will drop the list; a click while dropped just closes it.
  if (CWnd::GetFocus() != wnd() && !m_dropped) wnd()->SetFocus();
  if (m_dropped)
    CloseUp();
  else
    DropDown();
}

void ComboBoxControl::OnKeyDown(WPARAM key) {
  // A negative GetKeyState means Alt is held; these keys only drop, and do nothing while already
  // dropped.
  if (key == kF4 || ((key == VK_DOWN || key == VK_UP) && GetKeyState(VK_MENU) < 0)) {
    DropDown();
    return;
  }
  // Select's clamp needs at least one item, so nothing moves in an empty list.
  if (m_items.Count() == 0) return;
  const int sel = m_items.sel;
  switch (key) {
    case VK_UP:
      // With nothing selected, Up and Down both pick the first item.
      Select(sel < 0 ? 0 : sel - 1);
      break;
    case VK_DOWN:
      Select(sel < 0 ? 0 : sel + 1);
      break;
    case VK_HOME:
      Select(0);
      break;
    case VK_END:
      Select(m_items.Count() - 1);
      break;
    default:
      break;
  }
}

void ComboBoxControl::OnMouseWheel(short delta) {
  if (m_items.Count() == 0) return;
  m_wheel += delta;
  // Example: two deltas of 60 give 0 notches, then 120 / 120 = 1 and Select(sel - 1), so forward
  // moves up. A delta of -150 gives -1 notch and keeps -30, because % truncates toward zero.
  const int notches = m_wheel / WHEEL_DELTA;
  m_wheel %= WHEEL_DELTA;
  if (notches) Select((m_items.sel < 0 ? 0 : m_items.sel) - notches);
}

void ComboBoxControl::OnFocus(bool focus) {
  m_focus = focus;
  wnd()->Invalidate(FALSE);
}

LRESULT ComboBoxControl::OnShowWindow(WPARAM wParam, LPARAM lParam) {
  // Hiding the combo closes its list first.
  if (!wParam) CloseUp();
  return Default(WM_SHOWWINDOW, wParam, lParam);
}

void ComboBoxControl::OnEnable(bool enable) {
  if (!enable) CloseUp();
  wnd()->Invalidate(FALSE);
}

LRESULT ComboBoxControl::OnDestroy(WPARAM wParam, LPARAM lParam) {
  // Cleared without CBN_CLOSEUP; the window goes, and the DropList object stays for reuse.
  m_dropped = false;
  DestroyList();
  return Default(WM_DESTROY, wParam, lParam);
}

void ComboBoxControl::OnPaint(CDC& dc, const CRect& rc) {
  using namespace zorbel::controls;
  // Asks the parent as an edit would; the fallback is the window colour when enabled and the
  // button face when disabled.
  HBRUSH brush =
      RequestColours(wnd(), &dc, WM_CTLCOLOREDIT, wnd()->IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
  // A hollow brush fills nothing, leaving the parent showing through.
  FillWith(&dc, rc, brush);
  CRect field = rc;
  // Never narrower than zero when the client area is narrower than the button.
  field.right = std::max(field.left, rc.right - kButtonWidth);
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  if (m_items.Valid(m_items.sel)) {
    CRect tr = field;
    tr.DeflateRect(1, 1);
    // Otherwise the text keeps the colours RequestColours set, window text or gray text.
    if (m_focus && !m_dropped) {
      dc.FillSolidRect(&tr, GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    tr.left += 2;
    dc.SetBkMode(TRANSPARENT);
    // One line, vertically centred; & shows as itself, and long text ends in an ellipsis.
    dc.DrawText(m_items.items[static_cast<size_t>(m_items.sel)].text, &tr,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  PaintButton(dc, CRect(field.right, rc.top, rc.right, rc.bottom));
  dc.SelectObject(oldFont);
}

void ComboBoxControl::PaintButton(CDC& dc, const CRect& button) {
  dc.FillSolidRect(&button, GetSysColor(COLOR_BTNFACE));
  // Drawn sunken while dropped.
  zorbel::controls::DrawEdge3d(&dc, button, m_dropped);
  const CPoint c = button.CenterPoint();
  // A 7 by 4 box around the button's centre; gray when disabled.
  zorbel::DrawArrow(dc, CRect(c.x - 3, c.y - 1, c.x + 4, c.y + 3), zorbel::ArrowWay::kDown,
                    GetSysColor(wnd()->IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

}  // namespace

IMPLEMENT_DYNAMIC(CComboBox, CWnd)
BEGIN_MESSAGE_MAP(CComboBox, CWnd)
END_MESSAGE_MAP()

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Always a child window of the "ComboBox" class with empty text.
  return zorbel::controls::CreateChildControl(this, "ComboBox", "", dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR s) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
}
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
// The const members call ::SendMessage on m_hWnd directly.
int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::SetCurSel(int i) {
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i)));
}
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
void CComboBox::GetLBText(int i, CString& r) const {
  // Asks for the length, then the text; empty for an index out of range.
  r = zorbel::controls::ItemText(this, i, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}
BOOL CComboBox::GetDroppedState() const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}
void CComboBox::GetDroppedControlRect(LPRECT r) const {
  ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(r));
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message the wrapper's map leaves goes to the ComboBoxControl held by the window, made on
  // the first one.
  return zorbel::controls::Control::Run<ComboBoxControl>(this, message, wParam, lParam);
}
