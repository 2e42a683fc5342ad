// What the SDL back end asks of the X server itself, where SDL has no call for it (kept apart:
// Xlib's macros clash with our names).
#pragma once

#include <cstdint>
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

// How PutPixels reaches a window that shows 32-bit words 0x00RRGGBB as they stand (a true- or
// direct-colour visual of depth 24 or 32 with 8-bit red, green and blue in that order, in the
// host's byte order: what SDL's frame buffer would hand it too); no visual for anything else.
struct PixelTarget {
  void* visual = nullptr;
  int depth = 0;
};
PixelTarget RgbWordsTarget(SDL_Window* window);

// Copies the rectangle (x, y, width, height) of a picture of `strideWords`-word rows to the same
// place in `window`, straight from the picture: no copy of it is kept on our side. The request is
// on its way to the server when this returns.
void PutPixels(SDL_Window* window, const PixelTarget& target, const std::uint32_t* pixels, int strideWords,
               int pictureHeight, int x, int y, int width, int height);

}  // namespace zorbel::sdl
