#include "link/answerwaits.h"

#include <algorithm>
#include <cmath>

#include "link/packetkinds.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/ui/msgqueue.h"

namespace {

constexpr unsigned long long kTickMicros = zorbel::kTimerTickMicros;

// How much later than the bound its first answer sets the answer to a repeated packet's last write
// may still come at least: the box's own jitter and ticks handled late.
constexpr unsigned long long kLateAnswerMarginMs = 250;

}  // namespace

CAnswerWaits::~CAnswerWaits() { Reset(); }

void CAnswerWaits::Reset() {
  DeleteOwed();
  DeleteUnsure();
  m_owedUntilMs = 0;
  m_bNeedsFence = false;
  m_nResends = 0;
  m_bMeasured = false;
  m_smoothedMs = m_variationMs = 0;
  m_nAtLeastMs = 0;
}

void CAnswerWaits::ForgetUnsure() { DeleteUnsure(); }

void CAnswerWaits::DeleteOwed() {
  for (const Owed& owed : m_owed) delete owed.packet;
  m_owed.clear();
}

void CAnswerWaits::DeleteUnsure() {
  for (CSendData* write : m_unsure) delete write;
  m_unsure.clear();
  for (CSendData* write : m_checking) delete write;
  m_checking.clear();
  std::fill(std::begin(m_checkRounds), std::end(m_checkRounds), 0);
}

// ---- How long an answer may take ------------------------------------------------------------------

bool CAnswerWaits::Measure(unsigned long long sinceFirst, unsigned long long sinceLast, int writes) {
  if (writes > 1) {
    // As late after the last write as this box answers: the last write's answer, the earlier ones
    // lost (the box answers in order).
    const double late = static_cast<double>(sinceLast);
    if (m_bMeasured && std::fabs(late - m_smoothedMs) <= std::max(4 * m_variationMs, m_smoothedMs / 4))
      return false;
    m_nAtLeastMs = std::max(m_nAtLeastMs, sinceFirst);
    return true;
  }
  const double sample = static_cast<double>(sinceFirst);
  if (!m_bMeasured) {
    m_smoothedMs = sample;
    m_variationMs = sample / 2;
    m_bMeasured = true;
  } else {
    m_variationMs = 0.75 * m_variationMs + 0.25 * std::fabs(m_smoothedMs - sample);
    m_smoothedMs = 0.875 * m_smoothedMs + 0.125 * sample;
  }
  m_nAtLeastMs = 0;
  return false;
}

unsigned long long CAnswerWaits::AnswerWaitMs() const {
  const unsigned long long fixed = kFixedWaitTicks * kTickMicros / 1000;
  const auto measured =
      m_bMeasured ? static_cast<unsigned long long>(std::ceil(m_smoothedMs + 4 * m_variationMs)) : 0;
  // An answer to a resent packet may have been the first write's, as late as it came: the next
  // packet waits that long and a quarter more before it goes out again.
  return std::max({fixed, measured, m_nAtLeastMs + m_nAtLeastMs / 4});
}

int CAnswerWaits::AnswerWaitTicks() const {
  const unsigned long long ticks = (AnswerWaitMs() * 1000 + kTickMicros - 1) / kTickMicros;
  return static_cast<int>(std::max<unsigned long long>(kFixedWaitTicks, ticks));
}

// ---- Which write an answer may be for ---------------------------------------------------------------

void CAnswerWaits::Taken(CSendData* packet, unsigned long long now) {
  const int writes = packet->GetWriteCount();
  const bool earlierWrite =
      writes > 0 && Measure(now - packet->GetFirstWriteMs(), now - packet->GetLastWriteMs(), writes);
  if (packets::IsRead(packet)) {
    if (IsFence(packet)) Fence();
  } else if (writes > 0 && !packets::IsLinkRequest(packet)) {
    Confirm(packet);
  }
  if (writes > 1)
    Owe(packet, earlierWrite, now);
  else
    delete packet;
}

void CAnswerWaits::Confirm(const CSendData* write) {
  // Nothing a write's answer could end goes out while an answer is owed, and owed answers given up
  // put a fence before the next write: an answer taken for a write is its own, however often it or
  // the packet before went out. Only while a fence is wanted may it be one given up before.
  if (!m_bNeedsFence) return;
  if (packets::Classify(write).kind == PacketKind::kBlockWrite)
    ZorbelLog(
        "link: module %d confirmed by an answer that may be another write's: read back before it counts\n",
        write->GetBytes()[6] + 1);
  m_unsure.push_back(CSendData::Copy(write->GetBytes(), write->GetLength()));
}

