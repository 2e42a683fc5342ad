// CString: a byte string holding UTF-8 text (or, for the box's own fields, raw bytes).
// Formatting and parsing always use the "C" locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/core/types.h"

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}
  CString(const char* s, int n) : m_s(s ? std::string(s, static_cast<size_t>(n)) : std::string()) {}
  CString(std::string s) : m_s(std::move(s)) {}
  CString(std::string_view s) : m_s(s) {}

  int GetLength() const { return static_cast<int>(m_s.size()); }
  BOOL IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  char operator[](int i) const { return GetAt(i); }
  operator const char*() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }

  // printf-style formatting in the "C" locale.
  void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* fmt, va_list args);
  // The string-table entry `nID` (platform/core/stringtable.h); FALSE, and empty, when it has none.
  BOOL LoadString(UINT nID);

  CString Left(int n) const;
  CString Right(int n) const;
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  CString& MakeUpper();
  CString& TrimRight(const char* set);

  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;

  // Direct access for code that fills a fixed buffer. ReleaseBuffer(-1) cuts at the first NUL.
  char* GetBuffer(int minLength = 0);
  void ReleaseBuffer(int newLength = -1);

  CString& operator=(const char* s) {
    m_s = s ? s : "";
    return *this;
  }
  // `s + 'c'`, `a < b` and `s += t` keep their own operators whether or not the program uses them:
  // without them the conversion to const char* would still compile the first two as pointer
  // arithmetic and comparison, and the third would stop at t's first NUL byte.
  CString& operator+=(const CString& s) {
    m_s += s.m_s;
    return *this;
  }
  CString& operator+=(const char* s) {
    if (s) m_s += s;
    return *this;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
  friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

 private:
  std::string m_s;
};

// Formats into a std::string in the "C" locale (the engine under CString::Format).
std::string FormatCLocale(const char* fmt, va_list args);

// Copies `text` into a caller's buffer of `size` bytes as C text: at most size - 1 bytes, cut
// before a UTF-8 character rather than inside it. Returns the bytes copied; 0 (nothing written)
// without a buffer or room.
size_t CopyTextToBuffer(std::string_view text, char* buffer, size_t size);
