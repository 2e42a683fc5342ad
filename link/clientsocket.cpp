/*
 * Wraps a blocking TCP client socket so each connect, send and receive is timed from its start and
 * cut short by the message pump once the clock has moved on. SetTimeOut records the start and arms
 * the check, the call runs, then KillTimeOut disarms it. While a call blocks, OnMessagePending
 * runs the check whenever a timer message waits. Received bytes go from OnReceive to the command
 * channel's TCP decoder.
 */
#include "link/clientsocket.h"

#include "link/command.h"
#include "platform/core/trace.h"
#include "platform/ui/msgqueue.h"

namespace {
// More than one whole second: two steps of the one-second clock.
constexpr std::time_t kTimeOutSeconds = 1;
}  // namespace

CClientSocket::CClientSocket() = default;

CClientSocket::~CClientSocket() { Close(); }

BOOL CClientSocket::Create(UINT nSocketPort, int nSocketType, LPCTSTR lpszSocketAddress) {
  if (m_hSocket != INVALID_SOCKET) Close();
  return CSocket::Create(nSocketPort, nSocketType, lpszSocketAddress);
}

void CClientSocket::SetTimeOut(UINT /*nMilliseconds*/) {
  m_tmStart = CTime::GetCurrentTime();
  m_bTimeOutArmed = TRUE;
}

void CClientSocket::KillTimeOut() { m_bTimeOutArmed = FALSE; }

BOOL CClientSocket::Connect(LPCTSTR lpszHostAddress, UINT nHostPort) {
  SetTimeOut(1000);
  const BOOL connected = CSocket::Connect(lpszHostAddress, nHostPort);
  KillTimeOut();
  return connected;
}

int CClientSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  SetTimeOut(1000);
  const int sent = CSocket::Send(lpBuf, nBufLen, nFlags);
  KillTimeOut();
  // A partial send closes the link. For example, a 9-byte packet with 5 sent returns SOCKET_ERROR.
  // An empty buffer is exempt from this check.
  if (sent != nBufLen && nBufLen > 0) {
    // Part of the packet may have gone out; the box would read the rest of the stream wrongly.
    TRACE("TCP send of %d bytes ended after %d; closing the link\n", nBufLen, sent);
    Close();
    return SOCKET_ERROR;
  }
  return sent;
}

int CClientSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  SetTimeOut(1000);
  const int received = CSocket::Receive(lpBuf, nBufLen, nFlags);
  KillTimeOut();
  return received;
}

void CClientSocket::OnReceive(int nErrorCode) {
  // This goes through the timed Receive above. Zero or SOCKET_ERROR reaches no decoder.
  const int n = Receive(m_byReceive, kReceiveBytes, 0);
  if (n > 0 && m_pCommand) m_pCommand->ReceiveTcp(m_byReceive, n);
  CSocket::OnReceive(nErrorCode);
}

BOOL CClientSocket::OnMessagePending() {
  MSG msg;
  if (m_bTimeOutArmed && ::PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) {
    m_tsElapsed = CTime::GetCurrentTime() - m_tmStart;
    // The elapsed time is counted in whole clock seconds. From a start at 10 s, a reading at 11 s
    // keeps waiting, while one at 12 s cancels.
    if (m_tsElapsed.GetTotalSeconds() > kTimeOutSeconds) {
      ::PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE);
      CancelBlockingCall();
      return FALSE;
    }
  }
  return CSocket::OnMessagePending();
}
