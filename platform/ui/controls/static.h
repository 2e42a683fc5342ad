// The static control: a label (left, centred or right text in the control font, with the colours
// and brush its parent returns for WM_CTLCOLORSTATIC) or a bitmap picture. With SS_NOTIFY it
// takes clicks and reports each one as STN_CLICKED; without it the mouse passes through.
#pragma once

#include "platform/gfx/gdiobj.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wnd.h"

#define STM_SETIMAGE 0x0172
#define IMAGE_BITMAP 0

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  CStatic() = default;
  // For SS_BITMAP the text may name the bitmap resource ("#233" or "233").
  BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
  using CWnd::Create;  // the general form stays reachable

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
