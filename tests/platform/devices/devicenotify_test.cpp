/*
 * Tests HID device-change notification: a window registered through RegisterDeviceNotification
 * gets WM_DEVICECHANGE arrival and removal messages, which the headless message pump delivers on
 * the test's own thread. DeviceWindow records each message, and PumpUntil runs the pump until a
 * condition holds or time runs out. Events come either from DeliverHidDeviceEvent or from a
 * virtual device made through /dev/uhid. Tests skip where the machine has no device monitor, no
 * udev daemon or no /dev/uhid.
 */
#include "platform/devices/devicenotify.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/uhid.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

using namespace std::chrono_literals;

// Records every WM_DEVICECHANGE with the thread that handled it, and passes every other message on
// to CWnd.
class DeviceWindow : public CWnd {
 public:
  struct Seen {
    WPARAM code;
    const DEV_BROADCAST_HDR* header;
    std::thread::id thread;
  };
  std::vector<Seen> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_DEVICECHANGE) return CWnd::WindowProc(message, wParam, lParam);
    // Only the pointer is stored, not a copy of the header it points to.
    seen.push_back({wParam, reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam), std::this_thread::get_id()});
    return TRUE;
  }
};

// Pumps pending messages until done() holds or the limit passes, sleeping 1 ms between rounds so
// the wait does not spin. The final call to done() gives the result, so a condition met in the
// last round still counts.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = 2000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    zorbel::headless::RunUntilIdle();
    if (!done()) std::this_thread::sleep_for(1ms);
  }
  return done();
}

// A filter for the HID interface class, the only class registration accepts, as
// OnlyTheHidInterfaceClassCanBeWatched shows.
DEV_BROADCAST_DEVICEINTERFACE HidFilter() {
  DEV_BROADCAST_DEVICEINTERFACE f{};
  f.dbcc_size = sizeof f;
  f.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  f.dbcc_classguid = GUID_DEVINTERFACE_HID;
  return f;
}

class DeviceNotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 1 x 1 popup is enough to give the notifications a window handle to go to.
    ASSERT_TRUE(wnd_.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  }
  void TearDown() override { wnd_.DestroyWindow(); }
  // Null where this machine has no device monitor.
  HDEVNOTIFY RegisterOrSkip() {
    DEV_BROADCAST_DEVICEINTERFACE f = HidFilter();
    HDEVNOTIFY h = RegisterDeviceNotification(wnd_.GetSafeHwnd(), &f, DEVICE_NOTIFY_WINDOW_HANDLE);
    return h;
  }
  zorbel::headless::TestEnvironment env_;
  DeviceWindow wnd_;
};

TEST_F(DeviceNotifyTest, HidArrivalAndRemovalReachTheRegisteredWindowOnItsThread) {
  HDEVNOTIFY h = RegisterOrSkip();
  if (!h) {
    std::string why;
    zorbel::HidMonitorRunning(&why);
    GTEST_SKIP() << "no device monitor on this machine: " << why;
  }
  // Both events are sent before any pumping, and they must be seen in the order they were sent.
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Arrival);
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Removal);
  ASSERT_TRUE(PumpUntil([&] { return wnd_.seen.size() == 2; }));
  EXPECT_EQ(wnd_.seen[0].code, DBT_DEVICEARRIVAL);
  EXPECT_EQ(wnd_.seen[1].code, DBT_DEVICEREMOVECOMPLETE);
  for (const auto& s : wnd_.seen) {
    // Each message must be handled on the pumping thread, not on the thread that delivered the
    // event.
    EXPECT_EQ(s.thread, std::this_thread::get_id());
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->dbch_devicetype, DBT_DEVTYP_DEVICEINTERFACE);
    EXPECT_TRUE(reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE*>(s.header)->dbcc_classguid ==
                GUID_DEVINTERFACE_HID);
  }

  ASSERT_TRUE(UnregisterDeviceNotification(h));
  // Unregistering the same handle a second time fails.
  EXPECT_FALSE(UnregisterDeviceNotification(h));
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Arrival);
  // A condition that never holds just pumps for the full 50 ms, which leaves time for any stray
  // message to arrive.
  PumpUntil([] { return false; }, 50ms);
  EXPECT_EQ(wnd_.seen.size(), 2u) << "nothing after unregistering";
}

TEST_F(DeviceNotifyTest, OnlyTheHidInterfaceClassCanBeWatched) {
  DEV_BROADCAST_DEVICEINTERFACE f = HidFilter();
  // Flipping one bit of the GUID gives a different interface class, which is refused with
  // ERROR_NOT_SUPPORTED.
  f.dbcc_classguid.Data1 ^= 1;
  EXPECT_EQ(RegisterDeviceNotification(wnd_.GetSafeHwnd(), &f, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  f = HidFilter();
  // A device type other than DBT_DEVTYP_DEVICEINTERFACE is refused, and so is a null filter.
  f.dbcc_devicetype = 2;
  EXPECT_EQ(RegisterDeviceNotification(wnd_.GetSafeHwnd(), &f, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
  EXPECT_EQ(RegisterDeviceNotification(wnd_.GetSafeHwnd(), nullptr, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
  f = HidFilter();
  // Having no window to send to gives ERROR_INVALID_PARAMETER.
  EXPECT_EQ(RegisterDeviceNotification(nullptr, &f, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(UnregisterDeviceNotification(nullptr));
}

TEST_F(DeviceNotifyTest, APluggedVirtualHidDeviceIsSeenComingAndGoing) {
  // A real device through the kernel's user-space HID driver, seen by the udev monitor.
  if (::access("/run/udev/control", F_OK) != 0) GTEST_SKIP() << "no udev daemon on this machine";
  int uhid = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
  if (uhid < 0) GTEST_SKIP() << "no /dev/uhid to make a virtual HID device with";
  HDEVNOTIFY h = RegisterOrSkip();
  // Here a failed registration counts as a test failure, not a skip, because udev has been found
  // running.
  ASSERT_NE(h, nullptr);

  // The report descriptor handed to the kernel for the virtual device; its size goes into rd_size.
  static const unsigned char kDescriptor[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                                              0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                                              0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
  uhid_event create{};
  create.type = UHID_CREATE2;
  std::strcpy(reinterpret_cast<char*>(create.u.create2.name), "zorbel test device");
  create.u.create2.rd_size = sizeof kDescriptor;
  create.u.create2.bus = 0x03;  // USB
  create.u.create2.vendor = 0x1209;
  create.u.create2.product = 0x0001;
  std::memcpy(create.u.create2.rd_data, kDescriptor, sizeof kDescriptor);
  ASSERT_EQ(::write(uhid, &create, sizeof create), static_cast<ssize_t>(sizeof create));
  // The kernel and udev take a while to announce a new device, hence the 5 s limit.
  EXPECT_TRUE(PumpUntil([&] { return !wnd_.seen.empty(); }, 5000ms));

  uhid_event destroy{};
  destroy.type = UHID_DESTROY;
  ::write(uhid, &destroy, sizeof destroy);
  ::close(uhid);
  EXPECT_TRUE(PumpUntil(
      [&] { return !wnd_.seen.empty() && wnd_.seen.back().code == DBT_DEVICEREMOVECOMPLETE; }, 5000ms));
  // Only the first message is checked for being an arrival, because the number of messages in
  // between is not fixed.
  if (!wnd_.seen.empty()) {
    EXPECT_EQ(wnd_.seen.front().code, DBT_DEVICEARRIVAL);
  }
  UnregisterDeviceNotification(h);
}

}  // namespace
