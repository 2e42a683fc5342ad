#include "link/namereadback.h"

#include <algorithm>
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

void CNameReadBack::ForgetOwed() {
  m_owed.clear();
  m_countedWhileOut.clear();
}

BOOL CNameReadBack::Take(int list, int slot, const BYTE* name, int writes) {
  if (list < 0 || list >= kLists || slot < 0 || slot >= kModeNameCount) return FALSE;
  // A name read before, or given by the user since, is not replaced.
  unsigned& known = KnownOf(list);
  if (!(known & (1u << slot))) {
    std::memcpy(NamesOf(list)[slot], name, kModeNameBytes);
    known |= 1u << slot;
  }
  (list == 0 ? g_ModeNameRecvIndex : g_HideModeNameRecvIndex) = (slot + 1) % kModeNameCount;
  const BOOL doubt = std::any_of(m_countedWhileOut.begin(), m_countedWhileOut.end(), [&](const Owed& o) {
    return o.list == list && std::memcmp(o.name, name, kModeNameBytes) == 0;
  });
  // The box answers in order: what earlier reads were owed has come or is lost.
  ForgetOwed();
  if (writes > 1) {
    Owed owed{list, {}, writes - 1};
    std::memcpy(owed.name, name, kModeNameBytes);
    m_owed.push_back(owed);
  }
  return doubt;
}

BOOL CNameReadBack::TakeOwed(int list, const BYTE* name, BOOL readOut) {
  const auto owed = FindOwed(list, name);
  if (owed == m_owed.end()) return FALSE;
  if (readOut) m_countedWhileOut.push_back(*owed);
  if (--owed->answers == 0) m_owed.erase(owed);
  return TRUE;
}

std::vector<CNameReadBack::Owed>::iterator CNameReadBack::FindOwed(int list, const BYTE* name) {
  return std::find_if(m_owed.begin(), m_owed.end(), [&](const Owed& o) {
    return o.list == list && std::memcmp(o.name, name, kModeNameBytes) == 0;
  });
}
