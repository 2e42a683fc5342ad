/*
 * Lets windows ask for notice when a hidraw device is added or removed. The first registration
 * starts a udev monitor and a thread that polls it alongside a wake pipe. On each add or remove
 * event the thread posts WM_DEVICECHANGE to every registered window, with an lParam pointing at
 * one static HID broadcast record that stays valid after the post. The last unregistration wakes
 * the thread through the pipe, leaves the monitor and read end to it to release, and joins it
 * outside the lock.
 */
#include "platform/devices/devicenotify.h"

#include <fcntl.h>
#include <libudev.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/core/trace.h"
#include "platform/ui/msgqueue.h"

const GUID GUID_DEVINTERFACE_HID = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

namespace {

// What every HID notice points at: the class, without a device name.
const DEV_BROADCAST_DEVICEINTERFACE_A kHidBroadcast = {
    sizeof(DEV_BROADCAST_DEVICEINTERFACE_A), DBT_DEVTYP_DEVICEINTERFACE, 0, GUID_DEVINTERFACE_HID, {0}};

struct Registration {
  HWND hwnd;
};

// The monitor thread lives while at least one window is registered.
class HidMonitor {
 public:
  static HidMonitor& Get() {
    static HidMonitor* monitor = new HidMonitor;  // its thread may outlive static destruction
    return *monitor;
  }

  // The returned handle is the Registration's own address; registering one window twice gives two
  // handles and two messages for each event.
  HDEVNOTIFY Register(HWND hwnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!StartLocked()) return nullptr;
    auto* r = new Registration{hwnd};
    registrations_.push_back(r);
    return r;
  }

  bool Unregister(HDEVNOTIFY h) {
    std::thread ending;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Found by pointer value, so a handle never given out or already removed is refused without
      // being read.
      auto it = std::find(registrations_.begin(), registrations_.end(), h);
      if (it == registrations_.end()) return false;
      delete *it;
      registrations_.erase(it);
      if (registrations_.empty()) ending = StopLocked();
    }
    // Joined outside the lock because the thread's Deliver takes mutex_; joining while holding it
    // could wait forever on a thread that is waiting for that lock.
    if (ending.joinable()) ending.join();  // the thread only posts, it never waits on anyone
    return true;
  }

  void Deliver(zorbel::DeviceEvent event) {
    // Windows are copied under the lock and posted to outside it, so posting never holds up
    // Register or Unregister.
    std::vector<HWND> targets;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (Registration* r : registrations_) targets.push_back(r->hwnd);
    }
    const WPARAM code = event == zorbel::DeviceEvent::Arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
    for (HWND w : targets) ::PostMessage(w, WM_DEVICECHANGE, code, reinterpret_cast<LPARAM>(&kHidBroadcast));
  }

  bool Running(std::string* why) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!monitor_ && why) *why = why_;
    return monitor_ != nullptr;
  }

 private:
  HidMonitor() = default;

  // Without a udev daemon there are still the kernel's own events; with one, its events come
  // after the node's permissions are set, so the device can be opened at once.
  bool StartLocked() {
    // A running thread serves every further registration; udev_ is kept across stops for the next
    // start.
    if (thread_.joinable()) return true;
    if (!udev_) udev_ = udev_new();
    if (!udev_) {
      why_ = "udev is not available";
      SetLastError(ERROR_NOT_SUPPORTED);
      return false;
    }
    const bool daemon = ::access("/run/udev/control", F_OK) == 0;
    monitor_ = udev_monitor_new_from_netlink(udev_, daemon ? "udev" : "kernel");
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0 || ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
      why_ = "the device monitor cannot be started here";
      if (monitor_) udev_monitor_unref(monitor_);
      monitor_ = nullptr;
      SetLastError(ERROR_NOT_SUPPORTED);
      return false;
    }
    // Empty with a daemon; otherwise the notice that only kernel events arrive, which Running
    // reports only while no monitor runs.
    why_ = daemon ? "" : "no udev daemon: only the kernel's own device events are seen";
    // Monitor and read end are captured by value, so the thread keeps them after StopLocked clears
    // the members.
    thread_ = std::thread([this, m = monitor_, w = wake_[0]] { Run(m, w); });
    return true;
  }

  std::thread StopLocked() {
    char c = 'q';
    // One byte makes the thread's poll report the wake end, which ends its loop; the thread then
    // releases the monitor and read end.
    ssize_t ignored = ::write(wake_[1], &c, 1);
    (void)ignored;
    std::thread t = std::move(thread_);
    // The thread owns the monitor and the read end from here on.
    monitor_ = nullptr;
    ::close(wake_[1]);
    wake_[0] = wake_[1] = -1;
    return t;
  }

  void Run(udev_monitor* monitor, int wake) {
    const int fd = udev_monitor_get_fd(monitor);
    for (;;) {
      pollfd fds[2] = {{wake, POLLIN, 0}, {fd, POLLIN, 0}};
      // An interrupted poll just goes round again; any other poll error ends the thread.
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
      if (fds[0].revents) break;
      if (!(fds[1].revents & POLLIN)) continue;
      udev_device* dev = udev_monitor_receive_device(monitor);
      if (!dev) continue;
      const char* action = udev_device_get_action(dev);
      // Actions other than add and remove, such as change, are dropped.
      if (action && std::strcmp(action, "add") == 0)
        Deliver(zorbel::DeviceEvent::Arrival);
      else if (action && std::strcmp(action, "remove") == 0)
        Deliver(zorbel::DeviceEvent::Removal);
      udev_device_unref(dev);
    }
    udev_monitor_unref(monitor);
    ::close(wake);
  }

  std::mutex mutex_;
  std::vector<Registration*> registrations_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  std::thread thread_;
  int wake_[2] = {-1, -1};
  std::string why_ = "no window has registered";
};

}  // namespace

HDEVNOTIFY RegisterDeviceNotification(HANDLE hRecipient, LPVOID NotificationFilter, DWORD Flags) {
  const auto* filter = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(NotificationFilter);
  // Only the window-handle kind in the low two bits is taken, and the filter's size must reach at
  // least up to dbcc_name.
  if (!hRecipient || !filter || (Flags & 0x3) != DEVICE_NOTIFY_WINDOW_HANDLE ||
      filter->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
      filter->dbcc_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!(filter->dbcc_classguid == GUID_DEVINTERFACE_HID)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  HDEVNOTIFY h = HidMonitor::Get().Register(static_cast<HWND>(hRecipient));
  // On failure StartLocked has already set ERROR_NOT_SUPPORTED.
  if (h) SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY Handle) {
  if (HidMonitor::Get().Unregister(Handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

namespace zorbel {

// Posts the same messages the monitor thread would, to every registered window, without any udev
// event.
void DeliverHidDeviceEvent(DeviceEvent event) { HidMonitor::Get().Deliver(event); }

bool HidMonitorRunning(std::string* why) { return HidMonitor::Get().Running(why); }

}  // namespace zorbel
