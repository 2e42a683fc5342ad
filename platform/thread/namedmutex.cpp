/*
 * Emulates named mutexes with one flock-held lock file per name, plus a process-wide registry so
 * that every handle this process has on a name it holds shares one object and one descriptor.
 * CreateMutex checks the registry, then opens the file and tries a non-blocking exclusive lock:
 * success registers a new object, and a lock held elsewhere yields a handle with no descriptor.
 */
#include "platform/thread/namedmutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/core/lasterror.h"

namespace {

class MutexObject;

// Names this process holds, with the object every in-process handle shares.
struct Registry {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<MutexObject>> held;
};

Registry& TheRegistry() {
  // Allocated and never freed, so it is still usable however late in shutdown the last handles
  // close.
  static Registry* registry = new Registry;
  return *registry;
}

class MutexObject final : public zorbel::KernelObject {
 public:
  MutexObject(std::string name, int fd) : m_name(std::move(name)), m_fd(fd) {}
  ~MutexObject() override {
    if (m_fd >= 0) ::close(m_fd);  // closing the file lets the lock go
  }

 protected:
  void OnLastHandleClosed() override {
    if (m_fd < 0) return;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.lock);
    if (HandleCount() > 0) return;  // opened again meanwhile
    auto it = r.held.find(m_name);
    // Only an entry still pointing at this object is erased; an expired entry may already have
    // been replaced by a newer holder of the name.
    if (it != r.held.end() && it->second.lock().get() == this) r.held.erase(it);
    ::close(m_fd);
    m_fd = -1;
  }

 private:
  std::string m_name;
  int m_fd;  // -1: a handle on a name held elsewhere (or an unnamed mutex)
};

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  // An unset, empty or non-directory XDG_RUNTIME_DIR falls back to /tmp.
  if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
  return "/tmp";
}

int OpenLockFile(const std::string& path) {
  int fd;
  do {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_CLOEXEC closes the descriptor in
    // programs this process executes, so they cannot keep the lock alive.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// True when this call took the lock; false with errno EWOULDBLOCK when someone else has it.
bool TryLock(int fd) {
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

}  // namespace

namespace zorbel {

std::string MutexLockPath(const char* name) {
  std::string escaped;
  // Each byte outside letters, digits, '-', '_' and '.' becomes %XX in upper-case hex, so "a b"
  // maps to "a%20b" and no name adds a path separator; a null name counts as empty.
  for (const char* p = name ? name : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.') {
      escaped += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  const std::string folder = LockFolder();
  // /tmp is shared by every user; keep one user's names apart from another's.
  const std::string user = folder == "/tmp" ? std::to_string(::getuid()) + "-" : std::string();
  return folder + "/zorbel-mutex-" + user + escaped + ".lock";
}

}  // namespace zorbel

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL, const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return zorbel::RegisterHandle(std::make_shared<MutexObject>(std::string(), -1));
  }
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.lock);
  auto it = r.held.find(name);
  if (it != r.held.end()) {
    if (std::shared_ptr<MutexObject> held = it->second.lock()) {
      HANDLE h = zorbel::RegisterHandle(std::move(held));
      SetLastError(ERROR_ALREADY_EXISTS);
      return h;
    }
    // An expired entry means every handle went away; drop it and take the file lock afresh.
    r.held.erase(it);
  }
  const int fd = OpenLockFile(zorbel::MutexLockPath(name));
  if (fd < 0) {
    zorbel::SetLastErrorFromErrno();
    return nullptr;
  }
  if (!TryLock(fd)) {
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) {
      SetLastError(zorbel::ErrorFromErrno(err));
      return nullptr;
    }
    // Held by another process: this handle carries no descriptor, so closing it releases nothing.
    HANDLE h = zorbel::RegisterHandle(std::make_shared<MutexObject>(name, -1));
    SetLastError(ERROR_ALREADY_EXISTS);
    return h;
  }
  auto object = std::make_shared<MutexObject>(name, fd);
  r.held[name] = object;
  HANDLE h = zorbel::RegisterHandle(std::move(object));
  SetLastError(ERROR_SUCCESS);
  return h;
}
