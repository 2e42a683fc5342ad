/*
 * Implements a single-line edit control whose state lives in EditControl: the text as UTF-32
 * characters, the caret, the anchor, the first shown character, the limit and the flags. The
 * window's own text is kept equal to that state through Default(WM_SETTEXT). Dispatch routes
 * window and EM_ messages to handlers. Typed, deleted, cut and pasted text all go through
 * ReplaceSel, which checks the limit, splices the text and calls TextChanged to mirror it,
 * rescroll, repaint and notify the parent. Caret moves go through MoveCaret. CEdit's wrappers
 * either send EM_ messages or reach the control object, and its DefWindowProc hands each message
 * to Control::Run.
 */
#include "platform/ui/controls/edit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/gfx/dc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

// Pixels left blank before the text. ScrollToCaret takes it off both sides of the client width,
// and CharAt and OnPaint start measuring from it.
constexpr int kMargin = 2;
// Used until EM_LIMITTEXT sets another limit.
constexpr UINT kDefaultLimit = 30000;
// EM_LIMITTEXT with 0, or with any larger value, sets m_limit to this.
constexpr UINT kLargestLimit = 0x7FFFFFFE;

// Runs the registration during static initialisation; the bool exists only so that the call can be
// an initialiser.
[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

namespace zorbel::controls {

class EditControl final : public Control {
 public:
  // Only changes how later text is counted against m_limit; text already present is not trimmed.
  void SetGbkLimit(bool bytes) { m_gbkLimit = bytes; }
  int FirstVisible() const { return m_first; }
  // While this window is set and enabled, CEdit::WindowProc forwards Up and Down key presses to
  // it; null means none.
  void SetArrowKeysUpDown(HWND updown) { m_arrowKeysUpDown = updown; }
  HWND ArrowKeysUpDown() const { return m_arrowKeysUpDown; }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The selection is [SelStart, SelEnd), between the anchor and the caret.
  int SelStart() const { return std::min(m_anchor, m_caret); }
  int SelEnd() const { return std::max(m_anchor, m_caret); }
  // Counted in characters (UTF-32 elements), not bytes.
  int Length() const { return static_cast<int>(m_text.size()); }
  bool HasStyle(DWORD style) const { return (wnd()->GetStyle() & style) != 0; }

  // The window's text and password style.
  void OnAttach() override;
  // How much of the limit one character takes: 1, or 2 for a non-ASCII one under a GBK limit.
  size_t CharUnits(char32_t c) const { return m_gbkLimit && c >= 0x80 ? 2 : 1; }
  // How much of the limit `chars` takes.
  size_t LimitUnits(std::u32string_view chars) const;
  // The longest start of `chars` that takes at most `room` of the limit.
  // Room left under the limit when the selection is replaced.
  size_t RoomForSelection() const;
  // What the control shows: the text, or one mask character per character.
  std::u32string Shown() const;
  // Width of the shown characters [from, to).
  int Width(int from, int to) const;
  void ScrollToCaret();
  int CharAt(int x) const;
  void TextChanged();
  // Replaces the selection with `ins`; false (nothing changes) when the result would pass the limit.
  bool ReplaceSel(const std::u32string& ins);
  void MoveCaret(int to, bool extend);
  void ReleaseTracking();
  // The clipboard's keys. A masked field never gives its text away; a read-only one keeps it.
  bool Copy();
  void Cut();
  void Paste();

  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  void OnChar(WPARAM ch);
  void OnKeyDown(WPARAM vk);
  void OnLButtonDown(WPARAM flags, LPARAM lParam);
  void OnMouseMove(LPARAM lParam);
  void OnSetFocus();
  void OnKillFocus();
  void OnLimitText(WPARAM limit);
  LRESULT OnGetSel(WPARAM start, LPARAM end) const;
  void OnSetSel(WPARAM start, LPARAM end);
  void OnSetReadOnly(WPARAM readOnly);
  void OnSetPasswordChar(WPARAM ch);
  void OnPaint(CDC& dc, const CRect& rc) override;

  // One element per character; m_caret, m_anchor and m_first all index into it.
  std::u32string m_text;
  int m_caret = 0;
  // The fixed end of the selection; it equals m_caret when nothing is selected.
  int m_anchor = 0;
  int m_first = 0;  // first character shown
  // Measured in CharUnits, so either in characters or in GBK bytes, depending on m_gbkLimit.
  UINT m_limit = kDefaultLimit;
  bool m_gbkLimit = false;  // the limit counts GBK bytes
  // Set by each successful ReplaceSel and cleared by WM_SETTEXT. It is read and written through
  // EM_GETMODIFY and EM_SETMODIFY.
  bool m_modify = false;
  // OnPaint draws the caret and the selection highlight only while this is true.
  bool m_focus = false;
  // True from a left-button press until button up or focus loss; mouse moves extend the selection
  // only while it is set.
  bool m_tracking = false;
  // Mask character; 0 means the text is shown as is.
  char32_t m_password = 0;
  HWND m_arrowKeysUpDown = nullptr;  // takes our Up and Down
};

// Unhandled messages go to Default. WM_ENABLE and WM_SIZE change what fits or how it looks, so
// they rescroll and repaint.
LRESULT EditControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      return OnSetText(wParam, lParam);
    case WM_CHAR:
      OnChar(wParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      return 0;
    case WM_LBUTTONUP:
      ReleaseTracking();
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus();
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
      ScrollToCaret();
      wnd()->Invalidate(FALSE);
      return 0;
    case WM_GETDLGCODE:
      // Asks a dialog to pass characters and arrow keys here rather than use them for navigation.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_LIMITTEXT:
      OnLimitText(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return m_limit;
    case EM_GETMODIFY:
      return m_modify ? TRUE : FALSE;
    case EM_SETMODIFY:
      m_modify = wParam != 0;
      return 0;
    case EM_GETSEL:
      return OnGetSel(wParam, lParam);
    case EM_SETSEL:
      OnSetSel(wParam, lParam);
      return 0;
    case EM_SETREADONLY:
      OnSetReadOnly(wParam);
      return TRUE;
    case EM_SETPASSWORDCHAR:
      OnSetPasswordChar(wParam);
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<LRESULT>(m_password);
    default:
      return Default(message, wParam, lParam);
  }
}

// Picks up the text the window was created with, decoded from UTF-8. With ES_PASSWORD, masking
// starts with '*'.
void EditControl::OnAttach() {
  CString t;
  wnd()->GetWindowText(t);
  m_text = DecodeUtf8(t);
  if (HasStyle(ES_PASSWORD)) m_password = U'*';
}

// Sums CharUnits over the characters: U"ab中" gives 3, or 4 with m_gbkLimit set.
size_t EditControl::LimitUnits(std::u32string_view chars) const {
  size_t n = 0;
  for (char32_t c : chars) n += CharUnits(c);
  return n;
}

// Counts the units outside the selection. The min keeps the subtraction from wrapping when the
// text already exceeds a limit that was lowered later. Example: limit 10 and 8 ASCII characters
// with 2 selected give kept 6 and room 4.
size_t EditControl::RoomForSelection() const {
  const std::u32string_view text(m_text);
  const size_t kept = LimitUnits(text.substr(0, static_cast<size_t>(SelStart()))) +
                      LimitUnits(text.substr(static_cast<size_t>(SelEnd())));
  return m_limit - std::min<size_t>(m_limit, kept);
}

// The masked string has the same length as the text, so positions map one to one onto it.
std::u32string EditControl::Shown() const {
  return m_password ? std::u32string(m_text.size(), m_password) : m_text;
}

// Measures the shown, possibly masked, characters with the control's font. An empty or reversed
// range returns 0 without creating a DC.
int EditControl::Width(int from, int to) const {
  if (to <= from) return 0;
  MeasureDC m(ControlFont(wnd()));
  return m.Width(EncodeUtf8(Shown().substr(static_cast<size_t>(from), static_cast<size_t>(to - from))));
}

// Adjusts m_first so the caret lies within the client width less both margins. Example: with room
// 100, 10-pixel characters, m_first 0 and the caret at 15, the first loop stops at m_first 5,
// where Width(5, 15) is 100.
void EditControl::ScrollToCaret() {
  CRect rc;
  wnd()->GetClientRect(&rc);
  // At least 1, so a client narrower than the margins still gives a positive room.
  const int room = std::max(1, rc.Width() - 2 * kMargin);
  m_first = std::clamp(m_first, 0, Length());
  if (m_caret < m_first) m_first = m_caret;
  while (m_first < m_caret && Width(m_first, m_caret) > room) ++m_first;
  // Nothing hidden at the left while the whole text fits.
  while (m_first > 0 && Width(m_first - 1, Length()) <= room) --m_first;
}

// Walks the characters from m_first; an x left of a character's midpoint lands before that
// character. Example: with 10-pixel characters, x 6 gives m_first and x 7 gives m_first + 1 (left
// 2 plus 5). Any x past the last character gives Length().
int EditControl::CharAt(int x) const {
  int pos = m_first;
  int left = kMargin;
  while (pos < Length()) {
    const int w = Width(pos, pos + 1);
    if (x < left + w / 2) break;
    left += w;
    ++pos;
  }
  return pos;
}

// Stores the text through Default rather than OnSetText, so the caret, selection and modify flag
// that ReplaceSel set are kept. EN_UPDATE is sent before EN_CHANGE.
void EditControl::TextChanged() {
  Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(EncodeUtf8(m_text).GetString()));
  ScrollToCaret();
  wnd()->Invalidate(FALSE);
  NotifyCommand(wnd(), EN_UPDATE);
  NotifyCommand(wnd(), EN_CHANGE);
}

// Compares the inserted units with the room left after the selection is removed, so typing over a
// selection works even at the limit. Example: limit 5 and "abcde" with "bc" selected give room 2,
// so "xy" leaves "axyde" with the caret at 3. An empty insert always passes.
bool EditControl::ReplaceSel(const std::u32string& ins) {
  const int a = SelStart(), b = SelEnd();
  if (LimitUnits(ins) > RoomForSelection()) {
    NotifyCommand(wnd(), EN_MAXTEXT);
    return false;
  }
  m_text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
  m_caret = m_anchor = a + static_cast<int>(ins.size());
  m_modify = true;
  TextChanged();
  return true;
}

// With extend the anchor stays, so the selection grows or shrinks from it; without it the
// selection collapses at the new caret.
void EditControl::MoveCaret(int to, bool extend) {
  to = std::clamp(to, 0, Length());
  m_caret = to;
  if (!extend) m_anchor = to;
  ScrollToCaret();
  wnd()->Invalidate(FALSE);
}

// Releases the capture only if this window holds it, so another window's capture is left alone.
void EditControl::ReleaseTracking() {
  if (!m_tracking) return;
  m_tracking = false;
  if (CWnd::GetCapture() == wnd()) ReleaseCapture();
}

// Default stores the text first, and m_text is then read back, so both hold what the window kept.
// The caret, scrolling and modify flag reset, and the parent gets EN_UPDATE and EN_CHANGE just as
// for typing.
LRESULT EditControl::OnSetText(WPARAM wParam, LPARAM lParam) {
  const LRESULT r = Default(WM_SETTEXT, wParam, lParam);
  CString t;
  wnd()->GetWindowText(t);
  m_text = DecodeUtf8(t);
  m_caret = m_anchor = 0;
  m_first = 0;
  m_modify = false;
  wnd()->Invalidate(FALSE);
  NotifyCommand(wnd(), EN_UPDATE);
  NotifyCommand(wnd(), EN_CHANGE);
  return r;
}

// Backspace with no selection first selects the character before the caret, so that ReplaceSel
// deletes it; at position 0 nothing happens. Read-only windows ignore every character, including
// those Paste sends.
void EditControl::OnChar(WPARAM wParam) {
  if (HasStyle(ES_READONLY)) return;
  const char32_t ch = static_cast<char32_t>(wParam);
  if (ch == VK_BACK) {
    if (SelStart() == SelEnd()) {
      if (m_caret == 0) return;
      m_anchor = m_caret - 1;
    }
    ReplaceSel(std::u32string());
    return;
  }
  if (IsControlCharacter(ch)) return;
  // Only ASCII digits pass under ES_NUMBER.
  if (HasStyle(ES_NUMBER) && (ch < '0' || ch > '9')) return;
  ReplaceSel(std::u32string(1, ch));
}

// Returns false when nothing was copied, so Cut does not delete anything in that case.
bool EditControl::Copy() {
  if (m_password || SelStart() == SelEnd()) return false;
  ui::SetClipboardText(
      EncodeUtf8(m_text.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelEnd() - SelStart()))));
  return true;
}

