/*
 * Maps a Winsock-style socket API onto nonblocking POSIX TCP sockets. Create makes the descriptor
 * and registers it with the process-wide Poller, which returns a SOCKET id. Every later call turns
 * that id back into a descriptor through the poller, so the id of a closed socket stops resolving.
 * The poll thread turns readiness into kSocketNotify messages posted to the hidden SocketWindow of
 * the thread that selected the socket, and WindowProc calls the matching On* handler. Receive and
 * a would-block Send re-arm the event that its notice disarmed. CSocket builds blocking calls on
 * top by polling in short slices and dispatching only socket notices and paint.
 */
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/core/trace.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)
IMPLEMENT_DYNAMIC(CSocket, CAsyncSocket)

namespace {

// Notices to the hidden socket window: wParam = socket, lParam = MAKELPARAM(event, error).
constexpr UINT kSocketNotify = 0x0373;
// WaitBlocking polls the descriptor this long per round and serves messages in between, so a
// cancel is noticed within about one slice.
constexpr int kPumpSliceMs = 5;

// The socket has a connected peer.
bool HasPeer(int fd) {
  sockaddr_storage peer;
  socklen_t len = sizeof peer;
  // getpeername fails on a socket whose connect failed or has not finished, so this tells a
  // finished connection from a refused one without reading SO_ERROR.
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0;
}

// EAGAIN and EINPROGRESS both become WSAEWOULDBLOCK, which is how callers learn that a nonblocking
// connect or send must wait. Any errno not listed, such as ENOMEM, reads as WSAENETDOWN.
int WsaFromErrno(int e) {
  switch (e) {
    case EINTR:
      return WSAEINTR;
    case EACCES:
    case EPERM:
      return WSAEACCES;
    case EINVAL:
      return WSAEINVAL;
    case EMFILE:
    case ENFILE:
      return WSAEMFILE;
    case EAGAIN:
      return WSAEWOULDBLOCK;
    case EINPROGRESS:
      return WSAEWOULDBLOCK;
    case EALREADY:
      return WSAEALREADY;
    case EBADF:
    case ENOTSOCK:
      return WSAENOTSOCK;
    case EAFNOSUPPORT:
      return WSAEAFNOSUPPORT;
    case EADDRINUSE:
      return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
      return WSAEADDRNOTAVAIL;
    case ENETUNREACH:
      return WSAENETUNREACH;
    case ECONNABORTED:
      return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
      return WSAECONNRESET;
    case EISCONN:
      return WSAEISCONN;
    case ENOTCONN:
      return WSAENOTCONN;
    case ESHUTDOWN:
      return WSAESHUTDOWN;
    case ETIMEDOUT:
      return WSAETIMEDOUT;
    case ECONNREFUSED:
      return WSAECONNREFUSED;
    case EHOSTUNREACH:
      return WSAEHOSTUNREACH;
    default:
      return WSAENETDOWN;
  }
}

// Socket errors share the thread's last-error slot, so WSAGetLastError returns whatever was set
// last on this thread.
void SetWsaError(int code) { SetLastError(static_cast<DWORD>(code)); }

// A null or empty host means any local address, which lets Create bind to a port alone. inet_pton
// accepts only dotted IPv4 text, so a name like "localhost" returns false. A port such as 70000
// also returns false.
bool ParseAddress(LPCTSTR host, UINT port, sockaddr_in* out) {
  std::memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_port = htons(static_cast<uint16_t>(port));
  if (!host || !*host) {
    out->sin_addr.s_addr = htonl(INADDR_ANY);
    return port <= 0xFFFF;
  }
  return port <= 0xFFFF && inet_pton(AF_INET, host, &out->sin_addr) == 1;
}

// The hidden window of a thread that owns sockets; notices for its sockets are handled here.
class SocketWindow : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Per-socket state, guarded by the poller's mutex. armed only ever gains bits that are also in
// selected. Collect clears an armed bit when it posts that event's notice.
struct Entry {
  int fd = -1;
  CAsyncSocket* owner = nullptr;
  HWND hwnd = nullptr;
  long selected = 0;  // events the program asked for
  long armed = 0;     // events the poller may report now
  bool connected = false;
  bool data_pending = false;  // reported or seen, and not yet received by the program
  // Once set, Run no longer asks for POLLIN on behalf of FD_CLOSE alone, so a hung-up descriptor
  // cannot keep poll returning at once.
  bool eof_reported = false;
};

// One poll thread for every socket of the process. Each readiness is reported once and then
// disarmed until the program has acted on it (a Receive, or a Send that would block).
class Poller {
 public:
  static Poller& Get() {
    static Poller* poller = new Poller;  // lives to the end of the process with its thread
    return *poller;
  }

