/*
 * Turns a Windows-style path into a native one: "a\b//c" becomes "a/b/c", and a null path gives an
 * empty string.
 */
#include "platform/io/path.h"

namespace zorbel {

std::string NativePath(const char* path) {
  std::string out;
  if (!path) return out;
  for (const char* p = path; *p; ++p) {
    const char ch = (*p == '\\') ? '/' : *p;
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out += ch;
  }
  return out;
}

}  // namespace zorbel
