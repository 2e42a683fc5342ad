// The application's serial port: the serial kit's window-message port, whose listener thread posts
// the registered message "CSerialWnd_DefaultComMsg" (WM_SERIAL_EVENT) to the window given at open,
// wParam = MAKEWPARAM(event bits, error).
#pragma once

#include "platform/serial/serialwnd.h"

class CSerialPortWnd : public CSerialWnd {
 public:
  // WM_SERIAL_EVENT.
  static UINT GetDefaultComMsg() { return CSerialWnd::mg_nDefaultComMsg; }
};

namespace zorbel::link {

// The error value a serial event carries when a blocking port call ran out of time.
constexpr WORD kSerialTimeOutError = 1460;

// Tells the user a port call timed out with the message box "Time out". A box already up is
// enough: events that come while it shows add no second one. Call it without holding the command
// channel's lock: the box runs its own message loop.
void ShowSerialTimeOut();

}  // namespace zorbel::link
