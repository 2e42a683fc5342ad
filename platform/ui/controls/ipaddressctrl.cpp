#include "platform/ui/controls/ipaddressctrl.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

constexpr int kFields = 4;

struct IpState : zorbel::controls::ControlState {
  std::array<std::string, kFields> digits;  // each field's digits as typed; empty = blank
  int field = 0;                            // the field that takes typing
  bool focus = false;

  int Filled() const {
    return static_cast<int>(
        std::count_if(digits.begin(), digits.end(), [](const std::string& d) { return !d.empty(); }));
  }
  int Value(int i) const {
    return digits[static_cast<size_t>(i)].empty() ? 0 : std::stoi(digits[static_cast<size_t>(i)]);
  }
};

IpState& S(HWND h) { return zorbel::controls::StateOf<IpState>(h); }

// A field value as typed: at most three digits, never above 255.
std::string Clamp(const std::string& digits) {
  if (digits.empty()) return digits;
  const int v = std::min(std::stoi(digits), 255);
  return std::to_string(v);
}

CString Dotted(const IpState& s) {
  if (s.Filled() == 0) return CString();
  std::string out;
  for (int i = 0; i < kFields; ++i) {
    if (i) out += '.';
    out += s.digits[static_cast<size_t>(i)];
  }
  return CString(std::move(out));
}

// "a.b.c.d": each part of one to three digits fills its field; anything else leaves it blank.
void Parse(IpState& s, const char* text) {
  s.digits = {};
  std::string t = text ? text : "";
  size_t start = 0;
  for (int i = 0; i < kFields && start <= t.size(); ++i) {
    size_t dot = t.find('.', start);
    if (dot == std::string::npos) dot = t.size();
    std::string part = t.substr(start, dot - start);
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty() && part.size() <= 3 && part.find_first_not_of("0123456789") == std::string::npos)
      s.digits[static_cast<size_t>(i)] = Clamp(part);
    start = dot + 1;
  }
}

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)
BEGIN_MESSAGE_MAP(CIPAddressCtrl, CWnd)
END_MESSAGE_MAP()

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, WC_IPADDRESS, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CIPAddressCtrl::IsBlank() const { return static_cast<BOOL>(::SendMessage(m_hWnd, IPM_ISBLANK, 0, 0)); }
void CIPAddressCtrl::ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
int CIPAddressCtrl::GetAddress(DWORD& dwAddress) const {
  return static_cast<int>(::SendMessage(m_hWnd, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&dwAddress)));
}
int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
  DWORD a = 0;
  const int n = GetAddress(a);
  f0 = static_cast<BYTE>(FIRST_IPADDRESS(a));
  f1 = static_cast<BYTE>(SECOND_IPADDRESS(a));
  f2 = static_cast<BYTE>(THIRD_IPADDRESS(a));
  f3 = static_cast<BYTE>(FOURTH_IPADDRESS(a));
  return n;
}
void CIPAddressCtrl::SetAddress(DWORD a) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(a)); }
void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) {
  SetAddress(MAKEIPADDRESS(f0, f1, f2, f3));
}
void CIPAddressCtrl::SetFieldFocus(WORD nField) { SendMessage(IPM_SETFOCUS, nField); }

