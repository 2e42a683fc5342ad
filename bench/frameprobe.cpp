// Waits for the first frame of a program to reach the screen and prints how long after the
// program's start that was, in seconds. A frame has reached the screen when a shown top-level
// window of the program (by its _NET_WM_PID) has drawn pixels over at least half of it: a window
// that is only mapped still shows the black of the display behind it.
//
//   frameprobe PID START_EPOCH_SECONDS [TIMEOUT_SECONDS]
// prints the seconds from START to that frame, or exits with 1 when none came within the time-out.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

long WindowPid(Display* d, Window w, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// The share of drawn (not black) pixels in 16 rows spread over the window.
double DrawnShare(Display* d, Window w, int width, int height) {
  long drawn = 0, seen = 0;
  for (int k = 0; k < 16; ++k) {
    const int y = (2 * k + 1) * height / 32;
    XImage* row = XGetImage(d, w, 0, y, width, 1, AllPlanes, ZPixmap);
    if (!row) return 0;
    for (int x = 0; x < width; ++x, ++seen)
      if ((XGetPixel(row, x, 0) & 0xFFFFFF) != 0) ++drawn;
    XDestroyImage(row);
  }
  return seen ? static_cast<double>(drawn) / seen : 0;
}

// The share of the program's fullest shown window.
double ProgramShare(Display* d, long pid, Atom pidAtom) {
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int count = 0;
  double best = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (WindowPid(d, children[i], pidAtom) != pid) continue;
    const double share = DrawnShare(d, children[i], a.width, a.height);
    if (share > best) best = share;
  }
  if (children) XFree(children);
  return best;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // a window may go while we look at it

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: frameprobe PID START_EPOCH_SECONDS [TIMEOUT_SECONDS]\n");
    return 2;
  }
  const long pid = std::atol(argv[1]);
  const double start = std::atof(argv[2]);
  const double timeout = argc > 3 ? std::atof(argv[3]) : 30;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(IgnoreErrors);
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  while (Now() - start < timeout) {
    if (ProgramShare(d, pid, pidAtom) >= 0.5) {
      std::printf("%.3f\n", Now() - start);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 1;
}
