// The per-thread message queue: posting and sending (also across threads), retrieval, dispatch,
// timers and registered messages. Retrieval order: sent messages (handled inside every retrieval
// and wait), posted, input, paint, timer.
#pragma once

#include <cstdint>

#include "platform/ui/msgdefs.h"

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Same thread: a direct call. Another thread: blocks until that thread has handled it, handling
// messages sent to the caller meanwhile. 0 when the window is gone or its thread has ended.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// wMsgFilterMin = wMsgFilterMax = 0: every message. hWnd null: every window of the thread.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
// A key-down that stands for a character posts WM_CHAR (WM_SYSCHAR) ahead of other posted messages.
BOOL TranslateMessage(const MSG* lpMsg);
void PostQuitMessage(int nExitCode);
// Where the pointer was on the screen (x in the low, y in the high short) when the last input
// message the calling thread retrieved was queued: a handler reads the place of the very event it
// handles, even when the pointer or its window moved since.
DWORD GetMessagePos();

// Periods are rounded up to whole ticks of 15.625 ms (0 and 1 ms give one tick). Setting an
// existing (window, id) restarts it. At most one WM_TIMER is pending per timer.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// Also drops the timer's pending WM_TIMER.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// The same name (case ignored) always gives the same number, 0xC000-0xFFFF; 0 for an empty name.
UINT RegisterWindowMessage(LPCTSTR lpString);

namespace zorbel {

inline constexpr std::uint64_t kTimerTickMicros = 15625;
std::uint64_t TimerPeriodMicros(UINT elapseMs);

// One retrieved message through the pre-translation walk, key translation and dispatch.
void PumpOneMessage(MSG& msg);
// Blocks until a message is retrieved or the deadline (Clock() microseconds) passes: 1 message, 0 WM_QUIT, -1
// deadline reached.
int GetMessageUntil(LPMSG lpMsg, std::uint64_t deadline);
// Blocks until something new arrives (a post, an input, a timer falling due; messages sent from
// other threads are handled meanwhile) or the deadline in Clock() microseconds passes; may return
// early. Messages already in the queue do not count, so a loop that peeks with a filter and waits
// here does not spin on what it leaves behind.
void WaitMessageUntil(std::uint64_t deadline);
// When the calling thread's next timer falls due; kNoDeadline when it has none.
std::uint64_t NextTimerDue();
// Lets a running timer sleep: its next `ticks` expiries bring no WM_TIMER, the one after comes on
// the timer's own phase. FALSE when there is no such timer or a tick of it is already pending.
BOOL SkipTimerTicks(HWND hWnd, UINT_PTR nIDEvent, std::uint64_t ticks);
// Ends a skip early: the timer ticks again from its first expiry not before now. Returns how many
// of the skipped expiries lie before now (all of them once the skip has run out); 0 without one.
std::uint64_t EndTimerSkip(HWND hWnd, UINT_PTR nIDEvent);
// Handles the messages other threads have sent to the calling thread.
void DeliverSentMessages();

// Input from the back end: queued in the input stage of the window's thread.
BOOL PostInputMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The windows layer tells retrieval which window of the calling thread needs WM_PAINT (matching
// `filter` when not null); nullptr when none. Painting validates the window.
using PaintProvider = HWND (*)(HWND filter);
void SetPaintProvider(PaintProvider provider);
// Wakes the thread that owns the window so that it looks at its queue again.
void WakeWindowThread(HWND hWnd);
// Character for a key-down message, 0 when the key stands for none. The default maps digits,
// letters (lower case; with Ctrl their control characters), space, Enter, Escape, Tab, Backspace
// and the numeric pad.
using KeyTranslator = UINT (*)(const MSG& keyDown);
void SetKeyTranslator(KeyTranslator translator);
// The control characters a key-down makes on every back end: Return, Escape, Tab and Backspace;
// 0 for any other key.
UINT ControlKeyCharacter(const MSG& keyDown);

}  // namespace zorbel
