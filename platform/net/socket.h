// TCP client sockets of the class library. CAsyncSocket reports readiness through notices that a
// poll thread posts to a hidden window of the thread that created the socket, so OnReceive,
// OnConnect and OnClose run on that thread. CSocket adds blocking calls: while Connect, Send or
// Receive waits, the calling thread keeps handling sent messages, socket notices and paint, and
// calls OnMessagePending, from which CancelBlockingCall ends the wait with WSAEINTR. Other
// messages, timers among them, stay queued.
// Addresses are numeric IPv4 only ("192.168.1.100"); no name lookups are made.
#pragma once

// SOCK_STREAM, which the program passes to Create, is the system's own value.
#include <sys/socket.h>

#include "platform/core/object.h"
#include "platform/core/types.h"

typedef UINT_PTR SOCKET;
constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
};

// Starts the socket layer; FALSE when it cannot (the program then ends).
BOOL AfxSocketInit(WSADATA* data = nullptr);
int WSAGetLastError();

class CAsyncSocket : public CObject {
  DECLARE_DYNAMIC(CAsyncSocket)

 public:
  CAsyncSocket();
  ~CAsyncSocket() override;
  CAsyncSocket(const CAsyncSocket&) = delete;
  CAsyncSocket& operator=(const CAsyncSocket&) = delete;

  SOCKET m_hSocket = INVALID_SOCKET;
  operator SOCKET() const { return m_hSocket; }

  // A stream socket, bound when a port or address is given, reporting `events`.
  BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM,
              long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
              LPCTSTR lpszSocketAddress = nullptr);
  BOOL AsyncSelect(long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
  // Without blocking: FALSE with WSAEWOULDBLOCK while the connection is being made; OnConnect
  // follows.
  virtual BOOL Connect(LPCTSTR lpszHostAddress, UINT nHostPort);
  // The count sent or received, SOCKET_ERROR with the reason in GetLastError(). Receive returns 0
  // once the peer has closed. A Receive or a blocked Send asks for the next notice.
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
  virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
  // Harmless when nothing is open. Notices still queued for the socket are dropped.
  virtual void Close();

  static int GetLastError();

  virtual void OnReceive(int nErrorCode);
  virtual void OnSend(int nErrorCode);
  virtual void OnOutOfBandData(int nErrorCode);
  virtual void OnAccept(int nErrorCode);
  virtual void OnConnect(int nErrorCode);
  virtual void OnClose(int nErrorCode);

 protected:
  int Fd() const;
  // Lets the socket report `event` again (after the program took the data).
  void Rearm(long event);
};

class CSocket : public CAsyncSocket {
  DECLARE_DYNAMIC(CSocket)

 public:
  CSocket();
  ~CSocket() override;

  BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LPCTSTR lpszSocketAddress = nullptr);
  // Blocks until connected, refused or cancelled.
  BOOL Connect(LPCTSTR lpszHostAddress, UINT nHostPort) override;
  // Blocks until every byte is sent (or cancelled).
  int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
  // Blocks until some bytes arrive, the peer closes (0) or the call is cancelled.
  int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
  void Close() override;

  BOOL IsBlocking() const { return m_bBlocking; }
  // Ends the blocking call in progress: it fails with WSAEINTR.
  void CancelBlockingCall();

 protected:
  // Called over and over while a blocking call waits.
  virtual BOOL OnMessagePending();

 private:
  // Waits for `events` (poll flags) on the socket, pumping; false when cancelled.
  bool WaitBlocking(short events);

  bool m_bBlocking = false;
  bool m_bCancelled = false;
};
