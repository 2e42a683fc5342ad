/*
 * Keeps id-to-text entries in one mutex-guarded map, made on first use and never destroyed.
 * RegisterString fills it, and both LoadString forms read it, a missing id giving empty text.
 */
#include "platform/core/stringtable.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/core/cstring.h"

namespace zorbel {
namespace {

struct StringTable {
  std::mutex m;
  std::map<UINT, std::string> entries;
};

StringTable& Table() {
  static auto* t = new StringTable;
  return *t;
}

}  // namespace

void RegisterString(UINT id, LPCTSTR text) {
  StringTable& t = Table();
  std::lock_guard<std::mutex> lk(t.m);
  // A null text is stored as an empty entry, which then loads with TRUE.
  t.entries[id] = text ? text : "";
}

}  // namespace zorbel

int LoadString(HINSTANCE, UINT uID, LPTSTR lpBuffer, int nBufferMax) {
  // With no room at all the buffer is left untouched.
  if (nBufferMax <= 0) return 0;
  CString text;
  text.LoadString(uID);  // empty when there is no such entry
  return static_cast<int>(CopyTextToBuffer(text.str(), lpBuffer, static_cast<size_t>(nBufferMax)));
}

BOOL CString::LoadString(UINT nID) {
  zorbel::StringTable& t = zorbel::Table();
  std::lock_guard<std::mutex> lk(t.m);
  auto it = t.entries.find(nID);
  if (it == t.entries.end()) {
    m_s.clear();
    return FALSE;
  }
  m_s = it->second;
  return TRUE;
}
