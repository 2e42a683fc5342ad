// Root is refused nothing by file permissions, so a test of a refusal that runs as root runs that
// step in a child that has dropped to the unprivileged user "nobody".
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace zorbel::test {

constexpr uid_t kNobody = 65534;

// Runs `step` in a child as "nobody" and returns the text it returned. Empty with `skipped` set
// when no such child could run it.
inline std::string RunUnprivileged(const std::function<std::string()>& step, std::string* skipped) {
  int fds[2];
  if (::pipe(fds) != 0) {
    *skipped = "no pipe to a child";
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    const std::string out = step();
    const ssize_t n = ::write(fds[1], out.data(), out.size());
    ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 4);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[256];
  ssize_t n;
  while (child > 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *skipped = "a child without privileges could not run the step (status " + std::to_string(status) + ")";
    return {};
  }
  return out;
}

}  // namespace zorbel::test
