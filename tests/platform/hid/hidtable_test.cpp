/*
 * Tests the HID function table that Hid() returns. An InProcessHid bus, while it lives, takes the
 * place of the system library in that table, so opens, reads and writes reach devices plugged into
 * the bus inside the process. Each fixture test plugs one device in SetUp, drives it through
 * Hid(), and checks the outcome with the bus's records: reports written, handles still open and
 * calls made through closed handles. A write handler answers each output report by pushing input
 * reports, which later reads return in the order they were pushed. The last two tests check that
 * destroying the bus restores SystemHidApi and that the system library fails cleanly on null
 * handles.
 */
#include "platform/hid/hidtable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/hid/inprocesshid.h"

namespace zorbel {
namespace {

constexpr unsigned short kVid = 0x0483;
constexpr unsigned short kPid = 0x5750;

class InProcessHidTest : public ::testing::Test {
 protected:
  // The device is plugged before every test, so any open of kVid:kPid finds it; its serial "0001"
  // is the one the serial-matching open below must equal.
  void SetUp() override { bus_.Plug({kVid, kPid, "/dev/hidraw7", L"Maker", L"Box", L"0001"}); }
  // Constructing the bus swaps it into Hid() for the fixture's life; destroying it after each test
  // puts the system table back.
  InProcessHid bus_;
};

TEST_F(InProcessHidTest, WritesA65ByteReportAndReadsThe64ByteAnswersInOrder) {
  // The box answers each output report with two 64-byte input reports.
  bus_.SetWriteHandler([this](const unsigned char* report, std::size_t length) {
    // report[0] is 0 and the payload starts at report[1]; asserting the length here fails the test
    // if the table strips or pads the 65 bytes on the way to the device.
    ASSERT_EQ(length, 65u);
    for (unsigned char piece = 0; piece < 2; ++piece) {
      std::vector<unsigned char> answer(64);
      // With report[1] = 0x40 the first answer runs 0x40..0x7F and the second 0x41..0x80; the
      // reads below check the first and last byte of each.
      for (int i = 0; i < 64; ++i) answer[i] = static_cast<unsigned char>(report[1] + piece + i);
      bus_.PushInputReport(answer.data(), answer.size());
    }
  });

  const HidApi& hid = Hid();
  ASSERT_EQ(hid.init(), 0);
  HidDevice* dev = hid.open(kVid, kPid, nullptr);
  ASSERT_NE(dev, nullptr);
  // Non-blocking mode has to be on before the empty read below, which would otherwise wait for a
  // report that is never pushed.
  ASSERT_EQ(hid.set_nonblocking(dev, 1), 0);
  EXPECT_TRUE(bus_.LastHandleNonblocking());

  unsigned char buf[64] = {};
  // In non-blocking mode an empty queue gives 0, not -1, so "nothing yet" stays distinct from
  // failure.
  EXPECT_EQ(hid.read(dev, buf, sizeof buf), 0) << "non-blocking read with nothing waiting";

  unsigned char report[65] = {0, 0x40, 0xB7, 0x1E};
  EXPECT_EQ(hid.write(dev, report, sizeof report), 65);
  auto written = bus_.TakeWrittenReports();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], std::vector<unsigned char>(report, report + 65));

  for (unsigned char piece = 0; piece < 2; ++piece) {
    // The two answers come out in the order the handler pushed them.
    ASSERT_EQ(hid.read(dev, buf, sizeof buf), 64);
    EXPECT_EQ(buf[0], 0x40 + piece);
    EXPECT_EQ(buf[63], 0x40 + piece + 63);
  }
  // Both answers have been taken, so the queue is empty again.
  EXPECT_EQ(hid.read(dev, buf, sizeof buf), 0);
  hid.close(dev);
  EXPECT_EQ(hid.exit(), 0);
  // Close followed by exit must leave no handle open and no call counted as made through a closed
  // handle.
  EXPECT_EQ(bus_.OpenHandleCount(), 0);
  EXPECT_EQ(bus_.UseAfterCloseCount(), 0);
}

TEST_F(InProcessHidTest, ShortReportReturnsItsOwnLength) {
  HidDevice* dev = Hid().open(kVid, kPid, nullptr);
  ASSERT_NE(dev, nullptr);
  const unsigned char two[] = {0xEE, 0xBB};
  bus_.PushInputReport(two, 2);
  unsigned char buf[64] = {};
  // A 2-byte report read into a 64-byte buffer returns 2, the report's own length, not the buffer
  // size.
  EXPECT_EQ(Hid().read_timeout(dev, buf, sizeof buf, 100), 2);
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(buf[1], 0xBB);
  Hid().close(dev);
}

