// What a window manager is told about a top-level window besides its place, size and title, as a
// rule of the window's styles alone (no X types: tests check it without a display).
#pragma once

#include "platform/core/types.h"

namespace zorbel::sdl {

// The Motif hints' function and decoration bits.
inline constexpr unsigned long kMotifFunctionsFlag = 1, kMotifDecorationsFlag = 2;
inline constexpr unsigned long kMotifResize = 2, kMotifMove = 4, kMotifMinimize = 8, kMotifMaximize = 16,
                               kMotifClose = 32;
inline constexpr unsigned long kMotifBorder = 2, kMotifTitle = 8, kMotifMenu = 16, kMotifMinimizeButton = 32,
                               kMotifMaximizeButton = 64;

struct DesktopRole {
  // Kept above its owner by the window manager (WM_TRANSIENT_FOR).
  bool transient = false;
  // Of the dialog kind, and modal while its owner takes no input.
  bool dialog = false;
  bool modal = false;
  // For a window the manager frames: what its frame offers (Motif functions and decorations).
  bool framed = false;
  unsigned long functions = 0;
  unsigned long decorations = 0;
};

// An owned window stays above its owner; it is a dialog unless it is a captionless top-most pop-up
// (a drop list), and modal while its owner is disabled. A framed window (with a caption) offers
// only what its styles give: no window of the program has a sizing frame, so none is resized by
// the manager's frame.
DesktopRole RoleOf(DWORD style, DWORD exStyle, bool owned, bool ownerEnabled);

}  // namespace zorbel::sdl
