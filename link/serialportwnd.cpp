#include "link/serialportwnd.h"

#include "platform/msg/msgqueue.h"

UINT CSerialPortWnd::GetDefaultComMsg() {
  static const UINT message = ::RegisterWindowMessage("CSerialWnd_DefaultComMsg");
  return message;
}

CSerialPortWnd::~CSerialPortWnd() { Close(); }

LONG CSerialPortWnd::Open(LPCTSTR device, HWND hwndDest, UINT nComMsg, LPARAM lParam, DWORD inQueue,
                          DWORD outQueue) {
  if (IsOpen()) return ERROR_ALREADY_INITIALIZED;
  // Set before the listener starts, so that its first event already has somewhere to go.
  m_hwndDest = hwndDest;
  m_nComMsg = nComMsg ? nComMsg : GetDefaultComMsg();
  m_lParam = lParam;
  const LONG result = CSerial::Open(device, inQueue, outQueue, true);
  if (result != ERROR_SUCCESS) m_hwndDest = nullptr;
  return result;
}

LONG CSerialPortWnd::Close() {
  const LONG result = CSerial::Close();
  m_hwndDest = nullptr;
  return result;
}

void CSerialPortWnd::OnEvent(EEvent event, WORD error) {
  if (m_hwndDest) ::PostMessage(m_hwndDest, m_nComMsg, MAKEWPARAM(event, error), m_lParam);
}
