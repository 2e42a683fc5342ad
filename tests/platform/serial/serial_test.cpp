/*
 * Drives CSerial against a pseudo-terminal: each fixture test opens the slave side as the port at
 * 115200 baud, 8 data bits, no parity and one stop bit, with no handshaking and every event
 * enabled, then plays the far end through PtyPair's master to write bytes, read what the port
 * sent, or hang up. RecordingSerial captures each OnEvent call under a mutex so the test thread
 * can wait for a count of events and inspect them. WaitQueued and ReadAll poll the port's queue
 * and its Read. The SerialOpen tests need no fixture and check name mapping, refused devices,
 * permission and hold messages, and second opens.
 */
#include "platform/serial/serial.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/serial/pty.h"
#include "tests/portholder.h"
#include "tests/unprivileged.h"

namespace {

using namespace std::chrono_literals;

// Records the events the listener reports.
class RecordingSerial : public CSerial {
 public:
  // One OnEvent call: the event bits cast to WORD and the error code that came with them.
  struct Event {
    WORD bits;
    WORD error;
  };
  // The predicate is checked before the first sleep and after every wakeup, so a notify that came
  // before the wait began is not missed; the result is false only if fewer than n events exist
  // when limit runs out.
  bool WaitForEvents(std::size_t n, std::chrono::milliseconds limit = 2000ms) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, limit, [&] { return events_.size() >= n; });
  }
  // Returns a copy taken under the lock, so the caller can index it while the listener keeps
  // appending.
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(m_);
    return events_;
  }
  // When set, OnEvent closes the port from inside the listener's own callback, after the event is
  // recorded and waiters were woken.
  bool close_from_event = false;

 protected:
  // The push sits in its own block so m_ is released before notify_all and before any Close, so
  // Close never runs with m_ held.
  void OnEvent(EEvent event, WORD error) override {
    {
      std::lock_guard<std::mutex> lock(m_);
      events_.push_back({static_cast<WORD>(event), error});
    }
    cv_.notify_all();
    if (close_from_event) Close();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  // Every event in arrival order, guarded by m_ and announced through cv_.
  std::vector<Event> events_;
};

// Waits until the port holds `n` bytes received and not yet read.
bool WaitQueued(const CSerial& port, std::size_t n) {
  // Spins with yield instead of sleeping so a met condition is seen at once; after the fixed two
  // seconds it gives false if InQueue never reached n.
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (port.InQueue() < n) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Reads until `n` bytes came or two seconds passed.
std::string ReadAll(CSerial& port, std::size_t n) {
  std::string got;
  // At most ten Reads of 200 ms each make up the two seconds; each asks only for what is still
  // missing, capped at the 400-byte buffer, so it never reads past n. Example: n = 4 with 3 bytes
  // already got asks for 1.
  for (int i = 0; i < 10 && got.size() < n; ++i) {
    BYTE buf[400];
    DWORD count = 0;
    // Read's result code is ignored; only count decides what is appended, so a failed Read adds
    // nothing and just uses one of the ten tries.
    port.Read(buf, std::min(sizeof buf, n - got.size()), &count, nullptr, 200);
    got.append(reinterpret_cast<char*>(buf), count);
  }
  return got;
}

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Open()) << "no pseudo-terminals on this machine";
    ASSERT_EQ(port_.Open(("\\\\.\\" + pty_.SlaveName()).c_str()), ERROR_SUCCESS);
    ASSERT_EQ(port_.Setup(CSerial::EBaud115200, CSerial::EData8, CSerial::EParNone, CSerial::EStop1),
              ERROR_SUCCESS);
    ASSERT_EQ(port_.SetupHandshaking(CSerial::EHandshakeOff), ERROR_SUCCESS);
    ASSERT_EQ(port_.SetMask(CSerial::EEventAll), ERROR_SUCCESS);
  }
  // Close on an already closed port returns success, so tests that close the port themselves still
  // end cleanly here.
  void TearDown() override { port_.Close(); }

  // Declared before port_, so it is destroyed after it: the master stays open while the port
  // closes.
  zorbel::test::PtyPair pty_;
  RecordingSerial port_;
};