void EditControl::Cut() {
  if (HasStyle(ES_READONLY) || !Copy()) return;
  ReplaceSel(std::u32string());
}

void EditControl::Paste() {
  if (HasStyle(ES_READONLY)) return;
  // Each character goes in as a typed one does, through the window's own WM_CHAR handling, so a
  // subclass's filter, ES_NUMBER and the limit leave out what they refuse.
  const HWND hwnd = wnd()->m_hWnd;
  for (char32_t c : DecodeUtf8(ui::ClipboardText())) {
    if (IsControlCharacter(c)) continue;
    ::SendMessage(hwnd, WM_CHAR, static_cast<WPARAM>(c), 1);
    if (!::IsWindow(hwnd)) return;
  }
}

// Modifier states are read when the key message is handled. Up and Down are ignored here, and any
// other key not listed does nothing.
void EditControl::OnKeyDown(WPARAM vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool selection = SelStart() != SelEnd();
  switch (vk) {
    case 'C':
      if (control) Copy();
      break;
    case 'X':
      if (control) Cut();
      break;
    case 'V':
      if (control) Paste();
      break;
    case VK_INSERT:
      if (control)
        Copy();
      else if (shift)
        Paste();
      break;
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its near edge instead of the caret
      // moving.
      if (!shift && selection)
        MoveCaret(SelStart(), false);
      else
        MoveCaret(m_caret - 1, shift);
      break;
    case VK_RIGHT:
      if (!shift && selection)
        MoveCaret(SelEnd(), false);
      else
        MoveCaret(m_caret + 1, shift);
      break;
    case VK_HOME:
      MoveCaret(0, shift);
      break;
    case VK_END:
      MoveCaret(Length(), shift);
      break;
    case VK_DELETE:
      if (HasStyle(ES_READONLY)) break;
      // With no selection, the character after the caret is selected, so that deleting it is
      // counted and notified like other edits.
      if (!selection) {
        if (m_caret >= Length()) break;
        m_anchor = m_caret + 1;
      }
      ReplaceSel(std::u32string());
      break;
    default:
      break;
  }
}

