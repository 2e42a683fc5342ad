#include "platform/ui/backend/sdl/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <type_traits>

#include "platform/core/trace.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/sdl/desktoprole.h"
#include "platform/ui/displaylost.h"

namespace zorbel::sdl {

static_assert(std::is_same_v<::Window, unsigned long>, "x11.h names X windows as Xlib does");

::Display* DisplayOf(SDL_Window* window, ::Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (xwindow) *xwindow = info.info.x11.window;
  return info.info.x11.display;
}

namespace {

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

std::optional<PixelTarget> RgbWordsTarget(SDL_Window* window) {
  ::Window xwindow = 0;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display) return PixelTarget{};
  // A round trip after the window's making: an error in reply means the server has no window.
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, xwindow, &a)) return std::nullopt;
  if (!a.visual) return PixelTarget{};
  const std::uint32_t probe = 1;
  const bool hostLsbFirst = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  const bool words = (a.depth == 24 || a.depth == 32) &&
                     (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) &&
                     a.visual->red_mask == 0xFF0000 && a.visual->green_mask == 0x00FF00 &&
                     a.visual->blue_mask == 0x0000FF && (ImageByteOrder(display) == LSBFirst) == hostLsbFirst;
  return words ? PixelTarget{a.visual, a.depth} : PixelTarget{};
}

void DestroyUnmadeWindow(SDL_Window* window) {
  ::Window xwindow = 0;
  if (::Display* display = DisplayOf(window, &xwindow)) {
    // Left in the queue when SDL does not wait: no window has the number then, and SDL passes it by.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = display;
    unmapped.xunmap.event = xwindow;
    unmapped.xunmap.window = xwindow;
    XPutBackEvent(display, &unmapped);
  }
  SDL_DestroyWindow(window);
}

void ReleasePixelTarget(SDL_Window* window, PixelTarget& target) {
  ::Display* display = DisplayOf(window, nullptr);
  if (display && target.gc) XFreeGC(display, static_cast<GC>(target.gc));
  target.gc = nullptr;
}

class SharedMemory {
 public:
  explicit SharedMemory(::Display* d) : display(d) {}
  std::mutex mutex;    // guards `display` and every segment's put state
  ::Display* display;  // null once the connection is closing
};

namespace {

// Set while the trial segment is attached: whether the server refused it.
bool g_attachRefused = false;
int NoteAttachError(::Display*, XErrorEvent*) {
  g_attachRefused = true;
  return 0;
}

// Makes a segment of `bytes` and asks the server to attach it; false when no segment can be made.
// The segment is marked for removal as soon as we hold it: it goes when both sides let go of it,
// also when the program ends abruptly (the server attaches it by id all the same).
bool AttachSegment(::Display* d, std::size_t bytes, XShmSegmentInfo* info) {
  info->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (info->shmid < 0) return false;
  void* memory = shmat(info->shmid, nullptr, 0);
  shmctl(info->shmid, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) return false;
  info->shmaddr = static_cast<char*>(memory);
  info->readOnly = True;
  return XShmAttach(d, info) != 0;
}

// The pixels of one window surface, in a segment the server has attached. A put hands the server
// the segment's address; the server reads the pixels when it carries the request out and then
// sends a completion event, which the event loop reads with the others.
class Segment final : public PixelStore {
 public:
  Segment(std::shared_ptr<SharedMemory> shared, int strideWords, int height)
      : m_shared(std::move(shared)), m_strideWords(strideWords), m_height(height) {}
  ~Segment() override {
    {
      std::lock_guard<std::mutex> lk(m_shared->mutex);
      // The server carries out a put still on its way before it lets go.
      if (m_attached && m_shared->display) XShmDetach(m_shared->display, &m_info);
      if (m_image) {
        m_image->data = nullptr;
        XDestroyImage(m_image);
      }
    }
    if (m_info.shmaddr) shmdt(m_info.shmaddr);
  }
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;

