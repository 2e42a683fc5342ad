// What the window tree asks of a display: show top-level windows, present their surfaces, set
// the cursor, report the monitors. The headless back end has no display; the layer then keeps
// surfaces in memory and uses one fixed monitor (kFixedScreen).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/types.h"

namespace zorbel {
struct IconImage;
class Surface;
}  // namespace zorbel

namespace zorbel::ui {

enum class CursorShape;

// The one monitor of a display without a screen (the headless back end's), work area and all.
inline constexpr RECT kFixedScreen{0, 0, 1920, 1080};

// One monitor of the screen: where it is, its part of the desktop's work area, and whether the
// desktop calls it the primary one.
struct MonitorArea {
  RECT monitor{0, 0, 0, 0};
  RECT work{0, 0, 0, 0};
  bool primary = false;
};

class IDisplay {
 public:
  virtual ~IDisplay() = default;
  // A top-level window was shown, hidden, moved, resized, restyled, retitled, minimised or
  // restored; the display reads its state back through the window layer.
  virtual void TopLevelChanged(HWND) {}
  virtual void TopLevelDestroyed(HWND) {}
  // A new surface for a top-level window's picture (from any thread); null when out of memory.
  // Plain memory unless the display can read the pixels where they are.
  virtual std::shared_ptr<Surface> MakeWindowSurface(int width, int height);
  // The window's surface has changed pixels (see TakeDirtyRect); may be called from any thread.
  virtual void SurfaceChanged(HWND) {}
  // Puts the changed pixels on the screen now rather than at the next wait for events: the
  // calling window thread is about to block.
  virtual void PresentNow() {}
  // Keyboard focus moved into this top-level window.
  virtual void ActivateTopLevel(HWND) {}
  // The user asked for this top-level window (a click on the window it keeps from input): the
  // desktop raises and focuses it.
  virtual void BringForward(HWND) {}
  virtual void SetCursorShape(CursorShape) {}
  // One of the program's own cursors (the handle stays the same for the same picture).
  virtual void SetCursorImage(HCURSOR, const IconImage&) {}
  // The layer holds the mouse capture: the display keeps reporting the pointer outside windows.
  virtual void CaptureChanged(bool) {}
  // The screen's monitors in window coordinates (the screen's pixels divided by the scale), never
  // none: one for the whole screen where the display knows of no others, kFixedScreen where it
  // has no screen.
  virtual std::vector<MonitorArea> Monitors();
  // Where the pointer is on the screen now, in window coordinates; false when the display cannot
  // say (the layer then gives the place of the last pointer event).
  virtual bool PointerNow(POINT*) { return false; }
  // See ui::MoveByDesktop.
  virtual bool MoveByDesktop(HWND, POINT) { return false; }
};

// Where the scale of window pictures comes from, each null or empty when not given: the
// ZORBEL_SCALE variable (any number), GDK_SCALE (a whole number) and the X resource Xft.dpi.
struct ScaleSources {
  const char* zorbelScale = nullptr;
  const char* gdkScale = nullptr;
  std::string xftDpi;
};

// The screen the windows are shown on: its work area (the screen less the desktop's panels) in
// pixels, and the size in units of the largest window the program opens (0 x 0: none known).
struct ScreenRoom {
  SIZE workArea{0, 0};
  SIZE window{0, 0};
};

// The desktop's scale is the first usable source in the order above (Xft.dpi counts in units of
// 96), else 1, rounded to a quarter and kept within 1 ... 4: 0 and 0.5 give 1 as 8 gives 4. A
// value that is given but no number is skipped with one line in the log. The scale chosen is the
// largest quarter step from 1 up to the desktop's at which the window fits the work area; where
// it does not fit even at 1, the largest twentieth below 1 at which it does, down to the
// smallest scale whose text stays legible (kLeastLegibleScale); below that 1. One line in the log
// says which it is and where it came from.
double ChooseScale(const ScaleSources& sources, const ScreenRoom& room = {});
// The scale ChooseScale settles on for a desktop's scale `desktop`, a window of `window` units
// and `workArea` pixels. An unknown (empty) work area or window fits any scale.
double FittingScale(double desktop, SIZE workArea, SIZE window);
// Text of the dialog font (9 pt) is some 8 pixels high here; smaller it is no longer read easily.
inline constexpr double kLeastLegibleScale = 0.7;

// The monitor of `monitors` that holds `point`; -1 for none.
int MonitorHolding(const std::vector<MonitorArea>& monitors, POINT point);
// The primary monitor, else the first; -1 for an empty list.
int PrimaryMonitor(const std::vector<MonitorArea>& monitors);
// Where a window that no other places opens: on the monitor holding the pointer, else the
// primary one.
int OpeningMonitor(const std::vector<MonitorArea>& monitors, POINT pointer);
// The monitor sharing most of `rect`, else the one nearest to it; -1 for an empty list.
int NearestMonitor(const std::vector<MonitorArea>& monitors, const RECT& rect);
// A monitor's part of the desktop's work area (a manager's _NET_WORKAREA spans every monitor):
// their intersection, the whole monitor where they do not meet.
RECT MonitorWorkArea(const RECT& monitor, const RECT& workArea);
// `rect` moved as little as it takes to lie inside `area`; where it is larger, from the area's
// top or left edge (so that a title strip stays reachable).
RECT KeptInside(const RECT& rect, const RECT& area);

// The work area of the monitor holding most of `window` (else the one nearest to it): where it
// is maximised and where windows centred over it stay.
RECT WindowWorkArea(HWND window);
// The work area of the monitor a window that no other places opens on (OpeningMonitor).
RECT OpeningWorkArea();
// What SPI_GETWORKAREA gives: the desktop's whole work area, the rectangle around every
// monitor's.
RECT DesktopWorkArea();
// The back end says the screen's monitors changed (one was added, removed, moved, or the work
// area changed): a shown top-level window that now lies on no monitor is brought onto the
// nearest one, into its work area, as window managers do with their own windows; a maximised
// one fills the work area of its monitor as it now is (a dock that came or went changes it), and
// its restore place is brought onto a monitor too.
void MonitorsChanged();

// The largest window the program opens, in units, given before the display is opened: the scale
// the display chooses lets it fit on the screen.
void SetLargestWindow(SIZE units);
SIZE LargestWindow();

// The display of the back end in force (a do-nothing one when it has none).
IDisplay& Display();

// Where the pointer is now as the desktop has it (in window coordinates), else the place of the
// last pointer event.
POINT PointerNow();

// The left button went down at `screen` on a top-level window's own title strip and the pointer
// has gone past the drag threshold with it: where the desktop's window manager moves windows for
// programs, the move is handed to it, with its own rules (snapping, screen edges, monitors), and
// true comes back; the window gets the button's release at once and sees only where the manager
// puts it. A real release that still reaches the program (the button came up before the manager
// had the move) calls the manager's move off and puts the window where the button came up. False:
// the program moves the window itself (no such manager, or the button is up already).
bool MoveByDesktop(HWND topLevel, POINT screen);

// Frameless windows draw their own title strip of this height; a right click in it opens the
// system menu.
inline constexpr int kTitleStripHeight = 40;

}  // namespace zorbel::ui