TEST_F(InProcessHidTest, EnumerateFiltersByIdsAndZeroListsEverything) {
  bus_.Plug({0x046D, 0xC077, "/dev/hidraw0", L"Mice", L"Mouse", L""});
  struct Case {
    unsigned short vid, pid;
    std::vector<std::string> paths;
  } cases[] = {
      {0, 0, {"/dev/hidraw7", "/dev/hidraw0"}},
      {kVid, kPid, {"/dev/hidraw7"}},
      {0x046D, 0, {"/dev/hidraw0"}},
      {0x1234, 0x5678, {}},
  };
  // The expected lists keep the order the devices were plugged in; a zero pid with a vid matches
  // every product of that vid, and unknown ids give a null list.
  for (const Case& c : cases) {
    HidDeviceInfo* list = Hid().enumerate(c.vid, c.pid);
    std::vector<std::string> got;
    for (HidDeviceInfo* d = list; d; d = d->next) got.push_back(d->path);
    EXPECT_EQ(got, c.paths) << std::hex << c.vid << ":" << c.pid;
    // free_enumeration is called on every result, the null list of the last case included.
    Hid().free_enumeration(list);
  }
  HidDeviceInfo* box = Hid().enumerate(kVid, kPid);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->product_string, L"Box");
  EXPECT_EQ(box->serial_number, L"0001");
  Hid().free_enumeration(box);
}

TEST_F(InProcessHidTest, OpenFailsForUnknownIdsWrongSerialOrInaccessibleNode) {
  EXPECT_EQ(Hid().open(kVid, 0x0001, nullptr), nullptr);
  EXPECT_EQ(Hid().open(kVid, kPid, L"9999"), nullptr);
  // SetOpenFails makes opening fail even for a device whose ids match.
  bus_.SetOpenFails(true);
  EXPECT_EQ(Hid().open(kVid, kPid, nullptr), nullptr);
  bus_.SetOpenFails(false);
  HidDevice* dev = Hid().open(kVid, kPid, L"0001");
  EXPECT_NE(dev, nullptr);
  Hid().close(dev);
}

TEST_F(InProcessHidTest, UnplugMakesReadsAndWritesFailAndOpenFindNothing) {
  HidDevice* dev = Hid().open(kVid, kPid, nullptr);
  ASSERT_NE(dev, nullptr);
  Hid().set_nonblocking(dev, 1);
  // The handle opened before the unplug stays valid to close, but reads and writes through it now
  // return -1 and the device no longer opens or lists.
  bus_.Unplug("/dev/hidraw7");
  unsigned char buf[65] = {};
  EXPECT_EQ(Hid().read(dev, buf, 64), -1);
  EXPECT_EQ(Hid().write(dev, buf, 65), -1);
  EXPECT_EQ(Hid().open(kVid, kPid, nullptr), nullptr);
  EXPECT_EQ(Hid().enumerate(0, 0), nullptr);
  Hid().close(dev);
  // The close after the unplug is not counted as a use after close.
  EXPECT_EQ(bus_.UseAfterCloseCount(), 0);
}

TEST_F(InProcessHidTest, BlockingReadWakesForAReportPushedFromAnotherThread) {
  HidDevice* dev = Hid().open(kVid, kPid, nullptr);
  ASSERT_NE(dev, nullptr);
  std::thread box([this] {
    // The 20 ms sleep lets the main thread enter its blocking read first, so the read has to wake
    // when the report arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const unsigned char r[] = {0xF5, 0xC0};
    bus_.PushInputReport(r, 2);
  });
  unsigned char buf[64] = {};
  EXPECT_EQ(Hid().read(dev, buf, sizeof buf), 2);  // blocking mode by default
  box.join();
  // A 10 ms time-out with nothing queued returns 0, not -1.
  EXPECT_EQ(Hid().read_timeout(dev, buf, sizeof buf, 10), 0) << "time-out with nothing waiting";
  Hid().close(dev);
}

TEST_F(InProcessHidTest, CallsThroughAClosedHandleAreCountedAsFaults) {
  HidDevice* dev = Hid().open(kVid, kPid, nullptr);
  ASSERT_NE(dev, nullptr);
  Hid().close(dev);
  unsigned char buf[64] = {};
  EXPECT_EQ(Hid().read(dev, buf, sizeof buf), -1);
  EXPECT_EQ(Hid().write(dev, buf, sizeof buf), -1);
  // Each of the two calls through the closed handle returns -1 and adds one to the count.
  EXPECT_EQ(bus_.UseAfterCloseCount(), 2);
}

TEST(HidTable, BusRestoresTheSystemLibraryWhenItGoes) {
  {
    InProcessHid bus;
    // While the bus lives, Hid() is a different table from the system one.
    EXPECT_NE(&Hid(), &SystemHidApi());
  }
  EXPECT_EQ(&Hid(), &SystemHidApi());
}

TEST(HidTable, SystemLibraryListsWithoutFaultAndRefusesBadArguments) {
  // Whatever devices this machine has, listing and freeing must work, and a missing device or a
  // null handle must give a clean failure.
  const HidApi& hid = SystemHidApi();
  // Skips rather than fails where the library will not start, since nothing else can be checked
  // then.
  if (hid.init() != 0) GTEST_SKIP() << "the system HID library cannot start here";
  HidDeviceInfo* list = hid.enumerate(0, 0);
  for (HidDeviceInfo* d = list; d; d = d->next) EXPECT_FALSE(d->path.empty());
  hid.free_enumeration(list);
  unsigned char buf[64];
  // Null handles give -1, and close(nullptr) returns without fault.
  EXPECT_EQ(hid.read(nullptr, buf, sizeof buf), -1);
  EXPECT_EQ(hid.write(nullptr, buf, sizeof buf), -1);
  hid.close(nullptr);
  EXPECT_EQ(hid.exit(), 0);
}

}  // namespace
}  // namespace zorbel
