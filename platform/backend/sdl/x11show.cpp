/*
 * Shows an SDL window, choosing on X11 whether it takes the input focus. Off X11 it simply shows
 * the window. On X11 it sets or clears the window's _NET_WM_USER_TIME before mapping it, and
 * without activation it puts back the focus the mapping took.
 */
#include "platform/backend/sdl/x11show.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace zorbel::sdl {

void ShowSdlWindow(SDL_Window* window, bool activate) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_ShowWindow(window);
    return;
  }
  ::Display* display = info.info.x11.display;
  const ::Window xwindow = info.info.x11.window;
  // A user time of 0 tells a window manager that the window was not asked for by the user.
  const Atom userTime = XInternAtom(display, "_NET_WM_USER_TIME", False);
  if (activate) {
    // Drops a user time of 0 left by an earlier show without activation, which would keep a window
    // manager from focusing the window.
    XDeleteProperty(display, xwindow, userTime);
    SDL_ShowWindow(window);
    return;
  }
  long zero = 0;
  XChangeProperty(display, xwindow, userTime, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&zero), 1);
  ::Window focus = None;
  int revert = RevertToNone;
  XGetInputFocus(display, &focus, &revert);
  SDL_ShowWindow(window);
  // None and PointerRoot mean no single window held the focus, so there is nothing to hand back.
  if (focus != None && focus != PointerRoot && focus != xwindow) {
    XSetInputFocus(display, focus, revert, CurrentTime);
    XFlush(display);
  }
}

}  // namespace zorbel::sdl
