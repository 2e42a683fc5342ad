// The window tree at handle level: geometry, z-order, invalidation, focus, capture, cursors and
// key state. CWnd's members of the same names (platform/ui/wnd.h) call these.
//
// Geometry: a child's rectangle is kept in its parent's client coordinates, a top-level window's
// in screen coordinates. A top-level window's client area is the whole window (the display's
// window manager draws any frame); a child with WS_BORDER has a 1-pixel frame, with
// WS_EX_CLIENTEDGE a 2-pixel one.
// Z-order: siblings are kept top first; a new child goes below its older siblings (dialog
// controls stack in template order), a new top-level window goes on top of its band (top-most
// windows form the upper band).
#pragma once

#include "platform/core/geometry.h"
#include "platform/gfx/icon.h"
#include "platform/ui/keystate.h"
#include "platform/ui/msgdefs.h"
#include "platform/ui/windefs.h"

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Client coordinates of hWndFrom to those of hWndTo (null: the screen).
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
LONG GetWindowLong(HWND hWnd, int nIndex);
BOOL SetWindowText(HWND hWnd, LPCTSTR lpString);

// The deepest visible window under a screen point that takes mouse input (transparent labels
// and group boxes let it through; a disabled window passes it to its parent). Null when none.
HWND WindowFromPoint(POINT point);

// Painting. A null rectangle means the whole client area. Invalidating a window also
// invalidates the children that overlap the rectangle, unless it has WS_CLIPCHILDREN.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Paints the window (and its children with pending updates) now, parents first.
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);

// Keyboard focus is this layer's own (independent of the display's active window).
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);

// While a window has the capture, every mouse message goes to it, also from outside it.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// GetKeyState / GetAsyncKeyState: see platform/ui/keystate.h.

BOOL GetCursorPos(LPPOINT lpPoint);
// Standard cursors (IDC_*) and the program's own cursors by id (registered shapes or outlines);
// null when unknown. See platform/gfx/icon.h for copying and destroying.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);

// SPI_GETWORKAREA only.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

#include <vector>

#include "platform/gfx/icon.h"

namespace zorbel::ui {

// Child windows, top of the z-order first.
std::vector<HWND> ChildWindows(HWND parent);

// The shapes behind cursor handles.
enum class CursorShape { None, Arrow, IBeam, Wait, Cross, SizeAll, No, Hand };
CursorShape ShapeOfCursor(HCURSOR cursor);
// Makes LoadCursor(any instance, MAKEINTRESOURCE(id)) give the program's own cursor drawn from
// `outline`, at the scale the windows are shown at.
void RegisterCursorOutline(UINT id, IconOutline outline);

}  // namespace zorbel::ui