LRESULT CIPAddressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;
  // Keeps the window text equal to the fields and tells the parent.
  auto changed = [this](IpState& s, bool notify) {
    const CString text = Dotted(s);
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
    Invalidate(FALSE);
    if (notify) NotifyCommand(this, EN_CHANGE);
  };
  switch (message) {
    case WM_CREATE: {
      const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
      CString text;
      GetWindowText(text);
      Parse(S(m_hWnd), text);
      changed(S(m_hWnd), false);
      return r;
    }
    case WM_SETTEXT: {
      IpState& s = S(m_hWnd);
      Parse(s, reinterpret_cast<LPCTSTR>(lParam));
      s.field = 0;
      changed(s, false);
      return TRUE;
    }
    case IPM_CLEARADDRESS:
      S(m_hWnd).digits = {};
      S(m_hWnd).field = 0;
      changed(S(m_hWnd), false);
      return 0;
    case IPM_SETADDRESS: {
      IpState& s = S(m_hWnd);
      const DWORD a = static_cast<DWORD>(lParam);
      s.digits = {std::to_string(FIRST_IPADDRESS(a)), std::to_string(SECOND_IPADDRESS(a)),
                  std::to_string(THIRD_IPADDRESS(a)), std::to_string(FOURTH_IPADDRESS(a))};
      changed(s, false);
      return TRUE;
    }
    case IPM_GETADDRESS: {
      const IpState& s = S(m_hWnd);
      if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = MAKEIPADDRESS(s.Value(0), s.Value(1), s.Value(2), s.Value(3));
      return s.Filled();
    }
    case IPM_ISBLANK:
      return S(m_hWnd).Filled() == 0 ? TRUE : FALSE;
    case IPM_SETFOCUS:
      S(m_hWnd).field = std::clamp(static_cast<int>(wParam), 0, kFields - 1);
      SetFocus();
      return 0;
    case WM_CHAR: {
      if (GetStyle() & ES_READONLY) return 0;
      IpState& s = S(m_hWnd);
      std::string& cur = s.digits[static_cast<size_t>(s.field)];
      const UINT ch = static_cast<UINT>(wParam);
      if (ch >= '0' && ch <= '9') {
        if (cur.size() >= 3 && s.field < kFields - 1) {
          ++s.field;
          s.digits[static_cast<size_t>(s.field)].clear();
          s.digits[static_cast<size_t>(s.field)] = static_cast<char>(ch);
        } else if (cur.size() < 3) {
          cur = Clamp(cur == "0" ? std::string(1, static_cast<char>(ch)) : cur + static_cast<char>(ch));
          if (cur.size() == 3 && s.field < kFields - 1) ++s.field;
        }
        changed(s, true);
      } else if ((ch == '.' || ch == ' ') && !cur.empty() && s.field < kFields - 1) {
        ++s.field;
        Invalidate(FALSE);
      } else if (ch == VK_BACK) {
        if (cur.empty() && s.field > 0) --s.field;
        std::string& back = s.digits[static_cast<size_t>(s.field)];
        if (!back.empty()) {
          back.pop_back();
          changed(s, true);
        }
      }
      return 0;
    }
    case WM_KEYDOWN: {
      IpState& s = S(m_hWnd);
      if (wParam == VK_LEFT || wParam == VK_HOME) s.field = wParam == VK_HOME ? 0 : std::max(0, s.field - 1);
      if (wParam == VK_RIGHT || wParam == VK_END)
        s.field = wParam == VK_END ? kFields - 1 : std::min(kFields - 1, s.field + 1);
      if (wParam == VK_DELETE && !s.digits[static_cast<size_t>(s.field)].empty()) {
        s.digits[static_cast<size_t>(s.field)].clear();
        changed(s, true);
      }
      Invalidate(FALSE);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      CRect rc;
      GetClientRect(&rc);
      S(m_hWnd).field = std::clamp(GET_X_LPARAM(lParam) * kFields / std::max(1, rc.Width()), 0, kFields - 1);
      SetFocus();
      Invalidate(FALSE);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      S(m_hWnd).focus = message == WM_SETFOCUS;
      Invalidate(FALSE);
      NotifyCommand(this, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Invalidate(FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      const IpState& s = S(m_hWnd);
      CRect rc;
      GetClientRect(&rc);
      const bool grey = !IsWindowEnabled() || (GetStyle() & ES_READONLY);
      HBRUSH brush = RequestColours(this, &dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                    grey ? COLOR_BTNFACE : COLOR_WINDOW);
      FillWith(&dc, rc, brush);
      CFont* oldFont = dc.SelectObject(ControlFont(this));
      dc.SetBkMode(TRANSPARENT);
      const int w = rc.Width() / kFields;
      for (int i = 0; i < kFields; ++i) {
        CRect cell(i * w, 0, (i + 1) * w, rc.bottom);
        dc.DrawText(CString(s.digits[static_cast<size_t>(i)]), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i < kFields - 1) {
          CRect dot((i + 1) * w - 3, 0, (i + 1) * w + 3, rc.bottom);
          dc.DrawText(".", 1, &dot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (s.focus && i == s.field) {
          const int tw = dc.GetTextExtent(CString(s.digits[static_cast<size_t>(i)])).cx;
          const int x = cell.CenterPoint().x + tw / 2 + 1;
          CPen pen(PS_SOLID, 1, dc.GetTextColor());
          CPen* old = dc.SelectObject(&pen);
          dc.MoveTo(x, 2);
          dc.LineTo(x, rc.bottom - 2);
          dc.SelectObject(old);
        }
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
