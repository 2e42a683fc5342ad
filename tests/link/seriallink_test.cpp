// The serial link end to end: the channel's port on a pseudo-terminal, the simulated box at the
// other end, and a headless main window that reads the port on each receive event.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "link/command.h"
#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "tests/boxsim/streambox.h"
#include "tests/link/enginepacer.h"
#include "tests/link/linkglobals.h"
#include "tests/link/mainwindowstub.h"
#include "tests/portholder.h"
#include "tests/unprivileged.h"

namespace {

using namespace std::chrono_literals;
using linktest::PumpUntil;

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok()) << pty.error();
    linktest::ResetLinkGlobals();
    app.m_pMainWnd = &window;
    linktest::SeedBox(box);
  }
  void TearDown() override {
    cmd.CloseSerialPort();
    app.m_pMainWnd = nullptr;
    linktest::ResetLinkGlobals();
  }

  // The main window's serial send step, run on every pass: writes a pending head at once and, like
  // the pacing's 61 ticks, sends it again when no answer came within about a second.
  void PacingStep() {
    CSingleLock lock(&cmd.GetLock(), TRUE);
    if (cmd.GetQueueCount() == 0) return;
    CSendData* head = cmd.GetHead();
    const auto now = std::chrono::steady_clock::now();
    if (head->IsSendPending()) {
      cmd.SendHeadSerial();
      head->SetSendPending(FALSE);
      writtenAt = now;
    } else if (now - writtenAt > 950ms) {
      cmd.ResetReceive();
      head->SetSendPending(TRUE);
    }
  }

  bool RunQueue(std::chrono::milliseconds timeout) {
    return PumpUntil([&] { return cmd.GetQueueCount() == 0; }, timeout, [&] { PacingStep(); });
  }

  std::chrono::steady_clock::time_point writtenAt;
  linktest::StubApp app;
  boxsim::BoxEngine box;
  boxsim::PtyBox pty{box};
  CSerialPortWnd port;
  CCommand cmd{&port};
  linktest::MainWindowStub window{&cmd};
  CAudioData audio;
};

// The link's take-over through the table of transports: the port the search found opens again, a
// port gone since does not, and closing says whether a port was open.
TEST_F(SerialLinkTest, TakingOverOpensThePortAndClosingSaysWhetherOneWasOpen) {
  EXPECT_FALSE(cmd.OpenLink(kTransportSerial, "ttyDoesNotExist99", &window));
  EXPECT_FALSE(port.IsOpen());
  ASSERT_TRUE(cmd.OpenLink(kTransportSerial, pty.Path().c_str(), &window));
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(cmd.CloseLink(kTransportSerial));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(cmd.CloseLink(kTransportSerial));
}

