// Another program on a serial port, as today's serial tools open one: a child process named
// "portholder" that opens the node and takes the advisory lock on it, and keeps both until the
// holder goes (or the test program ends: the child waits on a pipe only the test holds).
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zorbel::test {

class PortHolder {
 public:
  static constexpr const char* kName = "portholder";

  explicit PortHolder(const std::string& path) {
    int ready[2], stop[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(stop, O_CLOEXEC) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    const char* node = path.c_str();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_NAME, kName);
      ::close(ready[0]);
      ::close(stop[1]);
      const int fd = ::open(node, O_RDWR | O_NOCTTY | O_NONBLOCK);
      const char took = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? kTook : kRefused;
      if (::write(ready[1], &took, 1) != 1) ::_exit(1);
      char ignored;
      while (::read(stop[0], &ignored, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    char took = kRefused;
    while (pid_ > 0 && ::read(ready[0], &took, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    holds_ = took == kTook;
  }
  ~PortHolder() {
    if (stop_ >= 0) ::close(stop_);
    int status;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
  }
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;

  pid_t Pid() const { return pid_; }
  // The child has the port open and its advisory lock.
  bool Holds() const { return holds_; }

 private:
  static constexpr char kTook = 'y';
  static constexpr char kRefused = 'n';
  pid_t pid_ = -1;
  int stop_ = -1;
  bool holds_ = false;
};

}  // namespace zorbel::test
