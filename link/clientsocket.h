// The TCP link to the box's network module: a blocking client socket that hands every block of
// received bytes to the command channel's TCP decoder, and whose blocking calls are cut short once
// more than a second has passed and a timer message is waiting, so the UI thread is never held long.
#pragma once

#include "platform/core/ctime.h"
#include "platform/core/types.h"
#include "platform/net/socket.h"

class CCommand;

class CClientSocket : public CSocket {
 public:
  static constexpr int kReceiveBytes = 400;

  CClientSocket();
  ~CClientSocket() override;

  // Closes a socket still open from an earlier attempt first, so it is never created twice.
  BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LPCTSTR lpszSocketAddress = nullptr);
  // Arms the blocking-call time-out (fixed at one second; the argument is not used) from now.
  void SetTimeOut(UINT nMilliseconds);
  // Disarms it: a later blocking call is not cut short by a stale start time.
  void KillTimeOut();
  BOOL IsTimeOutArmed() const { return m_bTimeOutArmed; }

  // Each blocking call runs with the time-out armed from its start and disarmed at its end.
  BOOL Connect(LPCTSTR lpszHostAddress, UINT nHostPort) override;
  // A packet goes out whole or the link is closed: a cut packet must never reach the box. Returns
  // the count sent, or SOCKET_ERROR.
  int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
  int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;

  void OnReceive(int nErrorCode) override;

  CCommand* m_pCommand = nullptr;
  BYTE m_byReceive[kReceiveBytes] = {};

 protected:
  BOOL OnMessagePending() override;

  BOOL m_bTimeOutArmed = FALSE;
  CTime m_tmStart;
  CTimeSpan m_tsElapsed;
};
