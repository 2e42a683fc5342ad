// The system HID library's functions that the program calls, for end-to-end tests: built as a
// library of the same name, found first through LD_LIBRARY_PATH in the program's environment only,
// so that the program's own HID code runs unchanged from hid_enumerate to the report it decodes.
// The one device it knows is the simulated box behind the socket of protocol.h.
#include <hidapi.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "tests/hidstandin/protocol.h"

struct hid_device_ {
  int fd = -1;
  bool nonblocking = false;
  // What the last call on the device found wrong, as hid_error gives it.
  const wchar_t* error = nullptr;
};

namespace {

using hidstandin::kGreetingBytes;
using hidstandin::kInputReportBytes;
using hidstandin::kOutputReportBytes;

// The box takes a moment to accept on a loaded machine; a box that never greets is no device.
constexpr int kGreetingWaitMs = 10'000;
constexpr std::size_t kGreetingMax = 256;

struct Device {
  int fd = -1;
  unsigned short vendor = 0, product = 0;
  std::string name;
};

const char* SocketPath() {
  const char* path = std::getenv(hidstandin::kSocketVariable);
  return path && *path && std::strlen(path) < sizeof(sockaddr_un::sun_path) ? path : nullptr;
}

// Connects to the box and reads its greeting; fd -1 when no box is plugged in.
Device Connect() {
  Device d;
  const char* path = SocketPath();
  if (!path) return d;
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return d;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path);
  pollfd p{fd, POLLIN, 0};
  unsigned char greeting[kGreetingMax];
  ssize_t n = -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::poll(&p, 1, kGreetingWaitMs) == 1)
    n = ::recv(fd, greeting, sizeof greeting, 0);
  if (n < static_cast<ssize_t>(kGreetingBytes)) {
    ::close(fd);
    return d;
  }
  d.fd = fd;
  d.vendor = static_cast<unsigned short>(greeting[0] | greeting[1] << 8);
  d.product = static_cast<unsigned short>(greeting[2] | greeting[3] << 8);
  d.name.assign(reinterpret_cast<const char*>(greeting) + kGreetingBytes,
                static_cast<std::size_t>(n) - kGreetingBytes);
  return d;
}

bool Matches(const Device& d, unsigned short vendor, unsigned short product) {
  return (vendor == 0 || vendor == d.vendor) && (product == 0 || product == d.product);
}

wchar_t* Wide(const std::string& s) {
  auto* w = static_cast<wchar_t*>(std::calloc(s.size() + 1, sizeof(wchar_t)));
  if (w)
    for (std::size_t i = 0; i < s.size(); ++i) w[i] = static_cast<unsigned char>(s[i]);
  return w;
}

}  // namespace

extern "C" {

int hid_init(void) { return 0; }

int hid_exit(void) { return 0; }

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
  Device d = Connect();
  if (d.fd < 0) return nullptr;
  ::close(d.fd);
  if (!Matches(d, vendor_id, product_id)) return nullptr;
  auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
  if (!info) return nullptr;
  info->path = ::strdup(SocketPath());
  info->vendor_id = d.vendor;
  info->product_id = d.product;
  info->serial_number = Wide("");
  info->release_number = 0x0100;
  info->manufacturer_string = Wide("boxsim");
  info->product_string = Wide(d.name);
  info->interface_number = 0;
  info->bus_type = HID_API_BUS_USB;
  return info;
}

void hid_free_enumeration(hid_device_info* devs) {
  while (devs) {
    hid_device_info* next = devs->next;
    std::free(devs->path);
    std::free(devs->serial_number);
    std::free(devs->manufacturer_string);
    std::free(devs->product_string);
    std::free(devs);
    devs = next;
  }
}

// The box has no serial number, so a device asked for by one is never it.
hid_device* hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number) {
  if (serial_number && *serial_number) return nullptr;
  Device d = Connect();
  if (d.fd < 0) return nullptr;
  if (!Matches(d, vendor_id, product_id)) {
    ::close(d.fd);
    return nullptr;
  }
  auto* device = new hid_device;
  device->fd = d.fd;
  return device;
}

int hid_set_nonblocking(hid_device* dev, int nonblock) {
  if (!dev) return -1;
  dev->nonblocking = nonblock != 0;
  return 0;
}

// 0 when no report came in time, -1 once the box is gone, as the system library does after an unplug.
int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds) {
  if (!dev || !data) return -1;
  pollfd p{dev->fd, POLLIN, 0};
  const int ready = ::poll(&p, 1, milliseconds);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return 0;
  if (ready < 0) return -1;
  unsigned char report[kInputReportBytes];
  const ssize_t n = ::recv(dev->fd, report, sizeof report, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  if (n <= 0) return -1;
  const std::size_t copied = std::min(static_cast<std::size_t>(n), length);
  std::memcpy(data, report, copied);
  return static_cast<int>(copied);
}

int hid_read(hid_device* dev, unsigned char* data, size_t length) {
  return hid_read_timeout(dev, data, length, dev && dev->nonblocking ? 0 : -1);
}

// The box has one unnumbered output report: report id 0 and the report's bytes, nothing else, as
// the system library refuses on such a device.
int hid_write(hid_device* dev, const unsigned char* data, size_t length) {
  if (!dev || !data) return -1;
  dev->error = nullptr;
  if (length != kOutputReportBytes + 1) {
    dev->error = L"hid_write: the device's output report is 64 bytes after report id 0";
    return -1;
  }
  if (data[0] != 0) {
    dev->error = L"hid_write: the device has no numbered reports; report id must be 0";
    return -1;
  }
  const ssize_t n = ::send(dev->fd, data, length, MSG_NOSIGNAL);
  if (n < 0) {
    dev->error = L"hid_write: the device is gone";
    return -1;
  }
  return static_cast<int>(n);
}

const wchar_t* hid_error(hid_device* dev) {
  if (dev && dev->error) return dev->error;
  return L"Success";
}

void hid_close(hid_device* dev) {
  if (!dev) return;
  ::close(dev->fd);
  delete dev;
}

}  // extern "C"
