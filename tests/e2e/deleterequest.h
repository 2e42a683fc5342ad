// The window manager's request to close a window, sent by the test as a window manager sends it
// (kept apart: Xlib's macros clash with our names).
#pragma once

#include <string>

namespace e2e {

// Sends the X window `window` on `display` the client message WM_PROTOCOLS / WM_DELETE_WINDOW that
// a title bar's close or Alt+F4 makes a window manager send; FALSE when it could not be sent.
bool SendDeleteRequest(const std::string& display, unsigned long window);

}  // namespace e2e
