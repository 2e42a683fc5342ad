// A stand-in for a window manager that puts each window inside a frame of its own, at a place of
// its own choosing, as Wayland desktops running X programs do (kept apart: Xlib's macros clash with
// our names). It tells a framed window its place as its place inside the frame.
#pragma once

#include <string>

#include "tests/e2e/standinmanager.h"

namespace e2e {

class StandInFrames {
 public:
  // Takes over the window management of `display`; Ok() is false when another manager has it.
  // The first window mapped has its frame's corner at (frameX, frameY); each window lies `inset`
  // pixels right of and below its frame's corner.
  StandInFrames(const std::string& display, int frameX, int frameY, int inset);
  StandInFrames(const StandInFrames&) = delete;
  StandInFrames& operator=(const StandInFrames&) = delete;

  bool Ok() const { return m_manager.Ok(); }

 private:
  StandInManager m_manager;
};

}  // namespace e2e
