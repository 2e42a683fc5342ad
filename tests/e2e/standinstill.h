// A stand-in for a window manager that leaves a mapped window where it is when the window asks to
// be moved (its size it takes), and that maximises a window and gives it back its place and size
// when asked through _NET_WM_STATE, as some Wayland desktops' X managers do (kept apart: Xlib's
// macros clash with our names). It names a work area that leaves a panel's room at the bottom.
#pragma once

#include <string>

#include "tests/e2e/standinmanager.h"

namespace e2e {

class StandInStill {
 public:
  // Takes over the window management of `display`; Ok() is false when another manager has it.
  // The work area is the screen less `panel` pixels at its bottom.
  StandInStill(const std::string& display, int panel);
  StandInStill(const StandInStill&) = delete;
  StandInStill& operator=(const StandInStill&) = delete;

  bool Ok() const { return m_manager.Ok(); }

 private:
  StandInManager m_manager;
};

}  // namespace e2e