  // Ids start at 1 and only grow, so no later socket reuses an id, and WindowProc relies on this
  // to drop stale notices. A new entry has no window and nothing armed, so Run skips it until
  // Select.
  SOCKET Add(int fd, CAsyncSocket* owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    SOCKET id = next_id_++;
    entries_[id] = Entry{};
    entries_[id].fd = fd;
    entries_[id].owner = owner;
    return id;
  }
  // The wake makes Run rebuild its pollfd list without this descriptor. Results for ids that are
  // gone are skipped in Run.
  void Remove(SOCKET id) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(id);
    WakeLocked();
  }
  int FdOf(SOCKET id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    return it == entries_.end() ? -1 : it->second.fd;
  }
  CAsyncSocket* OwnerOf(SOCKET id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.owner;
  }
  bool Select(SOCKET id, HWND hwnd, long events) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    it->second.hwnd = hwnd;
    it->second.selected = events;
    // Client sockets never listen, so accepting is never watched: an armed interest that cannot
    // produce a notice would keep poll returning at once and the thread would spin.
    it->second.armed = it->second.connected ? events & (FD_READ | FD_CLOSE) : 0;
    // Starting here lets sockets work even when AfxSocketInit was not called. The wake makes Run
    // pick up the new armed set.
    StartLocked();
    WakeLocked();
    return true;
  }
  // Called through Rearm. Bits not in selected are dropped: with READ|CLOSE selected,
  // Arm(FD_WRITE) arms nothing. Clearing data_pending lets FD_CLOSE ask for POLLIN again.
  void Arm(SOCKET id, long events) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    it->second.armed |= events & it->second.selected;
    if (events & FD_READ) it->second.data_pending = false;
    WakeLocked();
  }
  // Reading and closing are watched only once a connection exists: an unconnected socket looks
  // hung up to poll.
  void MarkConnected(SOCKET id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    it->second.connected = true;
    it->second.armed |= it->second.selected & (FD_READ | FD_CLOSE);
    WakeLocked();
  }
  bool Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    return StartLocked();
  }

 private:
  Poller() = default;

  // If pipe2 fails, started_ stays false, no thread runs and WakeLocked writes nothing.
  // AfxSocketInit then returns FALSE.
  bool StartLocked() {
    if (started_) return true;
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    std::thread([this] { Run(); }).detach();
    started_ = true;
    return true;
  }
  // The pipe is nonblocking, so this never blocks. When the write fails because the pipe is full,
  // a wake byte is already waiting.
  void WakeLocked() {
    if (!started_) return;
    char c = 1;
    ssize_t ignored = ::write(wake_[1], &c, 1);
    (void)ignored;
  }

  struct Notice {
    HWND hwnd;
    SOCKET id;
    long event;
    int error;
  };

  // Each round rebuilds the pollfd list under the lock and then polls without the lock and without
  // a timeout. Changes to entries are therefore seen only after a wake byte arrives. Slot 0 is the
  // wake pipe, and ids[0] is a placeholder that keeps both vectors aligned.
  void Run() {
    std::vector<pollfd> fds;
    std::vector<SOCKET> ids;
    for (;;) {
      fds.assign(1, pollfd{wake_[0], POLLIN, 0});
      ids.assign(1, 0);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, e] : entries_) {
          short want = 0;
          // FD_CLOSE alone asks for POLLIN only while no data is pending and no end was reported.
          // Otherwise unread data or a hung-up socket would make poll return at once, round after
          // round.
          if ((e.armed & FD_READ) || ((e.armed & FD_CLOSE) && !e.data_pending && !e.eof_reported))
            want |= POLLIN;
          if (e.armed & (FD_WRITE | FD_CONNECT)) want |= POLLOUT;
          // Sockets with nothing armed or with no window yet are left out of the poll.
          if (!want || !e.hwnd) continue;
          fds.push_back(pollfd{e.fd, want, 0});
          ids.push_back(id);
        }
      }
      // Any poll error other than EINTR ends the thread, and no notice is posted after that.
      if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
      if (fds[0].revents & POLLIN) {
        char buf[64];
        // Every wake byte is drained so that the next poll does not return at once.
        while (::read(wake_[0], buf, sizeof buf) > 0) {
        }
      }
      std::vector<Notice> notices;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 1; i < fds.size(); ++i) {
          auto it = entries_.find(ids[i]);
          // An entry removed while poll waited is skipped.
          if (it == entries_.end() || it->second.fd != fds[i].fd || !fds[i].revents) continue;
          Collect(ids[i], it->second, fds[i].revents, &notices);
        }
      }
      // Posting happens after the lock is released. WindowProc checks again that the socket still
      // exists.
      for (const Notice& n : notices)
        ::PostMessage(n.hwnd, kSocketNotify, n.id,
                      MAKELPARAM(static_cast<WORD>(n.event), static_cast<WORD>(n.error)));
    }
  }

  // Decides what one socket's readiness means; runs under the lock.
  void Collect(SOCKET id, Entry& e, short revents, std::vector<Notice>* out) {
    int soerr = 0;
    socklen_t len = sizeof soerr;
    // SO_ERROR is read only on POLLERR or POLLHUP, and reading it clears it.
    if (revents & (POLLERR | POLLHUP)) ::getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
    const int error = soerr ? WsaFromErrno(soerr) : 0;
    if (e.armed & FD_CONNECT && revents & (POLLOUT | POLLERR | POLLHUP)) {
      e.armed &= ~FD_CONNECT;
      // SO_ERROR is cleared by whoever reads it first (a blocking Connect may have), so only a
      // known peer counts as connected.
      const int connectError = error ? error : (HasPeer(e.fd) ? 0 : WSAECONNREFUSED);
      out->push_back({e.hwnd, id, FD_CONNECT, connectError});
      if (!connectError) {
        e.connected = true;
        e.armed |= e.selected & (FD_READ | FD_CLOSE | FD_WRITE);
      }
      return;
    }
    if (e.armed & FD_WRITE && revents & POLLOUT) {
      e.armed &= ~FD_WRITE;
      out->push_back({e.hwnd, id, FD_WRITE, 0});
    }
    if (revents & (POLLIN | POLLERR | POLLHUP)) {
      char probe;
      // Peeking one byte without consuming it tells data (n > 0) from end of stream (0) or an
      // error.
      ssize_t n = ::recv(e.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n > 0) {
        // When FD_READ is not armed, data_pending is still set, which stops FD_CLOSE from asking
        // for POLLIN.
        if (e.armed & FD_READ) out->push_back({e.hwnd, id, FD_READ, 0});
        e.armed &= ~FD_READ;
        e.data_pending = true;  // nothing more until the program receives
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        // Nothing after all; keep watching.
      } else {
        // The peer closed or the connection broke: said once, then nothing more is watched.
        if (!e.eof_reported) {
          // An orderly close reports only SO_ERROR, usually 0. A broken connection uses SO_ERROR
          // if set, else errno: a reset becomes WSAECONNRESET.
          int why = n == 0 ? error : (error ? error : WsaFromErrno(errno));
          // If only FD_READ was selected, the end arrives as FD_READ, so the program's Receive
          // sees 0.
          out->push_back({e.hwnd, id, (e.selected & FD_CLOSE) ? FD_CLOSE : FD_READ, why});
        }
        e.eof_reported = true;
        e.armed &= ~(FD_READ | FD_CLOSE);
      }
    }
  }

  std::mutex mutex_;
  std::map<SOCKET, Entry> entries_;
  SOCKET next_id_ = 1;
  bool started_ = false;
  int wake_[2] = {-1, -1};
};

