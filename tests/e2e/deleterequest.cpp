/*
 * Opens its own connection to the display and sends the window a WM_PROTOCOLS client message that
 * names WM_DELETE_WINDOW. It then flushes with XSync and closes the connection; it returns false
 * if the display won't open or XSendEvent fails.
 */
#include "tests/e2e/deleterequest.h"

#include <X11/Xlib.h>

namespace e2e {

bool SendDeleteRequest(const std::string& display, unsigned long window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(d, window, False, NoEventMask, &ev);
  XSync(d, False);
  XCloseDisplay(d);
  return sent != 0;
}

}  // namespace e2e
