#include "platform/core/ctime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/core/clock.h"

namespace {

class ManualClock : public zorbel::IClock {
 public:
  std::uint64_t NowMicros() override { return now; }
  void SleepMicros(std::uint64_t micros) override { now += micros; }
  std::uint64_t now = 0;
};

}  // namespace

TEST(CTime, FormatsInTheCLocale) {
  const char* old = std::setlocale(LC_TIME, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_TIME, "de_DE.UTF-8");  // ignored when not installed; the result must not change
  const CTime t(2024, 3, 5, 14, 7, 9);     // a Tuesday
  EXPECT_EQ("2024-03-05 14:07:09 10-Tuesday", t.Format("%Y-%m-%d %H:%M:%S %W-%A"));
  EXPECT_EQ(2024, t.GetYear());
  EXPECT_EQ(3, t.GetMonth());
  EXPECT_EQ(5, t.GetDay());
  EXPECT_EQ(3, t.GetDayOfWeek());
  EXPECT_EQ("", t.Format(""));
  std::setlocale(LC_TIME, saved.c_str());
}

TEST(CTime, SpansCountWholeSeconds) {
  const CTime a(2024, 1, 1, 23, 59, 30);
  const CTime b = a + CTimeSpan(0, 0, 1, 45);
  const CTimeSpan d = b - a;
  EXPECT_EQ(105, d.GetTotalSeconds());
  EXPECT_EQ(1, d.GetMinutes());
  EXPECT_EQ(45, d.GetSeconds());
  EXPECT_EQ(2, b.GetDay());  // crossed midnight
  EXPECT_TRUE(a < b);
}

TEST(CTime, CurrentTimeFollowsAVirtualClock) {
  ManualClock clock;
  zorbel::SetClock(&clock);
  const CTime start = CTime::GetCurrentTime();
  clock.now += 2'500'000;
  const CTimeSpan elapsed = CTime::GetCurrentTime() - start;
  zorbel::SetClock(nullptr);
  EXPECT_EQ(2, elapsed.GetTotalSeconds());

  const CTime real = CTime::GetCurrentTime();
  EXPECT_LE(std::labs(static_cast<long>(real.GetTime() - std::time(nullptr))), 1);
}
