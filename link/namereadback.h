// The two mode-name lists as the read-back reads them, one name per request.
//
// A name answer carries no slot: it belongs to the name request at the head. Once a name request
// had to be resent, a late answer to it can arrive while the next name is asked for, and from there
// on every answer may belong to the slot before. So after a resend the rest of that pass is not
// stored (the old names stay) and the list is read again: one name at a time, each asked for only
// when no late answer to the one before can still come. A list is taken whole when a pass was read
// without a resend or two passes agree; when neither can be had the old names stay and a trace line
// says so. A shifted list is never stored.
//
// Used by the command channel under its lock; the decoders of every link go through Take.
#pragma once

#include "model/paramimage.h"
#include "platform/core/types.h"

class CNameReadBack {
 public:
  static constexpr int kLists = 2;  // 0 the first list (item 0), 1 the hidden list (item 32)
  static constexpr int kMaxRereads = 2;

  CNameReadBack();

  // The answer to the read of `slot` of `list`, taken at `nowMs` for a request that went out
  // `writes` times, the first at `firstWriteMs` (milliseconds of the program's clock).
  void Take(int list, int slot, const BYTE* name, int writes, unsigned long long firstWriteMs,
            unsigned long long nowMs);
  // The name to ask for next while a list is read again (FALSE: none now). Asked only with nothing
  // else in flight; an unanswered request is asked again.
  BOOL NextReread(unsigned long long nowMs, int& list, int& slot);
  // TRUE once after a re-read stored a whole list.
  BOOL TakeReplaced();
  // The link was dropped: forget passes and marks.
  void Reset();

 private:
  struct Pass {
    BYTE names[kModeNameCount][kModeNameBytes];
    unsigned filled = 0;
    BOOL resent = FALSE;  // a request of this pass went out more than once: store no more of it
    BYTE previous[kModeNameCount][kModeNameBytes];  // the last complete pass that had a resend
    BOOL havePrevious = FALSE;
    BOOL marked = FALSE;  // to be read again
    int rereads = 0;
  };
  void EndPass(int list);

  Pass m_pass[kLists];
  int m_nRereadList = -1;  // the list being read again
  int m_nRereadSlot = 0;   // its next name
  // No late answer to a name request can come after this.
  unsigned long long m_nQuietAtMs = 0;
  BOOL m_bReplaced = FALSE;
};
