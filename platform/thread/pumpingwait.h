// The wait loop under every blocking wait of threads and events: it sleeps on the object's
// condition and wakes for the object or for a message another thread sends to the waiting thread,
// which it handles before it sleeps again (see waithook.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/core/types.h"
#include "platform/thread/waithook.h"

namespace zorbel {

// Waits until `ready()` holds, with `lock` held on `mutex` around every test; false when
// `timeoutMs` (INFINITE: never) passes first. The lock is let go while sent messages are handled,
// so a handler may signal the very object being waited on.
template <class Ready>
bool PumpingWait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                 Ready ready) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::shared_ptr<SentWake> wake = ThisThreadSentWake();
  SentWake::WaitScope scope(*wake, lock.mutex(), &cv);
  for (;;) {
    if (ready()) return true;
    if (wake->Take()) {
      lock.unlock();
      PumpSentMessages();
      lock.lock();
      continue;
    }
    if (timeoutMs == INFINITE) {
      cv.wait(lock);
    } else {
      if (Clock::now() >= deadline) return false;
      cv.wait_until(lock, deadline);
    }
  }
}

}  // namespace zorbel
