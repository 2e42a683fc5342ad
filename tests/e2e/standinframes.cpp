/*
 * Runs a window manager that reparents each window it is asked to map into a frame window of its
 * own, `inset` pixels bigger on every side. Frames keeps a map from each window to its frame: an
 * entry is added on the window's first map request and removed when the window is destroyed.
 * Frames handles the events StandInManager passes it on the manager's thread. A framed window's
 * moves go to its frame and its sizes go to both. After each map or change, the window is sent a
 * ConfigureNotify that places it at (inset, inset).
 */
#include "tests/e2e/standinframes.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <memory>
#include <utility>

namespace e2e {

namespace {

// Background pixel of each frame, which is what shows in the inset around a window.
constexpr unsigned long kFrameColour = 0x808080;

class Frames {
 public:
  Frames(Display* d, int frameX, int frameY, int inset) : m_d(d), m_x(frameX), m_y(frameY), m_inset(inset) {}

  void Handle(const XEvent& e) {
    switch (e.type) {
      case MapRequest:
        Map(e.xmaprequest.window);
        break;
      case ConfigureRequest:
        Configure(e.xconfigurerequest);
        break;
      case UnmapNotify:
        // Only the unmap reported through the frame's own selection hides the frame. The entry
        // stays in the map, so a later map request finds it and shows the frame again.
        if (auto it = m_frames.find(e.xunmap.window); it != m_frames.end() && e.xunmap.event == it->second)
          XUnmapWindow(m_d, it->second);
        break;
      case DestroyNotify:
        // The frame is destroyed and the entry dropped, so a window later given the same id is
        // framed afresh.
        if (auto it = m_frames.find(e.xdestroywindow.window); it != m_frames.end()) {
          XDestroyWindow(m_d, it->second);
          m_frames.erase(it);
        }
        break;
      default:
        break;
    }
  }

 private:
  // The first window goes where the manager likes, the others where they asked to be.
  void Map(Window client) {
    auto it = m_frames.find(client);
    if (it == m_frames.end()) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(m_d, client, &a)) return;
      // std::exchange returns the old flag and sets it, so only the first new window ever is
      // placed at (frameX, frameY).
      const bool first = std::exchange(m_placedFirst, true) == false;
      // The frame's corner sits inset up and left of where the window asked, so the window keeps
      // its own place on the screen: inset 10 and a window at (100, 50) give a frame at (90, 40).
      const int x = first ? m_x : a.x - m_inset, y = first ? m_y : a.y - m_inset;
      const Window frame =
          XCreateSimpleWindow(m_d, DefaultRootWindow(m_d), x, y, static_cast<unsigned>(a.width + 2 * m_inset),
                              static_cast<unsigned>(a.height + 2 * m_inset), 0, 0, kFrameColour);
      // The window is now the frame's child, so the root's selection no longer covers it.
      // SubstructureRedirectMask on the frame brings the window's map and configure requests back
      // here as requests, and SubstructureNotifyMask brings its unmaps and destroys.
      XSelectInput(m_d, frame, SubstructureRedirectMask | SubstructureNotifyMask);
      // On the save-set, the window goes back to the root when this connection closes instead of
      // going with its frame.
      XAddToSaveSet(m_d, client);
      XReparentWindow(m_d, client, frame, m_inset, m_inset);
      it = m_frames.emplace(client, frame).first;
    }
    XMapWindow(m_d, client);
    // Raised so that a frame shown again comes above the others.
    XMapRaised(m_d, it->second);
    TellPlace(client);
  }

  // A framed window's place is its frame's, `inset` pixels up and left; the others are left be.
  void Configure(const XConfigureRequestEvent& r) {
    auto it = m_frames.find(r.window);
    if (it == m_frames.end()) {
      XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(m_d, r.window, static_cast<unsigned>(r.value_mask), &c);
      return;
    }
    XWindowAttributes client, frame;
    if (!XGetWindowAttributes(m_d, r.window, &client) || !XGetWindowAttributes(m_d, it->second, &frame))
      return;
    const int width = (r.value_mask & CWWidth) ? r.width : client.width;
    const int height = (r.value_mask & CWHeight) ? r.height : client.height;
    // Example: with inset 10, a request to move to x 200 puts the frame at 190, so the window, 10
    // inside it, is at 200 on the screen.
    const int x = (r.value_mask & CWX) ? r.x - m_inset : frame.x;
    const int y = (r.value_mask & CWY) ? r.y - m_inset : frame.y;
    XMoveResizeWindow(m_d, it->second, x, y, static_cast<unsigned>(width + 2 * m_inset),
                      static_cast<unsigned>(height + 2 * m_inset));
    // The window stays at (inset, inset) inside its frame; only its size follows the request.
    XResizeWindow(m_d, r.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    TellPlace(r.window);
  }

  // The window's place as its place inside the frame, which is not where it is on the screen.
  void TellPlace(Window client) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_d, client, &a)) return;
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = client;
    e.xconfigure.window = client;
    e.xconfigure.x = m_inset;
    e.xconfigure.y = m_inset;
    e.xconfigure.width = a.width;
    e.xconfigure.height = a.height;
    e.xconfigure.above = None;
    e.xconfigure.override_redirect = False;
    // Not propagated, so only listeners for StructureNotify on the window itself get this
    // synthetic event.
    XSendEvent(m_d, client, False, StructureNotifyMask, &e);
  }

  Display* m_d;
  int m_x, m_y, m_inset;
  bool m_placedFirst = false;
  std::map<Window, Window> m_frames;  // window -> its frame
};

}  // namespace

StandInFrames::StandInFrames(const std::string& display, int frameX, int frameY, int inset)
    : m_manager(display) {
  if (!m_manager.Ok()) return;
  // Frames is built only after a successful takeover. The shared_ptr held by the handler keeps it
  // alive for as long as the manager keeps that handler.
  auto frames =
      std::make_shared<Frames>(static_cast<Display*>(m_manager.Connection()), frameX, frameY, inset);
  m_manager.Start([frames](const void* e) { frames->Handle(*static_cast<const XEvent*>(e)); });
}

}  // namespace e2e