  std::uint32_t* Words() override { return reinterpret_cast<std::uint32_t*>(m_info.shmaddr); }
  int StrideWords() const override { return m_strideWords; }
  void AwaitReader() override {
    std::lock_guard<std::mutex> lk(m_shared->mutex);
    ::Display* d = m_shared->display;
    if (!m_putPending || !d) return;
    // Usually the completion event was read long ago; else what has come, and only then a wait.
    if (LastKnownRequestProcessed(d) < m_lastPut) XEventsQueued(d, QueuedAfterReading);
    if (LastKnownRequestProcessed(d) < m_lastPut) XSync(d, False);
    m_putPending = false;
  }

  // With the shared memory's mutex held.
  bool Attach() {
    m_attached = AttachSegment(
        m_shared->display, static_cast<std::size_t>(m_strideWords) * 4 * static_cast<std::size_t>(m_height),
        &m_info);
    return m_attached;
  }

  // With the shared memory's mutex held; false when this segment cannot go to `d`.
  bool Put(::Display* d, ::Window xwindow, GC gc, Visual* visual, int depth, int x, int y, int width,
           int height) {
    if (d != m_shared->display || !m_attached) return false;
    if (m_image && (m_image->depth != depth || m_visual != visual)) {
      m_image->data = nullptr;
      XDestroyImage(m_image);
      m_image = nullptr;
    }
    if (!m_image) {
      m_image = XShmCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, m_info.shmaddr, &m_info,
                                static_cast<unsigned>(m_strideWords), static_cast<unsigned>(m_height));
      m_visual = visual;
      if (m_image && m_image->bytes_per_line != m_strideWords * 4) {
        m_image->data = nullptr;
        XDestroyImage(m_image);
        m_image = nullptr;
      }
      if (!m_image) return false;
    }
    m_lastPut = NextRequest(d);
    m_putPending = true;
    XShmPutImage(d, xwindow, gc, m_image, x, y, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), True);
    return true;
  }

  SharedMemory& Shared() { return *m_shared; }

 private:
  std::shared_ptr<SharedMemory> m_shared;
  int m_strideWords, m_height;
  XShmSegmentInfo m_info{};  // the image keeps its address: the segment stays where it is
  XImage* m_image = nullptr;
  Visual* m_visual = nullptr;
  bool m_attached = false;
  bool m_putPending = false;
  unsigned long m_lastPut = 0;
};

}  // namespace

std::shared_ptr<SharedMemory> OpenSharedMemory(SDL_Window* window) {
  ::Display* display = DisplayOf(window, nullptr);
  if (!display || !XShmQueryExtension(display)) return nullptr;
  // Whether the server can reach our segments (not from another machine), asked once with a small
  // one made the way every window's is. A refusal comes as an error some time later: wait for the
  // server's word, with the errors of earlier requests reported as usual.
  XSync(display, False);
  g_attachRefused = false;
  XErrorHandler previous = XSetErrorHandler(&NoteAttachError);
  XShmSegmentInfo trial{};
  const bool sent = AttachSegment(display, 4096, &trial);
  XSync(display, False);
  XSetErrorHandler(previous);
  const bool attached = sent && !g_attachRefused;
  if (attached) XShmDetach(display, &trial);
  if (trial.shmaddr) shmdt(trial.shmaddr);
  return attached ? std::make_shared<SharedMemory>(display) : nullptr;
}

void CloseSharedMemory(SharedMemory& shared) {
  std::lock_guard<std::mutex> lk(shared.mutex);
  shared.display = nullptr;
}

std::shared_ptr<Surface> MakeSharedSurface(const std::shared_ptr<SharedMemory>& shared, int width, int height,
                                           double scale) {
  if (!shared || width < 1 || height < 1) return nullptr;
  // Let go of (after the lock) when it cannot be attached.
  auto segment = std::make_unique<Segment>(shared, DevicePixels(width, scale), DevicePixels(height, scale));
  {
    std::lock_guard<std::mutex> lk(shared->mutex);
    if (!shared->display || !segment->Attach()) return nullptr;
  }
  return Surface::CreateOver(std::move(segment), width, height, scale);
}

