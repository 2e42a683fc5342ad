// The box as the one device of the HID library's stand-in (tests/hidstandin): plugged in for as
// long as this object lives, on a Unix socket at `path` that the program finds through the
// stand-in's variable (hidstandin::kSocketVariable). Each open of the device is a connection of
// its own; every output report written goes to the engine, every answer comes back as one input
// report. Destroying the object is pulling the plug: open handles fail from then on.
//
//   boxsim::HidSocketBox usb(box, home / "usb");     // then start the program with
//                                                     // BOXSIM_HID_SOCKET=<path> and the stand-in
#pragma once

#include <string>

#include "tests/boxsim/hidbox.h"
#include "tests/boxsim/streambox.h"

namespace boxsim {

class HidSocketBox : public SocketBox {
 public:
  HidSocketBox(BoxEngine& engine, std::string path, unsigned short vendorId = HidBox::kVendorId,
               unsigned short productId = HidBox::kProductId);
  ~HidSocketBox();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace boxsim
