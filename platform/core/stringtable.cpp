#include "platform/core/stringtable.h"

#include <cstring>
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
  t.entries[id] = text ? text : "";
}

}  // namespace zorbel

int LoadString(HINSTANCE, UINT uID, LPTSTR lpBuffer, int nBufferMax) {
  if (!lpBuffer || nBufferMax <= 0) return 0;
  lpBuffer[0] = '\0';
  CString text;
  if (!text.LoadString(uID)) return 0;
  const std::string& s = text.str();
  size_t n = std::min(s.size(), static_cast<size_t>(nBufferMax) - 1);
  while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  std::memcpy(lpBuffer, s.data(), n);
  lpBuffer[n] = '\0';
  return static_cast<int>(n);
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
