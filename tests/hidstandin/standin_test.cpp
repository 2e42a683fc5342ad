// The HID library's stand-in as the program meets it: its one device takes an output report only
// as a device without numbered reports does (report id 0 and 64 bytes), and refuses anything else
// the way the system library does, with -1 and a reason from hid_error.
#include <gtest/gtest.h>
#include <hidapi.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "tests/hidstandin/protocol.h"

namespace {

constexpr unsigned short kVendor = 0x1234, kProduct = 0x5678;

// A box on a socket of the test's own: it greets the one connection it takes and then only keeps it.
class SocketBox {
 public:
  SocketBox() {
    char dir[] = "/tmp/hidstandin-XXXXXX";
    if (!::mkdtemp(dir)) return;
    dir_ = dir;
    path_ = dir_ + "/box";
    listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path_.c_str());
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 1) != 0)
      return;
    ::setenv(hidstandin::kSocketVariable, path_.c_str(), 1);
    greeter_ = std::thread([this] {
      connection_ = ::accept(listener_, nullptr, nullptr);
      const unsigned char greeting[] = {
          kVendor & 0xFF, kVendor >> 8, kProduct & 0xFF, kProduct >> 8, 'b', 'o', 'x'};
      if (connection_ >= 0) ::send(connection_, greeting, sizeof greeting, MSG_NOSIGNAL);
    });
  }
  ~SocketBox() {
    if (greeter_.joinable()) greeter_.join();
    if (connection_ >= 0) ::close(connection_);
    if (listener_ >= 0) ::close(listener_);
    ::unsetenv(hidstandin::kSocketVariable);
    if (!path_.empty()) ::unlink(path_.c_str());
    if (!dir_.empty()) ::rmdir(dir_.c_str());
  }
  bool Listening() const { return greeter_.joinable(); }
  // The next report the device passed on (waits for it).
  std::vector<unsigned char> NextReport() {
    if (greeter_.joinable()) greeter_.join();
    std::vector<unsigned char> report(256);
    const ssize_t n = ::recv(connection_, report.data(), report.size(), 0);
    report.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return report;
  }

 private:
  std::string dir_, path_;
  int listener_ = -1;
  int connection_ = -1;
  std::thread greeter_;
};

std::vector<unsigned char> Report(std::size_t length, unsigned char id, unsigned char mark) {
  std::vector<unsigned char> r(length, 0);
  if (!r.empty()) r[0] = id;
  if (r.size() > 1) r[1] = mark;
  return r;
}

TEST(HidStandIn, WritesOnlyAnUnnumberedReportOfSixtyFiveBytes) {
  SocketBox box;
  ASSERT_TRUE(box.Listening());
  hid_device* dev = hid_open(kVendor, kProduct, nullptr);
  ASSERT_NE(dev, nullptr);

  struct Refused {
    const char* what;
    std::size_t length;
    unsigned char id;
    const wchar_t* reason;  // a word of hid_error's answer
  };
  const Refused refused[] = {
      {"report id 1", 65, 1, L"report id"}, {"report id 0xFF", 65, 0xFF, L"report id"},
      {"64 bytes", 64, 0, L"64 bytes"},     {"66 bytes", 66, 0, L"64 bytes"},
      {"the id alone", 1, 0, L"64 bytes"},  {"nothing", 0, 0, L"64 bytes"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    const std::vector<unsigned char> report = Report(r.length, r.id, 0xAA);
    EXPECT_EQ(
        hid_write(dev, report.empty() ? reinterpret_cast<const unsigned char*>("") : report.data(), r.length),
        -1);
    const wchar_t* why = hid_error(dev);
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::wcsstr(why, r.reason), nullptr);
  }

  const std::vector<unsigned char> good = Report(65, 0, 0x55);
  EXPECT_EQ(hid_write(dev, good.data(), good.size()), 65);
  EXPECT_EQ(std::wcsstr(hid_error(dev), L"report"), nullptr) << "no error left from before";
  // None of the refused reports reached the box: the first it sees is the good one.
  EXPECT_EQ(box.NextReport(), good);
  hid_close(dev);
}

}  // namespace
