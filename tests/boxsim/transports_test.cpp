/*
 * Drives each transport as the editor would, through real descriptors or the HID function table,
 * and checks the answers and the engine's request log. Helpers read with a deadline, open the
 * terminal side in raw mode, and connect to the loopback address. The HID fixture builds the
 * in-process bus before the engine, so the table is in place before any HidBox plugs in.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "platform/hid/hidtable.h"
#include "tests/boxsim/hidbox.h"
#include "tests/boxsim/streambox.h"

namespace boxsim {
namespace {

using namespace std::chrono_literals;

// Reads until `want` bytes came or `timeoutMs` passed; the reads' sizes go to `reads`.
Bytes ReadFor(int fd, std::size_t want, int timeoutMs, std::vector<std::size_t>* reads = nullptr) {
  Bytes got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < want) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    // A poll that times out or fails loops back to recheck the deadline.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    std::uint8_t buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // End of file or a read error stops early, returning what has arrived so far.
    if (n <= 0) break;
    got.insert(got.end(), buf, buf + n);
    if (reads) reads->push_back(static_cast<std::size_t>(n));
  }
  return got;
}

int OpenPort(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fd;
  // Raw mode keeps the line discipline from echoing or translating the box's bytes.
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
  return fd;
}

int ConnectLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void WriteAll(int fd, const Bytes& b) {
  // A short write fails the test; the fatal assertion returns from this helper only.
  ASSERT_EQ(::write(fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
}

TEST(PtyBox, AnswersTheLinkRequestAcrossReopens) {
  BoxEngine box;
  PtyBox serial(box);
  ASSERT_TRUE(serial.ok()) << serial.error();
  // The connection search opens the port anew for every try.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = OpenPort(serial.Path());
    ASSERT_GE(fd, 0);
    WriteAll(fd, LinkRequest());
    EXPECT_EQ(ReadFor(fd, 2, 2000), kAckCC);
    ::close(fd);
  }
  // Both opens reach the same box, so the log holds one link request per attempt.
  const auto log = box.LogOf(RequestKind::kLinkRequest);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].link, Link::kSerial);
}

TEST(PtyBox, DeliversSplitAnswersAndInjectedBytes) {
  BoxEngine box;
  box.AddFault(Link::kSerial, Fault::Split({3}, 300'000));
  PtyBox serial(box);
  ASSERT_TRUE(serial.ok()) << serial.error();
  const int fd = OpenPort(serial.Path());
  ASSERT_GE(fd, 0);
  WriteAll(fd, StatusRequest());
  std::vector<std::size_t> reads;
  // The answer comes whole, and the split fault shows up as a first read of exactly 3 bytes.
  EXPECT_EQ(ReadFor(fd, 18, 2000, &reads).size(), 18u);
  EXPECT_EQ(reads.front(), 3u);
  serial.Inject({0x55});
  EXPECT_EQ(ReadFor(fd, 1, 2000), Bytes{0x55});
  ::close(fd);
}

TEST(TcpBox, AnswersOnLoopbackPerConnection) {
  BoxEngine box;
  TcpBox network(box);
  ASSERT_TRUE(network.ok()) << network.error();
  ASSERT_NE(network.Port(), 0);
  const int a = ConnectLoopback(network.Port());
  const int b = ConnectLoopback(network.Port());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // Half a request on one connection does not mix with a whole one on the other.
  const Bytes link = LinkRequest();
  // The first 4 bytes of a request go to connection a, which must not answer yet.
  WriteAll(a, Bytes(link.begin(), link.begin() + 4));
  WriteAll(b, link);
  EXPECT_EQ(ReadFor(b, 2, 2000), kAckCC);
  WriteAll(a, Bytes(link.begin() + 4, link.end()));
  EXPECT_EQ(ReadFor(a, 2, 2000), kAckCC);
  EXPECT_EQ(box.LogOf(RequestKind::kLinkRequest).size(), 2u);
  EXPECT_EQ(network.Accepted(), 2);

  // Injected bytes go to every open connection.
  network.Inject({0xEE, 0xAA});
  EXPECT_EQ(ReadFor(a, 2, 2000), kAnswerAA);
  EXPECT_EQ(ReadFor(b, 2, 2000), kAnswerAA);

  network.DropConnections();
  std::uint8_t c;
  pollfd p{a, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  // recv returning 0 is an orderly close by the box.
  EXPECT_EQ(::recv(a, &c, 1, 0), 0);  // the box closed it
  ::close(a);
  ::close(b);
}

TEST(TcpBox, HoldsAnswersForTheirLatency) {
  BoxEngine box;
  box.SetPolicy(Link::kTcp, {.latencyMicros = 150'000});
  TcpBox network(box);
  const int fd = ConnectLoopback(network.Port());
  ASSERT_GE(fd, 0);
  WriteAll(fd, LinkRequest());
  // A 50 ms read sees nothing while the 150 ms latency runs.
  EXPECT_TRUE(ReadFor(fd, 2, 50).empty());
  EXPECT_EQ(ReadFor(fd, 2, 2000), kAckCC);
  ::close(fd);
}

class HidBoxTest : public ::testing::Test {
 protected:
  // Writes one request as the editor does: report id 0, the packet, zeros to 65 bytes.
  void Send(zorbel::HidDevice* dev, const Bytes& packet) {
    // 65 bytes: report id 0 in byte 0, then 64 bytes of packet and padding.
    Bytes report(65, 0);
    std::copy(packet.begin(), packet.end(), report.begin() + 1);
    ASSERT_EQ(zorbel::Hid().write(dev, report.data(), report.size()), 65);
  }
  Bytes Receive(zorbel::HidDevice* dev, int ms) {
    Bytes r(64, 0);
    // A timeout or error leaves the buffer empty.
    const int n = zorbel::Hid().read_timeout(dev, r.data(), r.size(), ms);
    r.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return r;
  }

  zorbel::InProcessHid bus_;
  BoxEngine box_;
};

TEST_F(HidBoxTest, AnswersEachReportWithOneInputReport) {
  HidBox usb(box_, bus_);
  zorbel::HidDevice* dev = zorbel::Hid().open(HidBox::kVendorId, HidBox::kProductId, nullptr);
  ASSERT_NE(dev, nullptr);
  Send(dev, LinkRequest());
  Bytes want(64, 0);
  // The answer is the two-byte acknowledgement padded with zeros to a full 64-byte input report.
  want[0] = 0xEE;
  want[1] = 0xCC;
  EXPECT_EQ(Receive(dev, 1000), want);

  // 0x1234 should come back low byte first: 0x34 at index 6, 0x12 at index 7.
  box_.SetWord(8, 50, 0x1234);
  Send(dev, ReadModuleRequest(8, 50));
  const Bytes piece = Receive(dev, 1000);
  ASSERT_EQ(piece.size(), 64u);
  EXPECT_EQ(piece[1], 0xC0);
  EXPECT_EQ(piece[5], 50);
  EXPECT_EQ(piece[6], 0x34);
  EXPECT_EQ(piece[7], 0x12);
  // Byte 2 is taken as the frame's length, and the whole frame as that plus three bytes.
  EXPECT_TRUE(FrameIsValid(Bytes(piece.begin(), piece.begin() + piece[2] + 3)));
  zorbel::Hid().close(dev);
}

TEST_F(HidBoxTest, DelaysAnswersAndGoesAwayWhenUnplugged) {
  LinkPolicy slow;
  slow.latencyMicros = 100'000;
  box_.SetPolicy(Link::kHid, slow);
  HidBox usb(box_, bus_);
  zorbel::HidDevice* dev = zorbel::Hid().open(HidBox::kVendorId, HidBox::kProductId, nullptr);
  ASSERT_NE(dev, nullptr);
  Send(dev, WriteParamRequest(2, 3, 4));
  // A zero-wait read finds nothing while the 100 ms latency runs.
  EXPECT_TRUE(Receive(dev, 0).empty());
  EXPECT_EQ(Receive(dev, 2000).at(1), 0xBB);
  EXPECT_EQ(box_.Word(2, 3), 4);

  usb.Inject({0xF5, 0xC1});
  EXPECT_EQ(Receive(dev, 1000).at(1), 0xC1);

  usb.Unplug();
  Bytes r(64);
  // Once the device is unplugged, a handle that is still open reads -1.
  EXPECT_EQ(zorbel::Hid().read_timeout(dev, r.data(), r.size(), 0), -1);
  zorbel::Hid().close(dev);
  // While unplugged, the device cannot be opened again.
  EXPECT_EQ(zorbel::Hid().open(HidBox::kVendorId, HidBox::kProductId, nullptr), nullptr);
  usb.Plug();
  dev = zorbel::Hid().open(HidBox::kVendorId, HidBox::kProductId, nullptr);
  EXPECT_NE(dev, nullptr);
  zorbel::Hid().close(dev);
}

}  // namespace
}  // namespace boxsim
