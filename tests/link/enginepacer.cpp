#include "tests/link/enginepacer.h"

#include <algorithm>
#include <cstring>

#include "link/linkstate.h"

namespace linktest {

void Deliver(CCommand& cmd, const std::vector<std::uint8_t>& bytes, ReplySource source,
             LinkNotices& notices) {
  // A read takes at most 400 bytes, as the serial read and the socket receive do.
  for (std::size_t at = 0; at < bytes.size(); at += CCommand::kSerialReadBytes) {
    const std::size_t n = std::min<std::size_t>(CCommand::kSerialReadBytes, bytes.size() - at);
    std::memcpy(cmd.m_byRead, bytes.data() + at, n);
    cmd.TakeReadBytes(static_cast<int>(n), source, notices);
  }
}

EnginePacer::EnginePacer(CCommand& cmd, boxsim::BoxEngine& box, boxsim::Link link)
    : cmd_(cmd), box_(box), link_(link), session_(box, link) {}

void EnginePacer::Tick() {
  now_ += kTickMicros;
  ++ticks;
  const ReplySource source = link_ == boxsim::Link::kSerial ? ReplySource::kSerial : ReplySource::kTcp;
  std::vector<boxsim::Delivery> later;
  for (const boxsim::Delivery& d : inFlight_) {
    if (d.dueMicros > now_) {
      later.push_back(d);
      continue;
    }
    LinkNotices got;
    Deliver(cmd_, d.bytes, source, got);
    for (int i = 0; i < got.count; ++i) notices.push_back(got.items[i]);
  }
  inFlight_ = std::move(later);

  CSingleLock lock(&cmd_.GetLock(), TRUE);
  if (cmd_.GetQueueCount() == 0) return;
  CSendData* head = cmd_.GetHead();
  if (head->IsSendPending()) {
    const std::vector<std::uint8_t> bytes(head->GetBytes(), head->GetBytes() + head->GetLength());
    for (boxsim::Delivery& d : session_.Feed(bytes, now_)) inFlight_.push_back(std::move(d));
    head->SetSendPending(FALSE);
    return;
  }
  head->SetWaitTicks(head->GetWaitTicks() + 1);
  if (head->GetWaitTicks() < kAnswerWaitTicks) return;
  if (g_ResendCount > 4) {
    g_ResendCount = 0;
    dropped = true;
    return;
  }
  ++g_ResendCount;
  ++resends;
  cmd_.ResetReceive();
  head->SetSendPending(TRUE);
  head->SetWaitTicks(0);
}

bool EnginePacer::RunUntilEmpty(int maxTicks) {
  for (int i = 0; i < maxTicks && !dropped; ++i) {
    if (cmd_.GetQueueCount() == 0 && inFlight_.empty()) return true;
    Tick();
  }
  return cmd_.GetQueueCount() == 0 && !dropped;
}

std::vector<UINT> EnginePacer::Messages() const {
  std::vector<UINT> out;
  for (const LinkNotices::Notice& n : notices) out.push_back(n.message);
  return out;
}

void QueueReadBack(CCommand& cmd, CAudioData& audio) {
  for (int module = 0; module <= 25; ++module) cmd.AddCommand(audio.BuildReadModulePacket(module));
  for (int i = 0; i < 16; ++i) cmd.AddCommand(audio.BuildReadModeNamePacket(i));
  for (int item : {1, 2, 3, 4, 20, 21, 5}) cmd.AddCommand(audio.BuildReadSystemPacket(item));
  for (int i = 0; i < 16; ++i) cmd.AddCommand(audio.BuildReadHideModeNamePacket(i));
  for (int item : {33, 34}) cmd.AddCommand(audio.BuildReadHideSystemPacket(item));
}

}  // namespace linktest