void PutPixels(SDL_Window* window, PixelTarget& target, Surface& surface, int x, int y, int width,
               int height) {
  ::Window xwindow = 0;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display || !target.visual) return;
  if (!target.gc) target.gc = XCreateGC(display, xwindow, 0, nullptr);
  const auto gc = static_cast<GC>(target.gc);
  auto* visual = static_cast<Visual*>(target.visual);
  if (auto* segment = dynamic_cast<Segment*>(surface.Store())) {
    std::lock_guard<std::mutex> lk(segment->Shared().mutex);
    if (segment->Put(display, xwindow, gc, visual, target.depth, x, y, width, height)) {
      XFlush(display);
      return;
    }
  }
  XImage* image =
      XCreateImage(display, visual, static_cast<unsigned>(target.depth), ZPixmap, 0,
                   reinterpret_cast<char*>(surface.Pixels()), static_cast<unsigned>(surface.StrideWords()),
                   static_cast<unsigned>(surface.PixelHeight()), 32, surface.StrideWords() * 4);
  if (!image) return;
  XPutImage(display, xwindow, gc, image, x, y, x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  image->data = nullptr;  // the picture stays ours
  XDestroyImage(image);
  XFlush(display);
}

std::string XResourceValue(SDL_Window* window, const char* name) {
  ::Display* display = DisplayOf(window, nullptr);
  const char* all = display ? XResourceManagerString(display) : nullptr;
  if (!all) return {};
  // One "name:<blanks>value" a line; the last line of a name counts, as with xrdb.
  const std::string key = std::string(name) + ":";
  std::string value;
  for (const char* line = all; *line;) {
    const char* end = std::strchr(line, '\n');
    if (!end) end = line + std::strlen(line);
    if (static_cast<std::size_t>(end - line) >= key.size() &&
        std::strncmp(line, key.c_str(), key.size()) == 0) {
      const char* v = line + key.size();
      while (v < end && (*v == ' ' || *v == '\t')) ++v;
      const char* e = end;
      while (e > v && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) --e;
      value.assign(v, e);
    }
    line = *end ? end + 1 : end;
  }
  return value;
}

void KeepGoingOnXErrors() { XSetErrorHandler(&TraceXError); }

namespace {

// Xlib calls these once a connection is broken (the server ended, the socket closed); no request
// can be made on it any more, and Xlib's own handler would end the program through exit(), whose
// handlers (SDL's teardown among them) wait on the dead connection. The handler must not return.
[[noreturn]] void EndForLostConnection(::Display* display) {
  ui::EndForLostDisplay(display ? DisplayString(display) : nullptr);
}
int OnLostConnection(::Display* display) { EndForLostConnection(display); }
#ifdef ZORBEL_X11_IO_ERROR_EXIT
void OnLostConnectionExit(::Display* display, void*) { EndForLostConnection(display); }
#endif

}  // namespace

void EndWhenConnectionLost(SDL_Window* window) {
  // One handler for every connection of the process, also those SDL opens besides its main one.
  XSetIOErrorHandler(&OnLostConnection);
#ifdef ZORBEL_X11_IO_ERROR_EXIT
  if (::Display* display = DisplayOf(window, nullptr))
    XSetIOErrorExitHandler(display, &OnLostConnectionExit, nullptr);
#endif
}

namespace {

// Our X windows of `windows`, and their connection (null when none is an X window).
::Display* XWindowsOf(const std::vector<SDL_Window*>& windows, std::vector<::Window>* ours) {
  ::Display* display = nullptr;
  for (SDL_Window* w : windows) {
    ::Window x = None;
    if (::Display* d = DisplayOf(w, &x)) {
      display = d;
      ours->push_back(x);
    }
  }
  return display;
}

// The index in `ours` of the window that is `w` or holds it, -1 for none.
int OursHolding(::Display* display, const std::vector<::Window>& ours, ::Window w) {
  while (w != None) {
    if (auto it = std::find(ours.begin(), ours.end(), w); it != ours.end())
      return static_cast<int>(it - ours.begin());
    ::Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return -1;
    if (children) XFree(children);
    w = parent == root ? None : parent;
  }
  return -1;
}

Atom AtomNamed(::Display* display, const char* name) { return XInternAtom(display, name, False); }

// The source a request to the window manager names: an application, not a pager.
constexpr long kFromApplication = 1;

// Asks the window manager for `message` about `xwindow`, with up to five words of data.
void AskManager(::Display* display, ::Window xwindow, const char* message, std::initializer_list<long> data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xwindow;
  e.xclient.message_type = AtomNamed(display, message);
  e.xclient.format = 32;
  std::copy_n(data.begin(), std::min<std::size_t>(data.size(), std::size(e.xclient.data.l)),
              e.xclient.data.l);
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XFlush(display);
}

// Asks the window manager to add or remove one state, or two together, of a mapped window.
void SendStateChange(::Display* display, ::Window xwindow, bool add, Atom state, Atom second = None) {
  AskManager(display, xwindow, "_NET_WM_STATE",
             {add ? 1 : 0, static_cast<long>(state), static_cast<long>(second), kFromApplication});
}

// The atoms of the list property `name` of `xwindow` (empty when it has none).
std::vector<Atom> AtomsOf(::Display* display, ::Window xwindow, const char* name) {
  // Far more than any manager lists in _NET_SUPPORTED.
  constexpr long kMostAtoms = 4096;
  std::vector<Atom> atoms;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, xwindow, AtomNamed(display, name), 0, kMostAtoms, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32)
    atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
  if (data) XFree(data);
  return atoms;
}

