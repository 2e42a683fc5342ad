// The monitors of the X screen a window is on, asked of the server itself (SDL names outputs,
// which are not the monitors a desktop shows: one output may be shown as two monitors).
#pragma once

#include <vector>

#include "platform/ui/display.h"

struct SDL_Window;

namespace zorbel::sdl {

// In pixels: each monitor RandR 1.5 names, else each screen Xinerama names, else the whole screen
// as one; with its part of the work area the window manager names for the current desktop
// (_NET_WORKAREA), the whole monitor where it names none. Empty when `window` is no X window.
std::vector<ui::MonitorArea> ScreenMonitors(SDL_Window* window);

}  // namespace zorbel::sdl
