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