// While linked the port is the program's alone: a serial tool's advisory lock, a plain open by a
// program without privileges and a second copy of the program are refused; the program's own open
// of the same port again (a new search after a lost link) is not.
TEST_F(SerialLinkTest, ASecondOpenerOfTheLinkedPortIsRefused) {
  const std::string node = pty.Path();
  ASSERT_TRUE(cmd.OpenLink(kTransportSerial, node.c_str(), &window));

  EXPECT_FALSE(zorbel::test::PortHolder(node).Holds()) << "a serial tool took the port";

  CSerialPortWnd copy;
  EXPECT_EQ(copy.Open(node.c_str(), window.GetSafeHwnd()), static_cast<LONG>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(copy.GetOpenError().rfind("held by another program (", 0), 0u) << copy.GetOpenError();

  ASSERT_EQ(::chmod(node.c_str(), 0666), 0);
  const auto plainOpen = [&] {
    const int fd = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd < 0 ? std::generic_category().message(errno) : std::string("opened");
  };
  // Root passes exclusive mode, so the plain open is made by "nobody".
  std::string skipped;
  const std::string plain =
      ::geteuid() == 0 ? zorbel::test::RunUnprivileged(plainOpen, &skipped) : plainOpen();
  if (skipped.empty()) {
    EXPECT_EQ(plain, std::generic_category().message(EBUSY));
  }

  ASSERT_TRUE(cmd.OpenLink(kTransportSerial, node.c_str(), &window));
  cmd.AddCommand(audio.BuildLinkRequestPacket());
  cmd.SendHeadSerial();
  EXPECT_TRUE(PumpUntil([] { return g_LinkAnswered.load() == TRUE; }, 3s));
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// A port whose driver refuses one of the link's settings (a speed its chip does not offer, say):
// the take-over fails and the port is let go at once, so a serial tool can take it.
TEST_F(SerialLinkTest, APortThatRefusesItsSettingsIsReleased) {
  enum class Refused { kSpeed, kHandshaking, kEvents };
  class RefusingPort : public CSerialPortWnd {
   public:
    explicit RefusingPort(Refused refused) : m_refused(refused) {}
    LONG Setup(EBaudrate baud, EDataBits data, EParity parity, EStopBits stop) override {
      if (m_refused == Refused::kSpeed && baud == EBaud115200) return ERROR_INVALID_PARAMETER;
      return CSerialPortWnd::Setup(baud, data, parity, stop);
    }
    // The open itself turns handshaking off once; the link's own setting comes after.
    LONG SetupHandshaking(EHandshake handshake) override {
      if (m_refused == Refused::kHandshaking && ++m_handshakings > 1) return ERROR_INVALID_PARAMETER;
      return CSerialPortWnd::SetupHandshaking(handshake);
    }
    LONG SetMask(DWORD mask) override {
      return m_refused == Refused::kEvents ? ERROR_INVALID_PARAMETER : CSerialPortWnd::SetMask(mask);
    }

   private:
    Refused m_refused;
    int m_handshakings = 0;
  };
  const std::string node = pty.Path();
  for (Refused refused : {Refused::kSpeed, Refused::kHandshaking, Refused::kEvents}) {
    SCOPED_TRACE(static_cast<int>(refused));
    RefusingPort refusing(refused);
    CCommand channel{&refusing};
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(channel.OpenLink(kTransportSerial, node.c_str(), &window));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("could not be opened: it did not take its settings"), std::string::npos) << log;
    EXPECT_FALSE(refusing.IsOpen());
    EXPECT_TRUE(zorbel::test::PortHolder(node).Holds()) << "the port stayed held";
  }
}

TEST_F(SerialLinkTest, OpeningReplacesThePortBeforeAndFailsForAMissingOne) {
  EXPECT_FALSE(cmd.CloseSerialPort());
  EXPECT_FALSE(cmd.OpenSerialPort("ttyDoesNotExist99", &window));
  EXPECT_FALSE(port.IsOpen());

  boxsim::BoxEngine other;
  boxsim::PtyBox second(other);
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(cmd.OpenSerialPort(pty.Path().c_str(), &window));
  ASSERT_TRUE(cmd.OpenSerialPort(second.Path().c_str(), &window));
  EXPECT_EQ(port.DevicePath(), second.Path());
  EXPECT_TRUE(cmd.CloseSerialPort());
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialLinkTest, ALinkRequestIsAnsweredAndRaisesTheFlag) {
  ASSERT_TRUE(cmd.OpenSerialPort(pty.Path().c_str(), &window));
  cmd.AddCommand(audio.BuildLinkRequestPacket());
  cmd.SendHeadSerial();
  ASSERT_TRUE(PumpUntil([] { return g_LinkAnswered.load() == TRUE; }, 3s));
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(box.LogOf(boxsim::RequestKind::kLinkRequest).size(), 1u);
  EXPECT_FALSE(window.serialEvents.empty());
}

TEST_F(SerialLinkTest, AReadBackFillsTheImageAsTheBoxHoldsIt) {
  ASSERT_TRUE(cmd.OpenSerialPort(pty.Path().c_str(), &window));
  box.SetKeyShift(5);
  cmd.AddCommand(audio.BuildShortPacket(0xB0, 0x1E, 0x10, 0x30));  // the pacing's status read
  linktest::QueueReadBack(cmd, audio);
  ASSERT_TRUE(RunQueue(20s));
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(m, block));
    const boxsim::Block words = box.GetBlock(m);
    for (int k = 0; k < block.words; ++k) ASSERT_EQ(g_ParamImage[block.base + k], words[k]) << m << "/" << k;
  }
  EXPECT_EQ(0, std::memcmp(g_ModeNames[15], box.GetName(0, 15).data(), 20));
  ASSERT_EQ(window.DecoderMessages(), (std::vector<UINT>{WM_DEVICE_KEY_SHIFT, WM_DEVICE_ONLINE}));
  EXPECT_EQ(window.seen[0].wParam, 5u);
}

