// Side-by-side measurement: a benchmark times its subject and its anchor alternately in the same
// iteration, so both see the same machine load, and reports the medians and their ratio:
//   subject_us, anchor_us  median time of one run of each side (wall or thread CPU time)
//   ratio                  subject_us / anchor_us, the figure to compare against a goal
// The benchmark's own time is the subject's (manual time), so the usual columns stay meaningful.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace bench {

enum class Clock { kWall, kThreadCpu };

inline double NowSeconds(Clock clock) {
  if (clock == Clock::kWall)
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Register with ->UseManualTime(). `subject` and `anchor` each run once per iteration, the
// subject first on even iterations and the anchor first on odd ones.
template <class Subject, class Anchor>
void SideBySide(benchmark::State& state, Subject&& subject, Anchor&& anchor, Clock clock = Clock::kWall) {
  std::vector<double> s, a;
  bool subjectFirst = true;
  for (auto _ : state) {
    double ts = 0, ta = 0;
    for (int k = 0; k < 2; ++k) {
      const bool runSubject = (k == 0) == subjectFirst;
      const double t0 = NowSeconds(clock);
      if (runSubject)
        subject();
      else
        anchor();
      const double t = NowSeconds(clock) - t0;
      (runSubject ? ts : ta) = t;
    }
    subjectFirst = !subjectFirst;
    s.push_back(ts);
    a.push_back(ta);
    state.SetIterationTime(ts);
  }
  const double ms = Median(s), ma = Median(a);
  state.counters["subject_us"] = ms * 1e6;
  state.counters["anchor_us"] = ma * 1e6;
  state.counters["ratio"] = ma > 0 ? ms / ma : 0;
}

}  // namespace bench
