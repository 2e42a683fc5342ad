// What a back end gives the platform layer. The message layer only ever talks to the back end
// through this interface, so the headless back end (tests, no display) and the windowed one are
// interchangeable. Surfaces and input come later through further members.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "platform/core/clock.h"

namespace zorbel {

namespace ui {
class IDisplay;
}
class IMessageBoxImpl;

// "No time-out" for a wait.
inline constexpr std::uint64_t kNoDeadline = std::numeric_limits<std::uint64_t>::max();

// Per-thread wake-up flag. A wake-up given before the wait starts is not lost: the next wait
// returns at once. One waiter per signal (its thread).
class WakeSignal {
 public:
  WakeSignal();
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  void Wake();
  // Blocks until Wake() or until Clock() reaches `deadline` (microseconds of Clock()). Under a
  // clock other than the real one the deadline cannot be turned into a real wait; the waiter then
  // relies on the clock waking every signal when it moves (WakeAllSignals).
  void WaitUntil(std::uint64_t deadline);

  struct State;

 private:
  State* m_state;
};

// Wakes every thread waiting on a WakeSignal; a clock that moves by hand calls it.
void WakeAllSignals();

class IBackend {
 public:
  virtual ~IBackend() = default;

  // The clock timers, Sleep and tick counts run on while this back end is in force.
  virtual IClock& GetClock() = 0;

  // Called by a thread that has nothing to retrieve. Returns when `signal` was woken, when system
  // input arrived for the thread, or when the clock reached `deadline` (kNoDeadline: no time-out).
  // May return early; callers look again.
  virtual void WaitForEvents(WakeSignal& signal, std::uint64_t deadline) = 0;

  // Wakes the thread that waits (or next waits) on `signal`; callable from any thread.
  virtual void Wake(WakeSignal& signal) = 0;

  // The display this back end drives; null when it has none (surfaces stay in memory).
  virtual ui::IDisplay* GetDisplay() { return nullptr; }

  // The message boxes that go with this back end while it is chosen; null keeps the ones in force.
  virtual IMessageBoxImpl* GetMessageBoxes() { return nullptr; }

  // The clipboard as UTF-8 text (ui::SetClipboardText, ui::ClipboardText). A back end that keeps
  // none copies nothing and pastes nothing.
  virtual void SetClipboardText(const std::string&) {}
  virtual std::string ClipboardText() { return {}; }
};

// One entry of the back-end list.
struct BackendDriver {
  const char* name;
  // Opens the back end, not yet installed; null when it cannot run here (no display ...).
  std::unique_ptr<IBackend> (*open)();
  // Settles what the back end's libraries take from the process's environment; null for none.
  void (*prepare)() = nullptr;
};

// The back ends in the order the start-up tries them. The last one, the headless back end on the
// real clock, always opens and is in force until another is installed.
std::span<const BackendDriver> BackendDrivers();

// Runs every back end's preparation: at start, before the program starts any thread, since it may
// change the environment.
void PrepareBackends();

// Chooses the back end at start: installs the first one of the list that opens, with its message
// boxes, and returns its name. A back end a test installed is kept (returns nullptr); a second
// call installs the chosen one again.
const char* SelectBackend();
// Puts the default back end back and closes the chosen one (before the display server goes).
void CloseBackend();

// The back end in force; a headless one on the real clock until another is installed.
IBackend& Backend();
// Installs `backend` (nullptr: back to the default) and puts its clock in force. Caller keeps
// ownership; call before any window exists.
void SetBackend(IBackend* backend);
}  // namespace zorbel
