// The headless back end: no display. In production it runs on the real clock and its idle waits
// block on a condition variable. Tests install a virtual clock that they move on by hand, run the
// loop until idle, and answer message boxes from a script.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/msgbox.h"

namespace zorbel::headless {

// Virtual time in microseconds. Moving it wakes every waiting thread.
class VirtualClock final : public IClock {
 public:
  explicit VirtualClock(std::uint64_t startMicros = 0);
  std::uint64_t NowMicros() override;
  // On the thread that made the clock the whole program "sleeps": time moves on at once and
  // nothing is handled meanwhile. Another thread waits until virtual time has passed the sleep.
  void SleepMicros(std::uint64_t micros) override;

  void Advance(std::uint64_t micros);
  // Never goes backwards.
  void SetNow(std::uint64_t micros);

 private:
  std::mutex m_mutex;
  std::condition_variable m_moved;
  // Written under m_mutex (waiters wait on it), read without: every message asks the time.
  std::atomic<std::uint64_t> m_now;
  std::thread::id m_owner;
};

class HeadlessBackend final : public IBackend {
 public:
  // Real clock.
  HeadlessBackend();
  // Virtual clock. When `autoAdvance` is set, an idle wait of the constructing thread with a time-out
  // moves virtual time to that time-out instead of blocking, so modal loops and message boxes whose
  // timers drive them run at full speed.
  explicit HeadlessBackend(VirtualClock& clock, bool autoAdvance = true);

  IClock& GetClock() override;
  void WaitForEvents(WakeSignal& signal, std::uint64_t deadline) override;
  void Wake(WakeSignal& signal) override;
  // A clipboard of its own, so that tests copy and paste as on a desktop.
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;

 private:
  VirtualClock* m_virtual = nullptr;
  bool m_autoAdvance = false;
  std::thread::id m_eventThread;
  std::mutex m_clipboardMutex;
  std::string m_clipboard;
};

// A message box as it was shown.
struct MessageBoxRecord {
  HWND owner = nullptr;
  CString caption;
  CString text;
  UINT type = MB_OK;
  int answer = 0;
  bool ownerWasEnabled = false;  // while shown
};

// Answers boxes in the order they appear; an empty script answers with the default button.
// A scripted answer can be given after some virtual time, during which the box runs its own
// message loop (timers keep ticking).
class ScriptedMessageBoxes final : public IMessageBoxImpl {
 public:
  void Push(int answer, std::uint64_t afterMicros = 0);
  std::vector<MessageBoxRecord> Shown() const;
  int Show(const MessageBoxRequest& request) override;

 private:
  struct Answer {
    int answer;
    std::uint64_t afterMicros;
  };
  mutable std::mutex m_mutex;
  std::deque<Answer> m_script;
  std::vector<MessageBoxRecord> m_shown;
};

// Dispatches on the calling thread everything that can be retrieved now (sent, posted, input,
// paint and due timers) without moving the clock. Returns the number of messages dispatched.
int RunUntilIdle();
// Moves `clock` on by `micros`, stopping at each timer due time on the way and running until idle
// there, so timers fire in the order of their due times. Returns the number of messages dispatched.
int RunFor(VirtualClock& clock, std::uint64_t micros);

// Everything a test needs at once: a virtual clock at 0, the headless back end on it and scripted
// message boxes, all put back when it goes out of scope.
class TestEnvironment {
 public:
  explicit TestEnvironment(bool autoAdvance = true);
  ~TestEnvironment();
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  VirtualClock clock;
  HeadlessBackend backend;
  ScriptedMessageBoxes boxes;

  int RunFor(std::uint64_t micros) { return headless::RunFor(clock, micros); }
};

}  // namespace zorbel::headless