TEST_F(SerialTest, FarEndBytesRaiseOneReceiveEventAndAreReadable) {
  pty_.WriteFar("\xEE\xBB", 2);
  ASSERT_TRUE(port_.WaitForEvents(1));
  EXPECT_EQ(port_.Events()[0].bits, CSerial::EEventRecv);
  EXPECT_EQ(port_.Events()[0].error, 0);

  // More bytes before the Read: no second event, but the Read gets everything.
  pty_.WriteFar("\xF5\xB2", 2);
  // Waits on the queued count instead of an event, since no second event is expected; the single
  // recorded event then shows the second write raised none.
  ASSERT_TRUE(WaitQueued(port_, 4));
  EXPECT_EQ(port_.Events().size(), 1u);
  EXPECT_EQ(ReadAll(port_, 4), "\xEE\xBB\xF5\xB2");

  // After the Read, the next arrival is reported again.
  pty_.WriteFar("x", 1);
  EXPECT_TRUE(port_.WaitForEvents(2));
}

TEST_F(SerialTest, ReadLeavingBytesQueuedAsksForAnotherEvent) {
  std::string block(300, 'a');
  // 300 bytes, more than one 100-byte Read takes, so 200 stay queued after it.
  pty_.WriteFar(block.data(), block.size());
  ASSERT_TRUE(port_.WaitForEvents(1));
  ASSERT_TRUE(WaitQueued(port_, block.size()));
  BYTE buf[100];
  DWORD n = 0;
  EXPECT_EQ(port_.Read(buf, sizeof buf, &n, nullptr, 200), ERROR_SUCCESS);
  // Exactly 100 because all 300 bytes were already queued and the buffer filled before the
  // timeout.
  EXPECT_EQ(n, 100u);
  EXPECT_TRUE(port_.WaitForEvents(2)) << "200 bytes still queued must be announced";
}

TEST_F(SerialTest, ReadWithNothingArrivingReturnsZeroAfterTheTimeOut) {
  BYTE buf[16];
  // n starts at 99 so the check below proves Read wrote zero rather than leaving it untouched.
  DWORD n = 99;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port_.Read(buf, sizeof buf, &n, nullptr, 100), ERROR_SUCCESS);
  EXPECT_EQ(n, 0u);
  // The bound sits 10 ms under the timeout, so it fails only if Read returned well short of
  // waiting.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
}

TEST_F(SerialTest, WriteReachesTheFarEnd) {
  const BYTE packet[] = {0xB7, 0x1E, 0x30, 0x11, 0x00, 0xAA, 0x00, 0x00, 0x34};
  DWORD written = 0;
  EXPECT_EQ(port_.Write(packet, sizeof packet, &written, nullptr, 5000), ERROR_SUCCESS);
  EXPECT_EQ(written, sizeof packet);
  // ReadFar must get exactly these nine bytes in order within its one-second limit.
  EXPECT_EQ(pty_.ReadFar(sizeof packet, 1000ms),
            std::string(reinterpret_cast<const char*>(packet), sizeof packet));
}

TEST_F(SerialTest, WriteToAFarEndThatNeverReadsGivesUpAtTheTimeOut) {
  // 1 << 20 is 1,048,576 bytes; with nobody reading the master the write must stop part way, so
  // written lies strictly between zero and the whole.
  std::vector<BYTE> lots(1 << 20, 0x55);
  DWORD written = 0;
  EXPECT_EQ(port_.Write(lots.data(), lots.size(), &written, nullptr, 100), ERROR_TIMEOUT);
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, lots.size());
}

TEST_F(SerialTest, PurgeDropsPendingInput) {
  pty_.WriteFar("stale", 5);
  // Waiting until all five are queued makes sure Purge has them to drop, instead of a late arrival
  // reaching the Read below.
  ASSERT_TRUE(WaitQueued(port_, 5));
  EXPECT_EQ(port_.Purge(), ERROR_SUCCESS);
  BYTE buf[16];
  DWORD n = 99;
  // A 50 ms Read after Purge finds nothing; the later "new" still arrives, so Purge empties the
  // queue without stopping reception.
  EXPECT_EQ(port_.Read(buf, sizeof buf, &n, nullptr, 50), ERROR_SUCCESS);
  EXPECT_EQ(n, 0u);
  pty_.WriteFar("new", 3);
  EXPECT_EQ(ReadAll(port_, 3), "new");
}

