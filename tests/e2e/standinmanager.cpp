/*
 * Takes over a display's window management by selecting redirection on its root, which the server
 * grants to one client at a time. It then runs a thread that feeds each event to the handler given
 * to Start. A pipe wakes that thread from its poll when the object is destroyed, and the display
 * is closed only after the thread has been joined.
 */
#include "tests/e2e/standinmanager.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <utility>

namespace e2e {

namespace {

// Windows go away under the manager at any time; their errors end nothing.
bool g_otherManager = false;
// Xlib has one handler for the whole process: the one before the stand-in's comes back with it.
XErrorHandler g_previousHandler = nullptr;
int NoteError(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) g_otherManager = true;
  return 0;
}

}  // namespace

StandInManager::StandInManager(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d || ::pipe(m_stopPipe) != 0) {
    if (d) XCloseDisplay(d);
    return;
  }
  g_otherManager = false;
  g_previousHandler = XSetErrorHandler(&NoteError);
  XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
  // XSync makes the server answer the selection now, so any BadAccess from another manager has
  // reached NoteError before the flag is read.
  XSync(d, False);
  if (g_otherManager) {
    XCloseDisplay(d);
    XSetErrorHandler(g_previousHandler);
    return;
  }
  m_display = d;
}

void StandInManager::Start(std::function<void(const void* event)> handle) {
  if (!m_display || m_thread.joinable()) return;
  m_handle = std::move(handle);
  m_thread = std::thread([this] { Run(); });
}

StandInManager::~StandInManager() {
  if (m_thread.joinable()) {
    const char stop = 0;
    [[maybe_unused]] const ssize_t put = ::write(m_stopPipe[1], &stop, 1);
    m_thread.join();
  }
  if (m_display) {
    XCloseDisplay(static_cast<Display*>(m_display));
    XSetErrorHandler(g_previousHandler);
  }
  for (int fd : m_stopPipe)
    if (fd >= 0) ::close(fd);
}

void StandInManager::Run() {
  auto* d = static_cast<Display*>(m_display);
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      m_handle(&e);
    }
    XFlush(d);
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    // Ends the thread when the stop byte arrives or poll fails. Data from the server is read by
    // XPending on the next turn.
    if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
  }
}

}  // namespace e2e
