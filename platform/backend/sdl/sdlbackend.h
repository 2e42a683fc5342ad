// The windowed back end: one SDL window per visible top-level window (borderless unless the
// window has a caption), its surface presented when it changed, SDL events turned into the
// layer's input, system cursors and text input. It runs on the real clock; the thread that opens
// it is the UI thread, whose idle waits block in SDL's event wait (no polling) until an event,
// a wake-up from another thread or the next timer.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

namespace zorbel::sdl {

// Opens the display (X11 driver) and returns the back end, not yet installed; null when there
// is no display.
std::unique_ptr<IBackend> OpenSdlBackend();

// Chooses the back end at start: SDL when a display is present (DISPLAY or WAYLAND_DISPLAY set
// and SDL can open it), else the headless one stays; a back end a test installed is kept.
// Installs it with the drawn message boxes and returns true for SDL.
bool SelectBackend();
// Puts the headless back end back and closes the display (before the display server goes).
void CloseBackend();

}  // namespace zorbel::sdl
