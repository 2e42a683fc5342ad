/*
 * Implements an IPv4 address field of four parts, kept as typed digit strings, with the window
 * text mirrored in dotted form. Dispatch sends typing, keys and clicks to handlers that edit
 * m_digits and m_field. Each such change goes through Changed, which writes the dotted text with
 * Default(WM_SETTEXT), repaints, and sends EN_CHANGE when the user made the change. Text set from
 * outside, at creation or by WM_SETTEXT, is parsed back into the fields without notifying.
 * CIPAddressCtrl wraps the IPM_ messages and routes default processing to the control through
 * Control::Run.
 */
#include "platform/ui/controls/ipaddressctrl.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

// Also splits the client width into equal cells for painting and clicking.
constexpr int kFields = 4;

// A field value as typed: at most three digits, never above 255.
std::string Clamp(const std::string& digits) {
  // Parsing also drops leading zeros: "007" becomes "7" and "300" becomes "255". An empty string
  // stays blank.
  if (digits.empty()) return digits;
  const int v = std::min(std::stoi(digits), 255);
  return std::to_string(v);
}

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

namespace zorbel::controls {

class IpAddressControl final : public Control {
 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int Filled() const;
  int Value(int i) const;
  std::string& Digits(int i) { return m_digits[static_cast<size_t>(i)]; }
  CString Dotted() const;
  // "a.b.c.d": each part of one to three digits fills its field; anything else leaves it blank.
  void Parse(const char* text);
  // Keeps the window text equal to the fields and tells the parent.
  void Changed(bool notify);

  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  void OnSetText(LPARAM text);
  void OnClearAddress();
  LRESULT OnGetAddress(LPARAM address) const;
  void OnSetFieldFocus(WPARAM field);
  void OnChar(WPARAM ch);
  // One typed character into the fields; true when their digits changed.
  bool Type(UINT ch);
  void TypeDigit(char digit);
  // The clipboard's address fills the fields from the caret's on, as if typed into blank fields:
  // what typing refuses is left out, and a text without a digit changes nothing.
  void Paste();
  void OnKeyDown(WPARAM vk);
  void OnLButtonDown(LPARAM lParam);
  void OnFocus(bool focus);
  void OnPaint(CDC& dc, const CRect& rc) override;

