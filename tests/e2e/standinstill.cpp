/*
 * Runs a window manager that maps what it is asked to, refuses moves of mapped windows, and
 * maximises and restores windows through _NET_WM_STATE client messages. Announce first writes the
 * EWMH properties on the root that tell programs a manager is present, what it supports and the
 * work area. Still then handles events on the manager's thread and keeps each maximised window's
 * place and size from before. A window with an entry counts as maximised, and its entry goes when
 * it is restored or destroyed.
 */
#include "tests/e2e/standinstill.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace e2e {

namespace {

struct Area {
  int x, y, width, height;
};

// The screen less `panel` pixels at its bottom.
Area WorkArea(Display* d, int panel) {
  XWindowAttributes a;
  XGetWindowAttributes(d, DefaultRootWindow(d), &a);
  // Example: a 1024x768 root and a panel of 32 give {0, 0, 1024, 736}.
  return Area{0, 0, a.width, a.height - panel};
}

// What a program reads to know a manager runs, what it does and where windows belong; on the
// server when this returns.
void Announce(Display* d, int panel) {
  const auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
  const Window root = DefaultRootWindow(d);
  // A one-pixel window placed off the screen and never mapped, which serves as the check window.
  const Window check = XCreateSimpleWindow(d, root, -1, -1, 1, 1, 0, 0, 0);
  // The check window names itself as well as being named on the root, as EWMH has a manager do.
  for (Window on : {root, check})
    XChangeProperty(d, on, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  const Atom supported[] = {atom("_NET_WM_STATE"), atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                            atom("_NET_WM_STATE_MAXIMIZED_HORZ"), atom("_NET_WORKAREA"),
                            atom("_NET_SUPPORTING_WM_CHECK")};
  XChangeProperty(d, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), static_cast<int>(std::size(supported)));
  const Area work = WorkArea(d, panel);
  const long area[] = {work.x, work.y, work.width, work.height};
  XChangeProperty(d, root, atom("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  XSync(d, False);
}

class Still {
 public:
  Still(Display* d, int panel) : m_d(d), m_work(WorkArea(d, panel)) {}

  void Handle(const XEvent& e) {
    switch (e.type) {
      case MapRequest:
        XMapWindow(m_d, e.xmaprequest.window);
        break;
      case ConfigureRequest:
        Configure(e.xconfigurerequest);
        break;
      case ClientMessage:
        if (e.xclient.message_type == Named("_NET_WM_STATE")) ChangeState(e.xclient);
        break;
      case DestroyNotify:
        m_restored.erase(e.xdestroywindow.window);
        break;
      default:
        break;
    }
  }

 private:
  Atom Named(const char* name) { return XInternAtom(m_d, name, False); }

  // A mapped window keeps its place; all else it asks for it gets.
  void Configure(const XConfigureRequestEvent& r) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_d, r.window, &a)) return;
    unsigned long mask = r.value_mask;
    // Dropping CWX and CWY keeps a shown window where it is, while its size, border and stacking
    // still change. An unmapped window may still be placed anywhere.
    if (a.map_state != IsUnmapped) mask &= ~static_cast<unsigned long>(CWX | CWY);
    XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
    XConfigureWindow(m_d, r.window, static_cast<unsigned>(mask), &c);
  }

  // Maximised: the work area, its place and size from before kept; restored: those again.
  void ChangeState(const XClientMessageEvent& m) {
    const Atom vert = Named("_NET_WM_STATE_MAXIMIZED_VERT"), horz = Named("_NET_WM_STATE_MAXIMIZED_HORZ");
    const auto asked = [&](Atom a) {
      // data.l[1] and data.l[2] hold the one or two states the message concerns; either maximised
      // state alone changes both.
      return static_cast<Atom>(m.data.l[1]) == a || static_cast<Atom>(m.data.l[2]) == a;
    };
    if (!asked(vert) && !asked(horz)) return;
    const Window w = m.window;
    const bool maximised = m_restored.count(w) > 0;
    const long action = m.data.l[0];
    // In EWMH, action 0 removes, 1 adds and 2 toggles. Example: action 2 on a window with no entry
    // gives want true, so it is maximised. Action 0 on such a window gives want false, equal to
    // its state, and nothing happens.
    const bool want = action == 1 || (action == 2 && !maximised);
    if (want == maximised) return;
    if (want) {
      XWindowAttributes a;
      Window child = None;
      int x = 0, y = 0;
      // The corner is taken in root coordinates, because that is where restoring moves the window
      // back to.
      if (!XGetWindowAttributes(m_d, w, &a) ||
          !XTranslateCoordinates(m_d, w, DefaultRootWindow(m_d), 0, 0, &x, &y, &child))
        return;
      m_restored[w] = Area{x, y, a.width, a.height};
      XMoveResizeWindow(m_d, w, m_work.x, m_work.y, static_cast<unsigned>(m_work.width),
                        static_cast<unsigned>(m_work.height));
    } else {
      // The window is put back from its kept entry, which is then dropped so the window counts as
      // not maximised.
      const Area back = m_restored[w];
      m_restored.erase(w);
      XMoveResizeWindow(m_d, w, back.x, back.y, static_cast<unsigned>(back.width),
                        static_cast<unsigned>(back.height));
    }
    SetState(w, want, {vert, horz});
  }

  // The window's _NET_WM_STATE with the maximised states in it or out of it.
  void SetState(Window w, bool in, std::vector<Atom> states) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> now;
    // Reads at most 64 atoms of the current state. When the property is missing or not 32-bit,
    // `now` stays empty.
    if (XGetWindowProperty(m_d, w, Named("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32)
      now.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data) XFree(data);
    // Both maximised states are taken out first and added back only when `in`, so neither appears
    // twice.
    std::erase_if(now, [&](Atom a) { return std::find(states.begin(), states.end(), a) != states.end(); });
    if (in) now.insert(now.end(), states.begin(), states.end());
    XChangeProperty(m_d, w, Named("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(now.data()), static_cast<int>(now.size()));
  }

  Display* m_d;
  Area m_work;
  std::map<Window, Area> m_restored;  // maximised window -> its place and size from before
};

}  // namespace

StandInStill::StandInStill(const std::string& display, int panel) : m_manager(display) {
  if (!m_manager.Ok()) return;
  auto* d = static_cast<Display*>(m_manager.Connection());
  Announce(d, panel);
  // The shared_ptr captured by the handler keeps Still alive for as long as the manager runs it.
  auto still = std::make_shared<Still>(d, panel);
  m_manager.Start([still](const void* e) { still->Handle(*static_cast<const XEvent*>(e)); });
}

}  // namespace e2e
