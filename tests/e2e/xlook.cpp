#include "tests/e2e/xlook.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace e2e::xlook {
namespace {

// A connection of its own for one look. A server that goes while it looks (a test that ends its
// server) leaves the look empty: the connection's exit handler returns instead of ending the test.
struct Connection {
  explicit Connection(const std::string& display) : d(XOpenDisplay(display.c_str())) {
    if (d)
      XSetIOErrorExitHandler(
          d, [](Display*, void*) {}, nullptr);
  }
  ~Connection() {
    if (d) XCloseDisplay(d);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* d;
};

// Errors for windows that went meanwhile are expected: they make the look find nothing.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

std::string NameOf(Display* d, Window w) {
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && type == utf8 && format == 8)
    name.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  if (!name.empty()) return name;
  XTextProperty text{};
  if (XGetWMName(d, w, &text) && text.value) {
    name.assign(reinterpret_cast<const char*>(text.value), text.nitems);
    XFree(text.value);
  }
  return name;
}

long PidOf(Display* d, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && type == XA_CARDINAL && format == 32 && count == 1)
    pid = *reinterpret_cast<const long*>(data);
  if (data) XFree(data);
  return pid;
}

// Walks the window tree from `w` depth first, the way xdotool searches it, and hands `take` each
// viewable window until it says it has enough.
template <typename Take>
bool Walk(Display* d, Window w, Take& take) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && take(w)) return true;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
  std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
  for (unsigned i = 0; i < count; ++i)
    if (Walk(d, children[i], take)) return true;
  return false;
}

// Runs `look` on a connection of its own to `display`, with errors for windows that went meanwhile
// ignored; `none` where the server cannot be reached.
template <typename Result, typename Look>
Result Looking(const std::string& display, Result none, Look look) {
  Connection c(display);
  if (!c.d) return none;
  XErrorHandler was = XSetErrorHandler(IgnoreError);
  Result out = look(c.d);
  XSync(c.d, False);
  XSetErrorHandler(was);
  return out;
}

}  // namespace

std::optional<Box> PlaceOf(const std::string& display, unsigned long id) {
  if (id == 0) return std::nullopt;
  return Looking(display, std::optional<Box>(), [&](Display* d) -> std::optional<Box> {
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(d, id, &a) ||
        !XTranslateCoordinates(d, id, a.root, -a.border_width, -a.border_width, &x, &y, &child))
      return std::nullopt;
    return Box{x, y, a.width, a.height};
  });
}

std::string ViewableNamed(const std::string& display, const std::string& name) {
  return Looking(display, std::string(), [&](Display* d) {
    Window found = 0;
    auto take = [&](Window w) { return NameOf(d, w) == name && (found = w) != 0; };
    return Walk(d, DefaultRootWindow(d), take) ? std::to_string(found) : std::string();
  });
}

std::string NameOf(const std::string& display, unsigned long id) {
  if (id == 0) return "";
  return Looking(display, std::string(), [&](Display* d) { return NameOf(d, id); });
}

unsigned long Focus(const std::string& display) {
  return Looking(display, 0ul, [&](Display* d) -> unsigned long {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot) return 0;
    const Atom state = XInternAtom(d, "WM_STATE", False);
    for (Window w = focus; w != None;) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      const bool client = XGetWindowProperty(d, w, state, 0, 0, False, AnyPropertyType, &type, &format,
                                             &count, &after, &data) == Success &&
                          type != None;
      if (data) XFree(data);
      if (client) return w;
      Window root = 0, parent = None, *children = nullptr;
      unsigned n = 0;
      if (!XQueryTree(d, w, &root, &parent, &children, &n)) break;
      if (children) XFree(children);
      w = parent == root ? None : parent;
    }
    return focus;
  });
}

std::vector<std::string> ViewableOf(const std::string& display, long pid) {
  return Looking(display, std::vector<std::string>(), [&](Display* d) {
    std::vector<std::string> ids;
    auto take = [&](Window w) {
      if (PidOf(d, w) == pid) ids.push_back(std::to_string(w));
      return false;
    };
    Walk(d, DefaultRootWindow(d), take);
    return ids;
  });
}

}  // namespace e2e::xlook
