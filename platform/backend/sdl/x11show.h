// Showing an SDL window with or without taking the input focus. SDL has no such choice on X11,
// so this unit speaks to the X server itself (kept apart: Xlib's macros clash with our names).
#pragma once

struct SDL_Window;

namespace zorbel::sdl {

// activate false: a window manager is asked not to focus the window, and where there is none
// (SDL then focuses every window it maps) the focus is handed back to the window that had it.
void ShowSdlWindow(SDL_Window* window, bool activate);

}  // namespace zorbel::sdl
