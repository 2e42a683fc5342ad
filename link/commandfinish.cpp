// The command channel finishing what is queued with no window left to run the pacing or deliver
// the answers (the display went): the calling thread writes each packet and reads its answer
// itself, by the link's own time-outs.
#include <algorithm>
#include <cstring>
#include <thread>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/linkport.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/appmessages.h"
#include "platform/core/trace.h"

namespace {

// How often the links that cannot be waited on (TCP, USB HID) are asked for bytes.
constexpr auto kReadPoll = std::chrono::milliseconds(1);

BOOL AgreedToUnlink(const LinkNotices& notices) {
  for (int i = 0; i < notices.count; ++i)
    if (notices.items[i].message == WM_DEVICE_DISCONNECT) return TRUE;
  return FALSE;
}

}  // namespace

BOOL CCommand::WriteWithoutWindows(int transport, const BYTE* bytes, int length) {
  // The socket's own blocking send would handle window messages while it waits.
  if (transport == kTransportTcp)
    return m_pClientSocket != nullptr && m_pClientSocket->CAsyncSocket::Send(bytes, length, 0) == length;
  return (this->*LinkPortOf(transport).write)(bytes, length);
}

BOOL CCommand::ReadWithoutWindows(int transport, std::chrono::milliseconds wait, LinkNotices& notices) {
  BYTE bytes[kReplyBytes];
  int count = 0;
  switch (transport) {
    case kTransportSerial: {
      if (!m_pSerialPort || !m_pSerialPort->IsOpen()) return FALSE;
      DWORD read = 0;
      m_pSerialPort->Read(bytes, kSerialReadBytes, &read, nullptr, static_cast<DWORD>(wait.count()));
      count = static_cast<int>(read);
      break;
    }
    case kTransportTcp: {
      if (m_pClientSocket == nullptr) return FALSE;
      count = m_pClientSocket->CAsyncSocket::Receive(bytes, CClientSocket::kReceiveBytes, 0);
      if (count == 0) return FALSE;  // the box closed the connection
      if (count == SOCKET_ERROR) {
        if (CAsyncSocket::GetLastError() != WSAEWOULDBLOCK) return FALSE;
        count = 0;
      }
      break;
    }
    case kTransportUsb: {
      if (m_pUSBHid == nullptr || !m_pUSBHid->IsOpen()) return FALSE;
      BYTE report[kHidReportBytes];
      BOOL any = FALSE;
      while (m_pUSBHid->TakeReport(report)) {
        any = TRUE;
        TakeHidReport(report, kHidReportBytes, notices);
      }
      if (!any) std::this_thread::sleep_for(std::min(wait, kReadPoll));
      return TRUE;
    }
    default:
      return FALSE;
  }
  if (count > 0) {
    CSingleLock lock(&m_lock, TRUE);
    std::memcpy(m_byRead, bytes, static_cast<size_t>(count));
    TakeReadBytes(count, transport == kTransportSerial ? ReplySource::kSerial : ReplySource::kTcp, notices);
  } else if (transport != kTransportSerial) {
    std::this_thread::sleep_for(std::min(wait, kReadPoll));
  }
  return TRUE;
}

BOOL CCommand::SendHeadWithoutWindows(int transport, std::chrono::milliseconds answerWait, int resends) {
  using Clock = std::chrono::steady_clock;
  // A late answer to the packet before must find nothing written that it could take.
  for (LinkNotices notices; HoldsWrites();)
    if (!ReadWithoutWindows(transport, kReadPoll, notices)) return FALSE;
  for (int write = 0; write <= resends; ++write) {
    std::vector<BYTE> packet;
    CSendData* head = nullptr;
    {
      CSingleLock lock(&m_lock, TRUE);
      if (m_queue.GetSize() == 0) return TRUE;
      head = static_cast<CSendData*>(m_queue.GetAt(0));
      if (!head->GetBytes()) return FALSE;
      if (write > 0) ResetReceive();
      head->SetSendPending(FALSE);
      packet.assign(head->GetBytes(), head->GetBytes() + head->GetLength());
    }
    if (!WriteWithoutWindows(transport, packet.data(), static_cast<int>(packet.size()))) return FALSE;
    const Clock::time_point until = Clock::now() + answerWait;
    while (Clock::now() < until) {
      LinkNotices notices;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (!ReadWithoutWindows(transport, std::max(left, kReadPoll), notices)) return FALSE;
      if (AgreedToUnlink(notices)) return FALSE;
      CSingleLock lock(&m_lock, TRUE);
      // Taken: another record (or none) is the head, or the one in its place has not gone out.
      if (m_queue.GetSize() == 0 || m_queue.GetAt(0) != head || head->IsSendPending()) return TRUE;
    }
    TRACE("no answer in %lld ms with no window; write %d of %d\n", static_cast<long long>(answerWait.count()),
          write + 1, resends + 1);
  }
  return FALSE;
}