// One window per thread. On a failed create it returns nullptr and window stays null, so the next
// call tries again.
SocketWindow* ThreadSocketWindow() {
  // Kept for the life of the thread and never destroyed: at thread exit the message layer's own
  // per-thread state may already be gone.
  thread_local SocketWindow* window = nullptr;
  if (!window) {
    auto w = std::make_unique<SocketWindow>();
    if (!w->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return nullptr;
    window = w.release();
  }
  return window;
}

LRESULT SocketWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kSocketNotify) return CWnd::WindowProc(message, wParam, lParam);
  CAsyncSocket* s = Poller::Get().OwnerOf(static_cast<SOCKET>(wParam));
  // After Close, OwnerOf returns nullptr because Remove erased the entry. After Close and a new
  // Create on the same object, the id differs, so an old notice is dropped.
  if (!s || s->m_hSocket != static_cast<SOCKET>(wParam)) return 0;  // closed meanwhile
  // The error travels in the high word of lParam and the event in the low word, so an error code
  // must fit 16 bits, as the WSA codes here do.
  const int error = HIWORD(static_cast<DWORD_PTR>(lParam));
  switch (LOWORD(static_cast<DWORD_PTR>(lParam))) {
    case FD_READ:
      s->OnReceive(error);
      break;
    case FD_WRITE:
      s->OnSend(error);
      break;
    case FD_OOB:
      s->OnOutOfBandData(error);
      break;
    case FD_ACCEPT:
      s->OnAccept(error);
      break;
    case FD_CONNECT:
      s->OnConnect(error);
      break;
    case FD_CLOSE:
      s->OnClose(error);
      break;
    default:
      break;
  }
  return 0;
}

