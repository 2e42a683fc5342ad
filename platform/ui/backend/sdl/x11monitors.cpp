/*
 * Reads the monitor rectangles of an X screen and tells which X events mean they must be read
 * again. Read tries RandR 1.5 monitors first, then Xinerama screens, then the whole default
 * screen, and clips each one to the current desktop's _NET_WORKAREA entry through
 * ui::MonitorWorkArea. ChangedBy depends on the constructor having run first: it selects RandR
 * change events and PropertyChangeMask on the root, keeps SDL's own root mask, and records the
 * RandR event base that ChangedBy compares against.
 */
#include "platform/ui/backend/sdl/x11monitors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "platform/ui/backend/sdl/x11.h"

namespace zorbel::sdl {
namespace {

// Turns an origin and a size into a RECT whose right and bottom lie past the last pixel: At(10,
// 20, 100, 50) gives {10, 20, 110, 70}.
RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// Up to `count` CARDINALs of the root's property `name`.
std::vector<long> RootCardinals(::Display* display, const char* name, long count) {
  std::vector<long> values;
  Atom type = None;
  int format = 0;
  unsigned long got = 0, after = 0;
  unsigned char* data = nullptr;
  // The offset and length are in 32-bit units, so `count` caps how many values are read; a missing
  // property, or one of another type or format, leaves the result empty.
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, count,
                         False, XA_CARDINAL, &type, &format, &got, &after, &data) == Success &&
      data && type == XA_CARDINAL && format == 32) {
    // Xlib returns format-32 data as an array of long, whatever the size of long, so it is read as
    // long.
    const auto* words = reinterpret_cast<const long*>(data);
    values.assign(words, words + got);
  }
  if (data) XFree(data);
  return values;
}

// The work area of the current desktop; false where the manager names none.
bool DesktopWorkArea(::Display* display, RECT* work) {
  const std::vector<long> current = RootCardinals(display, "_NET_CURRENT_DESKTOP", 1);
  // Without _NET_CURRENT_DESKTOP, desktop 0 is taken.
  const long desktop = current.empty() ? 0 : current[0];
  constexpr long kDesktopsRead = 64, kPerDesktop = 4;
  // _NET_WORKAREA holds x, y, width and height for each desktop in turn; only the first 64
  // desktops are read.
  const std::vector<long> areas = RootCardinals(display, "_NET_WORKAREA", kDesktopsRead * kPerDesktop);
  // A desktop number outside 0..63 falls back to desktop 0; desktop 2 starts at index 8.
  const size_t first =
      static_cast<size_t>(desktop >= 0 && desktop < kDesktopsRead ? desktop : 0) * kPerDesktop;
  // A property too short to hold the chosen desktop, or one with a zero or negative size, counts
  // as no work area.
  if (areas.size() < first + kPerDesktop || areas[first + 2] <= 0 || areas[first + 3] <= 0) return false;
  *work = At(static_cast<int>(areas[first]), static_cast<int>(areas[first + 1]),
             static_cast<int>(areas[first + 2]), static_cast<int>(areas[first + 3]));
  return true;
}

std::vector<ui::MonitorArea> RandrMonitors(::Display* display) {
  std::vector<ui::MonitorArea> out;
  int events = 0, errors = 0, major = 0, minor = 0;
  // XRRGetMonitors needs RandR 1.5; an older or absent extension gives an empty list, so Read
  // falls back to Xinerama.
  if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5))
    return out;
  int count = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  // Monitors without a size are skipped.
  for (int i = 0; list && i < count; ++i)
    if (list[i].width > 0 && list[i].height > 0)
      out.push_back({At(list[i].x, list[i].y, list[i].width, list[i].height), {}, list[i].primary != 0});
  if (list) XRRFreeMonitors(list);
  return out;
}

std::vector<ui::MonitorArea> XineramaMonitors(::Display* display) {
  std::vector<ui::MonitorArea> out;
  int events = 0, errors = 0;
  // Xinerama that is present but inactive also counts as none.
  if (!XineramaQueryExtension(display, &events, &errors) || !XineramaIsActive(display)) return out;
  int count = 0;
  XineramaScreenInfo* list = XineramaQueryScreens(display, &count);
  // Xinerama has no primary screen; the first stands for it.
  for (int i = 0; list && i < count; ++i)
    if (list[i].width > 0 && list[i].height > 0)
      out.push_back({At(list[i].x_org, list[i].y_org, list[i].width, list[i].height), {}, i == 0});
  if (list) XFree(list);
  return out;
}

}  // namespace

MonitorWatch::MonitorWatch(::Display* display)
    : m_display(display),
      m_workArea(XInternAtom(display, "_NET_WORKAREA", False)),
      m_currentDesktop(XInternAtom(display, "_NET_CURRENT_DESKTOP", False)) {
  const ::Window root = DefaultRootWindow(display);
  int events = 0, errors = 0;
  // Without RandR, m_randrEvents stays -1 and ChangedBy never matches a RandR event.
  if (XRRQueryExtension(display, &events, &errors)) {
    m_randrEvents = events;
    // SDL asks for output changes on the root too, and a client has one RandR mask per window.
    XRRSelectInput(display, root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  }
  // A client has one event mask per window: SDL's stays.
  XWindowAttributes a;
  // When the root's attributes cannot be read, only PropertyChangeMask is selected.
  const long mask = XGetWindowAttributes(display, root, &a) ? a.your_event_mask : NoEventMask;
  XSelectInput(display, root, mask | PropertyChangeMask);
  // Sends the selections now instead of leaving them queued until the next request.
  XFlush(display);
}

std::unique_ptr<MonitorWatch> MonitorWatch::Open(SDL_Window* window) {
  ::Display* display = DisplayOf(window, nullptr);
  return display ? std::make_unique<MonitorWatch>(display) : nullptr;
}

std::vector<ui::MonitorArea> MonitorWatch::Read() const {
  ::Display* display = m_display;
  std::vector<ui::MonitorArea> monitors = RandrMonitors(display);
  if (monitors.empty()) monitors = XineramaMonitors(display);
  if (monitors.empty()) {
    const int screen = DefaultScreen(display);
    // Only when neither extension names a monitor: the default screen at its full size, as the one
    // primary monitor.
    monitors.push_back({At(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)), {}, true});
  }
  RECT work{};
  const bool named = DesktopWorkArea(display, &work);
  // Every monitor is clipped against the same work area of the current desktop; without one, a
  // monitor's work area is the whole monitor.
  for (ui::MonitorArea& m : monitors) m.work = named ? ui::MonitorWorkArea(m.monitor, work) : m.monitor;
  return monitors;
}

bool MonitorWatch::ChangedBy(const void* message) const {
  const auto* m = static_cast<const SDL_SysWMmsg*>(message);
  // Null and non-X11 messages are never changes.
  if (!m || m->subsystem != SDL_SYSWM_X11) return false;
  // Copied because XRRUpdateConfiguration takes a non-const event.
  XEvent e = m->msg.x11.event;
  // The screen's change itself does not always come through SDL; an output's or a CRTC's does.
  if (m_randrEvents >= 0 &&
      (e.type == m_randrEvents + RRScreenChangeNotify || e.type == m_randrEvents + RRNotify)) {
    // Xlib's idea of the screen's size follows.
    XRRUpdateConfiguration(&e);
    return true;
  }
  // Of the root's property changes, only those to the work area or to the current desktop count.
  return e.type == PropertyNotify && e.xproperty.window == DefaultRootWindow(m_display) &&
         (e.xproperty.atom == m_workArea || e.xproperty.atom == m_currentDesktop);
}

}  // namespace zorbel::sdl