// Captures the mouse so that moves outside the window keep reaching OnMouseMove until button up. A
// double click takes the same path.
void EditControl::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  if (CWnd::GetFocus() != wnd()) wnd()->SetFocus();
  MoveCaret(CharAt(GET_X_LPARAM(lParam)), (flags & MK_SHIFT) != 0);
  m_tracking = true;
  wnd()->SetCapture();
}

void EditControl::OnMouseMove(LPARAM lParam) {
  if (!m_tracking) return;
  const int x = GET_X_LPARAM(lParam);
  // Dragging past an edge scrolls one character at a time.
  int to = CharAt(x);
  // Left of the window the caret goes one before the first shown character, so each move message
  // scrolls one step through MoveCaret.
  if (x < 0) to = std::max(0, m_first - 1);
  MoveCaret(to, true);
}

void EditControl::OnSetFocus() {
  m_focus = true;
  wnd()->Invalidate(FALSE);
  NotifyCommand(wnd(), EN_SETFOCUS);
}

void EditControl::OnKillFocus() {
  m_focus = false;
  // Losing focus ends any drag.
  ReleaseTracking();
  wnd()->Invalidate(FALSE);
  NotifyCommand(wnd(), EN_KILLFOCUS);
}

// Example: 20 gives 20, while 0 gives kLargestLimit. Text already present is never cut.
void EditControl::OnLimitText(WPARAM limit) {
  m_limit = limit == 0 ? kLargestLimit : static_cast<UINT>(std::min<WPARAM>(limit, kLargestLimit));
}