// The CSocket now blocking on this thread. It stops a handler dispatched during the wait from
// starting a second blocking call.
thread_local CSocket* t_blockingSocket = nullptr;

}  // namespace

// The WSADATA fields are filled only for the caller to read. The real work is starting the poll
// thread.
BOOL AfxSocketInit(WSADATA* data) {
  if (data) {
    std::memset(data, 0, sizeof *data);
    data->wVersion = data->wHighVersion = 0x0202;
    std::strncpy(data->szDescription, "sockets", sizeof data->szDescription - 1);
    std::strncpy(data->szSystemStatus, "Running", sizeof data->szSystemStatus - 1);
  }
  return Poller::Get().Start() ? TRUE : FALSE;
}

int WSAGetLastError() { return static_cast<int>(::GetLastError()); }

// ---- CAsyncSocket ----

CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket() {
  // The class is named explicitly: inside a destructor only this class's Close could run anyway.
  if (m_hSocket != INVALID_SOCKET) CAsyncSocket::Close();
}

int CAsyncSocket::GetLastError() { return WSAGetLastError(); }

// Returns -1 both when no socket was created and when the id is no longer registered.
int CAsyncSocket::Fd() const { return m_hSocket == INVALID_SOCKET ? -1 : Poller::Get().FdOf(m_hSocket); }

void CAsyncSocket::Rearm(long event) {
  if (m_hSocket != INVALID_SOCKET) Poller::Get().Arm(m_hSocket, event);
}

