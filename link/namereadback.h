// The two mode-name lists as the read-back reads them, one name per request.
//
// A name answer carries no slot: it belongs to the name request at the head. The box answers every
// write of a request, in the order the writes came, so a request that went out more than once may
// still be answered again after its answer was taken. Such an owed answer carries that request's
// name. The list counts them (Take, TakeOwed), and an answer whose name no owed answer carries is
// the head's own. One that does carry it may be either: it is counted as the owed one, and if it was
// the head's, the head's resend brings its answer again. Once the box answers a later request, every
// answer to an earlier one has come or is lost (ForgetOwed).
//
// A request whose own answer may have been counted as an owed one may be owed fewer answers than
// its writes less one: Take says so, and the channel then sends a read of the other list first,
// whose answer tells the next name read of this list that nothing before it is still owed.
//
// A new link starts with every name blank and marked not read (g_ModeNamesKnown): the names of a
// box linked before are never shown for this one, and a name the user gave since the link stays.
//
// Used by the command channel under its lock; the decoders of every link go through it.
#pragma once

#include "model/paramimage.h"
#include "platform/core/types.h"

class CNameReadBack {
 public:
  static constexpr int kLists = 2;  // 0 the first list (item 0), 1 the hidden list (item 32)

  CNameReadBack();

  // The answer to the read of `slot` of `list`, which went out `writes` times: the answers to its
  // other writes are owed, and nothing before it any more. TRUE when an answer carrying this name
  // was counted as owed while the read was out: it may have been the read's own, so fewer may be owed.
  BOOL Take(int list, int slot, const BYTE* name, int writes);
  // TRUE when an answer owed to an earlier read of `list` carries `name`: the answer is counted as
  // that one, and one fewer is owed. `readOut`: a read of `list` has gone out and waits.
  BOOL TakeOwed(int list, const BYTE* name, BOOL readOut);
  // The box answered a request written after the name reads: no answer to them can still come.
  void ForgetOwed();
  // A new link or a dropped one: every name blank and not read, no answer owed.
  void Reset();

 private:
  // The answers owed to the last name read taken, the name they carry, and whether one was counted
  // while a read of its list was out.
  struct Owed {
    int list = -1;
    BYTE name[kModeNameBytes] = {};
    int answers = 0;
    BOOL countedWhileOut = FALSE;
  };
  Owed m_owed;
};
