#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/core/cstring.h"

void ZorbelLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string line = "zorbel: " + FormatCLocale(fmt, args);
  va_end(args);
  std::fputs(line.c_str(), stderr);
}

void ZorbelFrameLog(const char* what) {
  static const bool on = std::getenv("ZORBEL_FRAME_LOG") != nullptr;
  if (on) ZorbelLog("frame: %s\n", what);
}
