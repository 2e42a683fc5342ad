#include "platform/serial/serial.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/regularfile.h"
#include "platform/core/trace.h"
#include "platform/thread/waithook.h"

namespace {

constexpr std::size_t kDefaultQueue = 64 * 1024;
constexpr int kModemPollMs = 100;
constexpr DWORD kModemEvents =
    CSerial::EEventCTS | CSerial::EEventDSR | CSerial::EEventRLSD | CSerial::EEventRing;
constexpr char kWakeQuit = 'q';
constexpr char kWakeRecheck = 'r';

LONG ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
      return ERROR_ACCESS_DENIED;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EIO:
      return ERROR_DEVICE_NOT_CONNECTED;
    default:
      return ERROR_GEN_FAILURE;
  }
}

bool SpeedFor(int baud, speed_t* out) {
  static const struct {
    int baud;
    speed_t speed;
  } table[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},    {9600, B9600},
               {19200, B19200},   {38400, B38400},   {57600, B57600},  {115200, B115200},
               {230400, B230400}, {460800, B460800}, {921600, B921600}};
  for (const auto& e : table) {
    if (e.baud == baud) {
      *out = e.speed;
      return true;
    }
  }
  return false;
}

// What a user refused by the node's permissions can do about it: the node's group may use it, so
// joining that group opens it (from the next login on, when group lists are read). Empty when the
// refusal was not about permissions or the group may not use the node either.
std::string AccessRemedy(const std::string& path, int err) {
  struct stat st;
  if ((err != EACCES && err != EPERM) || ::stat(path.c_str(), &st) != 0) return {};
  if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) return {};
  std::string name = std::to_string(st.st_gid);
  std::vector<char> buffer(4096);
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    name = found->gr_name;
  return "; the port is open to the group \"" + name + "\": join it (sudo usermod -aG " + name +
         " \"$USER\") and log in again";
}

// The kernel's table of the file locks held now, one lock a line.
constexpr const char* kLockTable = "/proc/locks";
constexpr const char* kHeldReason = "held by another program";

// The process holding a lock on the node at `path`, as the lock table lists it; 0 when it lists
// none (or one outside the processes this program can see).
pid_t LockHolder(const std::string& path) {
  struct stat node;
  if (::stat(path.c_str(), &node) != 0) return 0;
  std::istringstream table(ReadSystemFile(kLockTable));
  std::string line;
  while (std::getline(table, line)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 00:1a:3 0 EOF"; a waiter's line has "->" after the number.
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    long pid = 0;
    if (!(fields >> number >> kind) || kind == "->" || !(fields >> mode >> access >> pid >> where)) continue;
    unsigned devMajor = 0, devMinor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &devMajor, &devMinor, &inode) != 3) continue;
    if (pid > 0 && devMajor == major(node.st_dev) && devMinor == minor(node.st_dev) && inode == node.st_ino)
      return static_cast<pid_t>(pid);
  }
  return 0;
}

// Why the port at `path` is refused while another program holds it, naming that program where
// its lock tells which one it is.
std::string HeldReason(const std::string& path) {
  const pid_t holder = LockHolder(path);
  if (holder <= 0) return kHeldReason;
  std::string name = ReadSystemFile("/proc/" + std::to_string(holder) + "/comm");
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return std::string(kHeldReason) + " (" + (name.empty() ? "" : name + ", ") + "pid " +
         std::to_string(holder) + ")";
}

// A port is held for one program: two programs writing on one line garble each other's packets
// both ways. Two holds: the advisory lock on the device (flock), which today's serial tools
// (picocom, tio, pyserial's exclusive mode) take and test, and which holds against root too; and
// exclusive mode on the tty, which refuses every other open but root's, whatever lock that program
// keeps. The kernel drops both when the port closes, however the program ends (a pseudo-terminal
// stays in exclusive mode until its other side closes too). No UUCP lock file in /run/lock: the
// tools that still write one (cu, minicom) are refused by exclusive mode all the same, root aside,
// and a file left by a program that died would first have to be found stale.
// False, with nothing changed, when another program holds the advisory lock.
bool HoldPort(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
  ::ioctl(fd, TIOCEXCL);
  return true;
}

void ReleasePort(int fd) {
  ::ioctl(fd, TIOCNXCL);
  // A child forked meanwhile shares the descriptor until it runs its program; the lock must not
  // stay with it.
  ::flock(fd, LOCK_UN);
}

