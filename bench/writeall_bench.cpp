// A full write-all (every module's block, then the read of the volumes that ends it) paced by the
// command channel's own pacing (CCommand::PaceQueue, one call a tick, as the main window's pacing
// timer makes it) against the simulated box, on the program's virtual clock: the figure is the
// time the write-all takes the running program, which depends on the pacing alone and not on the
// machine.
//
// BM_WriteAllToABoxWithoutLatency and BM_WriteAllToABoxASteady1500msLate (the link's first
// packets, its answer time not known yet), BM_WriteAllToAMeasuredSteady1500msBox (as after the
// read-back: the link has seen the box's answer time), and BM_DoubtedWriteAllToA1500msBox (measured
// as well, but the answer to module 3's first write comes 2 s later than the rest and module 4's
// first write is lost), each giving:
//   program_s   the program's time from the write-all's first packet to its last answer
//   writes      packets written, resends included
//   reads       module reads besides the volumes' that ends the write-all: the checks of modules
//               whose confirmation another write's answer could explain
//   whole       1 when the box then holds every module as written
//   ideal_s     the same write-all with each packet written once, the tick after the answer
//               before: what a stop-and-wait link cannot beat
//   ratio       program_s / ideal_s
// The manual time is program_s. Run it from today's build and from the one to compare, one
// after the other, and compare the figures row by row.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "link/command.h"
#include "link/linkstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/protocol.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/wire.h"

