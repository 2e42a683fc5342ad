/*
 * Implements CString's formatting, searching, trimming and buffer access over a std::string, plus
 * FormatCLocale and CopyTextToBuffer. Formatting switches only the calling thread's locale to a
 * shared "C" locale and restores the previous one afterwards, so the process locale is untouched.
 * Searches report -1 instead of npos, and counts passed in are clamped to the string's length.
 */
#include "platform/core/cstring.h"

#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A "C" locale object shared by every formatting call; the process locale is never changed.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

bool InSet(char ch, const char* set) { return ch != '\0' && std::strchr(set, ch) != nullptr; }

}  // namespace

std::string FormatCLocale(const char* fmt, va_list args) {
  if (!fmt) return {};
  const locale_t previous = uselocale(CLocale());
  va_list copy;
  // vsnprintf consumes a va_list, so the first try uses a copy and the second pass can still use
  // args.
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  std::string out;
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    out.assign(big.data(), static_cast<size_t>(n));
  }
  uselocale(previous);
  return out;
}

void CString::FormatV(const char* fmt, va_list args) { m_s = FormatCLocale(fmt, args); }

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

CString CString::Left(int n) const {
  n = std::clamp(n, 0, GetLength());
  return CString(m_s.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
  n = std::clamp(n, 0, GetLength());
  // After clamping, Right(10) on "abc" gives "abc" and Right(-1) gives an empty string.
  return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = m_s.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  // Unlike the char overload, start may equal the length, so an empty sub is found at the end.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const size_t at = m_s.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const size_t at = m_s.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeUpper() {
  for (char& c : m_s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::TrimRight(const char* set) {
  size_t n = m_s.size();
  while (n > 0 && InSet(m_s[n - 1], set)) --n;
  m_s.resize(n);
  return *this;
}

int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const { return strcasecmp(m_s.c_str(), s ? s : ""); }

char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_s.c_str()));
  // Never grows the string: a length past the current one is cut to it.
  m_s.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

size_t CopyTextToBuffer(std::string_view text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t n = std::min(text.size(), size - 1);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  if (n) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}
