// USB HID access through one narrow table of functions. Production binds the system's HID library
// (hidraw back end); tests install an in-process device behind the same table (inprocesshid.h).
// Callers never see the library's own types: the device handle is opaque and the device list is ours.
#pragma once

#include <cstddef>
#include <string>

namespace zorbel {

// An open HID device. Opaque: only the table that opened it knows what it is.
struct HidDevice;

// One entry of a device listing; entries are chained through `next`.
struct HidDeviceInfo {
  std::string path;
  unsigned short vendor_id = 0;
  unsigned short product_id = 0;
  std::wstring serial_number;
  unsigned short release_number = 0;
  std::wstring manufacturer_string;
  std::wstring product_string;
  unsigned short usage_page = 0;
  unsigned short usage = 0;
  int interface_number = -1;
  HidDeviceInfo* next = nullptr;
};

// The functions, with the library's conventions: 0 / a count for success, -1 for failure.
struct HidApi {
  int (*init)();
  int (*exit)();
  // vendor 0 and product 0 list every device. The list belongs to the caller until free_enumeration.
  HidDeviceInfo* (*enumerate)(unsigned short vendor_id, unsigned short product_id);
  void (*free_enumeration)(HidDeviceInfo* list);
  // serial_number may be null (first device with the ids). Null result: no such device or no access.
  HidDevice* (*open)(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number);
  int (*set_nonblocking)(HidDevice* device, int nonblocking);
  // Reads one input report without its report-id byte. Returns the number of bytes, 0 when nothing
  // arrived (non-blocking mode or time-out), -1 on an error such as an unplugged device.
  int (*read)(HidDevice* device, unsigned char* data, std::size_t length);
  // As read, waiting at most `milliseconds` (-1: without limit).
  int (*read_timeout)(HidDevice* device, unsigned char* data, std::size_t length, int milliseconds);
  // Writes one output report; data[0] is the report id (0 when the device numbers no reports).
  // Returns the number of bytes written or -1.
  int (*write)(HidDevice* device, const unsigned char* data, std::size_t length);
  void (*close)(HidDevice* device);
};

// The table in force: the system library unless a test installed another.
const HidApi& Hid();
// Installs `api` (nullptr restores the system library). The caller keeps the table alive.
void SetHidApi(const HidApi* api);
// The table bound to the system library.
const HidApi& SystemHidApi();

}  // namespace zorbel
