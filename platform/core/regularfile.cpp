#include "platform/core/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// What stands at `path` when its open failed: a socket cannot be opened at all and a pipe not for
// writing while nobody reads it, and "No such device or address" tells a user nothing.
int RefusalOfWhatStandsThere(const char* path, int err) {
  struct stat st {};
  if (::stat(path, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return err;
  return kNotRegularFile;
}
}  // namespace

int OpenRegularFile(const char* path, int flags, int* error) {
  int fd;
  do {
    fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *error = RefusalOfWhatStandsThere(path, errno);
    return -1;
  }
  // A folder opens fine for reading on this system, and a pipe or a device would hang a read or
  // answer with endless bytes.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *error = 0;
  return fd;
}

std::string ReadSystemFile(const std::string& path) {
  int err = 0;
  const int fd = OpenRegularFile(path.c_str(), O_RDONLY | O_CLOEXEC, &err);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}
