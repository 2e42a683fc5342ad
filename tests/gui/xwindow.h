// Requests of the test's own to the X server, made over the program's connection (kept apart:
// Xlib's macros clash with our names).
#pragma once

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

}  // namespace guitest
