/*
 * Tests the CSocket wrapper over loopback TCP: receive notices reach the test thread through the
 * headless message pump in chunks of at most 400 bytes, a peer close is reported once, refused
 * connects fail at once, a blocking connect can be cancelled from the OnMessagePending hook when a
 * WM_TIMER shows up, bad arguments are refused, and a blocking send delivers more than the socket
 * buffer holds. LoopbackListener plays the server with raw POSIX calls, ClientSocket records every
 * notice it gets, and PumpUntil drives the headless queue until a condition holds. Each test first
 * needs AfxSocketInit to succeed in SetUp.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

using namespace std::chrono_literals;

// A listening socket on 127.0.0.1 with an ephemeral port.
class LoopbackListener {
 public:
  // The address is value-initialised, so sin_port is zero and bind lets the kernel pick an
  // ephemeral port, which getsockname reads back into port_.
  explicit LoopbackListener(int backlog = 4) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, backlog);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~LoopbackListener() {
    for (int c : accepted_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
  }
  UINT port() const { return port_; }
  // Accepted descriptors are kept so the destructor closes them; a failed accept returns -1 and is
  // not stored.
  int Accept() {
    int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c >= 0) accepted_.push_back(c);
    return c;
  }
  // Setting fd_ to -1 stops the destructor from closing the listener a second time.
  void CloseListener() {
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  UINT port_ = 0;
  std::vector<int> accepted_;
};

// Send may write only part of the buffer, so it loops on the remainder; MSG_NOSIGNAL avoids
// SIGPIPE if the peer is gone, and any error or zero write ends the loop silently.
void WriteAll(int fd, const std::string& s) {
  std::size_t at = 0;
  while (at < s.size()) {
    ssize_t n = ::send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

// The program's TCP client in small: reads at most 400 bytes per notice.
class ClientSocket : public CSocket {
 public:
  std::string received;
  std::vector<int> chunk_sizes;
  std::vector<std::thread::id> threads;
  int closes = 0;
  std::function<BOOL()> pending;
  int pending_calls = 0;

  // Reads once per notice into a 400-byte buffer, so larger data arrives over several notices; the
  // size and thread are recorded even when n is zero or negative, which lets tests check that no
  // empty notice happened.
  void OnReceive(int nErrorCode) override {
    char buf[400];
    int n = Receive(buf, sizeof buf);
    threads.push_back(std::this_thread::get_id());
    chunk_sizes.push_back(n);
    if (n > 0) received.append(buf, static_cast<std::size_t>(n));
    CSocket::OnReceive(nErrorCode);
  }
  void OnClose(int) override { ++closes; }

 protected:
  // Counts each call; a test-supplied hook replaces the base behaviour and its result decides
  // whether the blocking wait goes on.
  BOOL OnMessagePending() override {
    ++pending_calls;
    return pending ? pending() : CSocket::OnMessagePending();
  }
};

// Pumps the headless queue until idle, then sleeps 1 ms, because socket readiness comes from
// outside the queue; the final done() tells the caller whether the condition was met before the
// real-time limit.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = 2000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    zorbel::headless::RunUntilIdle();
    if (!done()) std::this_thread::sleep_for(1ms);
  }
  return done();
}

class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AfxSocketInit()); }
  zorbel::headless::TestEnvironment env_;
};

TEST_F(SocketTest, ReceiveNoticesRunOnTheUiThreadAtMost400BytesEach) {
  LoopbackListener server;
  ClientSocket client;
  ASSERT_TRUE(client.Create(0, SOCK_STREAM, nullptr));
  ASSERT_TRUE(client.Connect("127.0.0.1", server.port())) << client.GetLastError();
  int peer = server.Accept();
  ASSERT_GE(peer, 0);

  std::string big(1000, '\0');
  // Two leading bytes plus 1000 give 1002 bytes; at 400 bytes per notice that needs at least 3
  // notices (400 + 400 + 202).
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  WriteAll(peer, "\xEE\xBB" + big);
  ASSERT_TRUE(PumpUntil([&] { return client.received.size() == 1002; }));
  EXPECT_EQ(client.received, "\xEE\xBB" + big);
  for (int n : client.chunk_sizes) {
    EXPECT_GT(n, 0) << "no empty notice while data keeps coming";
    EXPECT_LE(n, 400);
  }
  EXPECT_GE(client.chunk_sizes.size(), 3u);
  for (auto id : client.threads) EXPECT_EQ(id, std::this_thread::get_id());

  // The program's writes reach the box.
  const char packet[] = "\xB7\x1E\x30\x11";
  EXPECT_EQ(client.Send(packet, 4), 4);
  char got[4] = {};
  // MSG_WAITALL makes recv wait until all 4 bytes have arrived.
  EXPECT_EQ(::recv(peer, got, 4, MSG_WAITALL), 4);
  EXPECT_EQ(std::string(got, 4), std::string(packet, 4));
}

TEST_F(SocketTest, PeerClosingIsReportedOnceAndHandsNothingOn) {
  LoopbackListener server;
  ClientSocket client;
  ASSERT_TRUE(client.Create());
  ASSERT_TRUE(client.Connect("127.0.0.1", server.port()));
  int peer = server.Accept();
  WriteAll(peer, "last");
  ::shutdown(peer, SHUT_RDWR);
  ASSERT_TRUE(PumpUntil([&] { return client.closes == 1; }));
  // A condition that is never true makes PumpUntil just pump for 50 ms, giving a repeated close
  // notice time to appear.
  PumpUntil([] { return false; }, 50ms);
  EXPECT_EQ(client.closes, 1);
  EXPECT_EQ(client.received, "last");
  for (int n : client.chunk_sizes) EXPECT_GT(n, 0);
}

TEST_F(SocketTest, ConnectToAClosedLoopbackPortFailsAtOnce) {
  UINT port;
  {
    // Leaving this scope closes the listener, so nothing listens on the port any more.
    LoopbackListener gone;
    port = gone.port();
  }
  ClientSocket client;
  // Refused at once by the system; no time-out is involved. The poll thread sees the same refusal
  // at the same moment, so repeat it: whichever side reads the error first, the connect fails.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(client.Create());
    ASSERT_FALSE(client.Connect("127.0.0.1", port)) << "attempt " << i;
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAECONNREFUSED);
    client.Close();
  }
  client.Close();  // harmless twice
}

TEST_F(SocketTest, TimeOutHookCancelsAHangingConnectFromInsideTheWaitPump) {
  // A listener whose queue is full drops new connection requests, so a connect hangs there.
  LoopbackListener server(0);
  std::vector<int> fillers;
  for (int i = 0; i < 8; ++i) {
    int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(server.port()));
    ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  std::this_thread::sleep_for(50ms);

  // The search's 500 ms timer on some window of this thread, plus a message that must wait.
  CWnd timerWnd;
  ASSERT_TRUE(timerWnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  timerWnd.SetTimer(8, 500);
  const UINT kLater = WM_USER + 5;
  ASSERT_TRUE(timerWnd.PostMessage(kLater));

  ClientSocket client;
  MSG seen{};
  // Returning FALSE after cancelling ends the wait; returning TRUE while no tick is pending keeps
  // the connect waiting.
  client.pending = [&] {
    MSG m;
    if (::PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) {
      ::PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE);
      seen = m;
      client.CancelBlockingCall();
      return FALSE;
    }
    return TRUE;
  };
  // Meanwhile another thread sends to this one (it must be served) and moves time on.
  std::atomic<LRESULT> answer{-1};
  // The SendMessage can only be answered if this thread serves sent messages while blocked in
  // Connect; the clock moves by 600000 µs only after that, past the timer's 500000 µs period, so
  // the tick becomes due.
  std::thread other([&] {
    std::this_thread::sleep_for(50ms);
    answer = ::SendMessage(timerWnd.GetSafeHwnd(), WM_NULL, 0, 0);
    env_.clock.Advance(600'000);
  });
  ASSERT_TRUE(client.Create());
  auto start = std::chrono::steady_clock::now();
  BOOL connected = client.Connect("127.0.0.1", server.port());
  other.join();
  for (int f : fillers) ::close(f);
  if (connected) GTEST_SKIP() << "this kernel accepted the connection despite the full queue";
  // A cancelled blocking call reports WSAEINTR.
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINTR);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5000ms);
  EXPECT_EQ(answer.load(), 0) << "the sent message was handled during the wait";
  EXPECT_EQ(seen.message, static_cast<UINT>(WM_TIMER));
  EXPECT_GT(client.pending_calls, 0);
  EXPECT_FALSE(client.IsBlocking());

  // The posted message waited for the blocking call to end.
  MSG m;
  EXPECT_TRUE(::PeekMessage(&m, timerWnd.GetSafeHwnd(), kLater, kLater, PM_REMOVE));
  client.Close();
  timerWnd.DestroyWindow();
}

TEST_F(SocketTest, WithoutATimerTheHookDoesNotCutTheWaitShort) {
  // The connect completes on its own once the server accepts; the hook ran meanwhile.
  LoopbackListener server;
  ClientSocket client;
  // With no timer the hook returns FALSE yet the connect still completes, so a FALSE result alone
  // does not end the wait.
  client.pending = [&] { return FALSE; };
  ASSERT_TRUE(client.Create());
  EXPECT_TRUE(client.Connect("127.0.0.1", server.port()));
}

TEST_F(SocketTest, BadAddressesAndClosedSocketsFailCleanly) {
  ClientSocket client;
  char buf[8];
  EXPECT_EQ(client.Send("x", 1), SOCKET_ERROR);
  EXPECT_EQ(client.Receive(buf, sizeof buf), SOCKET_ERROR);
  // Before Create there is no socket, hence WSAENOTSOCK.
  EXPECT_FALSE(client.Connect("127.0.0.1", 8899));
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAENOTSOCK);
  ASSERT_TRUE(client.Create());
  EXPECT_FALSE(client.Create()) << "already created";
  // A host name, empty or null host, port 0, a port above 65535, an octet above 255 and a
  // three-part address are each expected to fail with WSAEINVAL.
  struct Case {
    const char* host;
    UINT port;
  } cases[] = {{"localhost", 8899},  {"", 8899},          {nullptr, 8899}, {"127.0.0.1", 0},
               {"127.0.0.1", 70000}, {"300.1.1.1", 8899}, {"1.2.3", 8899}};
  for (const Case& c : cases) {
    EXPECT_FALSE(client.Connect(c.host, c.port)) << (c.host ? c.host : "(null)");
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
  }
}

TEST_F(SocketTest, BlockingSendDeliversABufferLargerThanTheSocketHolds) {
  LoopbackListener server;
  ClientSocket client;
  ASSERT_TRUE(client.Create());
  ASSERT_TRUE(client.Connect("127.0.0.1", server.port()));
  int peer = server.Accept();
  // 8 MiB is larger than the socket buffers hold; the reader thread drains the peer at the same
  // time so the blocking Send can return the full count.
  const std::size_t total = 8 << 20;
  std::atomic<std::size_t> got{0};
  std::thread reader([&] {
    std::vector<char> buf(65536);
    while (got < total) {
      ssize_t n = ::recv(peer, buf.data(), buf.size(), 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  });
  std::string data(total, 'z');
  EXPECT_EQ(client.Send(data.data(), static_cast<int>(data.size())), static_cast<int>(total));
  reader.join();
  EXPECT_EQ(got.load(), total);
}

}  // namespace