// Writes the start and end through the pointers when they are given, and also packs both into the
// result, with the start in the low word.
LRESULT EditControl::OnGetSel(WPARAM start, LPARAM end) const {
  if (start) *reinterpret_cast<DWORD*>(start) = static_cast<DWORD>(SelStart());
  if (end) *reinterpret_cast<DWORD*>(end) = static_cast<DWORD>(SelEnd());
  return MAKELONG(static_cast<WORD>(SelStart()), static_cast<WORD>(SelEnd()));
}

// An end below 0 or past the text means the end of the text, so (0, -1) on five characters gives
// anchor 0 and caret 5, and the view scrolls to the end.
void EditControl::OnSetSel(WPARAM start, LPARAM end) {
  int a = static_cast<int>(start), b = static_cast<int>(end);
  if (a == -1) {
    m_anchor = m_caret;  // removes the selection, the caret stays
  } else {
    if (b < 0 || b > Length()) b = Length();
    a = std::clamp(a, 0, Length());
    m_anchor = a;
    m_caret = b;
  }
  ScrollToCaret();
  wnd()->Invalidate(FALSE);
}

void EditControl::OnSetReadOnly(WPARAM readOnly) {
  // ModifyStyle takes the bits to remove and then the bits to add.
  wnd()->ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
  wnd()->Invalidate(FALSE);
}

