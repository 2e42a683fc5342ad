#include "platform/ui/input.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/core/clock.h"
#include "platform/ui/display.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/internal/uiinternal.h"
#include "platform/ui/keystate.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/winapp.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndclass.h"
#include "platform/ui/wndtree.h"

namespace zorbel::ui {
namespace {

constexpr UINT_PTR kHoverTimerId = 0xFFFF0001;
constexpr UINT kDefaultHoverMs = 400;
constexpr std::uint64_t kDoubleClickMicros = 500000;
constexpr int kDoubleClickSlop = 4;

struct InputState {
  std::mutex m;
  HWND tracked = nullptr;
  DWORD trackFlags = 0;
  HWND lastRightDown = nullptr;
  std::uint64_t lastRightTime = 0;
  POINT lastRightPos{0, 0};
};

InputState& Input() {
  static auto* s = new InputState;
  return *s;
}

// A press queued for a window and not yet taken from its queue. Input is given its window as it
// arrives, while the capture a press's handler takes counts only once the handler has run: till
// then, and while the button stays down, the pointer's input goes where the press went, so that a
// move or release close behind the press reaches the window that holds the press. Kept apart from
// the rest: the queue takes a press under its own lock.
struct WaitingPress {
  std::mutex m;
  HWND window = nullptr;
  UINT button = 0;
  void Set(HWND to, UINT of) {
    window = to;
    button = of;
  }
};

WaitingPress& Waiting() {
  static auto* w = new WaitingPress;
  return *w;
}

HWND WaitingPressWindow() {
  WaitingPress& w = Waiting();
  std::lock_guard<std::mutex> lk(w.m);
  return w.window;
}

// Where the pointer's input goes before any window under it: the capture, else the window a
// waiting press went to; null when neither.
HWND PointerHolder() {
  const HWND capture = GetCapture();
  return capture ? capture : WaitingPressWindow();
}

// A press of `button` went to `hwnd` (down), or the button came up.
void NoteWaitingPress(HWND hwnd, UINT button, bool down) {
  WaitingPress& w = Waiting();
  std::lock_guard<std::mutex> lk(w.m);
  if (down)
    w.Set(hwnd, button);
  else if (w.button == button)
    w.Set(nullptr, 0);
}

bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
}

LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Input is described by the state as it arrives, not by what the thread last retrieved.
bool Down(int vk) { return GetAsyncKeyState(vk) < 0; }

WPARAM KeyFlags() {
  WPARAM f = 0;
  if (Down(VK_LBUTTON)) f |= MK_LBUTTON;
  if (Down(VK_RBUTTON)) f |= MK_RBUTTON;
  if (Down(VK_MBUTTON)) f |= MK_MBUTTON;
  if (Down(VK_SHIFT)) f |= MK_SHIFT;
  if (Down(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

HWND TopLevelOfWindow(HWND h) {
  for (HWND up = h; up;) {
    if (!IsChildStyle(static_cast<DWORD>(GetWindowLong(up, GWL_STYLE)))) return up;
    up = ::GetParent(up);
  }
  return nullptr;
}

bool IsInside(HWND ancestor, HWND h) {
  for (HWND up = h; up;
       up = IsChildStyle(static_cast<DWORD>(GetWindowLong(up, GWL_STYLE))) ? ::GetParent(up) : nullptr)
    if (up == ancestor) return true;
  return false;
}

// A press on a disabled top-level window: the window that keeps it from input comes forward.
void BringForwardWhatHolds(HWND top) {
  const HWND popup = top && !TakesInput(top) ? PopupTakingInputFor(top) : nullptr;
  if (!popup) return;
  ::SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetActiveWindow(popup);
  Display().BringForward(popup);
}

// Ends leave tracking when the pointer is no longer over the tracked window.
void CheckLeave(HWND under) {
  HWND leave = nullptr;
  {
    InputState& s = Input();
    std::lock_guard<std::mutex> lk(s.m);
    if (s.tracked && s.tracked != under && (s.trackFlags & TME_LEAVE)) {
      leave = s.tracked;
      s.tracked = nullptr;
      s.trackFlags = 0;
    }
  }
  if (leave) {
    ::KillTimer(leave, kHoverTimerId);
    PostInputMessage(leave, WM_MOUSELEAVE, 0, 0);
  }
}

void HoverTick(HWND hwnd, UINT, UINT_PTR, DWORD) {
  ::KillTimer(hwnd, kHoverTimerId);
  {
    InputState& s = Input();
    std::lock_guard<std::mutex> lk(s.m);
    if (s.tracked != hwnd || !(s.trackFlags & TME_HOVER)) return;
    s.trackFlags &= ~static_cast<DWORD>(TME_HOVER);
  }
  POINT p{};
  GetCursorPos(&p);
  if (HitTest(p, true) != hwnd) return;
  ::ScreenToClient(hwnd, &p);
  PostInputMessage(hwnd, WM_MOUSEHOVER, KeyFlags(), PackPoint(p));
}

}  // namespace

void ForgetTracking(HWND hwnd) {
  {
    InputState& s = Input();
    std::lock_guard<std::mutex> lk(s.m);
    if (s.tracked == hwnd) {
      s.tracked = nullptr;
      s.trackFlags = 0;
    }
    if (s.lastRightDown == hwnd) s.lastRightDown = nullptr;
  }
  // Its queued input goes with it.
  WaitingPress& w = Waiting();
  std::lock_guard<std::mutex> lk(w.m);
  if (w.window == hwnd) w.Set(nullptr, 0);
}

void InputTaken(const MSG& msg) {
  if (!IsPress(msg.message)) return;
  WaitingPress& w = Waiting();
  std::lock_guard<std::mutex> lk(w.m);
  if (w.window == msg.hwnd) w.Set(nullptr, 0);
}

void MouseMove(POINT screen) {
  SetCursorPosInternal(screen);
  const HWND under = HitTest(screen, true);
  CheckLeave(under);
  const HWND holder = PointerHolder();
  const HWND target = holder ? holder : under;
  if (!target) return;
  if (!holder)
    ::SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  POINT p = screen;
  ::ScreenToClient(target, &p);
  PostInputMessage(target, WM_MOUSEMOVE, KeyFlags(), PackPoint(p));
}

void MouseButton(POINT screen, UINT button, bool down) {
  SetCursorPosInternal(screen);
  SetAsyncKey(button, down);
  const HWND under = HitTest(screen, true);
  const HWND capture = PointerHolder();
  const HWND target = capture ? capture : under;
  if (!target) {
    if (down && !capture) BringForwardWhatHolds(TopLevelOfWindow(HitTest(screen, false)));
    return;
  }
  UINT message = 0;
  switch (button) {
    case VK_LBUTTON:
      message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case VK_RBUTTON:
      message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    default:
      return;  // the program has no use for other buttons
  }
  if (down && !capture) {
    // A press activates the window it lands in.
    const HWND top = TopLevelOfWindow(target);
    const HWND focus = GetFocus();
    // A live control of a held window (KeepLiveWhileHeld) leaves the window that holds it active.
    if (top && TakesInput(top) && !(focus && IsInside(top, focus))) {
      // The press activates as it is taken: the focus change already sees the button down.
      SetThreadKeyStates(AsyncKeyStates());
      SetActiveWindow(top);
    }
  }
  if (!capture)
    ::SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, message));
  if (message == WM_RBUTTONDOWN) {
    InputState& s = Input();
    const std::uint64_t now = Clock().NowMicros();
    std::lock_guard<std::mutex> lk(s.m);
    CString className;
    {
      std::lock_guard<std::mutex> tl(WindowTableMutex());
      if (WindowRecord* r = FindWindowRecord(target)) className = r->className;
    }
    const bool wantsDouble = (FindWindowClass(className.GetString()).style & CS_DBLCLKS) != 0;
    if (wantsDouble && s.lastRightDown == target && now - s.lastRightTime <= kDoubleClickMicros &&
        std::abs(screen.x - s.lastRightPos.x) <= kDoubleClickSlop &&
        std::abs(screen.y - s.lastRightPos.y) <= kDoubleClickSlop) {
      message = WM_RBUTTONDBLCLK;
      s.lastRightDown = nullptr;
    } else {
      s.lastRightDown = target;
      s.lastRightTime = now;
      s.lastRightPos = screen;
    }
  }
  POINT p = screen;
  ::ScreenToClient(target, &p);
  if (IsPress(message)) NoteWaitingPress(target, button, true);
  if (!PostInputMessage(target, message, KeyFlags(), PackPoint(p)) || !down)
    NoteWaitingPress(target, button, false);
}

void MouseWheel(POINT screen, int delta) {
  SetCursorPosInternal(screen);
  HWND target = HitTest(screen, true);
  if (!target) target = GetFocus();
  if (!target || !TakesInput(target)) return;
  const WPARAM w = MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(static_cast<short>(delta)));
  PostInputMessage(target, WM_MOUSEWHEEL, w, PackPoint(screen));
}