TEST_F(SerialTest, CloseWhileTheListenerWaitsEndsCleanlyAndLeavesNothingOpen) {
  EXPECT_TRUE(port_.IsOpen());
  EXPECT_EQ(port_.Close(), ERROR_SUCCESS);
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(port_.Close(), ERROR_SUCCESS) << "closing twice is harmless";
  BYTE b = 0;
  DWORD n = 0;
  // Every operation on a closed port reports ERROR_INVALID_HANDLE instead of acting.
  EXPECT_EQ(port_.Purge(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port_.Read(&b, 1, &n, nullptr, 0), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port_.Write(&b, 1, &n, nullptr, 0), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port_.SetMask(CSerial::EEventAll), ERROR_INVALID_HANDLE);
  // The port can be opened again (the exclusive hold was released).
  EXPECT_EQ(port_.Open(pty_.SlaveName().c_str()), ERROR_SUCCESS);
}

TEST_F(SerialTest, CloseFromInsideAnEventLeavesTheListenerBehindSafely) {
  // OnEvent then calls Close on the listener's thread; the loop below polls up to 100 times 5 ms,
  // half a second, for IsOpen to turn false.
  port_.close_from_event = true;
  pty_.WriteFar("z", 1);
  ASSERT_TRUE(port_.WaitForEvents(1));
  for (int i = 0; i < 100 && port_.IsOpen(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(port_.IsOpen());
  // Cleared before reopening so an event on the new open does not close it again.
  port_.close_from_event = false;
  EXPECT_EQ(port_.Open(pty_.SlaveName().c_str()), ERROR_SUCCESS);
}

TEST_F(SerialTest, FarEndHangingUpIsReportedOnceAsAnError) {
  pty_.CloseFar();
  ASSERT_TRUE(port_.WaitForEvents(1));
  // The 50 ms pause gives the listener time to report again; exactly one event must remain, so the
  // hang-up is reported once and not on every wake.
  std::this_thread::sleep_for(50ms);
  auto events = port_.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].bits, CSerial::EEventError);
  EXPECT_EQ(events[0].error, ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_NE(events[0].error, ERROR_TIMEOUT);
}

TEST_F(SerialTest, OverflowingTheReceiveQueueKeepsWhatFitsAndReportsIt) {
  port_.Close();
  // The second argument 16 bounds the receive queue, as the final Read shows: of the 100-byte
  // burst only 16 are kept.
  ASSERT_EQ(port_.Open(pty_.SlaveName().c_str(), 16), ERROR_SUCCESS);
  port_.SetMask(CSerial::EEventAll);
  std::string burst(100, 'q');
  pty_.WriteFar(burst.data(), burst.size());
  // Two events are awaited because the overflow error comes as its own event besides the receive
  // one; the loop accepts it at any position.
  ASSERT_TRUE(port_.WaitForEvents(2));
  bool reported = false;
  for (auto e : port_.Events())
    if (e.bits == CSerial::EEventError && e.error == ERROR_NOT_ENOUGH_MEMORY) reported = true;
  EXPECT_TRUE(reported);
  BYTE buf[400];
  DWORD n = 0;
  // A zero timeout takes only what is already queued, which must be exactly the 16 that fit.
  port_.Read(buf, sizeof buf, &n, nullptr, 0);
  EXPECT_EQ(n, 16u);
}

TEST_F(SerialTest, SetupRefusesWhatNoLineCanDo) {
  // Refused: EBaudUnknown, 1.5 stop bits with 8 data bits, and a raw value cast to EBaudrate; each
  // returns ERROR_INVALID_PARAMETER.
  EXPECT_EQ(port_.Setup(CSerial::EBaudUnknown), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(port_.Setup(CSerial::EBaud9600, CSerial::EData8, CSerial::EParNone, CSerial::EStop1_5),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(port_.Setup(static_cast<CSerial::EBaudrate>(12345)), ERROR_INVALID_PARAMETER);
  // A valid Setup afterwards still succeeds with the remaining arguments defaulted, so the
  // refusals left the port usable.
  EXPECT_EQ(port_.Setup(CSerial::EBaud115200), ERROR_SUCCESS);
  // The line stays raw: bytes such as CR and ^C pass unchanged.
  pty_.WriteFar("\r\x03\n", 3);
  EXPECT_EQ(ReadAll(port_, 3), "\r\x03\n");
}

TEST(SerialOpen, RefusesMissingDevicesNonTerminalsAndSecondOpens) {
  CSerial port;
  // Each refused name reports ERROR_FILE_NOT_FOUND: a missing device, a name mapping to a
  // non-terminal, a parent-directory step, and null; the port stays closed throughout.
  EXPECT_EQ(port.Open("\\\\.\\ttyNoSuchPort9"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(port.Open("null"), ERROR_FILE_NOT_FOUND) << "/dev/null is no serial port";
  EXPECT_EQ(port.Open("../etc/passwd"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(port.Open(nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(port.IsOpen());
  zorbel::test::PtyPair pty;
  ASSERT_TRUE(pty.Open());
  ASSERT_EQ(port.Open(pty.SlaveName().c_str()), ERROR_SUCCESS);
  // A second Open of an open port returns ERROR_ALREADY_INITIALIZED and keeps the first one open.
  EXPECT_EQ(port.Open(pty.SlaveName().c_str()), ERROR_ALREADY_INITIALIZED);
  EXPECT_TRUE(port.IsOpen());
}

// A user the node's permissions refuse is told which group may use the port and what to do; a
// node its group may not use either gets the system's reason alone.
TEST(SerialOpen, ARefusalNamesTheGroupThatMayUseThePort) {
  const bool root = ::geteuid() == 0;
  // As root the port is opened by "nobody", outside the group; otherwise the owner's own bits
  // are cleared, and the owner's bits are the ones that count for the owner.
  const gid_t gid = root ? 20 : ::getegid();
  // Without a group entry the group's number serves as the name the message uses.
  const group* entry = ::getgrgid(gid);
  const std::string name = entry ? entry->gr_name : std::to_string(gid);
  // Mode 0060 grants read and write to the group alone, so an opener outside it gets the group
  // hint; 0000 grants nothing, leaving the bare system message.
  const struct {
    mode_t mode;
    std::string why;
  } cases[] = {
      {0060, "Permission denied; the port is open to the group \"" + name + "\": join it (sudo usermod -aG " +
                 name + " \"$USER\") and log in again"},
      {0000, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    zorbel::test::PtyPair pty;
    ASSERT_TRUE(pty.Open());
    const std::string node = "/dev/" + pty.SlaveName();
    // A uid of -1 leaves the owner unchanged and sets only the group.
    ASSERT_EQ(::chown(node.c_str(), static_cast<uid_t>(-1), gid), 0);
    ASSERT_EQ(::chmod(node.c_str(), c.mode), 0);
    const auto open = [&] {
      CSerial port;
      // Gives GetOpenError's text only for ERROR_ACCESS_DENIED; success or any other error gives
      // "opened", which then fails the comparison.
      return port.Open(pty.SlaveName().c_str()) == ERROR_ACCESS_DENIED ? port.GetOpenError() : "opened";
    };
    std::string skipped;
    // As root the open runs through RunUnprivileged, which may fill skipped with a reason instead
    // of running it; a non-empty reason skips the test.
    const std::string why = root ? zorbel::test::RunUnprivileged(open, &skipped) : open();
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    EXPECT_EQ(why, c.why);
  }
}

// A port another program holds is refused, whichever hold it took, and the refusal names the
// holder where the advisory lock tells it.
TEST(SerialOpen, APortAnotherProgramHoldsIsRefusedNamingTheHolder) {
  zorbel::test::PtyPair pty;
  ASSERT_TRUE(pty.Open());
  const std::string node = "/dev/" + pty.SlaveName();
  const auto open = [&] {
    CSerial port;
    const LONG result = port.Open(pty.SlaveName().c_str());
    return result == ERROR_SHARING_VIOLATION ? port.GetOpenError() : "opened with " + std::to_string(result);
  };
  {
    // While tool lives it holds the node, so the open must fail with ERROR_SHARING_VIOLATION and a
    // message giving PortHolder's name and pid.
    zorbel::test::PortHolder tool(node);
    ASSERT_TRUE(tool.Holds());
    EXPECT_EQ(open(), "held by another program (" + std::string(zorbel::test::PortHolder::kName) + ", pid " +
                          std::to_string(tool.Pid()) + ")");
  }
  // Exclusive mode alone names nobody. Root passes it, so the port is opened by "nobody".
  ASSERT_EQ(::chmod(node.c_str(), 0666), 0);
  const int exclusive = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(exclusive, 0);
  // TIOCEXCL puts the tty in exclusive mode, refusing further opens by non-root callers while it
  // is set.
  ASSERT_EQ(::ioctl(exclusive, TIOCEXCL), 0);
  std::string skipped;
  // The descriptor is closed only after the attempt, so the exclusive mode is in force during it,
  // and before any skip, which returns from the test.
  const std::string why = ::geteuid() == 0 ? zorbel::test::RunUnprivileged(open, &skipped) : open();
  ::close(exclusive);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  EXPECT_EQ(why, "held by another program");
}

TEST(SerialOpen, PortNamesMapToDevicePaths) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"\\\\.\\ttyUSB0", "/dev/ttyUSB0"},
      {"ttyACM0", "/dev/ttyACM0"},
      {"/dev/ttyS0", "/dev/ttyS0"},
      {"\\\\.\\pts/3", "/dev/pts/3"},
      {"", ""},
      {"../x", ""},
      {"pts/../sda", ""},
      {"a\\b", ""},
      {"//ttyS0", ""},
  };
  // The input name is streamed with each failure so it shows which case broke.
  for (const Case& c : cases) EXPECT_EQ(CSerial::DevicePathFor(c.name), c.path) << c.name;
}

}  // namespace
