#include "platform/ui/controls/edit.h"

#include <algorithm>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

using zorbel::controls::DecodeUtf8;
using zorbel::controls::EncodeUtf8;

constexpr int kMargin = 2;
constexpr UINT kDefaultLimit = 30000;
constexpr UINT kLargestLimit = 0x7FFFFFFE;

struct EditState : zorbel::controls::ControlState {
  bool loaded = false;
  std::u32string text;
  int caret = 0;  // selection is [min(anchor, caret), max(anchor, caret))
  int anchor = 0;
  int first = 0;  // first character shown
  UINT limit = kDefaultLimit;
  bool gbkLimit = false;  // the limit counts GBK bytes
  bool modify = false;
  bool focus = false;
  bool tracking = false;
  char32_t password = 0;

  int SelStart() const { return std::min(anchor, caret); }
  int SelEnd() const { return std::max(anchor, caret); }
  int Length() const { return static_cast<int>(text.size()); }
};

EditState& S(const CWnd* w) {
  EditState& s = zorbel::controls::StateOf<EditState>(w->m_hWnd);
  if (!s.loaded) {
    s.loaded = true;
    CString t;
    w->GetWindowText(t);
    s.text = DecodeUtf8(t);
    if (w->GetStyle() & ES_PASSWORD) s.password = U'*';
  }
  return s;
}

// How much of the limit `chars` takes.
size_t LimitUnits(const EditState& s, const std::u32string& chars) {
  if (!s.gbkLimit) return chars.size();
  size_t n = 0;
  for (char32_t c : chars) n += c < 0x80 ? 1 : 2;
  return n;
}

// The longest start of `chars` that takes at most `room` of the limit.
size_t FittingChars(const EditState& s, const std::u32string& chars, size_t room) {
  size_t used = 0, n = 0;
  for (; n < chars.size(); ++n) {
    used += s.gbkLimit && chars[n] >= 0x80 ? 2 : 1;
    if (used > room) break;
  }
  return n;
}

// Room left under the limit when the selection is replaced.
size_t RoomForSelection(const EditState& s) {
  std::u32string kept = s.text;
  kept.erase(static_cast<size_t>(s.SelStart()), static_cast<size_t>(s.SelEnd() - s.SelStart()));
  return s.limit - std::min<size_t>(s.limit, LimitUnits(s, kept));
}

// What the control shows: the text, or one mask character per character.
std::u32string Shown(const EditState& s) {
  return s.password ? std::u32string(s.text.size(), s.password) : s.text;
}

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CEdit, CWnd)
BEGIN_MESSAGE_MAP(CEdit, CWnd)
END_MESSAGE_MAP()

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, "Edit", "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
void CEdit::SetLimitInGbkBytes(BOOL bBytes) { S(this).gbkLimit = bBytes != FALSE; }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified)); }
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), static_cast<LPARAM>(nEndChar));
}
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  const DWORD sel = GetSel();
  nStartChar = LOWORD(sel);
  nEndChar = HIWORD(sel);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