void MouseLeftDisplay() {
  CheckLeave(nullptr);
  const HWND capture = GetCapture();
  (void)capture;
}

namespace {
HWND g_focusWhenDeactivated = nullptr;  // UI thread only
}  // namespace

void Deactivated() {
  const HWND focus = GetFocus();
  if (!focus) return;
  g_focusWhenDeactivated = focus;
  SetFocus(nullptr);
}

void Reactivated() {
  const HWND focus = std::exchange(g_focusWhenDeactivated, nullptr);
  if (focus && !GetFocus() && IsWindow(focus) && IsWindowVisible(focus) && IsWindowEnabled(focus))
    SetFocus(focus);
}

HWND PopupTakingInputFor(HWND topLevel) {
  for (HWND h : TopLevelWindows()) {
    if (h == topLevel || !IsWindowVisible(h) || !TakesInput(h)) continue;
    for (HWND up = ::GetParent(h); up; up = ::GetParent(up))
      if (up == topLevel) return h;
  }
  return nullptr;
}

void ActivatedByDesktop(HWND topLevel) {
  const HWND target = TakesInput(topLevel) ? topLevel : PopupTakingInputFor(topLevel);
  if (!target || TopLevelOfWindow(GetFocus()) == target) return;
  SetActiveWindow(target);
}

