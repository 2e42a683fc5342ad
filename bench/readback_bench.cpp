// The read-back after connecting over TCP, as the main window queues it (every module whole, both
// mode-name lists, the system items) and the box answers it.
//
// BM_ReadBackDecodingRecordedAnswers: the simulated box's answers to every request, recorded once,
//   replayed into the channel's TCP decoder in reads of at most 400 bytes, as the socket hands
//   them over; no I/O. Items are packets: the figure per item is decoding one answer.
// BM_ReadBackRoundTripsOverLoopbackTcpWithoutPacing: the real client socket against the simulated
//   box on 127.0.0.1. The benchmark sends the next request as soon as the answer to the last one
//   is taken, without the program's pacing timer (which sends one request per tick, so the read
//   phase of the running program lasts one tick per request): the figure is the link's own round
//   trips plus decoding, not the program's read-back time. "editor_cpu_share" is the processor
//   time of the thread that runs the link (the program's UI thread) over the wall time;
//   "process_cpu_share" adds the socket's poll thread and the simulated box's threads.
// BM_WaitingForALateAnswerOverLoopbackTcp: the box holds its answer to a link request back for a
//   second, then the answer waits half a second unread for the UI thread. "cpu_share" is the
//   process's processor time over the wall time of those waits, against one core: the goal is
//   below 0.05, as the socket's poll thread must sleep until the kernel has news.
//
// The document's load from the finished image is measured apart (audiodata_bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "link/clientsocket.h"
#include "link/command.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "platform/core/clock.h"
#include "platform/ui/msgqueue.h"
#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/streambox.h"
#include "tests/boxsim/wire.h"

