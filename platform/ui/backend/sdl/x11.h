// What the SDL back end asks of the X server itself, where SDL has no call for it (kept apart:
// Xlib's macros clash with our names).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct _XDisplay;

namespace zorbel {
class Surface;
}

namespace zorbel::sdl {

// The X connection of `window` and, where `xwindow` is given, its X window (Xlib's Window);
// null when it is no X window. For the back end's units that ask the server themselves.
_XDisplay* DisplayOf(SDL_Window* window, unsigned long* xwindow);

// activate false: a window manager is asked not to focus the window, and where there is none
// (SDL then focuses every window it maps) the focus is handed back to the window that had it.
// activate true: the window answers the user's input of `userTime` (the server time of the
// program's latest key or button press; 0: none yet, the program's start), and a window manager
// weighs that against what the user did in other programs since.
void ShowSdlWindow(SDL_Window* window, bool activate, unsigned long userTime);

// The server time of the latest key or button press the user gave any of `windows` (SDL notes
// it on the window as _NET_WM_USER_TIME); 0 when none.
unsigned long LatestUserTime(const std::vector<SDL_Window*>& windows);

// Asks a window manager to raise and focus `window` as the program's answer to the user's input
// of `userTime`; nothing happens where no manager runs.
void RequestActivation(SDL_Window* window, unsigned long userTime);

// Tells the window manager the window's role (see desktoprole.h): transient for `owner` (none:
// null), of the dialog type, its Motif hints, and whether it is modal. Before the window is
// mapped the properties are written; after, the modal state is asked of the manager.
struct DesktopRole;
void SetDesktopRole(SDL_Window* window, SDL_Window* owner, const DesktopRole& role, bool mapped);
// A mapped window: whether the manager's _NET_WM_STATE holds the modal state.
void SetModalState(SDL_Window* window, bool modal);
// Asks the manager to drop a full-screen state the program never asked for (a manager may give
// it to a window that covers the screen, and keep it once the window is smaller again).
void DropFullscreenState(SDL_Window* window);

// Whether a window manager runs on the screen of `window` (the root names a check window that
// names itself).
bool WindowManagerRuns(SDL_Window* window);

// Whether a window manager runs that maximises windows on request (it lists _NET_WM_STATE and both
// of its maximised states in _NET_SUPPORTED).
bool ManagerMaximises(SDL_Window* window);
// Asks the window manager to maximise a mapped window (`on`) or to give it back its size and place
// from before.
void AskMaximised(SDL_Window* window, bool on);

// Where no window manager runs (which would give the keyboard on a click itself): gives `window`
// the X keyboard focus unless it, or a window inside it, holds it already; true when it was given
// (the server has taken it when this returns).
bool TakeKeyboardWithoutManager(SDL_Window* window);
// Where no window manager runs and `window` (or a window inside it) holds the X keyboard focus:
// hands the focus to `to`, so that it does not go with `window` to no window at all.
void PassKeyboardWithoutManager(SDL_Window* window, SDL_Window* to);

// The left button went down at the root point (`rootX`, `rootY`) on `window`'s own title strip and
// the pointer has gone on with it: where the window manager moves windows for programs
// (_NET_WM_MOVERESIZE in _NET_SUPPORTED) and the button is still down, the move is handed to it
// (our grab of the pointer let go, then its move asked for) and true comes back. The button's real
// release then goes to the manager once it has taken the pointer: one made here is queued for SDL
// and the program in its place, so neither keeps the button down, and it reaches them before any
// real release. False: no such manager (a bare server), or the button is up already.
bool HandMoveToWindowManager(SDL_Window* window, int rootX, int rootY);
// Calls off the move handed over for `window`: a real release reached us, so the manager, which
// had not yet taken the pointer, never saw the button come up.
void CancelWindowManagerMove(SDL_Window* window);
// Whether an X event (an SDL_SysWMmsg) says a grab took the pointer or the keyboard from `window`:
// a window manager that begins a move it was handed grabs both.
bool LostToGrab(const void* message, SDL_Window* window);
// Where the pointer is now on the screen of `window` (pixels) and whether the left button is held;
// false when the pointer is on another screen.
bool PointerState(SDL_Window* window, int* rootX, int* rootY, bool* leftHeld);

// Which of `windows` (or a window inside one) holds the X keyboard focus itself, -1 for none
// (also while the focus follows the pointer).
int FocusedWindow(const std::vector<SDL_Window*>& windows);

// A pointer event as the server made it: where the window it came in was on the screen then
// (origin), so that the event's window coordinates become screen ones without a move of the window
// since then in between, and where in that window the pointer was (a button event's own place,
// which SDL does not pass on), all in pixels; whether it is the left button going down or up.
struct PointerEvent {
  int originX = 0, originY = 0;
  int x = 0, y = 0;
  bool leftDown = false, leftUp = false;
};
// `message` is an SDL_SysWMmsg; false for events other than pointer moves and buttons.
bool ReadPointerEvent(const void* message, PointerEvent* event);

// `message` is an SDL_SysWMmsg; the X window (Xlib's Window) whose place on the screen the event
// may have changed (it was moved, or put into another parent such as a manager's frame, or its
// frame was moved), 0 for other events. What such an event says of the place is no measure: it is
// relative to the parent, and a manager may give it relative to its frame.
unsigned long PlaceChangedOf(const void* message);
// Where the top-left pixel of `window` is on the screen as the X server has it now, whatever
// parents hold it; false when the server cannot say (the window is gone).
bool PlaceOnScreen(SDL_Window* window, int* x, int* y);
// The size of `window` in pixels as the X server has it now; false when it cannot say.
bool SizeOnServer(SDL_Window* window, int* width, int* height);

// The file descriptor of the X connection `window` belongs to; -1 when it is not an X window.
int X11ConnectionFd(SDL_Window* window);

// The value of the X resource `name` (as "Xft.dpi") in the resources the server held when the
// connection of `window` opened (what xrdb loads); empty when it is not set.
std::string XResourceValue(SDL_Window* window, const char* name);

// From now on an X protocol error (a request about a window that is already gone, a focus given
// to a window no longer viewable) is traced and the program goes on; Xlib's own handler would end
// the program. A lost connection to the X server stays fatal.
void KeepGoingOnXErrors();

// From now on a broken connection to the X server (this one of `window`, null: none known yet,
// and every other the process opens) ends the program at once through ui::EndForLostDisplay,
// never through exit handlers that would wait on the connection. Call once SDL has its display:
// Xlib keeps one such handler for all connections, and the last one set counts.
void EndWhenConnectionLost(SDL_Window* window);

// Whether the X keyboard focus is in one of `windows` (or a window inside one); with the focus
// following the pointer, whether the pointer is over one of them. False for an empty list.
bool HoldsKeyboardFocus(const std::vector<SDL_Window*>& windows);

// How PutPixels reaches a window that shows 32-bit words 0x00RRGGBB as they stand (a true- or
// direct-colour visual of depth 24 or 32 with 8-bit red, green and blue in that order, in the
// host's byte order: what SDL's frame buffer would hand it too); no visual for anything else.
// The window's graphics context is made at the first put and kept until ReleasePixelTarget.
struct PixelTarget {
  void* visual = nullptr;
  int depth = 0;
  void* gc = nullptr;
};
// Null when the X server has no such window: it refused to make it (a server out of memory
// answers the request with an error, and SDL goes on with a window that does not exist).
std::optional<PixelTarget> RgbWordsTarget(SDL_Window* window);
// Destroys a window the server refused to make (RgbWordsTarget gave none). SDL destroys a window
// it may take for shown by hiding it and waiting for the server's word that it is unmapped, which
// for a window that does not exist never comes: that word is queued for it first.
void DestroyUnmadeWindow(SDL_Window* window);
// Frees what the target holds on the server; call before the window goes.
void ReleasePixelTarget(SDL_Window* window, PixelTarget& target);

// Memory shared with the X server of `window` (MIT-SHM), in which window surfaces keep their
// pixels so the picture exists once and a put carries no pixels. Null where the server has no
// shared memory for us (no extension, or it refused a trial segment: a display on another
// machine). Its surfaces are made and put on the thread that runs the X connection.
class SharedMemory;
std::shared_ptr<SharedMemory> OpenSharedMemory(SDL_Window* window);
// The connection is about to close: surfaces still alive stop talking to the server (which lets
// go of their segments with the connection) and keep their pixels.
void CloseSharedMemory(SharedMemory& shared);
// A colour surface whose pixels are a segment the server attaches (no round trip: the trial
// segment showed it can), filled with black; null when no segment can be made (the caller then
// makes a plain surface). The segment is already marked for removal: it goes with the surface and
// the connection, also on a crash.
// width x height are units of the surface at `scale`.
std::shared_ptr<Surface> MakeSharedSurface(const std::shared_ptr<SharedMemory>& shared, int width, int height,
                                           double scale);

// Copies the rectangle (x, y, width, height), in pixels, of `surface` to the same place in `window`. A
// surface over a segment of the window's server goes as one request without pixels, which the
// server reads from the segment when it gets to it; the surface's next Flush waits for that
// (usually the server's word is in by then). Other surfaces go with their pixels in the request.
// Call with the surface locked and flushed; the request is on its way when this returns.
void PutPixels(SDL_Window* window, PixelTarget& target, Surface& surface, int x, int y, int width,
               int height);

}  // namespace zorbel::sdl
