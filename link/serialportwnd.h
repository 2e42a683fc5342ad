// The application's serial port: the serial kit's port that reports its events to a window by
// posting the registered message "CSerialWnd_DefaultComMsg" (WM_SERIAL_EVENT) from its listener
// thread, wParam = MAKEWPARAM(event bits, error), lParam as given at open.
#pragma once

#include "platform/core/types.h"
#include "platform/serial/serial.h"

class CSerialPortWnd : public CSerial {
 public:
  // The registered message the port posts when no other is given at open.
  static UINT GetDefaultComMsg();

  CSerialPortWnd() = default;
  ~CSerialPortWnd() override;

  // Opens the port and reports its events to hwndDest with nComMsg (0: the default message).
  LONG Open(LPCTSTR device, HWND hwndDest, UINT nComMsg = 0, LPARAM lParam = 0, DWORD inQueue = 0,
            DWORD outQueue = 0);
  LONG Close() override;

  HWND GetTargetWindow() const { return m_hwndDest; }

 protected:
  void OnEvent(EEvent event, WORD error) override;

 private:
  using CSerial::Open;

  // Written by the UI thread only while the listener is stopped.
  HWND m_hwndDest = nullptr;
  UINT m_nComMsg = 0;
  LPARAM m_lParam = 0;
};
