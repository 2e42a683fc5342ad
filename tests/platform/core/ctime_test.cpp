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
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 7;
  tm.tm_sec = 9;
  tm.tm_isdst = -1;
  const CTime t(std::mktime(&tm));  // a Tuesday, local time
  EXPECT_EQ("2024-03-05 14:07:09 10-Tuesday", t.Format("%Y-%m-%d %H:%M:%S %W-%A"));
  EXPECT_EQ("", t.Format(""));
  std::setlocale(LC_TIME, saved.c_str());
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
  EXPECT_LE(std::labs(static_cast<long>((real - CTime(std::time(nullptr))).GetTotalSeconds())), 1);
}
