/*
 * Runs the box over a pseudo-terminal and over listening sockets, each on one thread that polls
 * its descriptors and a self-pipe. A pass writes the answers now due, waits briefly (1 ms while
 * answers wait, else 200 ms), queues injected bytes, feeds what was read to a BoxSession, and then
 * reports the earliest pending due time to DeliveryProgress. Other threads only set flags or queue
 * bytes under a mutex and then wake the loop. SocketBox keeps one session and one outbox per
 * connection, so requests and answers never cross connections.
 */
#include "tests/boxsim/streambox.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tests/boxsim/outbox.h"

namespace boxsim {

namespace {

constexpr int kIdlePollMs = 200;
constexpr int kBusyPollMs = 1;  // while answers wait for their time
constexpr std::size_t kReadChunk = 512;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Writes everything unless the peer stops taking bytes for a while; a line nobody reads loses them.
void WriteAll(int fd, const Bytes& bytes, bool socket) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error that ends the loop, instead of a
    // SIGPIPE.
    const ssize_t n = socket ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full buffer gets up to 50 ms to drain before each retry; a timeout or any other error
    // drops the rest of the bytes.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 50) > 0) continue;
    }
    return;
  }
}

}  // namespace

std::size_t UnreadBytes(int fd) {
  // A terminal's poll pushes what its other side wrote into the queue it counts.
  pollfd p{fd, POLLIN, 0};
  if (fd < 0 || ::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return 0;
  int n = 0;
  // A failed ioctl or a negative count reads as zero.
  return ::ioctl(fd, FIONREAD, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t UnsentBytes(int fd) {
  int n = 0;
  // Negative descriptors and failed ioctls count as zero, so closed connections add nothing to the
  // sums.
  return fd >= 0 && ::ioctl(fd, SIOCOUTQ, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
}

Waker::Waker() {
  // Non-blocking ends so that Wake never blocks on a full pipe and Drain stops when the pipe is
  // empty. On failure both ends stay -1: Wake and Drain then do nothing, and poll skips a negative
  // descriptor.
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
}

Waker::~Waker() {
  for (int fd : fds_)
    if (fd >= 0) ::close(fd);
}

void Waker::Wake() {
  const char c = 1;
  // The result is ignored, because a full pipe already holds a pending wake-up.
  if (fds_[1] >= 0) [[maybe_unused]]
    auto n = ::write(fds_[1], &c, 1);
}

void Waker::Drain() {
  char buf[64];
  // Empties the pipe so the next poll does not return at once for wake-ups already handled.
  while (fds_[0] >= 0 && ::read(fds_[0], buf, sizeof buf) > 0) {
  }
}

// ---------------------------------------------------------------------------------------------------

PtyBox::PtyBox(BoxEngine& engine) : session_(engine, Link::kSerial) {
  // Each failure path leaves master_ at -1, so ok() is false and no thread is started.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) {
    error_ = Errno("posix_openpt");
    return;
  }
  char name[128];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
    error_ = Errno("pseudo-terminal set-up");
    ::close(master_);
    master_ = -1;
    return;
  }
  path_ = name;
  // The simulator holds the terminal side open itself, as the class comment describes.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0) {
    error_ = Errno("opening the terminal side");
    ::close(master_);
    master_ = -1;
    return;
  }
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B115200);
  ::cfsetospeed(&t, B115200);
  ::tcsetattr(slave_, TCSANOW, &t);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // The thread starts only after every set-up step has succeeded, and the master is already
  // non-blocking, so a read after poll never stalls the loop.
  thread_ = std::thread([this] { Run(); });
}

