// Requests of the test's own to the X server, made over the program's connection (kept apart:
// Xlib's macros clash with our names).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace guitest {

struct XTarget {
  void* display = nullptr;  // the program's connection
  unsigned long window = 0;
};

// The X window of the SDL window shown last; window 0 when none is shown.
XTarget NewestShownXWindow();
// Sends `target` an event and gives it the input focus, then waits until the server has answered
// both: an error about either reaches the program's error handler before this returns.
void SendEventAndFocus(const XTarget& target);
// Gives `target` the input focus and waits until the server has done it.
void GiveFocus(const XTarget& target);

// The colour (0x00RRGGBB) the screen of `display` shows at (x, y), read over a connection of its
// own as another program would see it; -1 when it cannot be read.
long ScreenPixel(const std::string& display, int x, int y);

// The colours (0x00RRGGBB, row by row) the screen of `display` shows in the rectangle, read in one
// request over a connection of its own; empty when they cannot be read.
std::vector<std::uint32_t> ScreenArea(const std::string& display, int x, int y, int width, int height);

// Another client that holds the server to itself (XGrabServer): requests of every other client
// wait in the server until Release or the end of this object.
class ServerGrab {
 public:
  explicit ServerGrab(const std::string& display);
  ~ServerGrab() { Release(); }
  ServerGrab(const ServerGrab&) = delete;
  ServerGrab& operator=(const ServerGrab&) = delete;
  bool Holds() const { return m_display != nullptr; }
  void Release();

 private:
  void* m_display = nullptr;
};

// Another client that takes all the memory the X server of `display` has left, in pixmaps until
// the server refuses the smallest, and gives it back (Release, or at its end) before it leaves: a
// server that is out of memory when a client leaves may end. Give the server a limit of its own.
class ServerStarver {
 public:
  explicit ServerStarver(const std::string& display);
  ~ServerStarver() { Release(); }
  ServerStarver(const ServerStarver&) = delete;
  ServerStarver& operator=(const ServerStarver&) = delete;
  // Whether the server refused a pixmap of the smallest size.
  bool Starved() const { return m_starved; }
  void Release();

 private:
  void* m_display = nullptr;
  std::vector<unsigned long> m_pixmaps;
  bool m_starved = false;
};

// A plain window of another X client on `display`, mapped; TakeFocus gives it the input focus.
class ForeignWindow {
 public:
  explicit ForeignWindow(const std::string& display);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  bool TakeFocus();

 private:
  XTarget m_target;
};

}  // namespace guitest
