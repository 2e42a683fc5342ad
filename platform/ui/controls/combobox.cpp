#include "platform/ui/controls/combobox.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/window.h"

namespace {

using zorbel::controls::kScrollBarWidth;

// The list tells its combo box what became of the drop: wParam = picked index, lParam = 1 for a
// pick, 0 for closing without one.
constexpr UINT kDropEnded = WM_USER + 0x7E1;
constexpr int kButtonWidth = 16;
constexpr WPARAM kF4 = 0x73;

// The dropped list: a pop-up list box that reports picks and closing to its combo box.
class DropList : public CListBox {
 public:
  explicit DropList(HWND combo) : m_combo(combo) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
      const bool pick = wParam == VK_RETURN;
      ::SendMessage(m_combo, kDropEnded, static_cast<WPARAM>(GetCurSel()), pick ? 1 : 0);
      return 0;
    }
    const bool wasTracking = message == WM_LBUTTONUP && GetCapture() == this;
    const LRESULT r = CListBox::WindowProc(message, wParam, lParam);
    if (wasTracking && GetCurSel() >= 0)
      ::SendMessage(m_combo, kDropEnded, static_cast<WPARAM>(GetCurSel()), 1);
    if (message == WM_KILLFOCUS) ::SendMessage(m_combo, kDropEnded, 0, 0);
    return r;
  }

 private:
  HWND m_combo;
};

struct ComboState : zorbel::controls::ControlState {
  std::vector<zorbel::controls::StringItem> items;
  int sel = -1;
  int dropHeight = 100;
  int wheel = 0;
  bool dropped = false;
  bool focus = false;
  std::unique_ptr<DropList> list;
  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  ~ComboState() override {
    if (list && list->m_hWnd) list->DestroyWindow();
  }
};

ComboState& S(HWND h) { return zorbel::controls::StateOf<ComboState>(h); }

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CComboBox, CWnd)
BEGIN_MESSAGE_MAP(CComboBox, CWnd)
END_MESSAGE_MAP()

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, "ComboBox", "", dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR s) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
}
int CComboBox::InsertString(int i, LPCTSTR s) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s)));
}
int CComboBox::DeleteString(UINT i) { return static_cast<int>(SendMessage(CB_DELETESTRING, i)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::SetCurSel(int i) {
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i)));
}
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
int CComboBox::GetLBText(int i, LPTSTR buf) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)));
}
void CComboBox::GetLBText(int i, CString& r) const {
  const int n = GetLBTextLen(i);
  if (n < 0) {
    r.Empty();
    return;
  }
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  GetLBText(i, buf.data());
  buf.resize(static_cast<size_t>(n));
  r = CString(std::move(buf));
}
int CComboBox::GetLBTextLen(int i) const {
  return static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
}
DWORD_PTR CComboBox::GetItemData(int i) const {
  return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}