TEST_F(SerialLinkTest, TheUnlinkRequestsConsentTellsTheMainWindowToDisconnect) {
  ASSERT_TRUE(cmd.OpenSerialPort(pty.Path().c_str(), &window));
  cmd.AddCommand(audio.BuildShortPacket(0xB7, 3, 17, 120));
  cmd.AddCommand(audio.BuildUnlinkRequestPacket());
  g_UnlinkWait = TRUE;
  window.onDecoderMessage = [&](UINT message) {
    if (message == WM_DEVICE_DISCONNECT) cmd.ResetLink();  // as the main window's disconnect does
  };
  ASSERT_TRUE(RunQueue(5s));
  EXPECT_EQ(window.DecoderMessages(), std::vector<UINT>{WM_DEVICE_DISCONNECT});
  EXPECT_EQ(box.LogOf(boxsim::RequestKind::kUnlink).size(), 1u);
  EXPECT_FALSE(g_UnlinkWait.load());
}

// With no window left to run the pacing or read the port on its notices (the display went), the
// channel finishes the queue on its own: each packet written and its answer read from the port,
// the main window sent nothing; the box's consent to an unlink ends it, the request still queued.
TEST_F(SerialLinkTest, WithNoWindowTheQueueIsFinishedFromThePortUntilAnUnlink) {
  ASSERT_TRUE(cmd.OpenSerialPort(pty.Path().c_str(), &window));
  cmd.AddCommand(audio.BuildShortPacket(0xB7, 3, 17, 130));
  linktest::QueueReadBack(cmd, audio);
  while (cmd.GetQueueCount() > 0)
    ASSERT_EQ(cmd.PaceWithoutWindows(kTransportSerial), PaceResult::kPacing)
        << cmd.GetQueueCount() << " left";
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(box.Word(3, 17), 130);
  ModuleBlock block;
  ASSERT_TRUE(GetModuleBlock(3, block));
  EXPECT_EQ(g_ParamImage[block.base + 17], 130);

  cmd.AddCommand(audio.BuildUnlinkRequestPacket());
  g_UnlinkWait = TRUE;
  PaceResult result = PaceResult::kPacing;
  while (result == PaceResult::kPacing) result = cmd.PaceWithoutWindows(kTransportSerial);
  EXPECT_EQ(result, PaceResult::kUnlinked);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_EQ(box.LogOf(boxsim::RequestKind::kUnlink).size(), 1u);
  EXPECT_TRUE(window.DecoderMessages().empty());
}

// A reset of the reply state drops what came in, never what was written: a packet ended by an
// answer right after its write still reaches the box.
TEST_F(SerialLinkTest, AResetRightAfterAWriteKeepsThePacketWritten) {
  ASSERT_TRUE(cmd.OpenSerialPort(pty.Path().c_str(), &window));
  constexpr int kPackets = 200;
  for (int i = 0; i < kPackets; ++i) {
    cmd.AddCommand(audio.BuildShortPacket(0xB7, 3, 17, i));
    ASSERT_TRUE(cmd.SendHeadSerial());
    cmd.ResetReceive();
    cmd.PopHead();
  }
  const auto writes = [](const std::vector<boxsim::LoggedRequest>& log) {
    return std::count_if(log.begin(), log.end(),
                         [](const auto& r) { return r.kind == boxsim::RequestKind::kParamWrite; });
  };
  EXPECT_TRUE(box.WaitFor([&](const auto& log) { return writes(log) == kPackets; }, 10s))
      << writes(box.Log()) << " of " << kPackets << " reached the box";
}

TEST_F(SerialLinkTest, OnlyTheUiThreadPurgesThePortWhenTheReplyStateIsReset) {
  ASSERT_TRUE(cmd.OpenSerialPort(pty.Path().c_str(), &window));
  const auto waiting = [&](const char* bytes) {
    pty.Inject(boxsim::Bytes(bytes, bytes + 2));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (port.InQueue() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(port.InQueue(), 2u);
  };
  BYTE buffer[8];
  DWORD read = 0;

  waiting("ab");
  std::thread([&] { cmd.PopHead(); }).join();  // as the USB HID decoder pops
  port.Read(buffer, sizeof buffer, &read, nullptr, 500);
  EXPECT_EQ(read, 2u);

  waiting("cd");
  cmd.ResetReceive();
  port.Read(buffer, sizeof buffer, &read, nullptr, 50);
  EXPECT_EQ(read, 0u);
}

}  // namespace