using Clock = std::chrono::steady_clock;

int RemainingMs(DWORD timeout, Clock::time_point start) {
  if (timeout == INFINITE) return -1;
  auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  return spent >= timeout ? 0 : static_cast<int>(timeout - spent);
}

}  // namespace

CSerial::CSerial() = default;

CSerial::~CSerial() { Close(); }

std::string CSerial::DevicePathFor(LPCTSTR name) {
  if (!name) return {};
  std::string n(name);
  if (n.rfind("\\\\.\\", 0) == 0) n.erase(0, 4);
  if (n.rfind("/dev/", 0) == 0) n.erase(0, 5);
  // Only a plain name below /dev: no way out of it and nothing a shell or the system would read
  // differently.
  if (n.empty() || n.find('\\') != std::string::npos || n.front() == '/') return {};
  std::size_t at = 0;
  while (at <= n.size()) {
    std::size_t slash = n.find('/', at);
    std::string part = n.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (part.empty() || part == "." || part == "..") return {};
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return "/dev/" + n;
}

LONG CSerial::Open(LPCTSTR device, DWORD inQueue, DWORD /*outQueue*/, bool /*overlapped*/) {
  if (IsOpen()) return ERROR_ALREADY_INITIALIZED;
  const auto fail = [this](LONG code, std::string why) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_error_ = std::move(why);
    return code;
  };
  const auto system_reason = [](int err) { return std::generic_category().message(err); };
  std::string path = DevicePathFor(device);
  if (path.empty()) return fail(ERROR_FILE_NOT_FOUND, "not a device name");

  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // A tty another program holds in exclusive mode.
    if (err == EBUSY) return fail(ERROR_SHARING_VIOLATION, HeldReason(path));
    return fail(ErrorFromErrno(err), system_reason(err) + AccessRemedy(path, err));
  }
  if (!::isatty(fd)) {
    ::close(fd);
    return fail(ERROR_FILE_NOT_FOUND, system_reason(ENOTTY));
  }
  if (!HoldPort(fd)) {
    ::close(fd);
    return fail(ERROR_SHARING_VIOLATION, HeldReason(path));
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int err = errno;
    ReleasePort(fd);
    ::close(fd);
    return fail(ERROR_GEN_FAILURE, system_reason(err));
  }
  int lines = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fd_ = fd;
    wake_[0] = pipe_fds[0];
    wake_[1] = pipe_fds[1];
    path_ = path;
    open_error_.clear();
    mask_ = EEventRecv | EEventBreak | EEventError;
    queue_limit_ = inQueue ? inQueue : kDefaultQueue;
    rx_.clear();
    rx_event_pending_ = false;
    device_gone_ = false;
    listener_done_ = false;
    modem_lines_ = ::ioctl(fd, TIOCMGET, &lines) == 0 ? lines : -1;
  }
  LONG r = Setup();
  if (r == ERROR_SUCCESS) r = SetupHandshaking(EHandshakeOff);
  if (r != ERROR_SUCCESS) {
    const int err = errno;
    Close();
    return fail(r, system_reason(err));
  }
  listener_ = std::thread([this] { Listen(); });
  return ERROR_SUCCESS;
}

std::string CSerial::GetOpenError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_error_;
}

bool CSerial::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fd_ >= 0;
}

std::string CSerial::DevicePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

void CSerial::Wake(char why) {
  int w;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    w = wake_[1];
  }
  if (w >= 0) {
    ssize_t ignored = ::write(w, &why, 1);
    (void)ignored;  // a full pipe already holds a wake-up
  }
}

void CSerial::StopListener() {
  if (!listener_.joinable()) return;
  if (listener_.get_id() == std::this_thread::get_id()) {
    // Closed from inside OnEvent: the listener sees the quit request when OnEvent returns.
    Wake(kWakeQuit);
    listener_.detach();
    return;
  }
  Wake(kWakeQuit);
  // The UI thread may be closing while another thread waits on it in a sent message.
  std::unique_lock<std::mutex> lock(mutex_);
  while (!listener_done_) {
    lock.unlock();
    zorbel::PumpSentMessages();
    lock.lock();
    listener_stopped_.wait_for(lock, std::chrono::milliseconds(5), [this] { return listener_done_; });
  }
  lock.unlock();
  listener_.join();
}

