// Another program's panel on the test's X server: a dock window along the top of the screen that
// reserves its strip, which window managers leave out of the work area they name (kept apart:
// Xlib's macros clash with our names).
#pragma once

#include <string>

namespace e2e {

class DockWindow {
 public:
  // A dock `width` x `height` pixels at the top left of the screen of `display`, mapped.
  DockWindow(const std::string& display, int width, int height);
  // The dock goes: its connection closes, and its window with it.
  ~DockWindow();
  DockWindow(const DockWindow&) = delete;
  DockWindow& operator=(const DockWindow&) = delete;

  bool Ok() const { return m_display != nullptr; }

 private:
  void* m_display = nullptr;
};

}  // namespace e2e
