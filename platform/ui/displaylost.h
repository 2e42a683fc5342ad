// The program's display gone for good (its X server ended, the connection broke): nothing that
// shows a window can run any more, and no teardown may wait on the dead connection. The program
// ends at once, after the one thing it registered for that moment.
#pragma once

#include <chrono>

namespace zorbel::ui {

// The exit status of a program whose display went (kNoDisplayExit is the start without one).
constexpr int kDisplayLostExit = 4;

// What the program does before it ends for a lost display (the main window finishes what it was
// writing to the box and closes its link). It runs on the thread that found the loss, in the
// middle of whatever that thread was doing, and may make no window or display call. Null:
// nothing. Set on the UI thread.
using DisplayLostHook = void (*)(void* context);
void SetDisplayLostHook(DisplayLostHook hook, void* context);

// Called by the hook that knows it needs longer than the second every ending gets (it waits for
// the box by the link's own time-outs): the program ends at the latest `time` and that second
// from now.
void AllowDisplayLostHook(std::chrono::milliseconds time);

// Called by the back end that found the loss: says so in the log, runs the hook once and ends the
// program with kDisplayLostExit, without exit handlers or destructors (they would touch the
// display). Neither the log nor the hook keeps it past its deadline (a second, unless the hook
// allowed itself more). A second thread that finds the loss meanwhile waits for the first to end it.
[[noreturn]] void EndForLostDisplay(const char* display);

}  // namespace zorbel::ui
