/*
 * Puts the box on a Unix sequenced-packet socket as a HID device. The constructor builds the
 * listening socket and hands it to SocketBox::Serve, which runs the connection thread; every new
 * connection is first sent the device's ids and name. Any set-up failure goes to Serve as -1 with
 * a reason, which leaves ok() false and starts no thread.
 */
#include "tests/boxsim/hidsocketbox.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/hidstandin/protocol.h"

namespace boxsim {

namespace {

SocketService HidService(unsigned short vendorId, unsigned short productId) {
  SocketService s;
  s.link = Link::kHid;
  s.reports = true;
  // Greeting layout: vendor id low byte then high byte, product id the same way, then the name's
  // bytes with no terminator.
  s.greeting = {static_cast<std::uint8_t>(vendorId & 0xFF), static_cast<std::uint8_t>(vendorId >> 8),
                static_cast<std::uint8_t>(productId & 0xFF), static_cast<std::uint8_t>(productId >> 8)};
  static_assert(hidstandin::kInputReportBytes == kHidReportBytes);
  static_assert(hidstandin::kOutputReportBytes == kHidReportBytes);
  const std::string name = "simulated box";
  s.greeting.insert(s.greeting.end(), name.begin(), name.end());
  return s;
}

}  // namespace

HidSocketBox::HidSocketBox(BoxEngine& engine, std::string path, unsigned short vendorId,
                           unsigned short productId)
    : SocketBox(engine, HidService(vendorId, productId)), path_(std::move(path)) {
  sockaddr_un addr{};
  // sun_path must hold the path plus the terminating NUL that the memcpy below also copies.
  if (path_.size() >= sizeof addr.sun_path) {
    Serve(-1, "socket path too long: " + path_);
    return;
  }
  const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    Serve(-1, std::string("socket: ") + std::strerror(errno));
    return;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
  ::unlink(path_.c_str());
  // Any file left at the path was unlinked just before, since bind refuses a path that already
  // exists.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 8) != 0) {
    const std::string why = "listening on " + path_ + ": " + std::strerror(errno);
    ::close(listener);
    Serve(-1, why);
    return;
  }
  Serve(listener, "");
}

HidSocketBox::~HidSocketBox() {
  // Gone from the bus first, so that no open meets a listener that no longer answers.
  if (ok()) ::unlink(path_.c_str());
  Stop();
}

}  // namespace boxsim
