/*
 * Xlib and SDL helpers that reach the X display under the SDL back end. They find the X handle of
 * the newest shown SDL window, send it a client message and the focus, read screen pixels over a
 * connection of their own, grab the server, fill the server's memory with pixmaps until it
 * refuses, and map a window from another client that can take the focus. ScreenPixel and
 * ScreenArea close their connection before returning; ServerGrab and ServerStarver keep theirs
 * until Release.
 */
#include "tests/gui/xwindow.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace guitest {

XTarget NewestShownXWindow() {
  // Each later shown X11 window overwrites the last one found, so the shown window with the
  // highest SDL id wins.
  XTarget found;
  // SDL numbers its windows upwards from 1.
  for (Uint32 id = 1; id < 4096; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w || !(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN)) continue;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) continue;
    found.display = info.info.x11.display;
    found.window = info.info.x11.window;
  }
  return found;
}

void SendEventAndFocus(const XTarget& target) {
  auto* display = static_cast<Display*>(target.display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target.window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // The event carries no data; only the request matters, so it can draw an error for a window
  // already destroyed.
  XSendEvent(display, target.window, False, NoEventMask, &event);
  // The XSync inside GiveFocus waits for the server, so errors from both requests are reported
  // before this returns.
  GiveFocus(target);
}

long ScreenPixel(const std::string& display, int x, int y) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return -1;
  long pixel = -1;
  if (XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap)) {
    // Masking to 24 bits leaves every read pixel non-negative, so -1 marks only a failure.
    pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return pixel;
}

std::vector<std::uint32_t> ScreenArea(const std::string& display, int x, int y, int width, int height) {
  std::vector<std::uint32_t> area;
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return area;
  if (XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
    // Pixels go in row by row: with width 3, the pixel at column 1, row 2 lands at index 7.
    area.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        area.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row) & 0xFFFFFF));
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return area;
}

ServerGrab::ServerGrab(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  XGrabServer(d);
  // The sync makes the grab take effect before the constructor returns.
  XSync(d, False);
  m_display = d;
}

void ServerGrab::Release() {
  if (!m_display) return;
  auto* d = static_cast<Display*>(m_display);
  XUngrabServer(d);
  XCloseDisplay(d);
  m_display = nullptr;
}

namespace {
// Xlib has one error handler for the whole process: the starver's is set only while it asks.
bool g_refused = false, g_outOfMemory = false;
int NoteRefusal(Display*, XErrorEvent* error) {
  g_refused = true;
  g_outOfMemory = error->error_code == BadAlloc;
  return 0;
}
}  // namespace

ServerStarver::ServerStarver(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  m_display = d;
  constexpr int kLargestSide = 4096;
  const XErrorHandler previous = XSetErrorHandler(&NoteRefusal);
  // An accepted pixmap repeats the same side; a refusal halves it: 4096, 2048, …, 1, then 0 ends
  // the loop.
  for (int side = kLargestSide; side >= 1;) {
    g_refused = false;
    const Pixmap pixmap =
        XCreatePixmap(d, DefaultRootWindow(d), static_cast<unsigned>(side), static_cast<unsigned>(side),
                      static_cast<unsigned>(DefaultDepth(d, 0)));
    // Without the sync, a refusal could arrive after g_refused is read.
    XSync(d, False);
    if (!g_refused) {
      m_pixmaps.push_back(pixmap);
      continue;
    }
    // Starved only when even the smallest pixmap was refused for want of memory.
    m_starved = side == 1 && g_outOfMemory;
    side /= 2;
  }
  XSetErrorHandler(previous);
}

void ServerStarver::Release() {
  if (!m_display) return;
  auto* d = static_cast<Display*>(m_display);
  for (unsigned long pixmap : m_pixmaps) XFreePixmap(d, pixmap);
  m_pixmaps.clear();
  XSync(d, False);
  XCloseDisplay(d);
  m_display = nullptr;
}

void GiveFocus(const XTarget& target) {
  auto* display = static_cast<Display*>(target.display);
  // The sync makes the focus change happen before the caller pumps or checks.
  XSetInputFocus(display, target.window, RevertToNone, CurrentTime);
  XSync(display, False);
}

ForeignWindow::ForeignWindow(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  m_target.display = d;
  m_target.window = XCreateSimpleWindow(d, DefaultRootWindow(d), 700, 500, 80, 60, 0, 0, 0);
  XSelectInput(d, m_target.window, StructureNotifyMask);
  XMapWindow(d, m_target.window);
  // Blocks until the window is mapped; setting the focus on an unmapped window fails with
  // BadMatch.
  for (XEvent e; XWindowEvent(d, m_target.window, StructureNotifyMask, &e), e.type != MapNotify;) {
  }
}

ForeignWindow::~ForeignWindow() {
  if (m_target.display) XCloseDisplay(static_cast<Display*>(m_target.display));
}

bool ForeignWindow::TakeFocus() {
  if (!m_target.display) return false;
  GiveFocus(m_target);
  return true;
}

}  // namespace guitest
