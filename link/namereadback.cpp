/*
 * Keeps the two mode-name lists as the read-back fills them, and counts the answers still owed to
 * a name read that went out more than once. NamesOf and KnownOf pick a list's names and its read
 * bit mask by list index: 0 the first list, any other the hidden one.
 */
#include "link/namereadback.h"

#include <cstring>

#include "link/linkstate.h"

namespace {

BYTE (&NamesOf(int list))[kModeNameCount][kModeNameBytes] {
  return list == 0 ? g_ModeNames : g_HideModeNames;
}
unsigned& KnownOf(int list) { return list == 0 ? g_ModeNamesKnown : g_HideModeNamesKnown; }

}  // namespace

CNameReadBack::CNameReadBack() { Reset(); }

void CNameReadBack::Reset() {
  for (int list = 0; list < kLists; ++list) {
    std::memset(NamesOf(list), 0, sizeof NamesOf(list));
    KnownOf(list) = 0;
  }
  ForgetOwed();
}

void CNameReadBack::ForgetOwed() { m_owed = Owed{}; }

BOOL CNameReadBack::Take(int list, int slot, const BYTE* name, int writes) {
  if (list < 0 || list >= kLists || slot < 0 || slot >= kModeNameCount) return FALSE;
  // A name read before, or given by the user since, is not replaced.
  unsigned& known = KnownOf(list);
  // One bit per slot marks a name as known; a known slot keeps its name.
  if (!(known & (1u << slot))) {
    std::memcpy(NamesOf(list)[slot], name, kModeNameBytes);
    known |= 1u << slot;
  }
  (list == 0 ? g_ModeNameRecvIndex : g_HideModeNameRecvIndex) = (slot + 1) % kModeNameCount;
  // Worked out before ForgetOwed clears m_owed.
  const BOOL doubt =
      m_owed.countedWhileOut && m_owed.list == list && std::memcmp(m_owed.name, name, kModeNameBytes) == 0;
  // The box answers in order: what earlier reads were owed has come or is lost.
  ForgetOwed();
  // A read written 3 times leaves 2 answers owed; a read written once leaves none.
  if (writes > 1) {
    m_owed.list = list;
    std::memcpy(m_owed.name, name, kModeNameBytes);
    m_owed.answers = writes - 1;
  }
  return doubt;
}

BOOL CNameReadBack::TakeOwed(int list, const BYTE* name, BOOL readOut) {
  // Only an answer of the same list carrying the same name counts; with none owed, every answer is
  // the head's.
  if (m_owed.answers == 0 || m_owed.list != list || std::memcmp(m_owed.name, name, kModeNameBytes) != 0)
    return FALSE;
  --m_owed.answers;
  if (readOut) m_owed.countedWhileOut = TRUE;
  return TRUE;
}
