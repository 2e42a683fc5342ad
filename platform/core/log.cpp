#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/core/cstring.h"

void ZorbelLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string line = "zorbel: " + FormatCLocale(fmt, args);
  va_end(args);
  std::fputs(line.c_str(), stderr);
}