// The atoms of the window's _NET_WM_STATE.
std::vector<Atom> StateOf(::Display* display, ::Window xwindow) {
  return AtomsOf(display, xwindow, "_NET_WM_STATE");
}

}  // namespace

bool HoldsKeyboardFocus(const std::vector<SDL_Window*>& windows) {
  std::vector<::Window> ours;
  ::Display* display = XWindowsOf(windows, &ours);
  if (!display) return false;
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
      if (std::find(ours.begin(), ours.end(), child) != ours.end()) return true;
      w = child;
    }
    return false;
  }
  return OursHolding(display, ours, focus) >= 0;
}

bool WindowManagerRuns(SDL_Window* window) {
  ::Display* display = DisplayOf(window, nullptr);
  if (!display) return false;
  const Atom check = AtomNamed(display, "_NET_SUPPORTING_WM_CHECK");
  const auto named = [&](::Window of) {
    ::Window named = None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
      named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return named;
  };
  const ::Window w = named(DefaultRootWindow(display));
  return w != None && named(w) == w;
}

int FocusedWindow(const std::vector<SDL_Window*>& windows) {
  std::vector<::Window> ours;
  ::Display* display = XWindowsOf(windows, &ours);
  if (!display) return -1;
  ::Window focus = None;
  int revert = RevertToNone;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return -1;
  return OursHolding(display, ours, focus);
}

namespace {

// Whether the X keyboard focus is in `xwindow` or a window inside it.
bool FocusWithin(::Display* display, ::Window xwindow) {
  ::Window focus = None;
  int revert = RevertToNone;
  XGetInputFocus(display, &focus, &revert);
  return focus != None && focus != PointerRoot && OursHolding(display, {xwindow}, focus) == 0;
}

// Whether the window manager lists `name` in the root's _NET_SUPPORTED.
bool ManagerSupports(::Display* display, const char* name) {
  const std::vector<Atom> supported = AtomsOf(display, DefaultRootWindow(display), "_NET_SUPPORTED");
  return std::find(supported.begin(), supported.end(), AtomNamed(display, name)) != supported.end();
}

// Where the pointer is, as the server has it now, relative to the root and to `xwindow`.
struct PointerNow {
  ::Window root = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
};
// False when the pointer is on another screen than `xwindow`.
bool QueryPointer(::Display* display, ::Window xwindow, PointerNow* now) {
  ::Window child = None;
  return XQueryPointer(display, xwindow, &now->root, &child, &now->rootX, &now->rootY, &now->x, &now->y,
                       &now->mask);
}

}  // namespace

bool ManagerMaximises(SDL_Window* window) {
  ::Display* display = DisplayOf(window, nullptr);
  return display && WindowManagerRuns(window) && ManagerSupports(display, "_NET_WM_STATE") &&
         ManagerSupports(display, "_NET_WM_STATE_MAXIMIZED_VERT") &&
         ManagerSupports(display, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void AskMaximised(SDL_Window* window, bool on) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display) return;
  SendStateChange(display, xwindow, on, AtomNamed(display, "_NET_WM_STATE_MAXIMIZED_VERT"),
                  AtomNamed(display, "_NET_WM_STATE_MAXIMIZED_HORZ"));
}

