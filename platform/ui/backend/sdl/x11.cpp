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

#include "platform/core/trace.h"

namespace zorbel::sdl {
namespace {

::Display* DisplayOf(SDL_Window* window, ::Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if (xwindow) *xwindow = info.info.x11.window;
  return info.info.x11.display;
}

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

PixelTarget RgbWordsTarget(SDL_Window* window) {
  ::Window xwindow = 0;
  ::Display* display = DisplayOf(window, &xwindow);
  XWindowAttributes a;
  if (!display || !XGetWindowAttributes(display, xwindow, &a) || !a.visual) return {};
  const std::uint32_t probe = 1;
  const bool hostLsbFirst = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  const bool words = (a.depth == 24 || a.depth == 32) &&
                     (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) &&
                     a.visual->red_mask == 0xFF0000 && a.visual->green_mask == 0x00FF00 &&
                     a.visual->blue_mask == 0x0000FF && (ImageByteOrder(display) == LSBFirst) == hostLsbFirst;
  PixelTarget target;
  if (words) {
    target.visual = a.visual;
    target.depth = a.depth;
  }
  return target;
}

namespace {

// Set while a segment is attached: whether the server refused it (a display on another machine
// cannot reach our memory). Only the UI thread attaches.
bool g_attachRefused = false;
int NoteAttachError(::Display*, XErrorEvent*) {
  g_attachRefused = true;
  return 0;
}

}  // namespace

// A segment the server has attached, holding a picture of the window's size. The server reads it
// when it gets to the put, so a put waits until the one before it has been carried out.
class SharedPicture {
 public:
  // Null where the server has no shared memory for us.
  static std::shared_ptr<SharedPicture> Make(::Display* display, Visual* visual, int depth, int width,
                                             int height) {
    if (!XShmQueryExtension(display)) return nullptr;
    std::shared_ptr<SharedPicture> p(new SharedPicture(display));
    return p->Attach(visual, depth, width, height) ? p : nullptr;
  }
  ~SharedPicture() {
    if (m_attached) XShmDetach(m_display, &m_info);
    if (m_image) {
      m_image->data = nullptr;
      XDestroyImage(m_image);
    }
    if (m_info.shmaddr) shmdt(m_info.shmaddr);
  }
  SharedPicture(const SharedPicture&) = delete;
  SharedPicture& operator=(const SharedPicture&) = delete;

  bool Fits(::Display* display, int width, int height) const {
    return display == m_display && m_image->width == width && m_image->height == height;
  }
  void Put(::Window xwindow, GC gc, const std::uint32_t* pixels, int strideWords, int x, int y, int width,
           int height) {
    // Nothing read the server's answer since the last put: ask, or the copy could overtake it.
    if (m_pending && LastKnownRequestProcessed(m_display) < m_lastPut) XSync(m_display, False);
    const int words = m_image->bytes_per_line / 4;
    auto* to = reinterpret_cast<std::uint32_t*>(m_image->data);
    for (int row = y; row < y + height; ++row)
      std::memcpy(to + row * words + x, pixels + row * strideWords + x, static_cast<std::size_t>(width) * 4);
    m_lastPut = NextRequest(m_display);
    m_pending = true;
    XShmPutImage(m_display, xwindow, gc, m_image, x, y, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
  }

 private:
  explicit SharedPicture(::Display* display) : m_display(display) {}

  // The image keeps the address of m_info, so this object stays where it is.
  bool Attach(Visual* visual, int depth, int width, int height) {
    m_image = XShmCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &m_info,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!m_image) return false;
    m_info.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(m_image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (m_info.shmid < 0) return false;
    void* memory = shmat(m_info.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(m_info.shmid, IPC_RMID, nullptr);
      return false;
    }
    m_info.shmaddr = m_image->data = static_cast<char*>(memory);
    m_info.readOnly = True;
    // A refusal comes as an error some time later: wait for the server's word.
    XSync(m_display, False);
    g_attachRefused = false;
    XErrorHandler previous = XSetErrorHandler(&NoteAttachError);
    const Status sent = XShmAttach(m_display, &m_info);
    XSync(m_display, False);
    XSetErrorHandler(previous);
    // Gone once both sides let go of it, also when the program ends abruptly.
    shmctl(m_info.shmid, IPC_RMID, nullptr);
    m_attached = sent && !g_attachRefused;
    return m_attached;
  }

  ::Display* m_display;
  XImage* m_image = nullptr;
  XShmSegmentInfo m_info{};
  bool m_attached = false;
  unsigned long m_lastPut = 0;
  bool m_pending = false;
};

void PutPixels(SDL_Window* window, PixelTarget& target, const std::uint32_t* pixels, int strideWords,
               int pictureHeight, int x, int y, int width, int height) {
  ::Window xwindow = 0;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display || !target.visual) return;
  if (!target.sharedRefused && !(target.shared && target.shared->Fits(display, strideWords, pictureHeight))) {
    target.shared.reset();
    target.shared = SharedPicture::Make(display, static_cast<Visual*>(target.visual), target.depth,
                                        strideWords, pictureHeight);
    target.sharedRefused = !target.shared;
  }
  GC gc = XCreateGC(display, xwindow, 0, nullptr);
  if (target.shared) {
    target.shared->Put(xwindow, gc, pixels, strideWords, x, y, width, height);
  } else {
    XImage* image = XCreateImage(
        display, static_cast<Visual*>(target.visual), static_cast<unsigned>(target.depth), ZPixmap, 0,
        reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)), static_cast<unsigned>(strideWords),
        static_cast<unsigned>(pictureHeight), 32, strideWords * 4);
    if (image) {
      XPutImage(display, xwindow, gc, image, x, y, x, y, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
      image->data = nullptr;  // the picture stays ours
      XDestroyImage(image);
    }
  }
  XFreeGC(display, gc);
  XFlush(display);
}

bool PutsThroughSharedMemory(const PixelTarget& target) { return target.shared != nullptr; }

void KeepGoingOnXErrors() { XSetErrorHandler(&TraceXError); }

bool HoldsKeyboardFocus(const std::vector<SDL_Window*>& windows) {
  std::vector<::Window> ours;
  ::Display* display = nullptr;
  for (SDL_Window* w : windows) {
    ::Window x = None;
    if (::Display* d = DisplayOf(w, &x)) {
      display = d;
      ours.push_back(x);
    }
  }
  if (!display) return false;
  const auto isOurs = [&](::Window w) { return std::find(ours.begin(), ours.end(), w) != ours.end(); };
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
      if (isOurs(child)) return true;
      w = child;
    }
    return false;
  }
  // Up from the focus window to the root.
  for (::Window w = focus; w != None;) {
    if (isOurs(w)) return true;
    ::Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    w = parent == root ? None : parent;
  }
  return false;
}

void ShowSdlWindow(SDL_Window* window, bool activate) {
  ::Window xwindow = None;
  ::Display* display = DisplayOf(window, &xwindow);
  if (!display) {
    SDL_ShowWindow(window);
    return;
  }
  // A user time of 0 tells a window manager that the window was not asked for by the user.
  const Atom userTime = XInternAtom(display, "_NET_WM_USER_TIME", False);
  if (activate) {
    XDeleteProperty(display, xwindow, userTime);
    SDL_ShowWindow(window);
    return;
  }
  long zero = 0;
  XChangeProperty(display, xwindow, userTime, XA_CARDINAL, 32, PropModeReplace,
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
