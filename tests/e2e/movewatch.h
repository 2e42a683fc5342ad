// Watches, on the test's X server, for a program's request that the window manager move its
// window by the pointer, and for the manager taking the input for that move (kept apart: Xlib's
// macros clash with our names).
#pragma once

#include <string>

namespace e2e {

class MoveWatch {
 public:
  // Watches the root window for move requests, and `window` for the pointer or the keyboard
  // leaving it for a grab, from now on.
  MoveWatch(const std::string& display, unsigned long window);
  ~MoveWatch();
  MoveWatch(const MoveWatch&) = delete;
  MoveWatch& operator=(const MoveWatch&) = delete;

  bool Ok() const { return m_display != nullptr; }
  // Takes in what the server has reported since the last look.
  void Look();
  // Requests for `window` of a move by the pointer (_NET_WM_MOVERESIZE, _NET_WM_MOVERESIZE_MOVE)
  // seen so far, and whether a grab has taken the input away from `window` since the last one
  // (the manager has begun its move).
  int MoveRequests() const { return m_requests; }
  bool TakenForMove() const { return m_taken; }
  // Requests for `window` that call such a move off (_NET_WM_MOVERESIZE_CANCEL) seen so far.
  int CancelRequests() const { return m_cancels; }

 private:
  void* m_display = nullptr;
  unsigned long m_window = 0;
  unsigned long m_moveResize = 0;
  int m_requests = 0;
  int m_cancels = 0;
  bool m_taken = false;
};

}  // namespace e2e
