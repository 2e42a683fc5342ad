// The monitors of the X screen, asked of the server itself (SDL names outputs, which are not the
// monitors a desktop shows: one output may be shown as two monitors), and the events that say
// they changed.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/display.h"

struct SDL_Window;
struct _XDisplay;

namespace zorbel::sdl {

class MonitorWatch {
 public:
  // Watches the screen of `window`'s connection (the window may go; the connection stays); null
  // when it is no X window.
  static std::unique_ptr<MonitorWatch> Open(SDL_Window* window);

  // In pixels: each monitor RandR 1.5 names, else each screen Xinerama names, else the whole
  // screen as one; with its part of the work area the window manager names for the current
  // desktop (_NET_WORKAREA), the whole monitor where it names none.
  std::vector<ui::MonitorArea> Read() const;
  // Whether an X event (an SDL_SysWMmsg) says the monitors may have changed: the screen's
  // configuration (an output plugged or unplugged, a mode, a size) or the desktop's work area.
  bool ChangedBy(const void* message) const;

  explicit MonitorWatch(_XDisplay* display);

 private:
  _XDisplay* m_display;
  int m_randrEvents = -1;  // RandR's first event number; -1 without RandR
  unsigned long m_workArea, m_currentDesktop;
};

}  // namespace zorbel::sdl
