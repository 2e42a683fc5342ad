// The stop-and-wait pacing of the queue: one tick of it, run by the main window's pacing timer or,
// with no window left to run a timer or deliver the answers (the display went), by the calling
// thread, which then reads the link's answers itself.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/appmessages.h"
#include "platform/core/clock.h"
#include "platform/core/trace.h"
#include "platform/ui/msgqueue.h"

namespace {

BOOL AgreedToUnlink(const LinkNotices& notices) {
  for (int i = 0; i < notices.count; ++i)
    if (notices.items[i].message == WM_DEVICE_DISCONNECT) return TRUE;
  return FALSE;
}

}  // namespace

PaceResult CCommand::PaceQueue(int transport) { return Pace(transport, TRUE); }

PaceResult CCommand::Pace(int transport, BOOL windows) {
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_queue.GetSize() == 0) return PaceResult::kPacing;
    CSendData* head = static_cast<CSendData*>(m_queue.GetAt(0));
    if (!head->IsSendPending()) {
      head->SetWaitTicks(head->GetWaitTicks() + 1);
      if (head->GetWaitTicks() < m_waits.AnswerWaitTicks()) return PaceResult::kPacing;
      if (m_waits.Resends() >= kMaxResends) {
        m_waits.ClearResends();
        return PaceResult::kNoAnswer;
      }
      // Written again on the next tick: an answer to any of its writes ends it from then on.
      m_waits.CountResend();
      ResetReceive();
      head->SetSendPending(TRUE);
      head->SetWaitTicks(0);
      return PaceResult::kPacing;
    }
    // An answer still owed to a packet before must find nothing written that it could take.
    if (HoldsWrites()) return PaceResult::kPacing;
  }
  return WriteHead(transport, windows) ? PaceResult::kPacing : PaceResult::kLinkWent;
}

PaceResult CCommand::PaceWithoutWindows(int transport, LinkNotices* said) {
  LinkNotices notices;
  const BOOL read = ReadWithoutWindows(transport, notices);
  // Said also when the link went with it: the count of what the box confirmed follows them.
  if (said)
    for (int i = 0; i < notices.count; ++i) said->Add(notices.items[i].message, notices.items[i].wParam);
  if (!read) return PaceResult::kLinkWent;
  if (AgreedToUnlink(notices)) return PaceResult::kUnlinked;
  const PaceResult result = Pace(transport, FALSE);
  // The tick the main window's pacing timer would give it, on the program's clock, as the
  // answers' late waits are.
  if (result == PaceResult::kPacing) zorbel::Clock().SleepMicros(zorbel::kTimerTickMicros);
  return result;
}

BOOL CCommand::ReadWithoutWindows(int transport, LinkNotices& notices) {
  BYTE bytes[kReplyBytes];
  switch (transport) {
    case kTransportSerial:
      if (!m_pSerialPort || !m_pSerialPort->IsOpen()) return FALSE;
      for (DWORD read = 0;; read = 0) {
        m_pSerialPort->Read(bytes, kSerialReadBytes, &read, nullptr, 0);
        if (read == 0) return TRUE;
        TakeReadBytes(bytes, static_cast<int>(read), ReplySource::kSerial, notices);
      }
    case kTransportTcp:
      if (m_pClientSocket == nullptr) return FALSE;
      for (;;) {
        const int count = m_pClientSocket->CAsyncSocket::Receive(bytes, CClientSocket::kReceiveBytes, 0);
        if (count == 0) return FALSE;  // the box closed the connection
        if (count == SOCKET_ERROR) return CAsyncSocket::GetLastError() == WSAEWOULDBLOCK;
        TakeReadBytes(bytes, count, ReplySource::kTcp, notices);
      }
    case kTransportUsb: {
      if (m_pUSBHid == nullptr || !m_pUSBHid->IsOpen()) return FALSE;
      BYTE report[kHidReportBytes];
      while (m_pUSBHid->TakeReport(report)) TakeHidReport(report, kHidReportBytes, notices);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
