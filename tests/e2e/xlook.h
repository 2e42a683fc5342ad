// Looks at the test's X server from inside the test rather than through xwininfo and xdotool: a
// place or a name read this way costs no process start, which on a loaded machine is most of a
// look's time (kept apart: Xlib's macros clash with our names).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace e2e::xlook {

struct Box {
  int x, y, w, h;
};

// Window `id`'s top-left pixel on the screen (outside its border, as xwininfo counts it) and its
// size; none when there is no such window or the server cannot be reached.
std::optional<Box> PlaceOf(const std::string& display, unsigned long id);

// The first viewable window, in the order of the window tree, whose name (_NET_WM_NAME, else
// WM_NAME) is `name`: its id in decimal, or empty.
std::string ViewableNamed(const std::string& display, const std::string& name);

// Window `id`'s name (_NET_WM_NAME, else WM_NAME); empty when it has none or is not there.
std::string NameOf(const std::string& display, unsigned long id);

// The window that has the keyboard focus, as a window manager's client: the nearest window from
// the focus up that the manager marked as its client (WM_STATE), else the focus window itself; 0
// when no window has it.
unsigned long Focus(const std::string& display);

// The viewable windows that say they are of process `pid` (_NET_WM_PID), in the order of the
// window tree: their ids in decimal.
std::vector<std::string> ViewableOf(const std::string& display, long pid);

}  // namespace e2e::xlook
