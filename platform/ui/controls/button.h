// The button control: push button (default style draws a heavier frame), owner-drawn button
// (the parent, or the button itself by reflection, draws it through WM_DRAWITEM), and group box.
// A click is a press and a release over the button: the press takes the focus and the capture,
// the release over the button sends BN_CLICKED.
#pragma once

#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/wnd.h"

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  CButton() = default;
  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;  // the general form stays reachable
  UINT GetState() const;
  // Owner-drawn buttons draw themselves here when they do not leave it to the parent.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()
};
