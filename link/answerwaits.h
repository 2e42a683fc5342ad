// The answer waits of the command channel: how long the box's answer to a written packet may take
// on this link, and which write an answer may be for. Kept by the command channel (CCommand), under
// its lock, and put back at every link start and end.
//
// The wait follows the answer times the link has shown, as a reliable transport's retransmission
// timer follows its round trips: a smoothed time plus four times its mean variation, never less
// than the fixed resend time. A packet written more than once gives no time (which write its answer
// is for is unknown); its answer only says the box may need at least that long, until the next
// clean time.
//
// The box answers every request it gets, in order; a read's answer names its module or item, a
// write's short answer names nothing. So:
// - each write of a packet after the first owes an answer once the first is taken, and while one is
//   owed no packet that answer could be taken for goes out (HoldsFor); the owed answers are given up
//   once even the slowest answer the link has shown would have come;
// - a read taken by its own answer is a fence: every answer to a request before it has come or is
//   lost, so nothing owed can come any more;
// - once owed answers were given up, one may still come: the next write waits behind a fence, a read
//   of the box's status whose answer is told apart from a write's;
// - so a write goes out only when every answer before it has come, or behind a fence, and the
//   answer taken for it is one of its own writes', however often it or the packet before went out.
//   Only a write confirmed while a fence was still wanted (owed answers given up while it was on its
//   way) is unsure. It does not count until the channel has settled it, before the next read or
//   once nothing more is queued: a block is read back and compared with what was written (and
//   written again where it differs), another write goes out again after a fence.
// Whatever the measure says, no module counts as on the box on an answer that another write's
// answer could explain, and none of this rests on the answer times: they only say how long the
// channel waits. A resend costs the hold (or a status read), never a read-back of its block.
#pragma once

#include <cstdint>
#include <vector>

#include "link/senddata.h"
#include "model/protocol.h"

class CAnswerWaits {
 public:
  // Ticks of silence a written packet waits before it goes out again, on a box not measured yet.
  static constexpr int kFixedWaitTicks = 61;
  // Reads of one module that found it other than written (each followed by its write again) before
  // the channel says the box may not hold it.
  static constexpr int kMaxCheckRounds = 3;

  CAnswerWaits() = default;
  ~CAnswerWaits();
  CAnswerWaits(const CAnswerWaits&) = delete;
  CAnswerWaits& operator=(const CAnswerWaits&) = delete;

  // A new link: nothing measured, resent, owed or unsure.
  void Reset();
  // The queue was emptied: no write waits to be settled any more.
  void ForgetUnsure();

  // ---- How long an answer may take -----------------------------------------------------------
  int Resends() const { return m_nResends; }
  void CountResend() { ++m_nResends; }
  void ClearResends() { m_nResends = 0; }
  // How long an answer may take on this link, in ms.
  unsigned long long AnswerWaitMs() const;
  // The same wait in ticks of the pacing, never fewer than kFixedWaitTicks.
  int AnswerWaitTicks() const;

  // ---- Which write an answer may be for --------------------------------------------------------
  // `packet` (owned from now on) was ended at `now` (the program's clock, ms) by an answer taken as
  // its own.
  void Taken(CSendData* packet, unsigned long long now);
  // An answer owed to an earlier write could be taken for `head`, so it waits unwritten. Owed
  // answers whose time is over are given up first.
  bool HoldsFor(const CSendData* head, unsigned long long now);
  // A short answer that ended no packet: counted off an owed one, if any.
  void TakeSurplus();
  // The next write needs a fence first.
  bool NeedsFence() const { return m_bNeedsFence; }
  bool HasUnsure() const { return !m_unsure.empty(); }
  // The unsure writes, oldest first, handed to the caller (owned) to be settled.
  std::vector<CSendData*> TakeUnsure();
  // A read of `write`'s block (owned from now on) is queued to settle it.
  void Checking(CSendData* write);
  // The block write the read of `module` at word `start` settles (owned by the caller), or null.
  CSendData* TakeChecked(int module, int start);
  // The read found the module as written.
  void Matched(int module);
  // The read found it otherwise; how often that happened since it last matched.
  int Mismatched(int module);
  // Modules of block writes confirmed and not yet settled: they do not count as on the box.
  std::uint32_t UnsureBlocks() const;
  bool InDoubt() const { return HasUnsure() || !m_checking.empty(); }

 private:
  struct Owed {
    CSendData* packet;
    int answers;
  };
  // The answer to a packet came `sinceFirst` ms after its first write and `sinceLast` after its
  // last; `writes` is how often it went out. True when it may have answered an earlier write than
  // the last: it came sooner after the last than this box answers.
  bool Measure(unsigned long long sinceFirst, unsigned long long sinceLast, int writes);
  void Owe(CSendData* packet, bool earlierWrite, unsigned long long now);
  void GiveUpOwed(unsigned long long now);
  // Whether the answer taken for `read` is surely its own, so every earlier answer is in.
  bool IsFence(const CSendData* read) const;
  void Fence();
  void Confirm(const CSendData* write);
  void DeleteOwed();
  void DeleteUnsure();

  int m_nResends = 0;
  bool m_bMeasured = false;
  double m_smoothedMs = 0;
  double m_variationMs = 0;
  // The longest answer to a resent packet since the last clean time.
  unsigned long long m_nAtLeastMs = 0;

  // Popped packets that went out more than once (owned), with the answers they still owe, oldest
  // first, given up together at m_owedUntilMs.
  std::vector<Owed> m_owed;
  unsigned long long m_owedUntilMs = 0;
  // Copies of the writes confirmed unsure, oldest first, and whether the next write needs a fence
  // first.
  std::vector<CSendData*> m_unsure;
  bool m_bNeedsFence = false;
  // Block writes (owned) whose read is queued.
  std::vector<CSendData*> m_checking;
  int m_checkRounds[kBlockModuleCount] = {};
};
