/*
 * Checks that CTime::GetCurrentTime reads the clock installed with zorbel::SetClock, and real time
 * once that clock is set back to null.
 */
#include "platform/core/ctime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/core/clock.h"

namespace {

// Time moves only when the test changes now; SleepMicros advances it instead of waiting.
class ManualClock : public zorbel::IClock {
 public:
  std::uint64_t NowMicros() override { return now; }
  void SleepMicros(std::uint64_t micros) override { now += micros; }
  std::uint64_t now = 0;
};

}  // namespace

TEST(CTime, CurrentTimeFollowsAVirtualClock) {
  ManualClock clock;
  zorbel::SetClock(&clock);
  const CTime start = CTime::GetCurrentTime();
  clock.now += 2'500'000;
  const CTimeSpan elapsed = CTime::GetCurrentTime() - start;
  zorbel::SetClock(nullptr);
  // 2,500,000 microseconds reads as 2 whole seconds.
  EXPECT_EQ(2, elapsed.GetTotalSeconds());

  const CTime real = CTime::GetCurrentTime();
  // Real time must match std::time within one second, allowing a second boundary between the two
  // reads.
  EXPECT_LE(std::labs(static_cast<long>((real - CTime(std::time(nullptr))).GetTotalSeconds())), 1);
}
