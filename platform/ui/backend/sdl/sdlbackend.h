// The windowed back end: one SDL window per visible top-level window (borderless unless the
// window has a caption), its surface presented when it changed, SDL events turned into the
// layer's input, system cursors and text input. It runs on the real clock; the thread that opens
// it is the UI thread, whose idle waits block in SDL's event wait (no polling) until an event,
// a wake-up from another thread or the next timer.
#pragma once

#include <memory>

#include "platform/ui/backend/backend.h"

namespace zorbel::sdl {

// Opens the display (X11 driver) when there is one (DISPLAY or WAYLAND_DISPLAY set and SDL can
// open it) and returns the back end, not yet installed; else null. Its message boxes are drawn
// windows; closing it ends SDL.
std::unique_ptr<IBackend> OpenSdlBackend();

// SDL asks libdbus for the session bus as it opens the display. Where none is running (no
// DBUS_SESSION_BUS_ADDRESS and no bus in XDG_RUNTIME_DIR), libdbus would fork the program to run
// dbus-launch, from a process whose font thread is already running: a child forked from a threaded
// process can hang before it runs anything, and the start hangs with it. The program needs no bus
// of its own, so it asks for none there. Call before any thread starts.
void PrepareSdlProcess();

}  // namespace zorbel::sdl
