// Ways to make the system refuse a write, for the tests of what the user is told then: a limit on
// the size of a file (any user), a small full file system (root only), and a folder the writer may
// not change.
#pragma once

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/winapp.h"
#include "tests/unprivileged.h"

namespace refusedwrites {

// Runs `step` as the program runs, under a limit of `bytes` on the size of a file, and returns what
// it returned. The child that runs it has SIGXFSZ at the system's default, which ends a process
// whose write passes the limit, and starts through the program's own start-up (AfxWinMain), the
// step being the application's InitInstance. Empty with `ended` set when the child did not live to
// return it.
inline std::string RunUnderFileSizeLimit(rlim_t bytes, const std::function<std::string()>& step,
                                         std::string* ended) {
  class StepApp : public CWinApp {
   public:
    explicit StepApp(const std::function<std::string()>& step) : CWinApp("Zorbel"), m_step(step) {}
    BOOL InitInstance() override {
      out = m_step();
      return FALSE;
    }
    std::string out;

   private:
    const std::function<std::string()>& m_step;
  };
  return zorbel::test::RunInChild(
      [&]() -> std::string {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no file-size limit could be set";
        StepApp app(step);
        AfxWinMain(0, nullptr);
        return app.out;
      },
      ended);
}

// A tmpfs of `bytes` mounted on `where` while it lives; ok() is false where mounting is not
// allowed (not root, or no such file system).
class ScopedSmallFileSystem {
 public:
  ScopedSmallFileSystem(const std::filesystem::path& where, int bytes) : m_where(where) {
    std::filesystem::create_directories(where);
    const std::string options = "size=" + std::to_string(bytes);
    m_ok = ::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~ScopedSmallFileSystem() {
    if (m_ok) ::umount2(m_where.c_str(), MNT_DETACH);
  }
  bool ok() const { return m_ok; }

 private:
  std::filesystem::path m_where;
  bool m_ok = false;
};

// Runs `step` where `folder` cannot be written to and returns what it returned (a short text).
// As root the step runs in a child without privileges; else the folder is made read-only while
// the step runs. Empty with `skipped` set when neither is possible.
inline std::string RunWithoutWriteAccess(const std::filesystem::path& folder,
                                         const std::function<std::string()>& step, std::string* skipped) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) {
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    std::string out = step();
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    return out;
  }
  // The child must reach the folder to be refused by it, not by the folders above.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  return zorbel::test::RunUnprivileged(step, skipped);
}

}  // namespace refusedwrites
