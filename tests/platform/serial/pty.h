// A pseudo-terminal pair for serial tests: the port under test opens the slave by name, the test
// plays the far end on the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

namespace zorbel::test {

class PtyPair {
 public:
  ~PtyPair() { CloseFar(); }
  bool Open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return false;
    const char* name = ::ptsname(master_);
    if (!name) return false;
    slave_ = name;
    // The far end is raw too, so bytes pass unchanged both ways.
    termios tio{};
    ::tcgetattr(master_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(master_, TCSANOW, &tio);
    return true;
  }
  // "pts/N": the name a port is opened by.
  std::string SlaveName() const { return slave_.substr(5); }
  void WriteFar(const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n) {
      ssize_t w = ::write(master_, p, n);
      if (w <= 0) return;
      p += w;
      n -= static_cast<std::size_t>(w);
    }
  }
  // Reads up to n bytes from the far end, waiting at most `limit` in all.
  std::string ReadFar(std::size_t n, std::chrono::milliseconds limit) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + limit;
    while (out.size() < n) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
              .count();
      if (left <= 0) break;
      pollfd pfd{master_, POLLIN, 0};
      if (::poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
      char buf[512];
      ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - out.size()));
      if (r <= 0) break;
      out.append(buf, static_cast<std::size_t>(r));
    }
    return out;
  }
  void CloseFar() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  int far_fd() const { return master_; }

 private:
  int master_ = -1;
  std::string slave_;
};

}  // namespace zorbel::test
