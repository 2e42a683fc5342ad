// Window timers on the virtual clock: rounding to the 15.625 ms tick, ticking in due order, ids per
// window, restart and kill (also from inside the tick), one pending tick per timer, and a pending
// tick that a filtered peek sees and removes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

constexpr std::uint64_t kTick = 15625;

struct Tick {
  HWND hwnd;
  UINT_PTR id;
  std::uint64_t at;
};

class Ticker : public CWnd {
 public:
  explicit Ticker(std::vector<Tick>* log) : m_log(log) {
    CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  std::function<void(UINT_PTR)> onTick;
  int Count(UINT_PTR id) const {
    int n = 0;
    for (const Tick& t : *m_log) n += t.hwnd == m_hWnd && t.id == id;
    return n;
  }

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    m_log->push_back(Tick{m_hWnd, id, zorbel::Clock().NowMicros()});
    if (onTick) onTick(id);
    CWnd::OnTimer(id);
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<Tick>* m_log;
};

BEGIN_MESSAGE_MAP(Ticker, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class TimerTest : public ::testing::Test {
 protected:
  zorbel::headless::TestEnvironment env;
  std::vector<Tick> log;
};

TEST(TimerPeriod, RoundsUpToWholeTicks) {
  struct {
    UINT ms;
    std::uint64_t micros;
  } cases[] = {{0, 15625},    {1, 15625},    {10, 15625},   {15, 15625},     {16, 31250},
               {150, 156250}, {200, 203125}, {500, 500000}, {1000, 1000000}, {4294967295u, 4294967296875ull}};
  for (auto c : cases) EXPECT_EQ(zorbel::TimerPeriodMicros(c.ms), c.micros) << c.ms;
}

TEST_F(TimerTest, OneMillisecondTimerTicksEveryTimerTick) {
  Ticker w(&log);
  w.SetTimer(13, 1);
  env.RunFor(1000 * kTick);
  ASSERT_EQ(log.size(), 1000u);
  for (size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i].at, (i + 1) * kTick) << i;
}

TEST_F(TimerTest, TwoHundredMillisecondTimerTicksEvery203125Micros) {
  Ticker w(&log);
  w.SetTimer(15, 200);
  env.RunFor(2 * 1000000);
  ASSERT_EQ(log.size(), 9u);
  for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].at, (i + 1) * 203125) << i;
}

TEST_F(TimerTest, TimersFireInTheOrderOfTheirDueTimes) {
  Ticker a(&log), b(&log);
  a.SetTimer(1, 50);  // 4 ticks
  b.SetTimer(1, 20);  // 2 ticks
  env.RunFor(8 * kTick);
  std::vector<std::pair<HWND, std::uint64_t>> got;
  for (const Tick& t : log) got.emplace_back(t.hwnd, t.at / kTick);
  EXPECT_EQ(got,
            (std::vector<std::pair<HWND, std::uint64_t>>{
                {b.m_hWnd, 2}, {a.m_hWnd, 4}, {b.m_hWnd, 4}, {b.m_hWnd, 6}, {a.m_hWnd, 8}, {b.m_hWnd, 8}}));
}

TEST_F(TimerTest, SameIdOnTwoWindowsIsTwoTimers) {
  Ticker a(&log), b(&log);
  a.SetTimer(8, 500);
  b.SetTimer(8, 200);
  env.RunFor(1000000);
  EXPECT_EQ(a.Count(8), 2);
  EXPECT_EQ(b.Count(8), 4);
  a.KillTimer(8);
  env.RunFor(1000000);
  EXPECT_EQ(a.Count(8), 2);
  EXPECT_EQ(b.Count(8), 9);
}

TEST_F(TimerTest, SettingAnExistingIdRestartsIt) {
  Ticker w(&log);
  w.SetTimer(9, 100);  // 7 ticks = 109375
  env.RunFor(100000);
  w.SetTimer(9, 100);  // restarted at 100000
  env.RunFor(100000);
  EXPECT_TRUE(log.empty());
  env.RunFor(9375);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at, 209375u);
}

TEST_F(TimerTest, KillFromInsideTheTickStopsIt) {
  Ticker w(&log);
  w.onTick = [&](UINT_PTR id) {
    if (w.Count(id) == 6) w.KillTimer(id);
  };
  w.SetTimer(16, 1000);
  env.RunFor(20 * 1000000);
  EXPECT_EQ(w.Count(16), 6);
}

