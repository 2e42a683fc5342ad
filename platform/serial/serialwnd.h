// CSerialWnd: a serial port whose listener posts each event to a window, as the registered
// message "CSerialWnd_DefaultComMsg" (or a message of the caller's choosing) with
// wParam = MAKEWPARAM(event bits, error) and the lParam given at open. The window's thread
// handles them in its own message loop.
#pragma once

#include <mutex>

#include "platform/serial/serial.h"
#include "platform/ui/msgdefs.h"

class CSerialWnd : public CSerial {
 public:
  // RegisterWindowMessage("CSerialWnd_DefaultComMsg").
  static const UINT mg_nDefaultComMsg;

  CSerialWnd();
  ~CSerialWnd() override;

  // nComMsg 0 (WM_NULL) posts the registered default message.
  LONG Open(LPCTSTR device, HWND hwndDest, UINT nComMsg = WM_NULL, LPARAM lParam = 0, DWORD dwInQueue = 0,
            DWORD dwOutQueue = 0);
  // Stops the listener first, so nothing is posted after Close returns.
  LONG Close() override;

 protected:
  void OnEvent(EEvent event, WORD error) override;

 private:
  using CSerial::Open;

  std::mutex target_mutex_;
  HWND hwnd_ = nullptr;
  UINT message_ = 0;
  LPARAM lparam_ = 0;
};
