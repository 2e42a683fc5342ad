// A window that paints its whole client area in one colour, as a page or the main window's page
// area paints under its controls.
#pragma once

#include "platform/gfx/dc.h"
#include "platform/ui/wnd.h"

namespace guitest {

class Backdrop : public CWnd {
 public:
  explicit Backdrop(COLORREF colour) : m_colour(colour) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) return TRUE;
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_colour);
    return 0;
  }

 private:
  COLORREF m_colour;
};

}  // namespace guitest
