/*
 * TRACE lines go to stderr as they are after C-locale formatting; a failed ASSERT prints
 * expression, file and line, then always aborts.
 */
#include "platform/core/trace.h"

#include <cstdarg>

#include "platform/core/cstring.h"

void ZorbelTrace(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string line = FormatCLocale(fmt, args);
  va_end(args);
  std::fputs(line.c_str(), stderr);
}

void ZorbelAssertFailed(const char* file, int line, const char* expr) {
  std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", expr, file, line);
  std::abort();
}
