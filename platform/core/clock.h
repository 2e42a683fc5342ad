// The one clock that Sleep, tick counts and timers use. Production runs on the real monotonic clock;
// tests install a virtual clock that they advance by hand.
#pragma once

#include <cstdint>

namespace zorbel {

class IClock {
 public:
  virtual ~IClock() = default;
  // Monotonic time in microseconds since an arbitrary start.
  virtual std::uint64_t NowMicros() = 0;
  // Blocks the calling thread until NowMicros() has advanced by at least `micros`.
  virtual void SleepMicros(std::uint64_t micros) = 0;
};

IClock& RealClock();
// The clock in force; RealClock() unless a test installed another.
IClock& Clock();
// Installs `clock` (nullptr restores the real clock). The caller keeps ownership.
void SetClock(IClock* clock);

}  // namespace zorbel