// The thread is joined before the descriptors it polls are closed.
PtyBox::~PtyBox() {
  Stop();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

// The wake cuts the thread's poll short, so the join does not wait out an idle 200 ms poll.
void PtyBox::Stop() {
  stop_ = true;
  waker_.Wake();
  if (thread_.joinable()) thread_.join();
}

// The thread moves these to its outbox with due time 0, so they go out at the start of its next
// pass.
void PtyBox::Inject(Bytes bytes) {
  {
    std::lock_guard lock(injectMutex_);
    injected_.push_back(std::move(bytes));
  }
  waker_.Wake();
}

// nextDue_ is stored before the count goes up, so a waiter that sees the new count also sees that
// pass's due time or a later one.
void DeliveryProgress::PassDone(std::uint64_t nextDueMicros) {
  nextDue_ = nextDueMicros;
  ++passes_;
}

bool DeliveryProgress::WaitDelivered(std::uint64_t nowMicros, Waker& wake,
                                     std::chrono::milliseconds timeout) const {
  // A pass under way may have read the clock before it moved: the one after it has not.
  const std::uint64_t start = passes_.load();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Example: with start at 5, pass 6 may have read the clock before the caller moved it, but
    // pass 7 began after this call. If its earliest waiting answer is later than nowMicros,
    // nothing due by then is left.
    if (passes_.load() >= start + 2 && nextDue_.load() > nowMicros) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The thread is woken every 100 microseconds so that its idle poll does not hold up the count.
    wake.Wake();
    ::usleep(100);
  }
}

void PtyBox::Run() {
  Outbox out;
  std::uint8_t buf[kReadChunk];
  while (!stop_) {
    for (const Bytes& b : out.TakeDue(NowMicros())) WriteAll(master_, b, false);
    pollfd fds[2] = {{master_, POLLIN, 0}, {waker_.fd(), POLLIN, 0}};
    // Any poll error other than EINTR ends the thread.
    if (::poll(fds, 2, out.empty() ? kIdlePollMs : kBusyPollMs) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      waker_.Drain();
      std::lock_guard lock(injectMutex_);
      for (Bytes& b : injected_) out.Add(std::move(b), 0);
      injected_.clear();
    }
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) {
        // The session returns deliveries with their due times, and they wait in the outbox until
        // the top of a later pass.
        out.Add(session_.Feed(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)), NowMicros()));
        progress_.Fed(static_cast<std::size_t>(n));
      }
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
      ::usleep(10'000);  // no terminal side open for a moment
    }
    // UINT64_MAX when nothing waits, so any nowMicros counts as delivered.
    progress_.PassDone(out.NextDue().value_or(UINT64_MAX));
  }
}

// ---------------------------------------------------------------------------------------------------

struct SocketBox::Connection {
  // The connection owns its descriptor: erasing it from the list or clearing the list closes the
  // socket.
  Connection(int f, BoxEngine& engine, Link link) : fd(f), session(engine, link) {}
  ~Connection() { ::close(fd); }
  int fd;
  BoxSession session;
  Outbox out;
};

SocketBox::SocketBox(BoxEngine& engine, SocketService service)
    : engine_(engine), service_(std::move(service)) {}