void CEdit::SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }
TCHAR CEdit::GetPasswordChar() const {
  return static_cast<TCHAR>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0));
}
int CEdit::GetFirstVisibleChar() const { return S(this).first; }

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An arrow-keys up-down sees Up and Down before this edit (and any subclass of it) does.
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    if (HWND updown = zorbel::controls::ArrowKeysUpDownOf(m_hWnd); updown && ::IsWindowEnabled(updown))
      return ::SendMessage(updown, message, wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;
  const DWORD style = GetStyle();

  auto font = [this] { return ControlFont(this); };
  // Width of the shown characters [from, to).
  auto width = [&](const EditState& s, int from, int to) {
    if (to <= from) return 0;
    MeasureDC m(font());
    return m.Width(EncodeUtf8(Shown(s).substr(static_cast<size_t>(from), static_cast<size_t>(to - from))));
  };
  auto scrollToCaret = [&](EditState& s) {
    CRect rc;
    GetClientRect(&rc);
    const int room = std::max(1, rc.Width() - 2 * kMargin);
    s.first = std::clamp(s.first, 0, s.Length());
    if (s.caret < s.first) s.first = s.caret;
    while (s.first < s.caret && width(s, s.first, s.caret) > room) ++s.first;
    // Nothing hidden at the left while the whole text fits.
    while (s.first > 0 && width(s, s.first - 1, s.Length()) <= room) --s.first;
  };
  auto charAt = [&](EditState& s, int x) {
    int pos = s.first;
    int left = kMargin;
    while (pos < s.Length()) {
      const int w = width(s, pos, pos + 1);
      if (x < left + w / 2) break;
      left += w;
      ++pos;
    }
    return pos;
  };
  auto textChanged = [&](EditState& s) {
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(EncodeUtf8(s.text).GetString()));
    scrollToCaret(s);
    Invalidate(FALSE);
    NotifyCommand(this, EN_UPDATE);
    NotifyCommand(this, EN_CHANGE);
  };
  // Replaces the selection with `ins`; false (nothing changes) when the result would pass the limit.
  auto replaceSel = [&](EditState& s, const std::u32string& ins, bool byUser) {
    const int a = s.SelStart(), b = s.SelEnd();
    if (LimitUnits(s, ins) > RoomForSelection(s)) return false;
    s.text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
    s.caret = s.anchor = a + static_cast<int>(ins.size());
    if (byUser) s.modify = true;
    textChanged(s);
    return true;
  };
  auto moveCaret = [&](EditState& s, int to, bool extend) {
    to = std::clamp(to, 0, s.Length());
    s.caret = to;
    if (!extend) s.anchor = to;
    scrollToCaret(s);
    Invalidate(FALSE);
  };

  switch (message) {
    case WM_CREATE:
      S(this);
      return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_SETTEXT: {
      EditState& s = S(this);
      const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
      CString t;
      GetWindowText(t);
      s.text = DecodeUtf8(t);
      s.caret = s.anchor = 0;
      s.first = 0;
      s.modify = false;
      Invalidate(FALSE);
      NotifyCommand(this, EN_UPDATE);
      NotifyCommand(this, EN_CHANGE);
      return r;
    }
    case WM_CHAR: {
      EditState& s = S(this);
      if (style & ES_READONLY) return 0;
      const char32_t ch = static_cast<char32_t>(wParam);
      if (ch == VK_BACK) {
        if (s.SelStart() == s.SelEnd()) {
          if (s.caret == 0) return 0;
          s.anchor = s.caret - 1;
        }
        replaceSel(s, std::u32string(), true);
        return 0;
      }
      if (ch < 0x20 || ch == 0x7F) return 0;  // Enter, Escape, Tab and other controls type nothing
      if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) return 0;
      replaceSel(s, std::u32string(1, ch), true);
      return 0;
    }
    case WM_KEYDOWN: {
      EditState& s = S(this);
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (wParam) {
        case VK_LEFT:
          if (!shift && s.SelStart() != s.SelEnd())
            moveCaret(s, s.SelStart(), false);
          else
            moveCaret(s, s.caret - 1, shift);
          break;
        case VK_RIGHT:
          if (!shift && s.SelStart() != s.SelEnd())
            moveCaret(s, s.SelEnd(), false);
          else
            moveCaret(s, s.caret + 1, shift);
          break;
        case VK_HOME:
          moveCaret(s, 0, shift);
          break;
        case VK_END:
          moveCaret(s, s.Length(), shift);
          break;
        case VK_DELETE:
          if (style & ES_READONLY) break;
          if (s.SelStart() == s.SelEnd()) {
            if (s.caret >= s.Length()) break;
            s.anchor = s.caret + 1;
          }
          replaceSel(s, std::u32string(), true);
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != this) SetFocus();
      EditState& s = S(this);
      moveCaret(s, charAt(s, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
      s.tracking = true;
      SetCapture();
      return 0;
    }
    case WM_MOUSEMOVE: {
      EditState& s = S(this);
      if (!s.tracking) return 0;
      CRect rc;
      GetClientRect(&rc);
      const int x = GET_X_LPARAM(lParam);
      // Dragging past an edge scrolls one character at a time.
      int to = charAt(s, x);
      if (x < 0) to = std::max(0, s.first - 1);
      moveCaret(s, to, true);
      return 0;
    }
    case WM_LBUTTONUP: {
      EditState& s = S(this);
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == this) ReleaseCapture();
      }
      return 0;
    }
    case WM_SETFOCUS:
      S(this).focus = true;
      Invalidate(FALSE);
      NotifyCommand(this, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      EditState& s = S(this);
      s.focus = false;
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == this) ReleaseCapture();
      }
      Invalidate(FALSE);
      NotifyCommand(this, EN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
    case WM_SIZE:
      scrollToCaret(S(this));
      Invalidate(FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_LIMITTEXT:
      S(this).limit =
          wParam == 0 ? kLargestLimit : static_cast<UINT>(std::min<WPARAM>(wParam, kLargestLimit));
      return 0;
    case EM_GETLIMITTEXT:
      return S(this).limit;
    case EM_GETMODIFY:
      return S(this).modify ? TRUE : FALSE;
    case EM_SETMODIFY:
      S(this).modify = wParam != 0;
      return 0;
    case EM_GETSEL: {
      const EditState& s = S(this);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.SelStart());
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.SelEnd());
      return MAKELONG(static_cast<WORD>(s.SelStart()), static_cast<WORD>(s.SelEnd()));
    }
    case EM_SETSEL: {
      EditState& s = S(this);
      int a = static_cast<int>(wParam), b = static_cast<int>(lParam);
      if (a == -1) {
        s.anchor = s.caret;  // removes the selection, the caret stays
      } else {
        if (b < 0 || b > s.Length()) b = s.Length();
        a = std::clamp(a, 0, s.Length());
        s.anchor = a;
        s.caret = b;
      }
      scrollToCaret(s);
      Invalidate(FALSE);
      return 0;
    }
    case EM_REPLACESEL: {
      EditState& s = S(this);
      const CString ins(lParam ? reinterpret_cast<LPCTSTR>(lParam) : "");
      std::u32string chars = DecodeUtf8(ins);
      // Cut what does not fit instead of refusing it all, as pasting does.
      chars.resize(FittingChars(s, chars, RoomForSelection(s)));
      replaceSel(s, chars, false);
      s.modify = true;
      return 0;
    }
    case EM_SETREADONLY:
      ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
      Invalidate(FALSE);
      return TRUE;
    case EM_SETPASSWORDCHAR: {
      EditState& s = S(this);
      s.password = static_cast<char32_t>(wParam);
      ModifyStyle(wParam ? 0 : ES_PASSWORD, wParam ? ES_PASSWORD : 0);
      scrollToCaret(s);
      Invalidate(FALSE);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return static_cast<LRESULT>(S(this).password);
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      EditState& s = S(this);
      CRect rc;
      GetClientRect(&rc);
      const bool grey = !IsWindowEnabled() || (style & ES_READONLY);
      HBRUSH brush = RequestColours(this, &dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                    grey ? COLOR_BTNFACE : COLOR_WINDOW);
      FillWith(&dc, rc, brush);
      if (!IsWindowEnabled()) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
      const COLORREF textColour = dc.GetTextColor();
      CFont* oldFont = dc.SelectObject(font());
      const int th = dc.GetTextExtent("Ag", 2).cy;
      const int y = std::max(0, (rc.Height() - th) / 2);
      const std::u32string shown = Shown(s);
      const CString visible = EncodeUtf8(shown.substr(static_cast<size_t>(std::min(s.first, s.Length()))));
      dc.SetBkMode(TRANSPARENT);
      dc.TextOut(kMargin, y, visible);
      if (s.focus && s.SelStart() != s.SelEnd()) {
        const int a = std::max(s.SelStart(), s.first), b = s.SelEnd();
        if (b > a) {
          const int x0 = kMargin + width(s, s.first, a);
          const int x1 = x0 + width(s, a, b);
          dc.FillSolidRect(x0, y, x1 - x0, th, GetSysColor(COLOR_HIGHLIGHT));
          dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
          dc.TextOut(x0, y, EncodeUtf8(shown.substr(static_cast<size_t>(a), static_cast<size_t>(b - a))));
        }
      }
      if (s.focus) {
        const int x = kMargin + width(s, s.first, s.caret);
        CPen pen(PS_SOLID, 1, textColour);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.MoveTo(x, y);
        dc.LineTo(x, y + th);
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
