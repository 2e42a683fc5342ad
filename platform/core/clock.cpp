/*
 * Keeps the clock in force behind an atomic pointer that SetClock stores and Clock reads, falling
 * back to a steady_clock-based real clock when the pointer is null.
 */
#include "platform/core/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace zorbel {
namespace {

class SteadyClock final : public IClock {
 public:
  std::uint64_t NowMicros() override {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void SleepMicros(std::uint64_t micros) override {
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
  }
};

std::atomic<IClock*> g_clock{nullptr};

}  // namespace

IClock& RealClock() {
  // A function-local static, so it is built on first use from whichever thread asks.
  static SteadyClock clock;
  return clock;
}

IClock& Clock() {
  IClock* c = g_clock.load(std::memory_order_acquire);
  return c ? *c : RealClock();
}

void SetClock(IClock* clock) { g_clock.store(clock, std::memory_order_release); }

}  // namespace zorbel
