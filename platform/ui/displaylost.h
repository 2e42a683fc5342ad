// The program's display gone for good (its X server ended, the connection broke): nothing that
// shows a window can run any more, and no teardown may wait on the dead connection. The program
// ends at once, after the one thing it registered for that moment.
#pragma once

namespace zorbel::ui {

// The exit status of a program whose display went (kNoDisplayExit is the start without one).
constexpr int kDisplayLostExit = 4;

// What the program does before it ends for a lost display (the main window closes its link).
// It runs on the thread that found the loss, in the middle of whatever that thread was doing, and
// may make no window or display call. Null: nothing. Set on the UI thread.
using DisplayLostHook = void (*)(void* context);
void SetDisplayLostHook(DisplayLostHook hook, void* context);

// Called by the back end that found the loss: runs the hook once, says so in the log and ends the
// program with kDisplayLostExit, without exit handlers or destructors (they would touch the
// display). A second thread that finds the loss meanwhile waits for the first to end it.
[[noreturn]] void EndForLostDisplay(const char* display);

}  // namespace zorbel::ui
