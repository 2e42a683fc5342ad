// Input as a display (or a test) gives it, turned into window messages: the pointer in screen
// pixels, keys as virtual-key codes, text as Unicode characters. Each call queues the messages
// on the target window's thread, so the program sees them through its message loop.
//
// Mouse: the target is the capture window, else, while its button is down, the window of a press
// still waiting in its queue (its handler may yet take the capture), else the deepest visible
// window under the pointer that takes input (see WindowFromPoint); WM_SETCURSOR goes to it first
// (not while captured).
// A button press on a window outside the focus's top-level window moves the focus there; one on a
// disabled top-level window brings forward the window that keeps it from input. Fast
// second clicks stay single clicks, except right double-clicks on a window whose class has
// CS_DBLCLKS. The wheel goes to the window under the pointer, else to the focus window.
// Keys go to the focus window (else the active window); Alt turns them into system keys.
#pragma once

#include "platform/core/geometry.h"
#include "platform/ui/msgdefs.h"

namespace zorbel::ui {

void MouseMove(POINT screen);
// button: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void MouseButton(POINT screen, UINT button, bool down);
// delta: WHEEL_DELTA per notch, positive away from the user.
void MouseWheel(POINT screen, int delta);
// The pointer left every window of the program.
void MouseLeftDisplay();
// The keyboard focus went to another program: the program is deactivated, its focus window
// loses the focus (WM_KILLFOCUS, no window gets it). When the program has the keyboard focus
// again and no window took the layer's focus meanwhile, that window gets it back.
void Deactivated();
void Reactivated();
// The desktop gave the keyboard to this top-level window of the program (a window manager's
// Alt+Tab or a click it took): the window gets the program's focus, or, while it takes no input,
// the window it has up that does (see PopupTakingInputFor).
void ActivatedByDesktop(HWND topLevel);
// The highest shown window that takes input among the pop-ups a disabled top-level window owns
// (and theirs): the modal window that keeps it from input; null when there is none.
HWND PopupTakingInputFor(HWND topLevel);
void Key(UINT vk, bool down);
void Char(UINT codePoint);
// The desktop asks to close a top-level window (its title bar's close, the window manager's
// Alt+F4): the window gets the close command its own close button gives, but only while it takes
// input, so a window held by a modal one gets no close from the desktop either. The application's
// main window is the exception: its close is an end request, which reaches it also while it is
// held (see CWnd's close command).
void CloseRequested(HWND topLevel);
// A control that takes the pointer while its top-level window takes no input: a frameless main
// window's own close button, whose click is an end request as the desktop's close is. The rest of
// the window stays out of reach.
void KeepLiveWhileHeld(HWND control);

// Test conveniences: a press and release of `button` at a client point of `hwnd`.
void Click(HWND hwnd, POINT client, UINT button = 0x01);

}  // namespace zorbel::ui
