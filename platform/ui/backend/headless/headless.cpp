/*
 * Implements the headless back end: a virtual clock moved by hand, a back end that waits on a
 * thread's WakeSignal or jumps virtual time, scripted message boxes and helpers that run the
 * calling thread's loop. Every move of the clock notifies threads sleeping in SleepMicros and then
 * every WakeSignal, so waits that cannot become real timed waits under this clock look again.
 * RunFor steps the clock from one timer due time to the next, running until idle at each.
 * TestEnvironment installs its clock, back end and boxes on construction and removes them in
 * reverse order on destruction.
 */
#include "platform/ui/backend/headless/headless.h"

#include <algorithm>

#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace zorbel::headless {

// ---- VirtualClock ------------------------------------------------------------------------------

VirtualClock::VirtualClock(std::uint64_t startMicros)
    : m_now(startMicros), m_owner(std::this_thread::get_id()) {}

std::uint64_t VirtualClock::NowMicros() { return m_now.load(std::memory_order_acquire); }

void VirtualClock::SleepMicros(std::uint64_t micros) {
  // On the owning thread the sleep moves virtual time itself and returns at once; no wait happens
  // there.
  if (std::this_thread::get_id() == m_owner) {
    Advance(micros);
    return;
  }
  std::unique_lock<std::mutex> lk(m_mutex);
  // The target is taken under the mutex, so a move in between is not missed: now 1000 and micros
  // 500 wake this thread once m_now reaches 1500.
  const std::uint64_t until = m_now + micros;
  m_moved.wait(lk, [&] { return m_now >= until; });
}

void VirtualClock::Advance(std::uint64_t micros) {
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    // The read and write happen under m_mutex, so two concurrent Advance calls never lose a step.
    m_now.store(m_now.load(std::memory_order_relaxed) + micros, std::memory_order_release);
  }
  // Sleepers in SleepMicros are woken first, then every WakeSignal, whose WaitUntil falls back to
  // an untimed wait under a virtual clock.
  m_moved.notify_all();
  WakeAllSignals();
}

void VirtualClock::SetNow(std::uint64_t micros) {
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    // Earlier or equal times are ignored and wake nobody: SetNow(5) at 10 leaves 10.
    if (micros <= m_now) return;
    m_now.store(micros, std::memory_order_release);
  }
  m_moved.notify_all();
  WakeAllSignals();
}

// ---- HeadlessBackend ---------------------------------------------------------------------------

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::HeadlessBackend(VirtualClock& clock, bool autoAdvance)
    : m_virtual(&clock), m_autoAdvance(autoAdvance), m_eventThread(std::this_thread::get_id()) {}

IClock& HeadlessBackend::GetClock() { return m_virtual ? static_cast<IClock&>(*m_virtual) : RealClock(); }

void HeadlessBackend::WaitForEvents(WakeSignal& signal, std::uint64_t deadline) {
  // Only the constructing thread jumps, and only with a deadline: deadline 30000 at now 10000 sets
  // the clock to 30000 and returns, and the caller looks again and finds its timer due.
  if (m_virtual && m_autoAdvance && deadline != kNoDeadline && std::this_thread::get_id() == m_eventThread) {
    // Nothing to do until the deadline: let virtual time jump there.
    m_virtual->SetNow(deadline);
    return;
  }
  signal.WaitUntil(deadline);
}

void HeadlessBackend::Wake(WakeSignal& signal) { signal.Wake(); }

void HeadlessBackend::SetClipboardText(const std::string& text) {
  std::lock_guard<std::mutex> lk(m_clipboardMutex);
  m_clipboard = text;
}

std::string HeadlessBackend::ClipboardText() {
  std::lock_guard<std::mutex> lk(m_clipboardMutex);
  return m_clipboard;
}

// ---- ScriptedMessageBoxes ----------------------------------------------------------------------

void ScriptedMessageBoxes::Push(int answer, std::uint64_t afterMicros) {
  std::lock_guard<std::mutex> lk(m_mutex);
  m_script.push_back(Answer{answer, afterMicros});
}

std::vector<MessageBoxRecord> ScriptedMessageBoxes::Shown() const {
  std::lock_guard<std::mutex> lk(m_mutex);
  return m_shown;
}

int ScriptedMessageBoxes::Show(const MessageBoxRequest& request) {
  // With an empty script the box gets the type's default answer and returns at once.
  Answer answer{DefaultMessageBoxAnswer(request.type), 0};
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    if (!m_script.empty()) {
      answer = m_script.front();
      m_script.pop_front();
    }
    MessageBoxRecord record;
    record.owner = request.owner;
    record.caption = request.caption;
    record.text = request.text;
    record.type = request.type;
    record.answer = answer.answer;
    record.ownerWasEnabled = request.owner && IsWindowEnabled(request.owner);
    m_shown.push_back(record);
  }
  // A negative result ends the box's own loop; WM_QUIT (0) is posted again so the loop outside the
  // box ends too.
  if (answer.afterMicros > 0) {
    // The box is up for a while: its own loop keeps every window of the thread going.
    const std::uint64_t until = Clock().NowMicros() + answer.afterMicros;
    MSG msg;
    for (;;) {
      const int got = GetMessageUntil(&msg, until);
      if (got < 0) break;
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      PumpOneMessage(msg);
    }
  }
  return answer.answer;
}

// ---- Running the loop --------------------------------------------------------------------------

int RunUntilIdle() {
  int n = 0;
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message is not counted among the dispatched messages.
      PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the loop that ends on it
      break;
    }
    PumpOneMessage(msg);
    ++n;
  }
  return n;
}

int RunFor(VirtualClock& clock, std::uint64_t micros) {
  // Example: now 0, micros 1000, timers due at 300 and 700 give runs at 300, 700 and 1000.
  const std::uint64_t target = clock.NowMicros() + micros;
  int n = RunUntilIdle();
  for (;;) {
    const std::uint64_t next = NextTimerDue();
    if (next > target) break;
    clock.SetNow(next);
    n += RunUntilIdle();
  }
  clock.SetNow(target);
  return n + RunUntilIdle();
}

// ---- TestEnvironment ---------------------------------------------------------------------------

namespace {
// Discards whatever the calling thread's queue holds, so a test neither sees nor leaves stale
// messages.
void DropQueued() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}
}  // namespace

// The clock member is declared before the back end, so it exists when the back end takes its
// address.
TestEnvironment::TestEnvironment(bool autoAdvance) : clock(0), backend(clock, autoAdvance) {
  SetBackend(&backend);
  SetMessageBoxImpl(&boxes);
  DropQueued();
}

TestEnvironment::~TestEnvironment() {
  DropQueued();
  SetMessageBoxImpl(nullptr);
  SetBackend(nullptr);
}

}  // namespace zorbel::headless
