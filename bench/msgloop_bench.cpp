// Message loop speed: virtual-time timer ticks, post/dispatch throughput, cross-thread sends, and
// the processor time a bare idle loop on the headless back end uses on the real clock with a timer
// asked for 1 ms, which ticks at the timer granularity of 15.625 ms: 64 times a second. That is the
// message layer's share alone; the idle linked editor as a whole (SDL back end, X connection, link
// threads) is measured by bench/whole_program.sh's idle rows.
//
// Every benchmark here runs in a process that has had a second thread, as the program always has
// (socket poll thread, audio, serial listener). Until a process first starts a thread, the C
// library takes its locks and the shared pointers count without atomic instructions; afterwards
// every lock costs an atomic operation for good. Measured in a process that never had a thread,
// posting and dispatching looked twice as fast as the program can ever see it, and "slowed down"
// after the cross-thread benchmark had run.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "bench/sidebyside.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

// Starts (and ends) one thread before any benchmark runs; see above.
[[maybe_unused]] const bool g_multiThreaded = [] {
  std::thread([] {}).join();
  return true;
}();

class Counter : public CWnd {
 public:
  Counter() { CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  long count = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
    if (message == WM_TIMER || message >= WM_USER) ++count;
    return 0;
  }
};

// 1,000 ticks, on the virtual clock, of a timer asked for 1 ms: 15.6 s of virtual time at 64 ticks
// a second.
void BM_ThousandTicksOfA1msTimerAt64PerSecond(benchmark::State& state) {
  zorbel::headless::TestEnvironment env;
  Counter w;
  for (auto _ : state) {
    w.SetTimer(13, 1);
    env.RunFor(1000 * zorbel::kTimerTickMicros);
    w.KillTimer(13);
  }
  state.counters["ticks"] = static_cast<double>(w.count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ThousandTicksOfA1msTimerAt64PerSecond)->Unit(benchmark::kMillisecond);

// The anchor of BM_PostAndDispatch: the least a thread's message queue can be, a deque under a
// mutex with a condition variable to wake its thread, and a direct call per message.
class PlainQueue {
 public:
  void Post(const MSG& m) {
    {
      std::lock_guard<std::mutex> lk(m_lock);
      m_messages.push_back(m);
    }
    m_wake.notify_one();
  }
  bool Take(MSG* m) {
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_messages.empty()) return false;
    *m = m_messages.front();
    m_messages.pop_front();
    return true;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<MSG> m_messages;
};

// 100 messages posted to a window, then retrieved and dispatched to it, against the same through
// PlainQueue; "ratio" is the goal's figure (at most 2).
void BM_PostAndDispatch(benchmark::State& state) {
  zorbel::headless::TestEnvironment env;
  Counter w;
  PlainQueue plain;
  long plainCount = 0;
  bench::SideBySide(
      state,
      [&] {
        for (int i = 0; i < 100; ++i) w.PostMessage(WM_USER + 1, i);
        zorbel::headless::RunUntilIdle();
        benchmark::DoNotOptimize(w.count);
      },
      [&] {
        for (int i = 0; i < 100; ++i)
          plain.Post(MSG{w.m_hWnd, WM_USER + 1, static_cast<WPARAM>(i), 0, 0, {}});
        MSG m;
        while (plain.Take(&m)) {
          benchmark::DoNotOptimize(m);
          ++plainCount;
        }
        benchmark::DoNotOptimize(plainCount);
      });
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PostAndDispatch)->UseManualTime();

void BM_CrossThreadSend(benchmark::State& state) {
  zorbel::headless::TestEnvironment env;
  Counter w;
  std::atomic<bool> stop{false}, done{false};
  std::atomic<long> sent{0};
  std::thread worker([&] {
    while (!stop) {
      ::SendMessage(w.m_hWnd, WM_USER + 2, 0, 0);
      ++sent;
    }
    done = true;
  });
  for (auto _ : state) {
    const long before = sent;
    while (sent == before)
      zorbel::WaitMessageUntil(zorbel::kNoDeadline);  // handles the send, then sleeps until the next
  }
  stop = true;
  while (!done) zorbel::DeliverSentMessages();
  worker.join();
}
BENCHMARK(BM_CrossThreadSend);

// Processor time of a bare idle real-clock loop on the headless back end with a timer asked for
// 1 ms (it ticks 64 times a second, "ticks_per_s"), as a share of the wall time
// ("headless_cpu_share" must stay well under 0.02).
void BM_HeadlessIdleLoopWithA1msTimer(benchmark::State& state) {
  zorbel::SetBackend(nullptr);
  Counter w;
  w.SetTimer(1, 1);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    timespec c0, c1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    const std::uint64_t start = zorbel::Clock().NowMicros();
    MSG msg;
    while (zorbel::Clock().NowMicros() - start < 250000) {
      if (zorbel::GetMessageUntil(&msg, start + 250000) == 1) DispatchMessage(&msg);
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    cpu += (c1.tv_sec - c0.tv_sec) + (c1.tv_nsec - c0.tv_nsec) / 1e9;
    wall += 0.25;
  }
  state.counters["headless_cpu_share"] = cpu / wall;
  state.counters["ticks_per_s"] = static_cast<double>(w.count) / wall;
  w.DestroyWindow();
}
BENCHMARK(BM_HeadlessIdleLoopWithA1msTimer)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