LONG CSerial::Close() {
  if (!IsOpen()) return ERROR_SUCCESS;
  StopListener();
  std::lock_guard<std::mutex> lock(mutex_);
  ReleasePort(fd_);
  ::close(fd_);
  if (wake_[0] >= 0) ::close(wake_[0]);
  if (wake_[1] >= 0) ::close(wake_[1]);
  fd_ = -1;
  wake_[0] = wake_[1] = -1;
  ++epoch_;
  path_.clear();
  rx_.clear();
  rx_event_pending_ = false;
  received_.notify_all();
  return ERROR_SUCCESS;
}

LONG CSerial::Setup(EBaudrate baud, EDataBits data, EParity parity, EStopBits stop) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  speed_t speed;
  if (!SpeedFor(baud, &speed)) return ERROR_INVALID_PARAMETER;
  if (stop == EStop1_5) return ERROR_INVALID_PARAMETER;  // no tty driver offers it
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return ErrorFromErrno(errno);
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CMSPAR);
  switch (data) {
    case EData5:
      tio.c_cflag |= CS5;
      break;
    case EData6:
      tio.c_cflag |= CS6;
      break;
    case EData7:
      tio.c_cflag |= CS7;
      break;
    case EData8:
      tio.c_cflag |= CS8;
      break;
    default:
      return ERROR_INVALID_PARAMETER;
  }
  switch (parity) {
    case EParNone:
      break;
    case EParOdd:
      tio.c_cflag |= PARENB | PARODD;
      break;
    case EParEven:
      tio.c_cflag |= PARENB;
      break;
    case EParMark:
      tio.c_cflag |= PARENB | PARODD | CMSPAR;
      break;
    case EParSpace:
      tio.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      return ERROR_INVALID_PARAMETER;
  }
  if (parity != EParNone) tio.c_iflag |= INPCK;
  if (stop == EStop2) tio.c_cflag |= CSTOPB;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}

LONG CSerial::SetupHandshaking(EHandshake handshake) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return ErrorFromErrno(errno);
  tio.c_cflag &= ~CRTSCTS;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  switch (handshake) {
    case EHandshakeOff:
      break;
    case EHandshakeHardware:
      tio.c_cflag |= CRTSCTS;
      break;
    case EHandshakeSoftware:
      tio.c_iflag |= IXON | IXOFF;
      tio.c_cc[VSTART] = 0x11;
      tio.c_cc[VSTOP] = 0x13;
      break;
    default:
      return ERROR_INVALID_PARAMETER;
  }
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}

LONG CSerial::SetMask(DWORD mask) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return ERROR_INVALID_HANDLE;
    mask_ = mask & EEventAll;
  }
  Wake(kWakeRecheck);  // modem-line watching may have to start
  return ERROR_SUCCESS;
}

LONG CSerial::Write(const void* data, std::size_t size, DWORD* written, LPOVERLAPPED overlapped,
                    DWORD timeout) {
  if (written) *written = 0;
  if (overlapped) return ERROR_INVALID_PARAMETER;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  int fd;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fd = fd_;
  }
  if (fd < 0) return ERROR_INVALID_HANDLE;
  const auto* p = static_cast<const BYTE*>(data);
  std::size_t done = 0;
  auto start = Clock::now();
  LONG result = ERROR_SUCCESS;
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      result = ErrorFromErrno(errno);
      break;
    }
    int left = RemainingMs(timeout, start);
    if (left == 0) {
      result = ERROR_TIMEOUT;
      break;
    }
    pollfd pfd{fd, POLLOUT, 0};
    int r = ::poll(&pfd, 1, left);
    if (r == 0) {
      result = ERROR_TIMEOUT;
      break;
    }
    if (r < 0 && errno != EINTR) {
      result = ErrorFromErrno(errno);
      break;
    }
    if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      result = ERROR_DEVICE_NOT_CONNECTED;
      break;
    }
  }
  if (written) *written = static_cast<DWORD>(done);
  return result;
}

LONG CSerial::Read(void* buffer, std::size_t size, DWORD* read, LPOVERLAPPED overlapped, DWORD timeout) {
  if (read) *read = 0;
  if (overlapped) return ERROR_INVALID_PARAMETER;
  if (!buffer && size) return ERROR_INVALID_PARAMETER;
  std::unique_lock<std::mutex> lock(mutex_);
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  auto ready = [this] { return !rx_.empty() || device_gone_ || fd_ < 0; };
  if (size && !ready()) {
    if (timeout == INFINITE)
      received_.wait(lock, ready);
    else if (timeout > 0)
      received_.wait_for(lock, std::chrono::milliseconds(timeout), ready);
  }
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  std::size_t n = std::min(size, rx_.size());
  auto* out = static_cast<BYTE*>(buffer);
  std::copy(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n), out);
  rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n));
  if (read) *read = static_cast<DWORD>(n);
  rx_event_pending_ = false;
  bool more = !rx_.empty();
  bool gone = device_gone_;
  lock.unlock();
  if (more) Wake(kWakeRecheck);
  if (n == 0 && gone) return ERROR_DEVICE_NOT_CONNECTED;
  return ERROR_SUCCESS;
}

