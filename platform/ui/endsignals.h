// Requests from outside to end the program, turned into a window message: SIGTERM (the desktop's
// logout, `kill`), SIGINT (Ctrl+C in the terminal that started it) and SIGHUP (that terminal
// gone). Each such signal first closes every modal window the program has open, innermost first,
// as its close button would (CloseModalWindows), and then reaches the main window as
// WM_QUERYENDSESSION (wParam the signal, lParam kEndAtOnce for Ctrl+C pressed again) on the UI
// thread; the window answers TRUE when it closes
// by itself, at once or once its work is done. Without a main window, or when it answers FALSE,
// the signal ends the program as its default does. SIGTERM and SIGHUP, in any number and order,
// are one request (a logout sends both); only a second SIGINT ends the program at once. A signal
// the program was started with ignored (nohup) stays ignored.
#pragma once

#include "platform/core/types.h"

namespace zorbel::ui {

// WM_QUERYENDSESSION's lParam when a person insists (Ctrl+C pressed again): the window ends at
// once, saying what the box has not confirmed.
constexpr LPARAM kEndAtOnce = 1;

// Watches for the signals while it lives; made on the UI thread (AfxWinMain, for the program's run).
class EndSignalWatch {
 public:
  EndSignalWatch();
  ~EndSignalWatch();
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;
};

}  // namespace zorbel::ui
