// What the standard controls share: notifications to the parent, the item lists of list and combo
// boxes, the colour request, the control font and painting. Each control's state lives in the
// control object its window holds (control.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wnd.h"

// Owner-draw control types and item states.
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// Asks a window to draw its client area into the DC in wParam.
#define WM_PRINTCLIENT 0x0318
#define PRF_CLIENT 0x00000004L

namespace zorbel::controls {

// The common body of the controls' Create: `ctl` as a child control of `className`.
BOOL CreateChildControl(CWnd* ctl, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);

// WM_COMMAND (code, id) from `ctl` to its parent; nothing when it has none.
void NotifyCommand(CWnd* ctl, UINT code);

// One entry of a list box or a combo box.
struct StringItem {
  CString text;
  DWORD_PTR data = 0;
};

// The item requests that list boxes and combo boxes answer alike.
enum class ItemRequest { kTextLength, kText, kGetData, kSetData };

// Where a remembered entry index (-1: none) goes when an entry is put in at, or taken out of, a
// list; the entry taken out leaves -1.
int IndexAfterInsert(int index, int inserted);
int IndexAfterRemove(int index, int removed);

// The entries of a list box or a combo box and the one selected (-1: none).
struct StringItems {
  std::vector<StringItem> items;
  int sel = -1;

  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  // Puts the item at `at`; a negative `at` puts it at the end, or with `sorted` before the first
  // entry that sorts after it (case ignored). The selection stays on its entry. -1 for an index
  // past the end.
  int Insert(StringItem item, int at, bool sorted);
  // False for an index out of range. A selected entry takes the selection with it.
  bool Remove(int i);
  void Clear();
  // Answers `request` for item wParam; `err` is the control's error value.
  LRESULT Answer(ItemRequest request, WPARAM wParam, LPARAM lParam, LRESULT err);
};
// The text of entry `i` of a list box or combo box `ctl`, asked with its length and text
// requests; empty for an index out of range.
CString ItemText(const CWnd* ctl, int i, UINT lengthRequest, UINT textRequest);

// WM_NOTIFY from `ctl` to its parent with the header filled in; the parent's answer.
LRESULT NotifyParent(CWnd* ctl, NMHDR* hdr, UINT code);

// Asks the parent for the colours of `ctl` (a WM_CTLCOLOR* message); the DC gets the default
// colours first. Returns the brush to fill with: the parent's, else `defaultBrush`'s system one.
HBRUSH RequestColours(CWnd* ctl, CDC* dc, UINT ctlColorMessage, int defaultBrush = COLOR_WINDOW);
// Fills `r` with `brush`; nothing for a brush that paints nothing (the hollow stock brush).
void FillWith(CDC* dc, const RECT& r, HBRUSH brush);

// The window's font, else the dialog font ("Arial" 9 pt).
CFont* ControlFont(CWnd* ctl);
// A DC for measuring text in `font` outside painting.
class MeasureDC {
 public:
  explicit MeasureDC(CFont* font);
  int Width(const CString& text) { return m_dc.GetTextExtent(text).cx; }
  int Height();

 private:
  CDC m_dc;
};

// The DC a control draws on: its paint DC for WM_PAINT, the caller's DC (state saved and
// restored) for WM_PRINTCLIENT. Null for a WM_PRINTCLIENT without a DC.
class ControlPaint {
 public:
  ControlPaint(CWnd* wnd, UINT message, WPARAM wParam);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  CDC* dc() const { return m_dc; }

 private:
  std::optional<CPaintDC> m_paint;
  CDC* m_dc = nullptr;
  int m_saved = 0;
};

// Sunken / raised frames as the classic look draws them.
void DrawEdge3d(CDC* dc, CRect r, bool sunken);

// Registers the standard control classes with the window layer (every call after the first does
// nothing). Each control unit also registers its own class when it is linked in.
void RegisterStandardControls();

}  // namespace zorbel::controls

namespace zorbel::controls {

// An up-down control with the arrow-keys style takes Up and Down from its buddy edit, which
// keeps which up-down that is (nothing when `edit` is no edit control).
void SetArrowKeysUpDown(HWND edit, HWND updown);
HWND ArrowKeysUpDownOf(HWND edit);

// UTF-8 <-> code points; bad bytes become U+FFFD.
std::u32string DecodeUtf8(const CString& text);
CString EncodeUtf8(const std::u32string& text);

// Enter, Escape, Tab, line breaks and the other control characters: no text of a single-line field.
inline bool IsControlCharacter(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace zorbel::controls
