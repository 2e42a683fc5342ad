// Requests from outside to end the program, turned into a window message: SIGTERM (the desktop's
// logout, `kill`), SIGINT (Ctrl+C in the terminal that started it) and SIGHUP (that terminal
// gone). Each such signal first closes every modal window the program has open, innermost first,
// as its close button would (CloseModalWindows), and then reaches the main window as
// WM_QUERYENDSESSION (wParam the signal) on the UI thread; the window answers TRUE when it closes
// by itself, at once or once its work is done. Without a main window, or when it answers FALSE,
// the signal ends the program as its default does. SIGTERM and SIGHUP, in any number and order,
// are one request (a logout sends both); only a second SIGINT ends the program at once. A signal
// the program was started with ignored (nohup) stays ignored.
#pragma once

#include "platform/ui/msgdefs.h"

namespace zorbel::ui {

// Closes every modal window the calling thread runs (dialogs, message boxes), innermost first, as
// its close button would: a dialog as its Cancel, a message box as its Cancel or, a Yes/No box, as
// No; never a Yes or an OK that starts work. The loop of `keep` stays. From then on a window that
// runs modally on this thread is closed so as soon as its loop starts. The log names each.
void CloseModalWindows(HWND keep);

// Watches for the signals while it lives; made on the UI thread (AfxWinMain, for the program's run).
class EndSignalWatch {
 public:
  EndSignalWatch();
  ~EndSignalWatch();
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;
};

}  // namespace zorbel::ui