namespace {

constexpr int kReadBackSystemItems[] = {1, 2, 3, 4, 20, 21, 5};
constexpr int kReadBackHiddenItems[] = {33, 34};

// A box whose memory differs from word to word, with named modes.
void SeedBox(boxsim::BoxEngine& box) {
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    boxsim::Block words(static_cast<size_t>(boxsim::ModuleWords(m)));
    for (size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int16_t>((m * 977 + k * 131) % 4);
    box.SetBlock(m, words);
  }
  for (int i = 0; i < kModeNameCount; ++i) {
    box.SetName(0, i, "mode " + std::to_string(i));
    box.SetName(1, i, "hidden " + std::to_string(i));
  }
}

// The main window's read-back sequence over TCP.
void QueueReadBack(CCommand& cmd, CAudioData& audio) {
  for (int module = 0; module < kBlockModuleCount; ++module)
    cmd.AddCommand(audio.BuildReadModulePacket(module));
  for (int i = 0; i < kModeNameCount; ++i) cmd.AddCommand(audio.BuildReadModeNamePacket(i));
  for (int item : kReadBackSystemItems) cmd.AddCommand(audio.BuildReadSystemPacket(item));
  for (int i = 0; i < kModeNameCount; ++i) cmd.AddCommand(audio.BuildReadHideModeNamePacket(i));
  for (int item : kReadBackHiddenItems) cmd.AddCommand(audio.BuildReadHideSystemPacket(item));
}

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// The head's bytes, marked as sent (as the pacing does once it has written them).
std::vector<std::uint8_t> TakeHeadForSending(CCommand& cmd) {
  CSingleLock lock(&cmd.GetLock(), TRUE);
  if (cmd.GetQueueCount() == 0) return {};
  CSendData* head = cmd.GetHead();
  head->SetSendPending(FALSE);
  return std::vector<std::uint8_t>(head->GetBytes(), head->GetBytes() + head->GetLength());
}

void BM_ReadBackDecodingRecordedAnswers(benchmark::State& state) {
  CAudioData audio;
  CCommand cmd;
  boxsim::BoxEngine box;
  SeedBox(box);
  boxsim::BoxSession session(box, boxsim::Link::kTcp);
  session.Feed(boxsim::LinkRequest(), 0);

  // Record the box's answer to each request of the sequence.
  std::vector<std::vector<std::uint8_t>> answers;
  QueueReadBack(cmd, audio);
  const int packets = cmd.GetQueueCount();
  for (int i = 0; i < packets; ++i) {
    std::vector<std::uint8_t> answer;
    for (const boxsim::Delivery& d : session.Feed(TakeHeadForSending(cmd), 0))
      answer.insert(answer.end(), d.bytes.begin(), d.bytes.end());
    if (answer.empty()) {
      state.SkipWithError("the box left a request unanswered");
      return;
    }
    answers.push_back(std::move(answer));
    CSingleLock lock(&cmd.GetLock(), TRUE);
    cmd.PopHead();
  }

  BYTE chunk[CCommand::kSerialReadBytes];
  for (auto _ : state) {
    state.PauseTiming();
    QueueReadBack(cmd, audio);
    state.ResumeTiming();
    for (const std::vector<std::uint8_t>& answer : answers) {
      TakeHeadForSending(cmd);
      for (size_t at = 0; at < answer.size(); at += sizeof chunk) {
        const size_t n = std::min(sizeof chunk, answer.size() - at);
        std::memcpy(chunk, answer.data() + at, n);
        cmd.ReceiveTcp(chunk, static_cast<int>(n));
      }
    }
    benchmark::DoNotOptimize(g_ParamImage);
    benchmark::ClobberMemory();
    if (cmd.GetQueueCount() != 0) {
      state.SkipWithError("an answer was not taken as the answer to its request");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * packets);
  state.counters["packets"] = packets;
}
BENCHMARK(BM_ReadBackDecodingRecordedAnswers)->Unit(benchmark::kMicrosecond);

// The client socket linked to the simulated box on 127.0.0.1, as the main window holds it.
struct LoopbackLink {
  CAudioData audio;
  CCommand cmd;
  boxsim::BoxEngine box;
  boxsim::TcpBox server{box};
  CClientSocket client;

  bool Connect() {
    client.m_pCommand = &cmd;
    return server.ok() && client.Create() && client.Connect("127.0.0.1", server.Port());
  }
  void SendHead() {
    const std::vector<std::uint8_t> bytes = TakeHeadForSending(cmd);
    client.Send(bytes.data(), static_cast<int>(bytes.size()), 0);
  }
  // Sleeps in the message loop until the receive notice has been handled and the answer taken,
  // so that fewer than `queued` requests wait; false after 2 s.
  bool WaitForAnswer(int queued) {
    const std::uint64_t deadline = zorbel::Clock().NowMicros() + 2'000'000;
    MSG msg;
    while (cmd.GetQueueCount() >= queued && zorbel::GetMessageUntil(&msg, deadline) > 0)
      zorbel::PumpOneMessage(msg);
    return cmd.GetQueueCount() < queued;
  }
};

void BM_ReadBackRoundTripsOverLoopbackTcpWithoutPacing(benchmark::State& state) {
  LoopbackLink link;
  SeedBox(link.box);
  if (!link.Connect()) {
    state.SkipWithError("no loopback connection to the simulated box");
    return;
  }
  int packets = 0;
  const double cpuBefore = ProcessCpuSeconds();
  const double threadBefore = ThreadCpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  for (auto _ : state) {
    QueueReadBack(link.cmd, link.audio);
    packets = link.cmd.GetQueueCount();
    while (link.cmd.GetQueueCount() > 0) {
      const int queued = link.cmd.GetQueueCount();
      link.SendHead();
      if (!link.WaitForAnswer(queued)) {
        state.SkipWithError("the box did not answer within 2 s");
        return;
      }
    }
    benchmark::DoNotOptimize(g_ParamImage);
    benchmark::ClobberMemory();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  state.counters["process_cpu_share"] = (ProcessCpuSeconds() - cpuBefore) / wall;
  state.counters["editor_cpu_share"] = (ThreadCpuSeconds() - threadBefore) / wall;
  state.SetItemsProcessed(state.iterations() * packets);
  state.counters["packets"] = packets;
}
BENCHMARK(BM_ReadBackRoundTripsOverLoopbackTcpWithoutPacing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WaitingForALateAnswerOverLoopbackTcp(benchmark::State& state) {
  using namespace std::chrono_literals;
  LoopbackLink link;
  boxsim::LinkPolicy slow;
  slow.latencyMicros = 1'000'000;
  link.box.SetPolicy(boxsim::Link::kTcp, slow);
  if (!link.Connect()) {
    state.SkipWithError("no loopback connection to the simulated box");
    return;
  }
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    link.cmd.AddCommand(link.audio.BuildLinkRequestPacket());
    link.SendHead();
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1500ms);
    cpu += ProcessCpuSeconds() - cpuBefore;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    if (!link.WaitForAnswer(1)) {
      state.SkipWithError("the late answer was not taken");
      return;
    }
  }
  state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_WaitingForALateAnswerOverLoopbackTcp)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
