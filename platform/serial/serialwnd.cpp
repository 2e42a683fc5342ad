/*
 * Delivers the port's events to a window as posted messages. Open stores the target under
 * target_mutex_ before the base Open starts the listener, and OnEvent copies it under that lock
 * and posts outside it, so the listener never waits on the window's thread.
 */
#include "platform/serial/serialwnd.h"

#include "platform/ui/msgqueue.h"

const UINT CSerialWnd::mg_nDefaultComMsg = ::RegisterWindowMessage("CSerialWnd_DefaultComMsg");

CSerialWnd::CSerialWnd() = default;

CSerialWnd::~CSerialWnd() { Close(); }

LONG CSerialWnd::Open(LPCTSTR device, HWND hwndDest, UINT nComMsg, LPARAM lParam, DWORD dwInQueue,
                      DWORD dwOutQueue) {
  if (IsOpen()) return ERROR_ALREADY_INITIALIZED;
  if (!hwndDest) return ERROR_INVALID_PARAMETER;
  {
    std::lock_guard<std::mutex> lock(target_mutex_);
    hwnd_ = hwndDest;
    message_ = nComMsg ? nComMsg : mg_nDefaultComMsg;
    lparam_ = lParam;
  }
  return CSerial::Open(device, dwInQueue, dwOutQueue);
}

LONG CSerialWnd::Close() {
  LONG r = CSerial::Close();
  std::lock_guard<std::mutex> lock(target_mutex_);
  hwnd_ = nullptr;
  return r;
}

void CSerialWnd::OnEvent(EEvent event, WORD error) {
  HWND hwnd;
  UINT message;
  LPARAM lparam;
  {
    std::lock_guard<std::mutex> lock(target_mutex_);
    hwnd = hwnd_;
    message = message_;
    lparam = lparam_;
  }
  // A null target drops the event instead of posting it.
  if (hwnd) ::PostMessage(hwnd, message, MAKEWPARAM(static_cast<WORD>(event), error), lparam);
}
