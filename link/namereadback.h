// The two mode-name lists as the read-back reads them, one name per request.
//
// A name answer carries no slot: it belongs to the name request at the head. Once a name request
// had to be resent, a late answer to it can arrive while the next name is asked for, and from there
// on every answer of that pass may belong to the slot before; those names are not stored. Each slot
// not read so is then asked for alone, as soon as no late answer to the one before can still come,
// until every name of both lists is the box's.
//
// A new link starts with every name blank and marked not read (g_ModeNamesKnown): the names of a
// box linked before are never shown for this one, and a name the user gave since the link stays.
//
// Used by the command channel under its lock; the decoders of every link go through Take.
#pragma once

#include "model/paramimage.h"
#include "platform/core/types.h"

class CNameReadBack {
 public:
  static constexpr int kLists = 2;  // 0 the first list (item 0), 1 the hidden list (item 32)

  CNameReadBack();

  // The answer to the read of `slot` of `list`, taken at `nowMs` for a request that went out
  // `writes` times, the first at `firstWriteMs` (milliseconds of the program's clock).
  void Take(int list, int slot, const BYTE* name, int writes, unsigned long long firstWriteMs,
            unsigned long long nowMs);
  // The name to ask for next, alone (FALSE: none now). Asked only with nothing else queued, so
  // never while the read-back still runs; an unanswered request is asked again.
  BOOL NextReread(unsigned long long nowMs, int& list, int& slot);
  // Some name of either list is not read yet: NextReread has one to give, now or later.
  BOOL AwaitsRereads() const;
  // TRUE once after a name asked for alone was stored.
  BOOL TakeReplaced();
  // A new link or a dropped one: every name blank and not read.
  void Reset();

 private:
  BOOL m_bTrusted[kLists] = {};  // no request of this pass was resent so far
  int m_nRereadList = -1;        // the name asked for alone
  int m_nRereadSlot = -1;
  // No late answer to a name request can come after this.
  unsigned long long m_nQuietAtMs = 0;
  BOOL m_bReplaced = FALSE;
};
