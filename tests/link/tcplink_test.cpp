// The TCP link: the client socket against the simulated box's network module on loopback, and the
// time-out that keeps a blocking call from holding the UI thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/linkstate.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "tests/boxsim/streambox.h"
#include "tests/link/enginepacer.h"
#include "tests/link/linkglobals.h"
#include "tests/link/mainwindowstub.h"

namespace {

using namespace std::chrono_literals;
using linktest::PumpUntil;

class TcpLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.error();
    linktest::ResetLinkGlobals();
    app.m_pMainWnd = &window;
    linktest::SeedBox(box);
    client.m_pCommand = &cmd;
  }
  void TearDown() override {
    client.Close();
    app.m_pMainWnd = nullptr;
    linktest::ResetLinkGlobals();
  }

  bool ConnectToBox() { return client.Create() && client.Connect("127.0.0.1", server.Port()); }

  // The main window's TCP send step: a pending head goes out in one send.
  void PacingStep() {
    CSingleLock lock(&cmd.GetLock(), TRUE);
    if (cmd.GetQueueCount() == 0) return;
    CSendData* head = cmd.GetHead();
    if (!head->IsSendPending()) return;
    client.Send(head->GetBytes(), head->GetLength(), 0);
    head->SetSendPending(FALSE);
  }

  bool RunQueue(std::chrono::milliseconds timeout) {
    return PumpUntil([&] { return cmd.GetQueueCount() == 0; }, timeout, [&] { PacingStep(); });
  }

  linktest::StubApp app;
  boxsim::BoxEngine box;
  boxsim::TcpBox server{box};
  CCommand cmd;
  linktest::MainWindowStub window{&cmd};
  CClientSocket client;
  CAudioData audio;
};

TEST_F(TcpLinkTest, ALinkRequestIsAnsweredAndRaisesTheFlag) {
  ASSERT_TRUE(ConnectToBox());
  EXPECT_FALSE(client.IsTimeOutArmed());
  cmd.AddCommand(audio.BuildLinkRequestPacket());
  ASSERT_TRUE(RunQueue(3s));
  EXPECT_TRUE(g_LinkAnswered.load());
  EXPECT_EQ(box.LogOf(boxsim::RequestKind::kLinkRequest).size(), 1u);
}

TEST_F(TcpLinkTest, AReadBackFillsTheImageAsTheBoxHoldsIt) {
  ASSERT_TRUE(ConnectToBox());
  cmd.AddCommand(audio.BuildShortPacket(0xB0, 0x1E, 0x10, 0x30));  // no key shift over TCP
  linktest::QueueReadBack(cmd, audio);
  ASSERT_TRUE(RunQueue(20s));
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(m, block));
    const boxsim::Block words = box.GetBlock(m);
    for (int k = 0; k < block.words; ++k) ASSERT_EQ(g_ParamImage[block.base + k], words[k]) << m << "/" << k;
  }
  EXPECT_EQ(0, std::memcmp(g_HideModeNames[15], box.GetName(1, 15).data(), 20));
  EXPECT_EQ(window.DecoderMessages(), std::vector<UINT>{WM_DEVICE_ONLINE});
}

// An answer the box holds back for a second still reaches the queue and is taken. What the
// process costs while it waits is measured by BM_WaitingForALateAnswerOverLoopbackTcp.
TEST_F(TcpLinkTest, AnAnswerHeldBackASecondIsStillTaken) {
  boxsim::LinkPolicy slow;
  slow.latencyMicros = 1'000'000;
  box.SetPolicy(boxsim::Link::kTcp, slow);
  ASSERT_TRUE(ConnectToBox());
  cmd.AddCommand(audio.BuildLinkRequestPacket());
  PacingStep();
  std::this_thread::sleep_for(1500ms);  // held back for 1 s, then half a second unread
  ASSERT_TRUE(RunQueue(3s));
  EXPECT_TRUE(g_LinkAnswered.load());
}