// Only SOCK_STREAM is accepted. The socket is bound only when a port or address is given. It is
// added to the poller before AsyncSelect, which needs the entry. If AsyncSelect fails, Close
// leaves m_hSocket at INVALID_SOCKET.
BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCTSTR lpszSocketAddress) {
  if (m_hSocket != INVALID_SOCKET) {
    SetWsaError(WSAEINVAL);
    return FALSE;
  }
  if (nSocketType != SOCK_STREAM) {
    SetWsaError(WSAEAFNOSUPPORT);
    return FALSE;
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetWsaError(WsaFromErrno(errno));
    return FALSE;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // small packets, sent at once
  if (nSocketPort || (lpszSocketAddress && *lpszSocketAddress)) {
    sockaddr_in local;
    if (!ParseAddress(lpszSocketAddress, nSocketPort, &local)) {
      ::close(fd);
      SetWsaError(WSAEINVAL);
      return FALSE;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      // The error is recorded before close, because close may overwrite errno.
      SetWsaError(WsaFromErrno(errno));
      ::close(fd);
      return FALSE;
    }
  }
  m_hSocket = Poller::Get().Add(fd, this);
  if (!AsyncSelect(lEvent)) {
    Close();
    return FALSE;
  }
  return TRUE;
}

BOOL CAsyncSocket::AsyncSelect(long lEvent) {
  if (m_hSocket == INVALID_SOCKET) {
    SetWsaError(WSAENOTSOCK);
    return FALSE;
  }
  // Notices go to the window of the calling thread, so calling AsyncSelect from another thread
  // moves future notices to that thread.
  SocketWindow* w = ThreadSocketWindow();
  if (!w || !Poller::Get().Select(m_hSocket, w->GetSafeHwnd(), lEvent)) {
    SetWsaError(WSAENETDOWN);
    return FALSE;
  }
  return TRUE;
}

BOOL CAsyncSocket::Connect(LPCTSTR lpszHostAddress, UINT nHostPort) {
  int fd = Fd();
  if (fd < 0) {
    SetWsaError(WSAENOTSOCK);
    return FALSE;
  }
  sockaddr_in peer;
  if (!lpszHostAddress || !*lpszHostAddress || !ParseAddress(lpszHostAddress, nHostPort, &peer) ||
      nHostPort == 0) {
    SetWsaError(WSAEINVAL);
    return FALSE;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) {
    // An immediate success marks the socket connected without any OnConnect.
    Poller::Get().MarkConnected(m_hSocket);
    return TRUE;
  }
  int e = errno;
  // Arm masks by selected, so OnConnect follows only when FD_CONNECT was selected. CSocket::Create
  // does not select it, so its blocking Connect gets no notice.
  if (e == EINPROGRESS) Rearm(FD_CONNECT);
  SetWsaError(WsaFromErrno(e));
  return FALSE;
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  int fd = Fd();
  if (fd < 0) {
    SetWsaError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  if (nBufLen < 0 || (!lpBuf && nBufLen)) {
    SetWsaError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  (void)nFlags;
  // With MSG_NOSIGNAL, sending to a closed peer fails with EPIPE, mapped to WSAECONNRESET, instead
  // of raising SIGPIPE. nFlags is not used.
  ssize_t n = ::send(fd, lpBuf, static_cast<std::size_t>(nBufLen), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n >= 0) return static_cast<int>(n);
  int e = errno;
  // Only a full buffer re-arms FD_WRITE, so OnSend follows once room frees up.
  if (e == EAGAIN) Rearm(FD_WRITE);
  SetWsaError(WsaFromErrno(e));
  return SOCKET_ERROR;
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  int fd = Fd();
  if (fd < 0) {
    SetWsaError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  if (nBufLen < 0 || (!lpBuf && nBufLen)) {
    SetWsaError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  (void)nFlags;
  ssize_t n = ::recv(fd, lpBuf, static_cast<std::size_t>(nBufLen), MSG_DONTWAIT);
  // errno is saved before Rearm, which takes a lock and may change it.
  int e = errno;
  // When Receive returns 0 the peer has closed, and nothing is re-armed: no further read notice
  // comes for this socket.
  if (n != 0) Rearm(FD_READ);  // more waiting gives another notice
  if (n >= 0) return static_cast<int>(n);
  SetWsaError(WsaFromErrno(e));
  return SOCKET_ERROR;
}

void CAsyncSocket::Close() {
  if (m_hSocket == INVALID_SOCKET) return;
  // The descriptor is looked up before Remove, which forgets it.
  int fd = Fd();
  Poller::Get().Remove(m_hSocket);
  if (fd >= 0) ::close(fd);
  m_hSocket = INVALID_SOCKET;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

// ---- CSocket ----

CSocket::CSocket() = default;

CSocket::~CSocket() {
  if (m_hSocket != INVALID_SOCKET) CSocket::Close();
}

BOOL CSocket::Create(UINT nSocketPort, int nSocketType, LPCTSTR lpszSocketAddress) {
  // Everything but FD_CONNECT is selected; the blocking Connect waits on the descriptor itself.
  return CAsyncSocket::Create(nSocketPort, nSocketType, FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CLOSE,
                              lpszSocketAddress);
}

void CSocket::CancelBlockingCall() {
  // A cancel made while no wait runs has no effect, and WaitBlocking clears the flag when it
  // starts.
  if (m_bBlocking) m_bCancelled = true;
}

BOOL CSocket::OnMessagePending() { return FALSE; }

bool CSocket::WaitBlocking(short events) {
  if (t_blockingSocket) {  // one blocking call per thread at a time
    SetWsaError(WSAEINPROGRESS);
    return false;
  }
  t_blockingSocket = this;
  m_bBlocking = true;
  m_bCancelled = false;
  bool ready = false;
  SocketWindow* notices = ThreadSocketWindow();
  while (!m_bCancelled) {
    int fd = Fd();
    // Close from a handler dispatched here ends the wait. CSocket::Close cancels too, so the
    // result is WSAEINTR.
    if (fd < 0) break;
    pollfd pfd{fd, events, 0};
    int r = ::poll(&pfd, 1, kPumpSliceMs);
    // Any revents counts as ready, POLLERR and POLLHUP included. The caller's next attempt then
    // reports the actual error.
    if (r > 0) {
      ready = true;
      break;
    }
    if (r < 0 && errno != EINTR) break;
    // While waiting, the thread serves what must not wait: messages sent from other threads,
    // socket notices and paint. Everything else stays queued.
    zorbel::DeliverSentMessages();
    MSG msg;
    if (notices) {
      while (!m_bCancelled &&
             ::PeekMessage(&msg, notices->GetSafeHwnd(), kSocketNotify, kSocketNotify, PM_REMOVE))
        ::DispatchMessage(&msg);
    }
    while (!m_bCancelled && ::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
      ::DispatchMessage(&msg);
    if (!m_bCancelled) OnMessagePending();
  }
  m_bBlocking = false;
  t_blockingSocket = nullptr;
  // A cancel gives WSAEINTR. A vanished descriptor or a failed poll gives WSAENOTSOCK.
  if (!ready) SetWsaError(m_bCancelled ? WSAEINTR : WSAENOTSOCK);
  m_bCancelled = false;
  return ready;
}

BOOL CSocket::Connect(LPCTSTR lpszHostAddress, UINT nHostPort) {
  if (CAsyncSocket::Connect(lpszHostAddress, nHostPort)) return TRUE;
  // Only a connect still in progress is waited for; any other failure returns at once.
  if (GetLastError() != WSAEWOULDBLOCK) return FALSE;
  if (!WaitBlocking(POLLOUT)) return FALSE;
  int fd = Fd();
  int soerr = 0;
  socklen_t len = sizeof soerr;
  // A pending SO_ERROR, such as ECONNREFUSED, becomes the call's error.
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len) != 0 || soerr != 0) {
    SetWsaError(fd < 0 ? WSAENOTSOCK : WsaFromErrno(soerr ? soerr : errno));
    return FALSE;
  }
  // The poll thread may have taken the error already; a refused connection has no peer.
  if (!HasPeer(fd)) {
    SetWsaError(WSAECONNREFUSED);
    return FALSE;
  }
  // Marking the socket connected arms reading and closing for the notices that come after a
  // blocking connect.
  Poller::Get().MarkConnected(m_hSocket);
  return TRUE;
}

// Example: sending 10000 bytes that take 8192 at first, then would block: it waits for POLLOUT and
// sends the remaining 1808. A length of 0 returns 0 without calling send.
int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  if (nBufLen < 0 || (!lpBuf && nBufLen)) {
    SetWsaError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  const auto* p = static_cast<const char*>(lpBuf);
  int sent = 0;
  while (sent < nBufLen) {
    int n = CAsyncSocket::Send(p + sent, nBufLen - sent, nFlags);
    if (n > 0) {
      sent += n;
      continue;
    }
    if (n == SOCKET_ERROR && GetLastError() == WSAEWOULDBLOCK) {
      if (!WaitBlocking(POLLOUT)) return SOCKET_ERROR;
      continue;
    }
    return SOCKET_ERROR;
  }
  return sent;
}

int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  for (;;) {
    int n = CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
    // A returned 0 means the peer closed. Only would-block leads to a wait.
    if (n != SOCKET_ERROR || GetLastError() != WSAEWOULDBLOCK) return n;
    if (!WaitBlocking(POLLIN)) return SOCKET_ERROR;
  }
}

void CSocket::Close() {
  // Cancelling first ends a wait on this socket with WSAEINTR instead of leaving it to poll a
  // closed descriptor.
  CancelBlockingCall();
  CAsyncSocket::Close();
}