  std::array<std::string, kFields> m_digits;  // each field's digits as typed; empty = blank
  int m_field = 0;                            // the field that takes typing
  bool m_focus = false;
};

LRESULT IpAddressControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(wParam, lParam);
    case WM_SETTEXT:
      OnSetText(lParam);
      return TRUE;
    case IPM_CLEARADDRESS:
      OnClearAddress();
      return 0;
    case IPM_GETADDRESS:
      return OnGetAddress(lParam);
    case IPM_ISBLANK:
      return Filled() == 0 ? TRUE : FALSE;
    case IPM_SETFOCUS:
      OnSetFieldFocus(wParam);
      return 0;
    case WM_CHAR:
      OnChar(wParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(lParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(message == WM_SETFOCUS);
      return 0;
    case WM_ENABLE:
      wnd()->Invalidate(FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default:
      return Default(message, wParam, lParam);
  }
}

// Counts the fields that are not blank.
int IpAddressControl::Filled() const {
  int n = 0;
  for (const std::string& d : m_digits) n += d.empty() ? 0 : 1;
  return n;
}

// A blank field reads as 0.
int IpAddressControl::Value(int i) const {
  const std::string& d = m_digits[static_cast<size_t>(i)];
  return d.empty() ? 0 : std::stoi(d);
}

// Blank fields stay as empty parts, so a lone second field of 5 gives ".5..".
CString IpAddressControl::Dotted() const {
  if (Filled() == 0) return CString();
  std::string out;
  for (int i = 0; i < kFields; ++i) {
    if (i) out += '.';
    out += m_digits[static_cast<size_t>(i)];
  }
  return CString(std::move(out));
}

// Splits on dots, trims spaces and ignores parts after the fourth. Example: " 10. x .300.4.9"
// gives 10, blank, 255 and 4.
void IpAddressControl::Parse(const char* text) {
  m_digits = {};
  std::string t = text ? text : "";
  size_t start = 0;
  for (int i = 0; i < kFields && start <= t.size(); ++i) {
    size_t dot = t.find('.', start);
    if (dot == std::string::npos) dot = t.size();
    std::string part = t.substr(start, dot - start);
    // An all-space part becomes empty: npos erases everything here, and npos + 1 wraps to 0 below.
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty() && part.size() <= 3 && part.find_first_not_of("0123456789") == std::string::npos)
      Digits(i) = Clamp(part);
    start = dot + 1;
  }
}

// Stores the text through Default rather than OnSetText, so it is not parsed again. Program
// changes pass false and the user's edits pass true.
void IpAddressControl::Changed(bool notify) {
  const CString text = Dotted();
  Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
  wnd()->Invalidate(FALSE);
  if (notify) NotifyCommand(wnd(), EN_CHANGE);
}

// Default creates the window and keeps its creation text, which is then parsed and rewritten in
// dotted form.
LRESULT IpAddressControl::OnCreate(WPARAM wParam, LPARAM lParam) {
  const LRESULT r = Default(WM_CREATE, wParam, lParam);
  CString text;
  wnd()->GetWindowText(text);
  Parse(text);
  Changed(false);
  return r;
}

// The stored text becomes the dotted form of the fields, not the text given; "1.2" is kept as
// "1.2..".
void IpAddressControl::OnSetText(LPARAM text) {
  Parse(reinterpret_cast<LPCTSTR>(text));
  m_field = 0;
  Changed(false);
}

void IpAddressControl::OnClearAddress() {
  m_digits = {};
  m_field = 0;
  Changed(false);
}

LRESULT IpAddressControl::OnGetAddress(LPARAM address) const {
  if (address) *reinterpret_cast<DWORD*>(address) = MAKEIPADDRESS(Value(0), Value(1), Value(2), Value(3));
  return Filled();
}

void IpAddressControl::OnSetFieldFocus(WPARAM field) {
  // Out-of-range field numbers are clamped to 0 through 3.
  m_field = std::clamp(static_cast<int>(field), 0, kFields - 1);
  wnd()->SetFocus();
}

void IpAddressControl::OnChar(WPARAM wParam) {
  if (wnd()->GetStyle() & ES_READONLY) return;
  // Even without a digit change it repaints, since the caret field may have moved.
  if (Type(static_cast<UINT>(wParam)))
    Changed(true);
  else
    wnd()->Invalidate(FALSE);
}

// A digit always counts as a change. A dot or space advances only from a filled field short of the
// last, so "1.." does not skip a field. Backspace in a blank field steps back first; then, with
// "1" and a blank, it clears "1" and returns true.
bool IpAddressControl::Type(UINT ch) {
  const std::string& cur = Digits(m_field);
  if (ch >= '0' && ch <= '9') {
    TypeDigit(static_cast<char>(ch));
    return true;
  }
  if ((ch == '.' || ch == ' ') && !cur.empty() && m_field < kFields - 1) {
    ++m_field;
    return false;
  }
  if (ch != VK_BACK) return false;
  if (cur.empty() && m_field > 0) --m_field;
  std::string& back = Digits(m_field);
  if (back.empty()) return false;
  back.pop_back();
  return true;
}

// A full field passes the digit on to the next field, overwriting that field; in the last field
// the digit is dropped. A lone "0" is replaced rather than extended. Typing 2, 5, 6 gives "255",
// which has three digits and moves the caret on.
void IpAddressControl::TypeDigit(char digit) {
  std::string& cur = Digits(m_field);
  if (cur.size() >= 3 && m_field < kFields - 1) {
    ++m_field;
    Digits(m_field) = digit;
  } else if (cur.size() < 3) {
    cur = Clamp(cur == "0" ? std::string(1, digit) : cur + digit);
    if (cur.size() == 3 && m_field < kFields - 1) ++m_field;
  }
}

void IpAddressControl::Paste() {
  if (wnd()->GetStyle() & ES_READONLY) return;
  const std::array<std::string, kFields> kept = m_digits;
  const int keptField = m_field;
  for (int i = m_field; i < kFields; ++i) Digits(i).clear();
  bool typed = false;
  for (char32_t c : DecodeUtf8(ui::ClipboardText()))
    if (!IsControlCharacter(c)) typed = Type(static_cast<UINT>(c)) || typed;
  if (typed) {
    Changed(true);
    return;
  }
  m_digits = kept;
  m_field = keptField;
  wnd()->Invalidate(FALSE);
}

// Left and Right move by one field, and Home and End go to the first and last. Delete blanks the
// caret's field; other keys only repaint.
void IpAddressControl::OnKeyDown(WPARAM vk) {
  if ((vk == 'V' && GetKeyState(VK_CONTROL) < 0) || (vk == VK_INSERT && GetKeyState(VK_SHIFT) < 0)) {
    Paste();
    return;
  }
  if (vk == VK_LEFT || vk == VK_HOME) m_field = vk == VK_HOME ? 0 : std::max(0, m_field - 1);
  if (vk == VK_RIGHT || vk == VK_END)
    m_field = vk == VK_END ? kFields - 1 : std::min(kFields - 1, m_field + 1);
  if (vk == VK_DELETE && !Digits(m_field).empty()) {
    Digits(m_field).clear();
    Changed(true);
  }
  wnd()->Invalidate(FALSE);
}

void IpAddressControl::OnLButtonDown(LPARAM lParam) {
  CRect rc;
  wnd()->GetClientRect(&rc);
  // Picks the field by quarter of the width: at 200 pixels, x 120 gives 120 * 4 / 200 = 2, the
  // third field. The max avoids dividing by zero.
  m_field = std::clamp(GET_X_LPARAM(lParam) * kFields / std::max(1, rc.Width()), 0, kFields - 1);
  wnd()->SetFocus();
  wnd()->Invalidate(FALSE);
}

void IpAddressControl::OnFocus(bool focus) {
  m_focus = focus;
  wnd()->Invalidate(FALSE);
  NotifyCommand(wnd(), focus ? EN_SETFOCUS : EN_KILLFOCUS);
}

// Each field's digits are centred in an equal cell, and a dot sits across each cell boundary. The
// caret is a vertical line just right of the focused field's centred digits.
void IpAddressControl::OnPaint(CDC& dc, const CRect& rc) {
  const bool grey = !wnd()->IsWindowEnabled() || (wnd()->GetStyle() & ES_READONLY);
  HBRUSH brush = RequestColours(wnd(), &dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                grey ? COLOR_BTNFACE : COLOR_WINDOW);
  FillWith(&dc, rc, brush);
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  dc.SetBkMode(TRANSPARENT);
  const int w = rc.Width() / kFields;
  for (int i = 0; i < kFields; ++i) {
    const CString digits(m_digits[static_cast<size_t>(i)]);
    CRect cell(i * w, 0, (i + 1) * w, rc.bottom);
    dc.DrawText(digits, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (i < kFields - 1) {
      CRect dot((i + 1) * w - 3, 0, (i + 1) * w + 3, rc.bottom);
      dc.DrawText(".", 1, &dot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (m_focus && i == m_field) {
      const int x = cell.CenterPoint().x + dc.GetTextExtent(digits).cx / 2 + 1;
      CPen pen(PS_SOLID, 1, dc.GetTextColor());
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(x, 2);
      dc.LineTo(x, rc.bottom - 2);
      dc.SelectObject(old);
    }
  }
  dc.SelectObject(oldFont);
}

}  // namespace zorbel::controls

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
// Splits the packed address back into bytes, with the highest byte going to f0, and passes on the
// filled count.
int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
  DWORD a = 0;
  const int n = GetAddress(a);
  f0 = static_cast<BYTE>(FIRST_IPADDRESS(a));
  f1 = static_cast<BYTE>(SECOND_IPADDRESS(a));
  f2 = static_cast<BYTE>(THIRD_IPADDRESS(a));
  f3 = static_cast<BYTE>(FOURTH_IPADDRESS(a));
  return n;
}

// Any processing left to the default goes to the IpAddressControl through Control::Run.
LRESULT CIPAddressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return zorbel::controls::Control::Run<zorbel::controls::IpAddressControl>(this, message, wParam, lParam);
}
