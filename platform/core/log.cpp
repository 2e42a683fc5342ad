/*
 * Each log line is formatted in the C locale and written to stderr, then, under one mutex, to the
 * optional log file with a time stamp and process id. StartLogFile opens the file through
 * OpenRegularFile, empties it once past the size limit and swaps it into the shared record,
 * closing any earlier one. A line the file refuses closes it and reports the reason once on
 * stderr; from then on only stderr gets lines until the next StartLogFile.
 */
#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include "platform/core/regularfile.h"

namespace {

struct LogFile {
  std::mutex m;
  std::FILE* file = nullptr;
  std::string path;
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

// kNotRegularFile is no errno value, so strerror cannot describe it and it gets its own text.
std::string Reason(int err) { return err == kNotRegularFile ? "not a regular file" : std::strerror(err); }

// Said on stderr only, once: the log goes on there.
void SayTheFileIsLeftOut(const std::string& path, int err) {
  std::fputs(("zorbel: the log cannot be written to " + path + ": " + Reason(err) + "\n").c_str(), stderr);
}

// Two copies of the program may share the file (the second one says so and ends): each line names
// its process. A line the file does not take (a full disk, the file-size limit) ends the file, never
// the program.
void WriteToFile(const std::string& text) {
  LogFile& f = TheLogFile();
  std::lock_guard<std::mutex> lk(f.m);
  if (!f.file) return;
  const std::string stamped = Now() + "zorbel[" + std::to_string(::getpid()) + "]: " + text;
  if (std::fputs(stamped.c_str(), f.file) >= 0 && std::fflush(f.file) == 0) return;
  // errno is taken before fclose, which may change it.
  const int why = errno;
  std::fclose(f.file);
  f.file = nullptr;
  SayTheFileIsLeftOut(f.path, why);
}

}  // namespace

void ZorbelLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = FormatCLocale(fmt, args);
  va_end(args);
  std::fputs(("zorbel: " + text).c_str(), stderr);
  WriteToFile(text);
}

std::string UserStateFolder(const char* name, const char* xdgStateHome, const char* home) {
  std::string base;
  // Only an absolute XDG_STATE_HOME counts. For name "zorbel", no XDG_STATE_HOME and HOME
  // "/home/u" the result is "/home/u/.local/state/zorbel"; with HOME unset or empty it is
  // "./.local/state/zorbel".
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    base = xdgStateHome;
  else
    base = std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.local/state";
  return base + "/" + name;
}

std::string UserLogFile(const char* name, const char* xdgStateHome, const char* home) {
  return UserStateFolder(name, xdgStateHome, home) + "/" + name + ".log";
}

bool StartLogFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  // Failures go into `error` and are not checked; a folder that could not be made shows up as the
  // open below failing.
  if (!folder.empty()) fs::create_directories(folder, error);
  int why = 0;
  const int fd = OpenRegularFile(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, &why);
  bool open = fd >= 0;
  struct stat st {};
  // Past kLogFileLimit (1 MiB) the file is emptied; with O_APPEND the following writes start at
  // its new end.
  if (open && ::fstat(fd, &st) == 0 && st.st_size > kLogFileLimit && ::ftruncate(fd, 0) != 0) {
    why = errno;
    open = false;
  }
  std::FILE* file = open ? ::fdopen(fd, "a") : nullptr;
  if (!file) {
    // Only fdopen's failure leaves errno to read; an earlier failure has already set `why`.
    if (open) why = errno;
    if (fd >= 0) ::close(fd);
    SayTheFileIsLeftOut(path, why);
    return false;
  }
  {
    LogFile& f = TheLogFile();
    std::lock_guard<std::mutex> lk(f.m);
    if (f.file) std::fclose(f.file);
    f.file = file;
    f.path = path;
  }
  // This first line may already fail and close the file, so success means the file is still open
  // afterwards.
  WriteToFile("started\n");
  std::lock_guard<std::mutex> lk(TheLogFile().m);
  return TheLogFile().file != nullptr;
}

void StopLogFile() {
  LogFile& f = TheLogFile();
  std::lock_guard<std::mutex> lk(f.m);
  if (f.file) std::fclose(f.file);
  f.file = nullptr;
}

void ZorbelFrameLog(const char* what) {
  // Read once on the first call; later changes to the environment are not seen.
  static const bool on = std::getenv("ZORBEL_FRAME_LOG") != nullptr;
  if (on) ZorbelLog("frame: %s\n", what);
}
