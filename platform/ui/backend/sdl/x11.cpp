#include "platform/ui/backend/sdl/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/core/trace.h"

namespace zorbel::sdl {
namespace {

::Display* DisplayOf(SDL_Window* window, ::Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (xwindow) *xwindow = info.info.x11.window;
  return info.info.x11.display;
}

// Errors arrive long after their request, while the program reads from the connection; by then
// nothing can be undone, and a window that went away in between is no reason to end the program.
// The handler may make no request of its own, so it only reports the numbers.
int TraceXError(::Display*, XErrorEvent* e) {
  ZorbelTrace("X error %d (request %d.%d, resource 0x%lx) ignored\n", static_cast<int>(e->error_code),
              static_cast<int>(e->request_code), static_cast<int>(e->minor_code), e->resourceid);
  return 0;
}

}  // namespace

int X11ConnectionFd(SDL_Window* window) {
  ::Display* display = DisplayOf(window, nullptr);
  return display ? ConnectionNumber(display) : -1;
}

PixelTarget RgbWordsTarget(SDL_Window* window) {
  ::Window xwindow = 0;
  ::Display* display = DisplayOf(window, &xwindow);
  XWindowAttributes a;
  if (!display || !XGetWindowAttributes(display, xwindow, &a) || !a.visual) return {};
  const std::uint32_t probe = 1;
  const bool hostLsbFirst = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  const bool words = (a.depth == 24 || a.depth == 32) &&
                     (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) &&
                     a.visual->red_mask == 0xFF0000 && a.visual->green_mask == 0x00FF00 &&
                     a.visual->blue_mask == 0x0000FF && (ImageByteOrder(display) == LSBFirst) == hostLsbFirst;
  return words ? PixelTarget{a.visual, a.depth} : PixelTarget{};
}

void PutPixels(SDL_Window* window, const PixelTarget& target, const std::uint32_t* pixels, int strideWords,
               int pictureHeight, int x, int y, int width, int height) {
  ::Window xwindow = 0;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display || !target.visual) return;
  XImage* image = XCreateImage(
      display, static_cast<Visual*>(target.visual), static_cast<unsigned>(target.depth), ZPixmap, 0,
      reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)), static_cast<unsigned>(strideWords),
      static_cast<unsigned>(pictureHeight), 32, strideWords * 4);
  if (!image) return;
  GC gc = XCreateGC(display, xwindow, 0, nullptr);
  XPutImage(display, xwindow, gc, image, x, y, x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XFreeGC(display, gc);
  image->data = nullptr;  // the picture stays ours
  XDestroyImage(image);
  XFlush(display);
}

void KeepGoingOnXErrors() { XSetErrorHandler(&TraceXError); }

bool HoldsKeyboardFocus(const std::vector<SDL_Window*>& windows) {
  std::vector<::Window> ours;
  ::Display* display = nullptr;
  for (SDL_Window* w : windows) {
    ::Window x = None;
    if (::Display* d = DisplayOf(w, &x)) {
      display = d;
      ours.push_back(x);
    }
  }
  if (!display) return false;
  const auto isOurs = [&](::Window w) { return std::find(ours.begin(), ours.end(), w) != ours.end(); };
  ::Window focus = None;
  int revert = RevertToNone;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None) return false;
  if (focus == PointerRoot) {
    // Down the windows under the pointer.
    ::Window w = DefaultRootWindow(display), root = None, child = None;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned mask = 0;
    while (XQueryPointer(display, w, &root, &child, &rx, &ry, &x, &y, &mask) && child != None) {
      if (isOurs(child)) return true;
      w = child;
    }
    return false;
  }
  // Up from the focus window to the root.
  for (::Window w = focus; w != None;) {
    if (isOurs(w)) return true;
    ::Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    w = parent == root ? None : parent;
  }
  return false;
}

void ShowSdlWindow(SDL_Window* window, bool activate) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display) {
    SDL_ShowWindow(window);
    return;
  }
  // A user time of 0 tells a window manager that the window was not asked for by the user.
  const Atom userTime = XInternAtom(display, "_NET_WM_USER_TIME", False);
  if (activate) {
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
  if (focus != None && focus != PointerRoot && focus != xwindow) {
    XSetInputFocus(display, focus, revert, CurrentTime);
    XFlush(display);
  }
}

}  // namespace zorbel::sdl
