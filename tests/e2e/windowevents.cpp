/*
 * Keeps the set of the root's shown children and uses the server's reports to wake waits early.
 * The set is seeded from a query of the window tree and then updated from the root's substructure
 * events. WaitFor alternates between checking its condition and Drain, which takes in every queued
 * event.
 */
#include "tests/e2e/windowevents.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <thread>

namespace e2e {

namespace {

// A window may go between the list of the root's children and the look at it.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

WindowEvents::WindowEvents(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  m_display = d;
  const Window root = DefaultRootWindow(d);
  // Top-level windows are the root's children: it reports each made, shown, hidden, moved or gone.
  XSelectInput(d, root, SubstructureNotifyMask);
  // Selecting before the tree is queried means a window shown in between is either found by the
  // query or reported afterwards.
  XSync(d, False);
  Window rootAgain = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  const auto previous = XSetErrorHandler(IgnoreError);
  if (XQueryTree(d, root, &rootAgain, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) m_shown.insert(children[i]);
    }
    if (children) XFree(children);
  }
  // Synced before the old handler comes back, so errors caused by the look are still ignored.
  XSync(d, False);
  XSetErrorHandler(previous);
}

WindowEvents::~WindowEvents() {
  if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
}

bool WindowEvents::Drain(std::chrono::milliseconds wait) {
  auto* d = static_cast<Display*>(m_display);
  if (XPending(d) == 0) {
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
  }
  const Window root = DefaultRootWindow(d);
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root) m_shown.insert(e.xmap.window);
    if (e.type == UnmapNotify && e.xunmap.event == root) m_shown.erase(e.xunmap.window);
    if (e.type == DestroyNotify && e.xdestroywindow.event == root) m_shown.erase(e.xdestroywindow.window);
    // A window reparented into a frame is no longer the root's child, so it leaves the set; its
    // frame enters with its own MapNotify.
    if (e.type == ReparentNotify && e.xreparent.event == root && e.xreparent.parent != root)
      m_shown.erase(e.xreparent.window);
  }
  return true;
}

bool WindowEvents::WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done,
                           std::chrono::milliseconds recheck) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return false;
    // Drain returns as soon as something arrives. With recheck 100 and 1000 ms left, a reported
    // change is seen at once and an unreported one within about 100 ms.
    const auto wait = std::min(left, recheck);
    if (m_display)
      Drain(wait);
    else
      std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(50)));
  }
}

}  // namespace e2e