void EditControl::OnSetPasswordChar(WPARAM ch) {
  m_password = static_cast<char32_t>(ch);
  // Widths change with the mask, so scrolling is redone below.
  wnd()->ModifyStyle(ch ? 0 : ES_PASSWORD, ch ? ES_PASSWORD : 0);
  ScrollToCaret();
  wnd()->Invalidate(FALSE);
}

// Grey fields ask the parent with WM_CTLCOLORSTATIC and fall back to the button-face colour. Text
// starts at m_first and is centred vertically on a sample line height. The selection is overdrawn
// in highlight colours, but not before m_first. The caret uses the text colour captured before the
// highlight colour was set.
void EditControl::OnPaint(CDC& dc, const CRect& rc) {
  const bool enabled = wnd()->IsWindowEnabled() != FALSE;
  const bool grey = !enabled || HasStyle(ES_READONLY);
  HBRUSH brush = RequestColours(wnd(), &dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                grey ? COLOR_BTNFACE : COLOR_WINDOW);
  FillWith(&dc, rc, brush);
  if (!enabled) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  const COLORREF textColour = dc.GetTextColor();
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  const int th = dc.GetTextExtent("Ag", 2).cy;
  const int y = std::max(0, (rc.Height() - th) / 2);
  const std::u32string shown = Shown();
  const CString visible = EncodeUtf8(shown.substr(static_cast<size_t>(std::min(m_first, Length()))));
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(kMargin, y, visible);
  if (m_focus && SelStart() != SelEnd()) {
    const int a = std::max(SelStart(), m_first), b = SelEnd();
    if (b > a) {
      const int x0 = kMargin + Width(m_first, a);
      const int x1 = x0 + Width(a, b);
      dc.FillSolidRect(x0, y, x1 - x0, th, GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
      dc.TextOut(x0, y, EncodeUtf8(shown.substr(static_cast<size_t>(a), static_cast<size_t>(b - a))));
    }
  }
  if (m_focus) {
    const int x = kMargin + Width(m_first, m_caret);
    CPen pen(PS_SOLID, 1, textColour);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(x, y);
    dc.LineTo(x, y + th);
    dc.SelectObject(oldPen);
  }
  dc.SelectObject(oldFont);
}

// Does nothing when no EditControl is found for the window.
void SetArrowKeysUpDown(HWND edit, HWND updown) {
  if (auto control = Control::Find<EditControl>(edit)) control->SetArrowKeysUpDown(updown);
}

HWND ArrowKeysUpDownOf(HWND edit) {
  auto control = Control::Find<EditControl>(edit);
  return control ? control->ArrowKeysUpDown() : nullptr;
}

}  // namespace zorbel::controls

IMPLEMENT_DYNAMIC(CEdit, CWnd)
BEGIN_MESSAGE_MAP(CEdit, CWnd)
END_MESSAGE_MAP()

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, "Edit", "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
void CEdit::SetLimitInGbkBytes(BOOL bBytes) {
  zorbel::controls::Control::Of<zorbel::controls::EditControl>(this)->SetGbkLimit(bBytes != FALSE);
}
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), static_cast<LPARAM>(nEndChar));
}
// Unpacks the low and high words of EM_GETSEL's result.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  const DWORD sel = GetSel();
  nStartChar = LOWORD(sel);
  nEndChar = HIWORD(sel);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
TCHAR CEdit::GetPasswordChar() const {
  return static_cast<TCHAR>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0));
}
int CEdit::GetFirstVisibleChar() const {
  return zorbel::controls::Control::Of<zorbel::controls::EditControl>(this)->FirstVisible();
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An arrow-keys up-down sees Up and Down before this edit (and any subclass of it) does.
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    // A disabled up-down does not take the keys; they then reach the edit, and OnKeyDown ignores
    // them.
    if (HWND updown = zorbel::controls::ArrowKeysUpDownOf(m_hWnd); updown && ::IsWindowEnabled(updown))
      return ::SendMessage(updown, message, wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Any processing left to the default goes to the EditControl through Control::Run.
LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return zorbel::controls::Control::Run<zorbel::controls::EditControl>(this, message, wParam, lParam);
}
