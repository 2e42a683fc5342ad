/*
 * Drives the channel against the simulated box in virtual time, with no real I/O. Each Tick moves
 * the clock on by kTickMicros and feeds in the answers that are now due. Then, under the channel's
 * lock, it either writes the pending head record into the box session or counts how long the head
 * has waited, resending it or giving up on the link. RunUntilEmpty repeats Tick until the work is
 * done. IsEQWord, SeedBox and QueueReadBack set up a box and a queue for a full read-back.
 */
#include "tests/link/enginepacer.h"

#include <algorithm>
#include <cstring>

#include "link/linkstate.h"
#include "model/datadefine.h"
#include "model/paramimage.h"

namespace linktest {

void Deliver(CCommand& cmd, const std::vector<std::uint8_t>& bytes, ReplySource source,
             LinkNotices& notices) {
  // A read takes at most 400 bytes, as the serial read and the socket receive do.
  for (std::size_t at = 0; at < bytes.size(); at += CCommand::kSerialReadBytes) {
    // The last chunk takes what is left, so 1000 bytes go in as reads of 400, 400 and 200.
    const std::size_t n = std::min<std::size_t>(CCommand::kSerialReadBytes, bytes.size() - at);
    cmd.TakeReadBytes(bytes.data() + at, static_cast<int>(n), source, notices);
  }
}

void DeliverDue(CCommand& cmd, std::vector<boxsim::Delivery>& inFlight, std::uint64_t now, ReplySource source,
                std::vector<LinkNotices::Notice>* notices) {
  // Answers not yet due move to `later` in their order; due ones are fed in the order they sit in
  // inFlight.
  std::vector<boxsim::Delivery> later;
  for (boxsim::Delivery& d : inFlight) {
    if (d.dueMicros > now) {
      later.push_back(std::move(d));
      continue;
    }
    // A fresh LinkNotices per delivery, copied out before the next one; with a null `notices` they
    // are dropped.
    LinkNotices got;
    Deliver(cmd, d.bytes, source, got);
    if (notices)
      for (int i = 0; i < got.count; ++i) notices->push_back(got.items[i]);
  }
  // Replacing the vector discards the moved-from entries that were delivered.
  inFlight = std::move(later);
}

EnginePacer::EnginePacer(CCommand& cmd, boxsim::BoxEngine& box, boxsim::Link link)
    : cmd_(cmd), link_(link), session_(box, link) {}

void EnginePacer::Tick() {
  // Time moves on before delivery, so an answer due exactly at the new time is delivered on this
  // tick.
  now_ += kTickMicros;
  ++ticks;
  if (clock) clock->Advance(kTickMicros);
  const ReplySource source = link_ == boxsim::Link::kSerial ? ReplySource::kSerial : ReplySource::kTcp;
  DeliverDue(cmd_, inFlight_, now_, source, &notices);

  CSingleLock lock(&cmd_.GetLock(), TRUE);
  if (cmd_.GetQueueCount() == 0) return;
  CSendData* head = cmd_.GetHead();
  // A pending head is written once: its bytes go to the session, its answers join inFlight, and
  // clearing the flag makes later ticks count its wait instead.
  if (head->IsSendPending()) {
    const std::vector<std::uint8_t> bytes(head->GetBytes(), head->GetBytes() + head->GetLength());
    for (boxsim::Delivery& d : session_.Feed(bytes, now_)) inFlight_.push_back(std::move(d));
    head->SetSendPending(FALSE);
    return;
  }
  head->SetWaitTicks(head->GetWaitTicks() + 1);
  // 61 ticks of 15625 µs make 953125 µs without an answer before the head is resent.
  if (head->GetWaitTicks() < kAnswerWaitTicks) return;
  // Five resends are allowed; the sixth timeout clears the count and marks the link dropped,
  // leaving the head queued.
  if (cmd_.AnswerWaits().Resends() > 4) {
    cmd_.AnswerWaits().ClearResends();
    dropped = true;
    return;
  }
  cmd_.AnswerWaits().CountResend();
  ++resends;
  // A resend drops any partial reply and sets the head pending with a zero wait, so the next tick
  // writes it again.
  cmd_.ResetReceive();
  head->SetSendPending(TRUE);
  head->SetWaitTicks(0);
}

bool EnginePacer::RunUntilEmpty(int maxTicks) {
  for (int i = 0; i < maxTicks && !dropped; ++i) {
    // Ends early only when no answer is still in flight either, so late answers are still fed in.
    if (cmd_.GetQueueCount() == 0 && inFlight_.empty()) return true;
    Tick();
  }
  // After maxTicks, answers may still be in flight; only the queue and the drop are checked.
  return cmd_.GetQueueCount() == 0 && !dropped;
}

std::vector<UINT> EnginePacer::Messages() const {
  std::vector<UINT> out;
  for (const LinkNotices::Notice& n : notices) out.push_back(n.message);
  return out;
}

bool IsEQWord(int imageWord) {
  // Built on the first call only: for each of 16 kinds, over the channels until GetEQImageLayout
  // fails, it marks 5 words per band and 4 crossover words when there is a crossover.
  static const std::vector<bool> mask = [] {
    std::vector<bool> m(kParamImageWords, false);
    for (int kind = 0; kind < 16; ++kind) {
      int bands = 0;
      GetDefaultEQFreqTable(kind, &bands);
      for (int ch = 0; ch < 4; ++ch) {
        EQImageLayout layout;
        if (!GetEQImageLayout(kind, ch, layout)) break;
        for (int b = 0; b < bands; ++b)
          for (int k = 0; k < 5; ++k) m[layout.block + layout.first + b * layout.stride + k] = true;
        if (layout.crossover >= 0)
          for (int k = 0; k < 4; ++k) m[layout.block + layout.crossover + k] = true;
      }
    }
    return m;
  }();
  return imageWord >= 0 && imageWord < kParamImageWords && mask[imageWord];
}

void SeedBox(boxsim::BoxEngine& box) {
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    GetModuleBlock(m, block);
    boxsim::Block words(boxsim::ModuleWords(m));
    for (int k = 0; k < static_cast<int>(words.size()); ++k)
      words[k] = static_cast<std::int16_t>(IsEQWord(block.base + k) ? (m + k) % 4
                                                                    : (m * 977 + k * 131) % 1000 - 300);
    box.SetBlock(m, words);
  }
  const int items[] = {1, 2, 3, 4, 20, 21, 33, 34};
  // Each item gets a distinct value: the first gets 0x0110, the last 0x0817.
  for (int i = 0; i < 8; ++i) box.SetItem(items[i], static_cast<std::uint16_t>(0x0100 * (i + 1) + 0x10 + i));
  box.SetPassword("7319");
  for (int i = 0; i < 16; ++i) {
    box.SetName(0, i, "first " + std::to_string(i));
    box.SetName(1, i, "second " + std::to_string(i));
  }
  box.SetKeyShift(9);
}

void QueueReadBack(CCommand& cmd, CAudioData& audio) {
  // Modules 0 to 25 inclusive make 26 reads; the hidden system items come last, 33 before 34.
  for (int module = 0; module <= 25; ++module) cmd.AddCommand(audio.BuildReadModulePacket(module));
  for (int i = 0; i < 16; ++i) cmd.AddCommand(audio.BuildReadModeNamePacket(i));
  for (int item : {1, 2, 3, 4, 20, 21, 5}) cmd.AddCommand(audio.BuildReadSystemPacket(item));
  for (int i = 0; i < 16; ++i) cmd.AddCommand(audio.BuildReadHideModeNamePacket(i));
  for (int item : {33, 34}) cmd.AddCommand(audio.BuildReadHideSystemPacket(item));
}

}  // namespace linktest