namespace {

// What a _NET_WM_MOVERESIZE request asks for.
constexpr long kMoveResizeMove = 8;
constexpr long kMoveResizeCancel = 11;

}  // namespace

bool TakeKeyboardWithoutManager(SDL_Window* window) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display || WindowManagerRuns(window) || FocusWithin(display, xwindow)) return false;
  // Should the window go without handing the focus on, it falls to the root, whose keys go to
  // the window under the pointer, rather than to no window at all.
  XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
  XSync(display, False);
  return true;
}

void PassKeyboardWithoutManager(SDL_Window* window, SDL_Window* to) {
  ::Window xwindow = None, xto = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display || !DisplayOf(to, &xto) || WindowManagerRuns(window) || !FocusWithin(display, xwindow)) return;
  XSetInputFocus(display, xto, RevertToParent, CurrentTime);
  XFlush(display);
}

bool HandMoveToWindowManager(SDL_Window* window, int rootX, int rootY) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display || !WindowManagerRuns(window) || !ManagerSupports(display, "_NET_WM_MOVERESIZE")) return false;
  PointerNow now;
  // A release already on its way ends the press here: the program moves the window itself.
  if (!QueryPointer(display, xwindow, &now) || !(now.mask & Button1Mask)) return false;
  XEvent up{};
  up.xbutton.type = ButtonRelease;
  up.xbutton.display = display;
  up.xbutton.window = xwindow;
  up.xbutton.root = now.root;
  up.xbutton.time = CurrentTime;
  up.xbutton.x = now.x;
  up.xbutton.y = now.y;
  up.xbutton.x_root = now.rootX;
  up.xbutton.y_root = now.rootY;
  up.xbutton.state = now.mask;
  up.xbutton.button = Button1;
  up.xbutton.same_screen = True;
  XPutBackEvent(display, &up);
  // The manager grabs the pointer for its move, which it cannot while we hold it.
  XUngrabPointer(display, CurrentTime);
  AskManager(display, xwindow, "_NET_WM_MOVERESIZE",
             {rootX, rootY, kMoveResizeMove, Button1, kFromApplication});
  return true;
}

void CancelWindowManagerMove(SDL_Window* window) {
  ::Window xwindow = None;
  if (::Display* display = DisplayOf(window, &xwindow))
    AskManager(display, xwindow, "_NET_WM_MOVERESIZE", {0, 0, kMoveResizeCancel, Button1, kFromApplication});
}

bool LostToGrab(const void* message, SDL_Window* window) {
  const auto* m = static_cast<const SDL_SysWMmsg*>(message);
  ::Window xwindow = None;
  if (!m || m->subsystem != SDL_SYSWM_X11 || !DisplayOf(window, &xwindow)) return false;
  const XEvent& e = m->msg.x11.event;
  return (e.type == LeaveNotify && e.xcrossing.window == xwindow && e.xcrossing.mode == NotifyGrab) ||
         (e.type == FocusOut && e.xfocus.window == xwindow && e.xfocus.mode == NotifyGrab);
}

bool PointerState(SDL_Window* window, int* rootX, int* rootY, bool* leftHeld) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  PointerNow now;
  if (!display || !QueryPointer(display, xwindow, &now)) return false;
  *rootX = now.rootX;
  *rootY = now.rootY;
  *leftHeld = (now.mask & Button1Mask) != 0;
  return true;
}

unsigned long LatestUserTime(const std::vector<SDL_Window*>& windows) {
  std::vector<::Window> ours;
  ::Display* display = XWindowsOf(windows, &ours);
  unsigned long latest = 0;
  for (::Window w : ours) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, AtomNamed(display, "_NET_WM_USER_TIME"), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
      latest = std::max(latest, *reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
  }
  return latest;
}

void RequestActivation(SDL_Window* window, unsigned long userTime) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (display)
    AskManager(display, xwindow, "_NET_ACTIVE_WINDOW", {kFromApplication, static_cast<long>(userTime)});
}

