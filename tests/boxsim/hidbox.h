// The box as a USB HID device on the platform's in-process HID bus: the editor's HID code opens it by
// the box's vendor and product ids through the HID function table. Every output report written goes
// to the engine; every answer comes back as one 64-byte input report.
//
//   zorbel::InProcessHid bus;               // installs itself as the HID table
//   boxsim::BoxEngine box;
//   boxsim::HidBox usb(box, bus);           // plugged in at once
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/hid/inprocesshid.h"
#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/outbox.h"

namespace boxsim {

class HidBox {
 public:
  static constexpr unsigned short kVendorId = BOXSIM_USB_VID;
  static constexpr unsigned short kProductId = BOXSIM_USB_PID;

  HidBox(BoxEngine& engine, zorbel::InProcessHid& bus, std::string path = "boxsim-hid",
         unsigned short vendorId = kVendorId, unsigned short productId = kProductId);
  ~HidBox();  // unplugs
  HidBox(const HidBox&) = delete;
  HidBox& operator=(const HidBox&) = delete;

  const std::string& Path() const { return path_; }
  void Plug();
  void Unplug();
  bool Plugged() const { return plugged_; }
  // Sends one input report the editor did not ask for, now.
  void Inject(const Bytes& report);
  // Answers not yet handed to the bus (held back by latency or split gaps).
  bool Idle() const;
  // Every answer due by `nowMicros` is on the bus (none held back or on its way there).
  bool Delivered(std::uint64_t nowMicros) const;
  // Input reports put on the bus since construction, injected ones included.
  int ReportsPushed() const { return pushed_; }

 private:
  void OnWrite(const unsigned char* report, std::size_t length);
  void Push(const Bytes& report);
  // Takes the answers due now off the outbox and puts them on the bus; called with `lock` held.
  void PushDue(std::unique_lock<std::mutex>& lock);
  void Run();

  zorbel::InProcessHid& bus_;
  std::string path_;
  unsigned short vendorId_;
  unsigned short productId_;
  std::atomic<bool> plugged_{false};
  mutable std::mutex mutex_;  // session and outbox: writes come on the editor's threads
  std::condition_variable wake_;
  BoxSession session_;
  Outbox out_;
  int pushing_ = 0;  // answers taken off the outbox and not yet on the bus
  std::atomic<int> pushed_{0};
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace boxsim