TEST_F(TcpLinkTest, TheUnlinkRequestsConsentTellsTheMainWindowToDisconnect) {
  ASSERT_TRUE(ConnectToBox());
  cmd.AddCommand(audio.BuildUnlinkRequestPacket());
  g_UnlinkWait = TRUE;
  window.onDecoderMessage = [&](UINT message) {
    if (message == WM_DEVICE_DISCONNECT) {
      client.Close();
      cmd.ResetLink();
    }
  };
  ASSERT_TRUE(RunQueue(3s));
  EXPECT_EQ(window.DecoderMessages(), std::vector<UINT>{WM_DEVICE_DISCONNECT});
}

TEST_F(TcpLinkTest, ASecondCreateClosesTheSocketLeftFromTheLastSearch) {
  ASSERT_TRUE(ConnectToBox());
  ASSERT_TRUE(PumpUntil([&] { return server.Open() == 1; }, 2s));
  ASSERT_TRUE(ConnectToBox());
  EXPECT_TRUE(PumpUntil([&] { return server.Accepted() == 2 && server.Open() == 1; }, 2s));
}

// The socket is the search's until a link is taken over on it: closing the TCP link before that, or
// a second time, leaves the socket the search is using open.
TEST_F(TcpLinkTest, ClosingTheTcpLinkClosesTheSocketOnlyOnceALinkWasTakenOverOnIt) {
  ASSERT_TRUE(ConnectToBox());
  cmd.SetClientSocket(&client);
  EXPECT_TRUE(cmd.CloseLink(kTransportTcp));
  EXPECT_NE(static_cast<SOCKET>(client), INVALID_SOCKET) << "closed before any take-over";

  ASSERT_TRUE(cmd.OpenLink(kTransportTcp, CString(), nullptr));
  EXPECT_TRUE(cmd.CloseLink(kTransportTcp));
  EXPECT_EQ(static_cast<SOCKET>(client), INVALID_SOCKET);

  ASSERT_TRUE(ConnectToBox());
  cmd.CloseLink(kTransportTcp);
  EXPECT_NE(static_cast<SOCKET>(client), INVALID_SOCKET) << "closed again after the link was dropped";
}

TEST_F(TcpLinkTest, AConnectToAClosedPortFailsAtOnce) {
  // A port that was just free: nothing listens on it.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(probe);
  const std::uint16_t port = ntohs(addr.sin_port);
  ASSERT_TRUE(client.Create());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Connect("127.0.0.1", port));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(client.IsTimeOutArmed());
}

// A listener whose accept queue is full: the next connect gets no answer and would wait for good.
class FullListener {
 public:
  FullListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    for (int& filler : fillers_) {
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
  }
  ~FullListener() {
    for (int filler : fillers_) ::close(filler);
    ::close(fd_);
  }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  int fillers_[3] = {-1, -1, -1};
  std::uint16_t port_ = 0;
};

TEST_F(TcpLinkTest, AConnectNobodyAnswersIsCutShortOnceASecondHasPassedAndATimerWaits) {
  FullListener listener;
  window.SetTimer(8, 500);  // the connection search's tick
  ASSERT_TRUE(client.Create());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Connect("127.0.0.1", listener.port()));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 3s);
  EXPECT_FALSE(client.IsTimeOutArmed());
  window.KillTimer(8);
}

// OnMessagePending on the virtual clock: whole seconds of the one-second clock decide.
class TimeOutProbe : public CClientSocket {
 public:
  using CClientSocket::OnMessagePending;
};

TEST(ClientSocketTimeOut, CancelsOnlyWhenArmedMoreThanOneWholeSecondAgoAndATimerWaits) {
  struct Case {
    std::uint64_t armAt, checkAt;
    bool arm;
    bool timerTaken;
  } cases[] = {
      {10'900'000, 12'000'000, true, true},
      {10'900'000, 11'990'000, true, false},
      {10'000'000, 14'000'000, false, false},
  };
  for (const Case& c : cases) {
    zorbel::headless::TestEnvironment env;
    linktest::MainWindowStub window;
    TimeOutProbe socket;
    env.clock.SetNow(c.armAt);
    if (c.arm) socket.SetTimeOut(1000);
    window.SetTimer(8, 500);
    env.clock.SetNow(c.checkAt);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_FALSE(socket.OnMessagePending());
    EXPECT_EQ(!::PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE), c.timerTaken)
        << c.armAt << " -> " << c.checkAt;
    window.KillTimer(8);
  }
}

}  // namespace
