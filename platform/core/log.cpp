#include "platform/core/log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/cstring.h"

namespace {

struct LogFile {
  std::mutex m;
  std::FILE* file = nullptr;
};

LogFile& TheLogFile() {
  static auto* f = new LogFile;  // lines may still come while statics go at exit
  return *f;
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  return std::string(stamp, n);
}

void WriteToFile(const std::string& line) {
  LogFile& f = TheLogFile();
  std::lock_guard<std::mutex> lk(f.m);
  if (!f.file) return;
  const std::string stamped = Now() + line;
  std::fputs(stamped.c_str(), f.file);
  std::fflush(f.file);
}

}  // namespace

void ZorbelLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string line = "zorbel: " + FormatCLocale(fmt, args);
  va_end(args);
  std::fputs(line.c_str(), stderr);
  WriteToFile(line);
}

std::string UserLogFile(const char* name, const char* xdgStateHome, const char* home) {
  std::string base;
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    base = xdgStateHome;
  else
    base = std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.local/state";
  return base + "/" + name + "/" + name + ".log";
}

bool StartLogFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  const auto size = fs::file_size(path, error);
  const bool fresh = !error && size > static_cast<std::uintmax_t>(kLogFileLimit);
  std::FILE* file = std::fopen(path.c_str(), fresh ? "w" : "a");
  if (!file) {
    const int why = errno;
    ZorbelLog("the log cannot be written to %s: %s\n", path.c_str(), std::strerror(why));
    return false;
  }
  {
    LogFile& f = TheLogFile();
    std::lock_guard<std::mutex> lk(f.m);
    if (f.file) std::fclose(f.file);
    f.file = file;
  }
  WriteToFile("zorbel: started (process " + std::to_string(::getpid()) + ")\n");
  return true;
}

void StopLogFile() {
  LogFile& f = TheLogFile();
  std::lock_guard<std::mutex> lk(f.m);
  if (f.file) std::fclose(f.file);
  f.file = nullptr;
}

void ZorbelFrameLog(const char* what) {
  static const bool on = std::getenv("ZORBEL_FRAME_LOG") != nullptr;
  if (on) ZorbelLog("frame: %s\n", what);
}