int CComboBox::SetItemData(int i, DWORD_PTR d) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(d)));
}
void CComboBox::ShowDropDown(BOOL b) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(b)); }
BOOL CComboBox::GetDroppedState() const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}
void CComboBox::GetDroppedControlRect(LPRECT r) const {
  ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(r));
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;

  auto itemHeight = [this] {
    MeasureDC m(ControlFont(this));
    return std::max(1, m.Height());
  };
  auto showSelection = [this](ComboState& s) {
    const CString text = s.Valid(s.sel) ? s.items[static_cast<size_t>(s.sel)].text : CString();
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
    Invalidate(FALSE);
  };
  // Where the list goes: below the field, or above it when the screen ends first.
  auto dropRect = [&](ComboState& s) {
    CRect field;
    GetWindowRect(&field);
    const int ih = itemHeight();
    const int rows = std::max(1, std::min(s.Count(), std::max(1, (s.dropHeight - field.Height()) / ih)));
    const int h = rows * ih + 2;
    RECT work{0, 0, 0, 0};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect r(field.left, field.bottom, field.right, field.bottom + h);
    if (r.bottom > work.bottom && field.top - h >= work.top)
      r = CRect(field.left, field.top - h, field.right, field.top);
    return r;
  };
  auto closeUp = [this](ComboState& s) {
    if (!s.dropped) return;
    s.dropped = false;
    if (s.list && s.list->m_hWnd) s.list->ShowWindow(SW_HIDE);
    Invalidate(FALSE);
    NotifyCommand(this, CBN_CLOSEUP);
  };
  auto dropDown = [&](ComboState& s) {
    if (s.dropped) return;
    NotifyCommand(this, CBN_DROPDOWN);
    const CRect r = dropRect(s);
    if (!s.list) s.list = std::make_unique<DropList>(m_hWnd);
    if (!s.list->m_hWnd) {
      CWnd* top = GetTopLevelParent();
      if (!s.list->CreateEx(WS_EX_TOPMOST, "ComboLBox", "", WS_POPUP | WS_BORDER | WS_VSCROLL, r.left, r.top,
                            r.Width(), r.Height(), top ? top->m_hWnd : nullptr, nullptr))
        return;
      s.list->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(this)->GetSafeHandle()), FALSE);
    }
    s.list->ResetContent();
    for (const auto& it : s.items) s.list->AddString(it.text);
    s.list->SetItemHeight(0, static_cast<UINT>(itemHeight()));
    s.list->SetCurSel(s.sel);
    s.list->SetWindowPos(&CWnd::wndTopMost, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
    s.dropped = true;
    s.list->ShowWindow(SW_SHOWNA);
    s.list->SetFocus();
    Invalidate(FALSE);
  };
  auto select = [&](ComboState& s, int i, bool notify) {
    i = std::clamp(i, 0, s.Count() - 1);
    if (!s.Valid(i) || i == s.sel) return;
    s.sel = i;
    showSelection(s);
    if (notify) NotifyCommand(this, CBN_SELCHANGE);
  };

  switch (message) {
    case WM_CREATE: {
      ComboState& s = S(m_hWnd);
      if (const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam)) s.dropHeight = std::max(cs->cy, 0);
      const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
      SetWindowPos(nullptr, 0, 0, reinterpret_cast<const CREATESTRUCT*>(lParam)->cx, itemHeight() + 6,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return r;
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      ComboState& s = S(m_hWnd);
      const CString text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
      int at = s.Count();
      if (message == CB_INSERTSTRING && static_cast<int>(wParam) >= 0) {
        if (static_cast<int>(wParam) > s.Count()) return CB_ERR;
        at = static_cast<int>(wParam);
      } else if (message == CB_ADDSTRING && (GetStyle() & CBS_SORT)) {
        at = 0;
        while (at < s.Count() && s.items[static_cast<size_t>(at)].text.CompareNoCase(text) <= 0) ++at;
      }
      s.items.insert(s.items.begin() + at, zorbel::controls::StringItem{text, 0});
      if (s.sel >= at) ++s.sel;
      return at;
    }
    case CB_DELETESTRING: {
      ComboState& s = S(m_hWnd);
      const int i = static_cast<int>(wParam);
      if (!s.Valid(i)) return CB_ERR;
      s.items.erase(s.items.begin() + i);
      if (s.sel == i) {
        s.sel = -1;
        showSelection(s);
      } else if (s.sel > i) {
        --s.sel;
      }
      return s.Count();
    }
    case CB_RESETCONTENT: {
      ComboState& s = S(m_hWnd);
      closeUp(s);
      s.items.clear();
      s.sel = -1;
      showSelection(s);
      return 0;
    }
    case CB_GETCOUNT:
      return S(m_hWnd).Count();
    case CB_SETCURSEL: {
      ComboState& s = S(m_hWnd);
      const int i = static_cast<int>(wParam);
      s.sel = s.Valid(i) ? i : -1;
      showSelection(s);
      if (s.dropped && s.list) s.list->SetCurSel(s.sel);
      return s.Valid(i) ? i : CB_ERR;
    }
    case CB_GETCURSEL:
      return S(m_hWnd).sel;
    case CB_GETLBTEXTLEN:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kTextLength,
                                                 wParam, lParam, CB_ERR);
    case CB_GETLBTEXT:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kText,
                                                 wParam, lParam, CB_ERR);
    case CB_GETITEMDATA:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kGetData,
                                                 wParam, lParam, CB_ERR);
    case CB_SETITEMDATA:
      return zorbel::controls::AnswerItemRequest(S(m_hWnd).items, zorbel::controls::ItemRequest::kSetData,
                                                 wParam, lParam, CB_ERR);
    case CB_SHOWDROPDOWN:
      if (wParam)
        dropDown(S(m_hWnd));
      else
        closeUp(S(m_hWnd));
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return S(m_hWnd).dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = dropRect(S(m_hWnd));
      return TRUE;
    case kDropEnded: {
      ComboState& s = S(m_hWnd);
      if (!s.dropped) return 0;
      const bool picked = lParam != 0;
      closeUp(s);
      if (::IsWindowVisible(m_hWnd) && IsWindowEnabled() && picked) SetFocus();
      if (picked) select(s, static_cast<int>(wParam), true);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ComboState& s = S(m_hWnd);
      if (GetFocus() != this && !s.dropped) SetFocus();
      if (s.dropped)
        closeUp(s);
      else
        dropDown(s);
      return 0;
    }
    case WM_KEYDOWN: {
      ComboState& s = S(m_hWnd);
      if (wParam == kF4 || ((wParam == VK_DOWN || wParam == VK_UP) && GetKeyState(VK_MENU) < 0)) {
        dropDown(s);
        return 0;
      }
      if (s.Count() == 0) return 0;
      switch (wParam) {
        case VK_UP:
          select(s, s.sel < 0 ? 0 : s.sel - 1, true);
          break;
        case VK_DOWN:
          select(s, s.sel < 0 ? 0 : s.sel + 1, true);
          break;
        case VK_HOME:
          select(s, 0, true);
          break;
        case VK_END:
          select(s, s.Count() - 1, true);
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      ComboState& s = S(m_hWnd);
      if (s.Count() == 0) return 0;
      s.wheel += static_cast<short>(HIWORD(wParam));
      const int notches = s.wheel / WHEEL_DELTA;
      s.wheel %= WHEEL_DELTA;
      if (notches) select(s, (s.sel < 0 ? 0 : s.sel) - notches, true);
      return 0;
    }
    case WM_SETFOCUS:
      S(m_hWnd).focus = true;
      Invalidate(FALSE);
      return 0;
    case WM_KILLFOCUS:
      S(m_hWnd).focus = false;
      Invalidate(FALSE);
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) closeUp(S(m_hWnd));
      return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_ENABLE:
      if (!wParam) closeUp(S(m_hWnd));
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
      ComboState& s = S(m_hWnd);
      CRect rc;
      GetClientRect(&rc);
      HBRUSH brush =
          RequestColours(this, &dc, WM_CTLCOLOREDIT, IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
      FillWith(&dc, rc, brush);
      CRect field = rc;
      field.right = std::max(field.left, rc.right - kButtonWidth);
      CFont* oldFont = dc.SelectObject(ControlFont(this));
      if (s.Valid(s.sel)) {
        CRect tr = field;
        tr.DeflateRect(1, 1);
        if (s.focus && !s.dropped) {
          dc.FillSolidRect(&tr, GetSysColor(COLOR_HIGHLIGHT));
          dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        tr.left += 2;
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(s.items[static_cast<size_t>(s.sel)].text, &tr,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
      const CRect button(field.right, rc.top, rc.right, rc.bottom);
      dc.FillSolidRect(&button, GetSysColor(COLOR_BTNFACE));
      DrawEdge3d(&dc, button, s.dropped);
      const CPoint c = button.CenterPoint();
      const COLORREF arrow = GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
      CBrush ab(arrow);
      CPen ap(PS_SOLID, 1, arrow);
      CBrush* ob = dc.SelectObject(&ab);
      CPen* op = dc.SelectObject(&ap);
      const POINT tri[3] = {{c.x - 3, c.y - 1}, {c.x + 3, c.y - 1}, {c.x, c.y + 2}};
      dc.Polygon(tri, 3);
      dc.SelectObject(op);
      dc.SelectObject(ob);
      dc.SelectObject(oldFont);
      return 0;
    }
    case WM_DESTROY: {
      ComboState& s = S(m_hWnd);
      s.dropped = false;
      if (s.list && s.list->m_hWnd) s.list->DestroyWindow();
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_NCDESTROY:
      DropState(m_hWnd);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