namespace {

constexpr std::uint64_t kTick = zorbel::kTimerTickMicros;

struct Run {
  double programSeconds = 0;
  int writes = 0;
  int reads = 0;
  bool whole = false;
};

// How the box answers the write-all.
enum class Box { kSteady, kMeasured, kDoubted };

// Paces what `cmd` holds against `session` until the queue is empty; the writes made.
int PaceAll(CCommand& cmd, boxsim::BoxSession& session, zorbel::headless::TestEnvironment& env) {
  int made = 0;
  std::vector<boxsim::Delivery> inFlight;
  while (cmd.GetQueueCount() > 0) {
    env.clock.Advance(kTick);
    const std::uint64_t now = env.clock.NowMicros();
    std::vector<boxsim::Delivery> later;
    for (const boxsim::Delivery& d : inFlight) {
      if (d.dueMicros > now) {
        later.push_back(d);
        continue;
      }
      LinkNotices notices;
      cmd.TakeReadBytes(d.bytes.data(), static_cast<int>(d.bytes.size()), ReplySource::kSerial, notices);
    }
    inFlight = std::move(later);
    CSingleLock lock(&cmd.GetLock(), TRUE);
    if (cmd.GetQueueCount() == 0) break;
    // The pacing writes only the head it finds; nothing is answered meanwhile.
    const CSendData* head = cmd.GetHead();
    const int writes = head->GetWriteCount();
    if (cmd.PaceQueue(kTransportSerial) != PaceResult::kPacing) break;
    if (head->GetWriteCount() == writes) continue;
    ++made;
    const std::vector<std::uint8_t> bytes(head->GetBytes(), head->GetBytes() + head->GetLength());
    for (boxsim::Delivery& d : session.Feed(bytes, now)) inFlight.push_back(std::move(d));
  }
  return made;
}

// The write-all over a serial link with no port open: the channel marks each write, the box is fed
// the head's bytes and its answers reach the decoder when due.
Run WriteAll(std::uint64_t latencyMicros, Box kind = Box::kSteady) {
  zorbel::headless::TestEnvironment env(/*autoAdvance=*/false);
  ResetLinkState();
  g_LinkAnswered = TRUE;
  g_Connected = 1;
  CAudioData audio;
  CCommand cmd;
  boxsim::BoxEngine box;
  box.SetPolicy(boxsim::Link::kSerial, boxsim::LinkPolicy{.latencyMicros = latencyMicros, .keepOrder = true});
  boxsim::BoxSession session(box, boxsim::Link::kSerial);
  session.Feed(boxsim::LinkRequest(), 0);
  if (kind != Box::kSteady) {
    // The status reads an idle link makes: the link learns how late the box answers.
    for (int i = 0; i < 8; ++i)
      cmd.AddCommand(audio.BuildShortPacket(kCmdRead, kAddrSystem, kSubReadModule, kStatusBlock));
    PaceAll(cmd, session, env);
  }
  if (kind == Box::kDoubted) {
    box.AddFault(boxsim::Link::kSerial,
                 boxsim::Fault::Delay(2'000'000).For(boxsim::RequestKind::kBlockWrite).After(3).Times(1));
    box.AddFault(boxsim::Link::kSerial, boxsim::Fault::LoseRequest().ForBlockWriteOf(4).Times(1));
  }
  box.ClearLog();
  // Words the editor does not have, so that a module lost on the way shows.
  for (int module = 0; module < kBlockModuleCount; ++module)
    box.SetBlock(module, boxsim::Block(static_cast<size_t>(boxsim::ModuleWords(module)),
                                       static_cast<std::int16_t>(0x0101 * (module + 1))));
  for (int module = 0; module < kBlockModuleCount; ++module)
    cmd.AddCommand(audio.BuildModuleBlockPacket(kCmdWrite, module, 0));
  cmd.AddCommand(audio.BuildReadModulePacket(kModuleVolumes));

  Run run;
  const std::uint64_t start = env.clock.NowMicros();
  run.writes = PaceAll(cmd, session, env);
  run.programSeconds = static_cast<double>(env.clock.NowMicros() - start) / 1e6;
  run.reads = static_cast<int>(box.LogOf(boxsim::RequestKind::kReadModule).size()) - 1;
  run.whole = true;
  for (int module = 0; module < kBlockModuleCount; ++module) {
    ModuleBlock block;
    GetModuleBlock(module, block);
    const boxsim::Block words = box.GetBlock(module);
    for (int k = 0; k < block.words; ++k)
      run.whole = run.whole && words[static_cast<size_t>(k)] == g_ParamImage[block.base + k];
  }
  ResetLinkState();
  return run;
}

// Each packet written once, on the tick after the answer before came.
double IdealSeconds(std::uint64_t latencyMicros) {
  const int packets = kBlockModuleCount + 1;
  const std::uint64_t perPacket = (latencyMicros + kTick - 1) / kTick * kTick + kTick;
  return static_cast<double>(packets * perPacket) / 1e6;
}

void WriteAllBench(benchmark::State& state, std::uint64_t latencyMicros, Box kind = Box::kSteady) {
  Run run;
  for (auto _ : state) {
    run = WriteAll(latencyMicros, kind);
    state.SetIterationTime(run.programSeconds);
  }
  const double ideal = IdealSeconds(latencyMicros);
  state.counters["program_s"] = run.programSeconds;
  state.counters["writes"] = run.writes;
  state.counters["reads"] = run.reads;
  state.counters["whole"] = run.whole;
  state.counters["ideal_s"] = ideal;
  state.counters["ratio"] = run.programSeconds / ideal;
}

void BM_WriteAllToABoxWithoutLatency(benchmark::State& state) { WriteAllBench(state, 0); }
void BM_WriteAllToABoxASteady1500msLate(benchmark::State& state) { WriteAllBench(state, 1'500'000); }
void BM_WriteAllToAMeasuredSteady1500msBox(benchmark::State& state) {
  WriteAllBench(state, 1'500'000, Box::kMeasured);
}
void BM_DoubtedWriteAllToA1500msBox(benchmark::State& state) {
  WriteAllBench(state, 1'500'000, Box::kDoubted);
}

}  // namespace

BENCHMARK(BM_WriteAllToABoxWithoutLatency)->UseManualTime()->Iterations(3);
BENCHMARK(BM_WriteAllToABoxASteady1500msLate)->UseManualTime()->Iterations(3);
BENCHMARK(BM_WriteAllToAMeasuredSteady1500msBox)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DoubtedWriteAllToA1500msBox)->UseManualTime()->Iterations(3);
