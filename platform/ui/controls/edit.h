// The single-line edit control: caret and selection by mouse and keys, typing, Backspace and
// Delete, Home / End / arrows (Shift extends the selection), the clipboard (Ctrl+C and Ctrl+Insert
// copy, Ctrl+X cuts, Ctrl+V and Shift+Insert paste; a password field copies and cuts nothing, and
// pasted text goes in character by character as typed text, through the window's WM_CHAR, so that a
// subclass's filter and the limit apply to it), horizontal scrolling that keeps the
// caret in view, password style, a text limit, the modify flag (typing sets it, setting the text
// clears it), EN_UPDATE / EN_CHANGE after every change of the text, EN_MAXTEXT when typed text
// did not fit the limit, EN_SETFOCUS / EN_KILLFOCUS,
// and a grey look when disabled or read-only (the colours then come from WM_CTLCOLORSTATIC).
// A subclass filters characters in its own WM_CHAR handler before passing them to Default().
// Up and Down go to an up-down control that has this edit as its arrow-keys buddy.
#pragma once

#include "platform/ui/windefs.h"
#include "platform/ui/wnd.h"

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  CEdit() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;  // the general form stays reachable

  // Characters, not bytes (but see SetLimitInGbkBytes). 0 means the largest limit.
  void LimitText(int nChars = 0);
  // For text bound for one of the box's GBK fields (mode names, the panel code): the limit then
  // counts GBK bytes, 1 for an ASCII character and 2 for any other, as the program's original
  // double-byte platform did, so LimitText(20) admits 10 Chinese characters.
  void SetLimitInGbkBytes(BOOL bBytes = TRUE);
  BOOL GetModify() const;
  // Character positions; (0, -1) selects everything, a start of -1 removes the selection.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void GetSel(int& nStartChar, int& nEndChar) const;
  DWORD GetSel() const;
  TCHAR GetPasswordChar() const;

  // The first character shown at the left edge (horizontal scrolling).
  int GetFirstVisibleChar() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
