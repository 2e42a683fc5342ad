// What the SDL back end asks of the X server itself, where SDL has no call for it (kept apart:
// Xlib's macros clash with our names).
#pragma once

#include <vector>

struct SDL_Window;

namespace zorbel::sdl {

// activate false: a window manager is asked not to focus the window, and where there is none
// (SDL then focuses every window it maps) the focus is handed back to the window that had it.
void ShowSdlWindow(SDL_Window* window, bool activate);

// The file descriptor of the X connection `window` belongs to; -1 when it is not an X window.
int X11ConnectionFd(SDL_Window* window);

// From now on an X protocol error (a request about a window that is already gone, a focus given
// to a window no longer viewable) is traced and the program goes on; Xlib's own handler would end
// the program. A lost connection to the X server stays fatal.
void KeepGoingOnXErrors();

// Whether the X keyboard focus is in one of `windows` (or a window inside one); with the focus
// following the pointer, whether the pointer is over one of them. False for an empty list.
bool HoldsKeyboardFocus(const std::vector<SDL_Window*>& windows);

}  // namespace zorbel::sdl