void SetDesktopRole(SDL_Window* window, SDL_Window* owner, const DesktopRole& role, bool mapped) {
  ::Window xwindow = None, xowner = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display) return;
  if (mapped) {
    SetModalState(window, role.modal);
    return;
  }
  if (role.transient && DisplayOf(owner, &xowner)) XSetTransientForHint(display, xwindow, xowner);
  if (role.dialog) {
    Atom type = AtomNamed(display, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(display, xwindow, AtomNamed(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
  }
  if (role.framed) {
    // flags, functions, decorations, input mode, status
    long hints[5] = {static_cast<long>(kMotifFunctionsFlag | kMotifDecorationsFlag),
                     static_cast<long>(role.functions), static_cast<long>(role.decorations), 0, 0};
    const Atom motif = AtomNamed(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
  }
  // What the manager reads as it maps the window.
  const Atom modal = AtomNamed(display, "_NET_WM_STATE_MODAL");
  std::vector<Atom> state = StateOf(display, xwindow);
  std::erase(state, modal);
  if (role.modal) state.push_back(modal);
  XChangeProperty(display, xwindow, AtomNamed(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state.data()), static_cast<int>(state.size()));
}

void SetModalState(SDL_Window* window, bool modal) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (display) SendStateChange(display, xwindow, modal, AtomNamed(display, "_NET_WM_STATE_MODAL"));
}

void DropFullscreenState(SDL_Window* window) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display) return;
  const Atom fullscreen = AtomNamed(display, "_NET_WM_STATE_FULLSCREEN");
  const std::vector<Atom> state = StateOf(display, xwindow);
  if (std::find(state.begin(), state.end(), fullscreen) != state.end())
    SendStateChange(display, xwindow, false, fullscreen);
}

bool ReadPointerEvent(const void* message, PointerEvent* event) {
  const auto* m = static_cast<const SDL_SysWMmsg*>(message);
  if (!m || m->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = m->msg.x11.event;
  switch (e.type) {
    case MotionNotify:
      *event = PointerEvent{e.xmotion.x_root - e.xmotion.x, e.xmotion.y_root - e.xmotion.y, e.xmotion.x,
                            e.xmotion.y};
      return true;
    case ButtonPress:
    case ButtonRelease:
      *event = PointerEvent{e.xbutton.x_root - e.xbutton.x, e.xbutton.y_root - e.xbutton.y, e.xbutton.x,
                            e.xbutton.y};
      event->leftDown = e.type == ButtonPress && e.xbutton.button == Button1;
      event->leftUp = e.type == ButtonRelease && e.xbutton.button == Button1;
      return true;
    default:
      return false;
  }
}

unsigned long PlaceChangedOf(const void* message) {
  const auto* m = static_cast<const SDL_SysWMmsg*>(message);
  if (!m || m->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& e = m->msg.x11.event;
  switch (e.type) {
    case ConfigureNotify:
      return e.xconfigure.window;
    case ReparentNotify:
      return e.xreparent.window;
    default:
      return 0;
  }
}

bool PlaceOnScreen(SDL_Window* window, int* x, int* y) {
  ::Window xwindow = None, child = None;
  ::Display* display = DisplayOf(window, &xwindow);
  return display && XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, x, y, &child);
}

bool SizeOnServer(SDL_Window* window, int* width, int* height) {
  ::Window xwindow = None, root = None;
  ::Display* display = DisplayOf(window, &xwindow);
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!display || !XGetGeometry(display, xwindow, &root, &x, &y, &w, &h, &border, &depth)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

void ShowSdlWindow(SDL_Window* window, bool activate, unsigned long userTime) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display) {
    SDL_ShowWindow(window);
    return;
  }
  // A user time of 0 tells a window manager that the window was not asked for by the user.
  const Atom userTimeAtom = XInternAtom(display, "_NET_WM_USER_TIME", False);
  if (activate) {
    if (userTime) {
      long time = static_cast<long>(userTime);
      XChangeProperty(display, xwindow, userTimeAtom, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&time), 1);
    } else {
      XDeleteProperty(display, xwindow, userTimeAtom);
    }
    SDL_ShowWindow(window);
    return;
  }
  long zero = 0;
  XChangeProperty(display, xwindow, userTimeAtom, XA_CARDINAL, 32, PropModeReplace,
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
