#include "tests/e2e/movewatch.h"

#include <X11/Xlib.h>

namespace e2e {

MoveWatch::MoveWatch(const std::string& display, unsigned long window) : m_window(window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  m_display = d;
  m_moveResize = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
  // Requests to the manager go to the root with the substructure masks; any client may listen.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSelectInput(d, window, LeaveWindowMask | FocusChangeMask);
  XSync(d, False);
}

MoveWatch::~MoveWatch() {
  if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
}

void MoveWatch::Look() {
  auto* d = static_cast<Display*>(m_display);
  if (!d) return;
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    constexpr long kMove = 8, kCancel = 11;  // _NET_WM_MOVERESIZE_MOVE, _NET_WM_MOVERESIZE_CANCEL
    if (e.type == ClientMessage && e.xclient.message_type == m_moveResize && e.xclient.window == m_window &&
        e.xclient.format == 32) {
      if (e.xclient.data.l[2] == kMove) {
        ++m_requests;
        m_taken = false;
      }
      if (e.xclient.data.l[2] == kCancel) ++m_cancels;
    }
    // Managers take the pointer, and the keyboard for their keys, for the move: the window sees
    // either leave it for a grab.
    if ((e.type == LeaveNotify && e.xcrossing.window == m_window && e.xcrossing.mode == NotifyGrab) ||
        (e.type == FocusOut && e.xfocus.window == m_window && e.xfocus.mode == NotifyGrab))
      m_taken = m_requests > 0;
  }
}

}  // namespace e2e