LONG CSerial::Purge() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  ::tcflush(fd_, TCIFLUSH);
  rx_.clear();
  rx_event_pending_ = false;
  return ERROR_SUCCESS;
}

std::size_t CSerial::InQueue() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rx_.size();
}

void CSerial::OnEvent(EEvent, WORD) {}

void CSerial::Deliver(EEvent event, WORD error) {
  TRACE("serial event %04x error %u\n", static_cast<unsigned>(event), static_cast<unsigned>(error));
  OnEvent(event, error);
}

void CSerial::PollModemLines() {
  int lines = 0;
  WORD events = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (modem_lines_ < 0 || device_gone_) return;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) {
      modem_lines_ = -1;
      return;
    }
    int changed = lines ^ modem_lines_;
    modem_lines_ = lines;
    if (changed & TIOCM_CTS) events |= EEventCTS;
    if (changed & TIOCM_DSR) events |= EEventDSR;
    if (changed & TIOCM_CD) events |= EEventRLSD;
    if (changed & TIOCM_RI) events |= EEventRing;
    events &= static_cast<WORD>(mask_);
  }
  for (WORD bit : {EEventCTS, EEventDSR, EEventRLSD, EEventRing})
    if (events & bit) Deliver(static_cast<EEvent>(bit), 0);
}

void CSerial::Listen() {
  BYTE chunk[4096];
  unsigned epoch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    epoch = epoch_;
  }
  for (;;) {
    int fd, wake;
    bool gone, watch_modem;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (epoch != epoch_) return;  // closed from inside OnEvent; the port is no longer ours
      fd = fd_;
      wake = wake_[0];
      gone = device_gone_;
      watch_modem = modem_lines_ >= 0 && (mask_ & kModemEvents);
    }
    pollfd fds[2] = {{wake, POLLIN, 0}, {fd, POLLIN, 0}};
    int r = ::poll(fds, gone ? 1 : 2, watch_modem ? kModemPollMs : -1);
    if (r < 0 && errno != EINTR) break;

    if (fds[0].revents & POLLIN) {
      char why[64];
      bool quit = false;
      ssize_t n;
      while ((n = ::read(wake, why, sizeof why)) > 0)
        if (std::memchr(why, kWakeQuit, static_cast<std::size_t>(n))) quit = true;
      if (quit) break;
    }

    bool recv_event = false, overflow = false, lost = false;
    if (!gone && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
      // Read and queue under the lock, so that a Purge never lets bytes from before it through.
      std::lock_guard<std::mutex> lock(mutex_);
      if (fd_ != fd) continue;  // closed meanwhile
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n > 0) {
        std::size_t room = queue_limit_ > rx_.size() ? queue_limit_ - rx_.size() : 0;
        std::size_t take = std::min(room, static_cast<std::size_t>(n));
        rx_.insert(rx_.end(), chunk, chunk + take);
        overflow = take < static_cast<std::size_t>(n);
        received_.notify_all();
      } else if ((n < 0 && errno != EAGAIN && errno != EINTR) ||
                 (n == 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)))) {
        // The far end hung up or the adapter was unplugged.
        device_gone_ = true;
        lost = true;
        received_.notify_all();
      }
    }
    DWORD mask;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      mask = mask_;
      if (!rx_.empty() && !rx_event_pending_ && (mask & EEventRecv)) {
        rx_event_pending_ = true;
        recv_event = true;
      }
    }
    if (recv_event) Deliver(EEventRecv, 0);
    if (overflow && (mask & EEventError)) Deliver(EEventError, ERROR_NOT_ENOUGH_MEMORY);
    if (lost && (mask & EEventError)) Deliver(EEventError, ERROR_DEVICE_NOT_CONNECTED);
    if (watch_modem) PollModemLines();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  listener_done_ = true;
  listener_stopped_.notify_all();
}
