/*
 * Implements the helpers the standard controls share: creating the child window, sending
 * WM_COMMAND and WM_NOTIFY to the parent, and the StringItems operations and item requests.
 * StringItems keeps sel on the same entry through inserts and removes by way of IndexAfterInsert
 * and IndexAfterRemove. For painting, RequestColours sets the DC's colours and returns a brush,
 * FillWith skips brushes that paint nothing, and ControlPaint picks the DC and restores a caller's
 * DC afterwards. The file also provides the control font with a shared fallback, a measuring DC,
 * 3D edges and UTF-8 conversion.
 */
#include "platform/ui/controls/ctlcommon.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/gdiobj.h"

namespace zorbel::controls {

BOOL CreateChildControl(CWnd* ctl, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id) {
  // Adds WS_CHILD to any style; the control id travels in the menu parameter, as it does for child
  // windows.
  return ctl->CreateEx(0, className, text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                       rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

LRESULT StringItems::Answer(ItemRequest request, WPARAM wParam, LPARAM lParam, LRESULT err) {
  const int i = static_cast<int>(wParam);
  // Every request fails with `err` for an index out of range.
  if (!Valid(i)) return err;
  StringItem& item = items[static_cast<size_t>(i)];
  switch (request) {
    case ItemRequest::kTextLength:
      return item.text.GetLength();
    case ItemRequest::kText:
      if (!lParam) return err;
      // Copies the text with its terminator and returns the length without it; the caller sizes
      // the buffer from kTextLength plus one, as ItemText does.
      std::memcpy(reinterpret_cast<char*>(lParam), item.text.GetString(),
                  static_cast<size_t>(item.text.GetLength()) + 1);
      return item.text.GetLength();
    case ItemRequest::kGetData:
      return static_cast<LRESULT>(item.data);
    case ItemRequest::kSetData:
      item.data = static_cast<DWORD_PTR>(lParam);
      return 0;
  }
  return err;
}

// Example: sel 3 with an insert at 3 becomes 4, and with one at 5 stays 3; -1 stays -1 for any
// index of 0 or more.
int IndexAfterInsert(int index, int inserted) { return index >= inserted ? index + 1 : index; }

// Example: sel 2 becomes 1 when 0 is removed, -1 when 2 is removed, and stays 2 when 5 is removed.
int IndexAfterRemove(int index, int removed) {
  if (index == removed) return -1;
  return index > removed ? index - 1 : index;
}

int StringItems::Insert(StringItem item, int at, bool sorted) {
  // `at` equal to Count appends; negative values are resolved below.
  if (at > Count()) return -1;
  if (at < 0 && sorted) {
    // Stops at the first entry that sorts strictly after, so equal texts go after those already
    // there: "b" into a, B, c lands at 2.
    const auto after = std::find_if(items.begin(), items.end(),
                                    [&](const StringItem& e) { return e.text.CompareNoCase(item.text) > 0; });
    at = static_cast<int>(after - items.begin());
  } else if (at < 0) {
    at = Count();
  }
  items.insert(items.begin() + at, std::move(item));
  sel = IndexAfterInsert(sel, at);
  return at;
}

bool StringItems::Remove(int i) {
  if (!Valid(i)) return false;
  items.erase(items.begin() + i);
  sel = IndexAfterRemove(sel, i);
  return true;
}

void StringItems::Clear() {
  items.clear();
  sel = -1;
}

CString ItemText(const CWnd* ctl, int i, UINT lengthRequest, UINT textRequest) {
  const auto n = static_cast<int>(::SendMessage(ctl->m_hWnd, lengthRequest, static_cast<WPARAM>(i), 0));
  // A negative length, as CB_ERR for a bad index, gives empty text.
  if (n < 0) return CString();
  // One byte more for the terminator the text request writes; trimmed to n afterwards.
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  ::SendMessage(ctl->m_hWnd, textRequest, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<size_t>(n));
  return CString(std::move(buf));
}

void NotifyCommand(CWnd* ctl, UINT code) {
  HWND parent = ::GetParent(ctl->m_hWnd);
  // Nothing is sent for a window without a parent or without the child style.
  if (!parent || !IsChildStyle(ctl->GetStyle())) return;
  ::SendMessage(parent, WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(ctl->GetDlgCtrlID()), static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(ctl->m_hWnd));
}

LRESULT NotifyParent(CWnd* ctl, NMHDR* hdr, UINT code) {
  HWND parent = ::GetParent(ctl->m_hWnd);
  if (!parent) return 0;
  // Fills the header's sender, id and code before sending; the answer is 0 when there is no
  // parent.
  hdr->hwndFrom = ctl->m_hWnd;
  hdr->idFrom = static_cast<UINT_PTR>(ctl->GetDlgCtrlID());
  hdr->code = code;
  return ::SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

HBRUSH RequestColours(CWnd* ctl, CDC* dc, UINT ctlColorMessage, int defaultBrush) {
  const bool disabled = !ctl->IsWindowEnabled();
  // Defaults go into the DC before asking, so the parent's handler can override them.
  dc->SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  dc->SetBkColor(GetSysColor(defaultBrush));
  dc->SetBkMode(OPAQUE);
  HBRUSH brush = nullptr;
  if (HWND parent = ::GetParent(ctl->m_hWnd))
    brush = reinterpret_cast<HBRUSH>(::SendMessage(parent, ctlColorMessage,
                                                   reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                                                   reinterpret_cast<LPARAM>(ctl->m_hWnd)));
  // A null answer falls back to the system brush for `defaultBrush`.
  return brush ? brush : GetSysColorBrush(defaultBrush);
}

namespace {

// True when `brush` paints nothing.
bool IsHollow(HBRUSH brush) {
  if (!brush) return true;
  if (brush == static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH))) return true;
  LOGBRUSH lb{};
  // Besides null and the stock hollow brush, any brush whose style is BS_NULL counts as hollow.
  return GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_NULL;
}

}  // namespace

void FillWith(CDC* dc, const RECT& r, HBRUSH brush) {
  if (IsHollow(brush)) return;
  dc->FillRect(&r, CBrush::FromHandle(brush));
}

CFont* ControlFont(CWnd* ctl) {
  // The window's own font comes first.
  if (HFONT h = reinterpret_cast<HFONT>(::SendMessage(ctl->m_hWnd, WM_GETFONT, 0, 0)))
    if (CFont* f = CFont::FromHandle(h)) return f;
  // Made on first need and then shared by every control, and never freed; 90 is in tenths of a
  // point.
  static CFont* dialogFont = [] {
    auto* f = new CFont;
    f->CreatePointFont(90, zorbel::kDialogFace);
    return f;
  }();
  return dialogFont;
}

MeasureDC::MeasureDC(CFont* font) {
  // A memory DC compatible with the screen; without a font it measures with the DC's default font.
  m_dc.CreateCompatibleDC(nullptr);
  if (font) m_dc.SelectObject(font);
}

int MeasureDC::Height() {
  TEXTMETRIC tm{};
  m_dc.GetTextMetrics(&tm);
  return tm.tmHeight;
}

ControlPaint::ControlPaint(CWnd* wnd, UINT message, WPARAM wParam) {
  if (message == WM_PAINT) {
    m_paint.emplace(wnd);
    wnd->ValidateRect(nullptr);  // also when the paint DC came without a window layer behind it
    // Without a surface behind the window there is nothing to draw on, and no DC to hand out.
    m_dc = m_paint->GetSafeHdc() ? &*m_paint : nullptr;
    return;
  }
  // A WM_PRINTCLIENT without a DC leaves dc() null, and Paint draws nothing.
  if (!wParam) return;
  m_dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
  // Saved so the drawing leaves the caller's DC as it was; a failed SaveDC returns 0, and then
  // nothing is restored.
  if (m_dc) m_saved = m_dc->SaveDC();
}

ControlPaint::~ControlPaint() {
  if (m_dc && m_saved) m_dc->RestoreDC(m_saved);
}

void DrawEdge3d(CDC* dc, CRect r, bool sunken) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  // Sunken puts the shadow on the top and left and the light on the bottom and right; raised swaps
  // them.
  dc->Draw3dRect(&r, sunken ? shadow : light, sunken ? light : shadow);
}

}  // namespace zorbel::controls

namespace zorbel::controls {
std::u32string DecodeUtf8(const CString& text) {
  std::u32string out;
  const std::string& s = text.str();
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; a continuation byte, or
    // 0xF8 and above, as a lead gives -1.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Example: "\xE2\x82" at the end has extra 2 but only one byte after it, so it yields U+FFFD,
    // and 0x82, read next as a lead, yields another.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: 0x3F >> 1 = 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (n & 0x3F);
    }
    // Only the lead byte is replaced, and the byte that broke the sequence is read again as a new
    // start.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

CString EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) {
    // Values above U+10FFFF and surrogates are written as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // Example: U+00E9 is written as 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return CString(std::move(out));
}

}  // namespace zorbel::controls
