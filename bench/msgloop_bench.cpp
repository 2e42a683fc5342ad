// Message loop speed: virtual-time timer ticks, post/dispatch throughput, cross-thread sends, and
// the processor time an idle loop with a 1 ms timer uses on the real clock.
#include <benchmark/benchmark.h>

#include <ctime>
#include <thread>

#include "platform/backend/headless/headless.h"
#include "platform/msg/msgqueue.h"
#include "platform/msg/wnd.h"

namespace {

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

// 1,000 ticks of a 1 ms timer on the virtual clock.
void BM_ThousandVirtualTimerTicks(benchmark::State& state) {
  zorbel::headless::TestEnvironment env;
  Counter w;
  for (auto _ : state) {
    w.SetTimer(13, 1);
    env.RunFor(1000 * zorbel::kTimerTickMicros);
    w.KillTimer(13);
  }
  state.counters["ticks"] = static_cast<double>(w.count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ThousandVirtualTimerTicks)->Unit(benchmark::kMillisecond);

void BM_PostAndDispatch(benchmark::State& state) {
  zorbel::headless::TestEnvironment env;
  Counter w;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) w.PostMessage(WM_USER + 1, i);
    zorbel::headless::RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PostAndDispatch);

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
    while (sent == before) WaitMessage();  // handles the send, then sleeps until the next
  }
  stop = true;
  while (!done) zorbel::DeliverSentMessages();
  worker.join();
}
BENCHMARK(BM_CrossThreadSend);

// Processor time of an idle real-clock loop with a 1 ms timer, as a share of the wall time
// ("cpu_share" must stay well under 0.02).
void BM_IdleLoopWithOneMillisecondTimer(benchmark::State& state) {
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
  state.counters["cpu_share"] = cpu / wall;
  state.counters["ticks_per_s"] = static_cast<double>(w.count) / wall;
  w.DestroyWindow();
}
BENCHMARK(BM_IdleLoopWithOneMillisecondTimer)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
