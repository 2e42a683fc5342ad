// Waits on the test's X server for windows to come, change or go: a wait re-checks its condition
// as soon as the server reports a top-level window made, shown, hidden, moved or gone, not only at
// a polling interval (kept apart: Xlib's macros clash with our names).
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>

namespace e2e {

class WindowEvents {
 public:
  // Listens from now on; without a connection to `display` a wait polls instead.
  explicit WindowEvents(const std::string& display);
  ~WindowEvents();
  WindowEvents(const WindowEvents&) = delete;
  WindowEvents& operator=(const WindowEvents&) = delete;

  // Checks `done` now and again after each report of the server, and at least every `recheck`, as
  // a plain poll would (for a change the server reports to no one listening here, such as a new
  // title or a window inside a manager's frame), until it holds or `timeout` has passed; true when
  // it held.
  bool WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done,
               std::chrono::milliseconds recheck = std::chrono::milliseconds(100));

  // The top-level windows shown, as the server has reported them up to the last look; a check
  // that needs no process of its own, for a wait above.
  const std::set<unsigned long>& Shown() const { return m_shown; }

 private:
  // Takes in what the server reported, waiting up to `wait` for it; true when something came.
  bool Drain(std::chrono::milliseconds wait);

  void* m_display = nullptr;
  std::set<unsigned long> m_shown;
};

}  // namespace e2e