TEST_F(TimerTest, ALateThreadGetsOneTickPerTimerNotABurst) {
  Ticker w(&log);
  w.SetTimer(5, 50);
  w.SetTimer(6, 1);
  env.clock.Advance(2000000);  // a long blocking call: nothing was handled meanwhile
  EXPECT_EQ(zorbel::headless::RunUntilIdle(), 2);
  // The period is kept: the next tick comes on the timer's own grid.
  env.RunFor(62500);
  EXPECT_EQ(w.Count(5), 2);
}

TEST_F(TimerTest, FilteredPeekSeesAndRemovesAPendingTick) {
  Ticker w(&log);
  w.SetTimer(8, 500);
  const UINT kOther = WM_USER + 5;
  w.PostMessage(kOther);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  env.clock.Advance(500000);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, w.m_hWnd);
  EXPECT_EQ(msg.wParam, 8u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  // The posted message is still there; the tick is lost.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kOther);
  zorbel::headless::RunUntilIdle();
  EXPECT_TRUE(log.empty());
  env.RunFor(500000);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimerTest, BadHandlesAndUnknownIdsAreRefused) {
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x7770000), 1, 10, nullptr), 0u);
  Ticker w(&log);
  EXPECT_FALSE(w.KillTimer(99));
  CWnd never;
  EXPECT_EQ(never.SetTimer(1, 10), 0u);
}

TEST_F(TimerTest, IdleWaitsWithTheRealClockBlockUntilTheTimerIsDue) {
  // Production path: no virtual clock; the loop sleeps until the next due time.
  zorbel::SetBackend(nullptr);
  Ticker w(&log);
  w.SetTimer(1, 1);
  MSG msg;
  const std::uint64_t start = zorbel::Clock().NowMicros();
  while (log.size() < 3) {
    ASSERT_EQ(zorbel::GetMessageUntil(&msg, zorbel::kNoDeadline), 1);
    DispatchMessage(&msg);
  }
  EXPECT_GE(zorbel::Clock().NowMicros() - start, 3 * kTick);
  w.DestroyWindow();
  zorbel::SetBackend(&env.backend);
}

// A skipping timer ticks again on its own phase: when the skip runs out, or from its first expiry
// not before the moment the skip is ended early; the expiries that lie behind are counted.
TEST_F(TimerTest, ASkipKeepsThePhaseAndEndingItEarlyCountsTheExpiriesBehind) {
  struct {
    std::uint64_t endAt;    // when the skip is ended (0: not ended)
    std::uint64_t counted;  // skipped expiries behind that moment
    std::uint64_t nextAt;   // the tick after the skip
  } cases[] = {
      {0, 0, 11 * kTick},                 // skips the ticks at 2 .. 10
      {kTick + kTick / 2, 0, 2 * kTick},  // before the first skipped expiry
      {5 * kTick + kTick / 3, 4, 6 * kTick},
      {5 * kTick, 3, 5 * kTick},        // an expiry due right now is not behind: it comes
      {10 * kTick + 1, 9, 11 * kTick},  // the skip has run out
  };
  for (const auto& c : cases) {
    log.clear();
    const std::uint64_t base = env.clock.NowMicros();
    Ticker w(&log);
    w.SetTimer(13, 1);
    env.RunFor(kTick);  // the tick at 1
    ASSERT_TRUE(zorbel::SkipTimerTicks(w.m_hWnd, 13, 9));
    std::uint64_t counted = 0;
    if (c.endAt) {
      env.RunFor(base + c.endAt - env.clock.NowMicros());
      counted = zorbel::EndTimerSkip(w.m_hWnd, 13);
      EXPECT_EQ(zorbel::EndTimerSkip(w.m_hWnd, 13), 0u) << "ended once";
    }
    env.RunFor(base + 12 * kTick - env.clock.NowMicros());
    ASSERT_GE(log.size(), 2u) << c.endAt;
    EXPECT_EQ(log[1].at - base, c.nextAt) << c.endAt;
    EXPECT_EQ(counted, c.counted) << c.endAt;
    for (size_t i = 2; i < log.size(); ++i) EXPECT_EQ(log[i].at, log[i - 1].at + kTick) << c.endAt;
  }
}

}  // namespace