void CAnswerWaits::Owe(CSendData* packet, bool earlierWrite, unsigned long long now) {
  // The box answers every write, in order: each write after the first still owes its answer,
  // unless this one was the last write's (then the earlier answers are lost). Owed, the one to the
  // last write comes within the link's answer wait after it; on a box slower than measured (this
  // answer may be an earlier write's), as late after it as this one came after the first write,
  // give or take as much again for the box's jitter.
  m_owed.push_back(Owed{packet, packet->GetWriteCount() - 1});
  const unsigned long long answered = now - packet->GetFirstWriteMs();
  const unsigned long long spread = packet->GetLastWriteMs() - packet->GetFirstWriteMs();
  const unsigned long long wait = std::max(AnswerWaitMs(), earlierWrite ? 2 * answered : 0);
  m_owedUntilMs =
      std::max({m_owedUntilMs, packet->GetLastWriteMs() + wait, now + spread + kLateAnswerMarginMs});
}

bool CAnswerWaits::HoldsFor(const CSendData* head, unsigned long long now) {
  GiveUpOwed(now);
  for (const Owed& owed : m_owed)
    if (packets::AnswersAlike(owed.packet, head)) return true;
  return false;
}

void CAnswerWaits::GiveUpOwed(unsigned long long now) {
  if (m_owed.empty() || now < m_owedUntilMs) return;
  bool shortAnswers = false;
  for (const Owed& owed : m_owed) shortAnswers |= !packets::IsRead(owed.packet);
  DeleteOwed();
  if (!shortAnswers) return;
  // One of them may come all the same, and the next write would take it for its own.
  TRACE("owed answers given up\n");
  m_bNeedsFence = true;
}

bool CAnswerWaits::IsFence(const CSendData* read) const {
  // A name answer does not name its slot (the name read-back counts those), and an answer owed to
  // an earlier read of the same (or any status read) may be what came.
  if (packets::NameReadList(read) >= 0) return false;
  for (const Owed& owed : m_owed)
    if (packets::IsRead(owed.packet) && (packets::AnswersAlike(owed.packet, read) ||
                                         (packets::IsStatusRead(owed.packet) && packets::IsStatusRead(read))))
      return false;
  return true;
}

void CAnswerWaits::Fence() {
  m_bNeedsFence = false;
  // The answers still owed to writes before it came before it, or never will.
  for (auto owed = m_owed.begin(); owed != m_owed.end();) {
    if (packets::IsRead(owed->packet)) {
      ++owed;
      continue;
    }
    delete owed->packet;
    owed = m_owed.erase(owed);
  }
}

void CAnswerWaits::TakeSurplus() {
  for (auto owed = m_owed.begin(); owed != m_owed.end(); ++owed) {
    if (packets::IsRead(owed->packet)) continue;
    if (--owed->answers == 0) {
      delete owed->packet;
      m_owed.erase(owed);
    }
    return;
  }
  // None owed: a box that answered twice, or an answer owed to a write before a fence that came
  // after all; nothing written since could have taken it.
  TRACE("an answer no write was owed; dropped\n");
}

std::vector<CSendData*> CAnswerWaits::TakeUnsure() {
  std::vector<CSendData*> unsure;
  unsure.swap(m_unsure);
  return unsure;
}

void CAnswerWaits::Checking(CSendData* write) { m_checking.push_back(write); }

CSendData* CAnswerWaits::TakeChecked(int module, int start) {
  for (auto it = m_checking.begin(); it != m_checking.end(); ++it) {
    const BYTE* p = (*it)->GetBytes();
    if (p[6] == module && p[7] == start) {
      CSendData* write = *it;
      m_checking.erase(it);
      return write;
    }
  }
  return nullptr;
}

void CAnswerWaits::Matched(int module) {
  if (module >= 0 && module < kBlockModuleCount) m_checkRounds[module] = 0;
}

int CAnswerWaits::Mismatched(int module) {
  return module >= 0 && module < kBlockModuleCount ? ++m_checkRounds[module] : kMaxCheckRounds;
}

std::uint32_t CAnswerWaits::UnsureBlocks() const {
  std::uint32_t blocks = 0;
  for (const CSendData* write : m_unsure) {
    const QueuedPacket what = packets::Classify(write);
    if (what.kind == PacketKind::kBlockWrite) blocks |= 1u << what.module;
  }
  for (const CSendData* write : m_checking) blocks |= 1u << packets::Classify(write).module;
  return blocks;
}
