// The box on a byte stream: a serial line over a pseudo-terminal, or TCP on the loopback address
// (and, on a socket of the same kind, USB HID reports: hidsocketbox.h). Each runs one thread that
// reads requests, feeds the engine and writes the answers when they are due.
//
//   boxsim::BoxEngine box;
//   boxsim::PtyBox serial(box);        // serial.Path(): the device the editor opens
//   boxsim::TcpBox network(box);       // network.Port(): on 127.0.0.1
//   box.WaitForRequests(1, 2s);
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/boxsim/boxengine.h"

namespace boxsim {

// A self-pipe that wakes a poll loop.
class Waker {
 public:
  Waker();
  ~Waker();
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;
  void Wake();
  void Drain();
  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

// Bytes waiting to be read on `fd`, a terminal or a socket. A terminal first takes in what its other
// side has written, so nothing on its way inside the system is missed.
std::size_t UnreadBytes(int fd);
// Bytes a socket has sent that its peer has not taken into its receive queue yet.
std::size_t UnsentBytes(int fd);

// How far a transport's thread has come, for tests on a virtual clock: they move the clock on and
// then wait until the box has written everything due by then.
class DeliveryProgress {
 public:
  // The thread's loop: one pass is over, and the earliest answer still waiting is due then.
  void PassDone(std::uint64_t nextDueMicros);
  // The thread has fed `count` bytes from the editor to the engine.
  void Fed(std::size_t count) { fed_ += count; }
  std::uint64_t BytesFed() const { return fed_.load(); }
  // TRUE once a whole pass has run after the call and nothing due by `nowMicros` waits; `wake`
  // cuts the thread's idle wait short.
  bool WaitDelivered(std::uint64_t nowMicros, Waker& wake, std::chrono::milliseconds timeout) const;

 private:
  std::atomic<std::uint64_t> passes_{0};
  std::atomic<std::uint64_t> nextDue_{UINT64_MAX};
  std::atomic<std::uint64_t> fed_{0};
};

// The serial peer. The pseudo-terminal stays usable while the editor closes and reopens its end:
// the simulator keeps a raw-mode handle on it, so nothing is echoed and no hang-up is seen.
class PtyBox {
 public:
  explicit PtyBox(BoxEngine& engine);
  ~PtyBox();
  PtyBox(const PtyBox&) = delete;
  PtyBox& operator=(const PtyBox&) = delete;

  bool ok() const { return master_ >= 0; }
  const std::string& error() const { return error_; }
  // The device path the editor opens as its serial port.
  const std::string& Path() const { return path_; }
  // Sends bytes the editor did not ask for, now.
  void Inject(Bytes bytes);
  // Waits (real time) until every answer due by `nowMicros` has been written to the terminal.
  bool WaitDelivered(std::uint64_t nowMicros, std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
    return progress_.WaitDelivered(nowMicros, waker_, timeout);
  }
  // Bytes from the editor fed to the engine so far.
  std::uint64_t BytesFed() const { return progress_.BytesFed(); }
  // Bytes the editor wrote that the box has not read, and bytes the box wrote that the editor's end
  // of the terminal has not read.
  std::size_t UnreadByBox() const { return UnreadBytes(master_); }
  std::size_t UnreadByEditor() const { return UnreadBytes(slave_); }
  void Stop();

 private:
  void Run();

  DeliveryProgress progress_;
  BoxSession session_;
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::string error_;
  Waker waker_;
  std::mutex injectMutex_;
  std::vector<Bytes> injected_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// What a listening box serves on every connection it accepts.
struct SocketService {
  Link link = Link::kTcp;
  // Each message one USB HID report: a request is an output report with its report id first, an
  // answer goes out as one input report. Otherwise the connection is a byte stream.
  bool reports = false;
  Bytes greeting;  // sent to each connection as it is accepted
};

// A box that listens on a socket. Every connection has its own request stream; the answers go back
// on the connection that asked.
class SocketBox {
 public:
  ~SocketBox();
  SocketBox(const SocketBox&) = delete;
  SocketBox& operator=(const SocketBox&) = delete;

  bool ok() const { return listener_ >= 0; }
  const std::string& error() const { return error_; }
  // Connections accepted so far, and open now.
  int Accepted() const { return accepted_.load(); }
  int Open() const { return open_.load(); }
  // Sends bytes to every open connection, now.
  void Inject(Bytes bytes);
  // Waits (real time) until every answer due by `nowMicros` has been written to its connection.
  bool WaitDelivered(std::uint64_t nowMicros, std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
    return progress_.WaitDelivered(nowMicros, waker_, timeout);
  }
  std::uint64_t BytesFed() const { return progress_.BytesFed(); }
  // Bytes the editor sent that the box has not read, and bytes the box sent that have not reached the
  // editor's receive queue, over every open connection. The editor's own queues are its socket's.
  std::size_t UnreadByBox() const;
  std::size_t UnsentToEditor() const;
  // Closes every open connection (the box went away); the server keeps listening.
  void DropConnections();
  void Stop();

 protected:
  SocketBox(BoxEngine& engine, SocketService service);
  // Serves on `listener`, bound and listening; -1 with `why` when it could not be made.
  void Serve(int listener, const std::string& why);

 private:
  struct Connection;
  void Run();
  void Send(int fd, const Bytes& bytes) const;

  DeliveryProgress progress_;
  BoxEngine& engine_;
  SocketService service_;
  int listener_ = -1;
  std::string error_;
  Waker waker_;
  std::mutex injectMutex_;
  std::vector<Bytes> injected_;
  // The thread's connections; the thread changes the list under the lock, others read it under it.
  mutable std::mutex connsMutex_;
  std::vector<std::unique_ptr<Connection>> conns_;
  std::atomic<bool> dropAll_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> open_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The network module: a TCP server on the loopback address 127.0.0.<loopbackHost>.
class TcpBox : public SocketBox {
 public:
  // port 0 takes an ephemeral port.
  explicit TcpBox(BoxEngine& engine, std::uint16_t port = 0, std::uint8_t loopbackHost = 1);
  std::uint16_t Port() const { return port_; }

 private:
  std::uint16_t port_ = 0;
};

}  // namespace boxsim
