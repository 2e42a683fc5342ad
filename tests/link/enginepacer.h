// Test helpers: the main window's send step, driven tick by tick against the simulated box without
// any I/O, and the read-back sequence the main window queues after connecting.
#pragma once

#include <cstdint>
#include <vector>

#include "link/command.h"
#include "model/audiodata.h"
#include "platform/ui/backend/headless/headless.h"
#include "tests/boxsim/boxengine.h"

namespace linktest {

inline constexpr std::uint64_t kTickMicros = 15625;
inline constexpr int kAnswerWaitTicks = 61;

// Feeds `bytes` to the channel as one read or receive, as the decoders get them.
void Deliver(CCommand& cmd, const std::vector<std::uint8_t>& bytes, ReplySource source, LinkNotices& notices);
// Feeds the answers of `inFlight` due by `now` to the channel, in order, and keeps the others; what
// the decoders tell the window goes to `notices` when given.
void DeliverDue(CCommand& cmd, std::vector<boxsim::Delivery>& inFlight, std::uint64_t now, ReplySource source,
                std::vector<LinkNotices::Notice>* notices = nullptr);

class EnginePacer {
 public:
  EnginePacer(CCommand& cmd, boxsim::BoxEngine& box, boxsim::Link link);

  // One pacing tick: deliver the answers that are due, then write the head or count its wait.
  void Tick();
  // Ticks until the queue is empty (true) or the link was dropped or maxTicks passed (false).
  bool RunUntilEmpty(int maxTicks = 20000);

  std::vector<UINT> Messages() const;
  std::vector<LinkNotices::Notice> notices;
  // When set, the program's clock moves on with every tick (the channel times late answers on it).
  zorbel::headless::VirtualClock* clock = nullptr;
  bool dropped = false;
  int resends = 0;
  int ticks = 0;

 private:
  CCommand& cmd_;
  boxsim::Link link_;
  boxsim::BoxSession session_;
  std::uint64_t now_ = 0;
  std::vector<boxsim::Delivery> inFlight_;
};

// A box memory that differs in almost every word: wide values (negative ones too) everywhere but in
// the EQ records, which hold small valid indexes so that the image keeps them as they are.
void SeedBox(boxsim::BoxEngine& box);
// Image words that belong to an EQ band or crossover record.
bool IsEQWord(int imageWord);

// The read-back after connecting over serial or TCP: every module whole, both name lists and the
// system items, item 34 last.
void QueueReadBack(CCommand& cmd, CAudioData& audio);

}  // namespace linktest
