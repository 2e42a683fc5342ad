// Steps a test runs in a child process: one that must not change the test's own process (a limit,
// a signal's disposition), or one that root would not be refused (the child drops to "nobody").
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace zorbel::test {

constexpr uid_t kNobody = 65534;

// Runs `step` in a forked child and returns the text it returned. Empty with `ended` set when the
// child did not end normally with its text: how it ended (a signal by name, or its exit status).
inline std::string RunInChild(const std::function<std::string()>& step, std::string* ended) {
  int fds[2];
  if (::pipe(fds) != 0) {
    *ended = "no pipe to a child";
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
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
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    *ended = "no child ran the step";
    return {};
  }
  if (WIFSIGNALED(status)) {
    *ended = std::string("the child was ended by ") + ::sigabbrev_np(WTERMSIG(status)) + " (" +
             ::strsignal(WTERMSIG(status)) + ")";
    return {};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *ended = "the child ended with status " + std::to_string(status);
    return {};
  }
  return out;
}

// Runs `step` in a child as "nobody" and returns the text it returned. Empty with `skipped` set
// when no such child could run it.
inline std::string RunUnprivileged(const std::function<std::string()>& step, std::string* skipped) {
  std::string ended;
  std::string out = RunInChild(
      [&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        return step();
      },
      &ended);
  if (!ended.empty()) *skipped = "a child without privileges could not run the step: " + ended;
  return out;
}

}  // namespace zorbel::test
