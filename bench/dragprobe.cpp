// The pointer side of the drag row of whole_program.sh, on the X display of $DISPLAY.
//
//   dragprobe find
// prints "X Y", the screen point of a band handle of the editor's response graph: of the handles
// the screen shows (discs of the graph's handle colour, a handle's size across), those on the
// commonest row, the one nearest the middle of that row. Exits with 1 when it sees none.
//
//   dragprobe move X Y MOVES RATE
// moves the pointer from X,Y along the drag path: MOVES moves, each to its own deadline at RATE per
// second counted from the start (a late move does not shift the rest), to points on a figure of
// two sines around X,Y (150 pixels across each way, 48 up and down, steps of up to 10 pixels, as a
// hand drags). It prints the moves per second it reached. With ZORBEL_SCALE set, as for the editor,
// handles and path are that many times larger. The moves are pointer warps: the X server
// sends them to the windows as the motion events of a moving mouse, to the window holding the grab
// while a button is down. The button is pressed and released by the caller (xdotool).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// The face of a band's handle (controls/drawcurve.cpp) and its size.
constexpr unsigned long kHandleFace = 0xB2DAEC;
constexpr int kHandleSize = 16;

// The editor's scale as the run gives it (ZORBEL_SCALE), else 1.
double Scale() {
  const char* s = std::getenv("ZORBEL_SCALE");
  const double v = s ? std::atof(s) : 1;
  return v > 0 ? v : 1;
}

struct Blob {
  int left, top, right, bottom;  // inclusive
  int CentreX() const { return (left + right + 1) / 2; }
  int CentreY() const { return (top + bottom + 1) / 2; }
};

// The connected areas of pixels of the handle colour on the screen.
std::vector<Blob> FaceBlobs(Display* d) {
  const Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, root, &a)) return {};
  XImage* image = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return {};
  const int w = a.width, h = a.height;
  std::vector<unsigned char> face(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      face[static_cast<size_t>(y) * w + x] = (XGetPixel(image, x, y) & 0xFFFFFF) == kHandleFace;
  XDestroyImage(image);
  std::vector<Blob> blobs;
  std::vector<int> todo;
  for (int start = 0; start < w * h; ++start) {
    if (!face[static_cast<size_t>(start)]) continue;
    Blob b{w, h, -1, -1};
    face[static_cast<size_t>(start)] = 0;
    todo.assign(1, start);
    while (!todo.empty()) {
      const int p = todo.back();
      todo.pop_back();
      const int x = p % w, y = p / w;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || !face[static_cast<size_t>(ny) * w + nx]) continue;
          face[static_cast<size_t>(ny) * w + nx] = 0;
          todo.push_back(ny * w + nx);
        }
    }
    blobs.push_back(b);
  }
  return blobs;
}

int Find(Display* d) {
  std::vector<Blob> handles;
  for (const Blob& b : FaceBlobs(d)) {
    const int bw = b.right - b.left + 1, bh = b.bottom - b.top + 1;
    const double size = kHandleSize * Scale(), slack = 4 * Scale();
    if (std::abs(bw - size) <= slack && std::abs(bh - size) <= slack) handles.push_back(b);
  }
  std::map<int, int> rows;
  for (const Blob& b : handles) ++rows[b.CentreY()];
  if (rows.empty()) {
    std::fprintf(stderr, "dragprobe: no band handle on the screen\n");
    return 1;
  }
  const int row =
      std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  std::vector<Blob> onRow;
  for (const Blob& b : handles)
    if (b.CentreY() == row) onRow.push_back(b);
  std::sort(onRow.begin(), onRow.end(), [](const Blob& a, const Blob& b) { return a.left < b.left; });
  const Blob& middle = onRow[onRow.size() / 2];
  std::printf("%d %d\n", middle.CentreX(), middle.CentreY());
  return 0;
}

int Move(Display* d, int x0, int y0, int moves, double rate) {
  using Clock = std::chrono::steady_clock;
  const Window root = DefaultRootWindow(d);
  const auto start = Clock::now();
  for (int i = 1; i <= moves; ++i) {
    std::this_thread::sleep_until(start + std::chrono::duration<double>(i / rate));
    const double t = 2 * std::numbers::pi * i;
    const int x = x0 + static_cast<int>(std::lround(150 * Scale() * std::sin(t / 96)));
    const int y = y0 - static_cast<int>(std::lround(48 * Scale() * std::sin(t / 68)));
    XWarpPointer(d, None, root, 0, 0, 0, 0, x, y);
    XFlush(d);
  }
  XSync(d, False);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.1f\n", moves / seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool find = argc == 2 && std::strcmp(argv[1], "find") == 0;
  const bool move = argc == 6 && std::strcmp(argv[1], "move") == 0;
  if (!find && !move) {
    std::fprintf(stderr, "usage: dragprobe find | dragprobe move X Y MOVES RATE\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  if (find) return Find(d);
  const int moves = std::atoi(argv[4]);
  const double rate = std::atof(argv[5]);
  if (moves < 1 || !(rate > 0)) return 2;
  return Move(d, std::atoi(argv[2]), std::atoi(argv[3]), moves, rate);
}