// Derived constructors call this once, after their own set-up. With -1, error_ keeps the reason
// and no thread runs.
void SocketBox::Serve(int listener, const std::string& why) {
  listener_ = listener;
  if (listener_ < 0) {
    error_ = why;
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

// Stop runs before the listener closes, so the thread never polls a closed descriptor. Calling it
// again finds the thread already joined.
SocketBox::~SocketBox() {
  Stop();
  if (listener_ >= 0) ::close(listener_);
}

void SocketBox::Stop() {
  stop_ = true;
  waker_.Wake();
  if (thread_.joinable()) thread_.join();
}

void SocketBox::Inject(Bytes bytes) {
  {
    std::lock_guard lock(injectMutex_);
    injected_.push_back(std::move(bytes));
  }
  waker_.Wake();
}

// Only sets the flag; the thread clears the list on its next pass, which closes every connection
// through Connection's destructor.
void SocketBox::DropConnections() {
  dropAll_ = true;
  waker_.Wake();
}

// The lock keeps the thread from adding or erasing connections during the sum.
std::size_t SocketBox::UnreadByBox() const {
  std::lock_guard lock(connsMutex_);
  std::size_t n = 0;
  for (const auto& c : conns_) n += UnreadBytes(c->fd);
  return n;
}

std::size_t SocketBox::UnsentToEditor() const {
  std::lock_guard lock(connsMutex_);
  std::size_t n = 0;
  for (const auto& c : conns_) n += UnsentBytes(c->fd);
  return n;
}

void SocketBox::Send(int fd, const Bytes& bytes) const {
  if (!service_.reports) {
    WriteAll(fd, bytes, true);
    return;
  }
  // In report mode each answer leaves as one message, which keeps its report boundaries on the
  // sequenced-packet socket.
  const Bytes report = InputReport(bytes);
  ::send(fd, report.data(), report.size(), MSG_NOSIGNAL);
}

void SocketBox::Run() {
  // Only this thread changes the list; it reads it without the lock and takes connsMutex_ only to
  // change it.
  std::vector<std::unique_ptr<Connection>>& conns = conns_;
  std::uint8_t buf[kReadChunk];
  while (!stop_) {
    const std::uint64_t now = NowMicros();
    bool waiting = false;
    for (auto& c : conns) {
      for (const Bytes& b : c->out.TakeDue(now)) Send(c->fd, b);
      waiting = waiting || !c->out.empty();
    }
    if (dropAll_.exchange(false)) {
      std::lock_guard lock(connsMutex_);
      conns.clear();
    }
    open_ = static_cast<int>(conns.size());

    // Index 0 is the waker, index 1 the listener, and 2 + i is connection i.
    std::vector<pollfd> fds{{waker_.fd(), POLLIN, 0}, {listener_, POLLIN, 0}};
    for (auto& c : conns) fds.push_back({c->fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), waiting ? kBusyPollMs : kIdlePollMs) < 0 && errno != EINTR) break;

    if (fds[0].revents & POLLIN) {
      waker_.Drain();
      std::lock_guard lock(injectMutex_);
      for (const Bytes& b : injected_)
        for (auto& c : conns) c->out.Add(b, 0);
      injected_.clear();
    }
    // Reads first: the connections accepted below are not in `fds` yet.
    for (std::size_t i = conns.size(); i-- > 0;) {
      const short ev = fds[2 + i].revents;
      if (!(ev & (POLLIN | POLLHUP | POLLERR))) continue;
      // A hang-up or error also leads to recv, which returns 0 or fails, so the connection is
      // erased.
      const ssize_t n = ::recv(conns[i]->fd, buf, sizeof buf, 0);
      if (n > 0) {
        const std::span<const std::uint8_t> got(buf, static_cast<std::size_t>(n));
        conns[i]->out.Add(
            conns[i]->session.Feed(service_.reports ? OutputReportData(got) : got, NowMicros()));
        progress_.Fed(static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        std::lock_guard lock(connsMutex_);
        conns.erase(conns.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        // TCP_NODELAY keeps short answers from being held back to batch with later ones.
        if (service_.link == Link::kTcp) {
          const int yes = 1;
          ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        }
        // The greeting is sent before the connection joins the list, so it comes ahead of any
        // answer or injected bytes.
        if (!service_.greeting.empty())
          ::send(fd, service_.greeting.data(), service_.greeting.size(), MSG_NOSIGNAL);
        std::lock_guard lock(connsMutex_);
        conns.push_back(std::make_unique<Connection>(fd, engine_, service_.link));
        ++accepted_;
      }
    }
    open_ = static_cast<int>(conns.size());
    std::uint64_t next = UINT64_MAX;
    // The earliest due time over all connections, or UINT64_MAX when none waits.
    for (auto& c : conns) next = std::min(next, c->out.NextDue().value_or(UINT64_MAX));
    progress_.PassDone(next);
  }
  // On stop, every connection closes as the list is cleared.
  std::lock_guard lock(connsMutex_);
  conns.clear();
}

TcpBox::TcpBox(BoxEngine& engine, std::uint16_t port, std::uint8_t loopbackHost)
    : SocketBox(engine, SocketService{}) {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    Serve(-1, Errno("socket"));
    return;
  }
  // SO_REUSEADDR lets the port be bound again while earlier connections on it are still winding
  // down.
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Never an address off the loopback network.
  constexpr std::uint32_t kLoopbackNetwork = 0x7F000000;
  // With loopbackHost 1 this is 0x7F000001, that is 127.0.0.1.
  addr.sin_addr.s_addr = htonl(kLoopbackNetwork | loopbackHost);
  addr.sin_port = htons(port);
  // getsockname reads back the port the kernel picked when port is 0.
  socklen_t len = sizeof addr;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 8) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    const std::string why = Errno(("listening on 127.0.0." + std::to_string(loopbackHost)).c_str());
    ::close(listener);
    Serve(-1, why);
    return;
  }
  port_ = ntohs(addr.sin_port);
  Serve(listener, "");
}

}  // namespace boxsim
