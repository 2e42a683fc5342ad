// Shared between the window tree's own units. Not for callers outside platform/ui.
#pragma once

#include "platform/core/geometry.h"
#include "platform/ui/msgdefs.h"

class CWnd;

namespace zorbel::ui {

// The deepest window under a screen point; with applyEnable, the one that takes the mouse
// (see WindowFromPoint).
HWND HitTest(POINT screen, bool applyEnable);
bool TakesInput(HWND hwnd);
void SetCursorPosInternal(POINT p);
// Width of the frame between a window's rectangle and its client area (WS_BORDER: 1,
// WS_EX_CLIENTEDGE: 2, top-level windows: 0).
int FrameWidth(HWND hwnd);
// Hands out the window's update area and erase flag, leaving it valid.
bool TakeUpdate(HWND hwnd, RECT* paint, bool* erase);
// Mouse tracking of a window that goes away ends silently.
void ForgetTracking(HWND hwnd);
// The thread took an input message from its queue (see MouseButton's waiting presses).
void InputTaken(const MSG& msg);
// BeginPaint + EndPaint for a window whose handler did not paint.
void DefaultPaint(CWnd* wnd);
// Fills with the window class's background brush; false when the class has none.
bool EraseWithClassBrush(HWND hwnd, HDC hdc);
// Makes CPaintDC, CClientDC and CWindowDC work on windows of this layer.
void InstallWindowDCProvider();
// Fills a dialog's client area with the button-face colour.
bool EraseDialogBackground(HWND hwnd, HDC hdc);
// The dialog font, "Arial" 9 pt (shared, never deleted).
HFONT DialogFont();
// Opens the window's system menu at a screen point (null: below the window's top-left corner).
void OpenSystemMenu(HWND topLevel, const POINT* at);

}  // namespace zorbel::ui