void Key(UINT vk, bool down) {
  const bool wasDown = Down(static_cast<int>(vk));
  SetAsyncKey(vk, down);
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target || !TakesInput(target)) return;
  const bool alt = Down(VK_MENU) || (vk == VK_MENU && !down);
  UINT message = down ? WM_KEYDOWN : WM_KEYUP;
  if (alt && !Down(VK_CONTROL)) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  LPARAM lParam = 1;
  if (wasDown) lParam |= 1L << 30;
  if (!down) lParam |= (1L << 30) | (1L << 31);
  if (alt) lParam |= 1L << 29;
  PostInputMessage(target, message, vk, lParam);
}

void Char(UINT codePoint) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target || !TakesInput(target) || codePoint == 0) return;
  PostInputMessage(target, WM_CHAR, codePoint, 1);
}

void CloseRequested(HWND topLevel) {
  if (!topLevel) return;
  if (!IsMainWindow(topLevel) && !TakesInput(topLevel)) return;
  PostInputMessage(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void KeepLiveWhileHeld(HWND control) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  if (WindowRecord* r = FindWindowRecord(control)) r->liveWhileHeld = true;
}

void Click(HWND hwnd, POINT client, UINT button) {
  POINT p = client;
  ::ClientToScreen(hwnd, &p);
  MouseMove(p);
  MouseButton(p, button, true);
  MouseButton(p, button, false);
}

}  // namespace zorbel::ui

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
  using namespace zorbel::ui;
  if (!lpEventTrack || !IsWindow(lpEventTrack->hwndTrack)) return FALSE;
  const HWND hwnd = lpEventTrack->hwndTrack;
  const DWORD flags = lpEventTrack->dwFlags;
  InputState& s = Input();
  if (flags & TME_CANCEL) {
    std::lock_guard<std::mutex> lk(s.m);
    if (s.tracked == hwnd) {
      s.trackFlags &= ~(flags & (TME_HOVER | TME_LEAVE));
      if (!s.trackFlags) s.tracked = nullptr;
    }
    return TRUE;
  }
  POINT p{};
  GetCursorPos(&p);
  if (HitTest(p, true) != hwnd) {
    // Not over the window: a leave request is answered at once.
    if (flags & TME_LEAVE) zorbel::PostInputMessage(hwnd, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  HWND previous = nullptr;
  {
    std::lock_guard<std::mutex> lk(s.m);
    if (s.tracked != hwnd) {
      previous = s.tracked;
      s.trackFlags = 0;
    }
    s.tracked = hwnd;
    s.trackFlags |= flags & (TME_HOVER | TME_LEAVE);
  }
  if (previous) ::KillTimer(previous, kHoverTimerId);
  if (flags & TME_HOVER) {
    const UINT ms = lpEventTrack->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : lpEventTrack->dwHoverTime;
    ::SetTimer(hwnd, kHoverTimerId, ms, &HoverTick);
  }
  return TRUE;
}
