// The wait loop under every blocking wait of threads and events: it sleeps in slices of about a
// millisecond on real time and handles sent messages between slices (see waithook.h).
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
  constexpr auto kSlice = std::chrono::milliseconds(1);
  for (;;) {
    if (ready()) return true;
    if (timeoutMs != INFINITE) {
      const auto now = Clock::now();
      if (now >= deadline) return false;
      cv.wait_for(lock, std::min<Clock::duration>(kSlice, deadline - now));
    } else {
      cv.wait_for(lock, kSlice);
    }
    if (ready()) return true;
    lock.unlock();
    PumpSentMessages();
    lock.lock();
  }
}

}  // namespace zorbel
