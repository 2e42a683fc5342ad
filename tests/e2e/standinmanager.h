// What every stand-in window manager of the scenarios shares: it takes over the window management
// of a display, then hands each event to its own handling on a thread of its own until it is
// destroyed (kept apart: Xlib's macros clash with our names).
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace e2e {

class StandInManager {
 public:
  // Takes over the window management of `display`; Ok() is false when another manager has it.
  explicit StandInManager(const std::string& display);
  ~StandInManager();
  StandInManager(const StandInManager&) = delete;
  StandInManager& operator=(const StandInManager&) = delete;

  bool Ok() const { return m_display != nullptr; }
  // The display taken over (an Xlib Display*), for the manager's own setup before Start.
  void* Connection() const { return m_display; }
  // Hands each event (an XEvent*) to `handle` on the manager's thread, until destruction.
  void Start(std::function<void(const void* event)> handle);

 private:
  void Run();
  void* m_display = nullptr;
  int m_stopPipe[2] = {-1, -1};
  std::function<void(const void*)> m_handle;
  std::thread m_thread;
};

}  // namespace e2e
