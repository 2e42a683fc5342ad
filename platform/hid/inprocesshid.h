// An in-process HID bus for tests and the box simulator: while an InProcessHid object lives, the HID
// table (hidtable.h) talks to the devices plugged into it instead of the system's. Only one may live
// at a time. The "box side" pushes input reports and sees every output report written.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hid/hidtable.h"

namespace zorbel {

class InProcessHid {
 public:
  struct DeviceSpec {
    unsigned short vendor_id = 0;
    unsigned short product_id = 0;
    std::string path;  // unique on the bus
    std::wstring manufacturer;
    std::wstring product;
    std::wstring serial_number;
    unsigned short release_number = 0x0100;
    int interface_number = 0;
    std::size_t input_report_size = 64;  // data bytes of one input report
  };
  // Runs on the writing thread with each output report as written (byte 0 = report id).
  // It may push input reports (the answer) from inside.
  using WriteHandler = std::function<void(const unsigned char* report, std::size_t length)>;

  InProcessHid();   // installs itself as the HID table
  ~InProcessHid();  // restores the system table; handles still open become invalid
  InProcessHid(const InProcessHid&) = delete;
  InProcessHid& operator=(const InProcessHid&) = delete;

  void Plug(const DeviceSpec& spec);
  // The device leaves the bus: it is no longer listed or opened, and reads and writes on handles
  // still open to it fail with -1, as after a real unplug.
  void Unplug(const std::string& path);
  void SetWriteHandler(WriteHandler handler);
  // Queues one input report for the host; `path` empty means the first plugged device. Longer
  // reports are cut to the device's input report size.
  void PushInputReport(const unsigned char* data, std::size_t length, const std::string& path = {});
  // Output reports written so far, oldest first; taking them empties the record.
  std::vector<std::vector<unsigned char>> TakeWrittenReports();
  // Makes every open fail, as when the device node is not accessible.
  void SetOpenFails(bool fails);

  // Observations for tests.
  int OpenHandleCount() const;
  int ExitCount() const;
  // Calls made through a handle after it was closed: always a fault of the caller.
  int UseAfterCloseCount() const;
  // Reads that returned a report.
  int ReportsRead() const;
  std::size_t PendingInputReports(const std::string& path = {}) const;
  // Non-blocking mode of the most recently opened handle.
  bool LastHandleNonblocking() const;

 private:
  struct Device;
  struct Handle;
  static InProcessHid* Active();

  static int Init();
  static int Exit();
  static HidDeviceInfo* Enumerate(unsigned short vendor_id, unsigned short product_id);
  static void FreeEnumeration(HidDeviceInfo* list);
  static HidDevice* Open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial);
  static int SetNonblocking(HidDevice* device, int nonblocking);
  static int Read(HidDevice* device, unsigned char* data, std::size_t length);
  static int ReadTimeout(HidDevice* device, unsigned char* data, std::size_t length, int ms);
  static int Write(HidDevice* device, const unsigned char* data, std::size_t length);
  static void Close(HidDevice* device);

  Device* FindLocked(const std::string& path) const;
  int DoRead(Handle* h, unsigned char* data, std::size_t length, int ms);

  HidApi table_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<Device>> devices_;
  std::vector<std::unique_ptr<Handle>> handles_;  // kept until destruction to catch late calls
  WriteHandler write_handler_;
  std::vector<std::vector<unsigned char>> written_;
  bool open_fails_ = false;
  int exit_count_ = 0;
  int use_after_close_ = 0;
  int reports_read_ = 0;
};

}  // namespace zorbel
