// The command channel's side of the transports: the table of what differs between them, and the
// writes, opens and closes of the devices the channel owns for the link.
#include "link/linkport.h"

#include <iterator>
#include <vector>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/pacingstate.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/datadefine.h"
#include "platform/core/trace.h"

namespace {

// Timer ids stay clear of the main window's other timers (14 and up).
// In the order the connection search tries them.
const LinkPort kPorts[] = {
    {kTransportUsb, TRUE, kHidPayloadBytes, 13, &g_UsbIdleTicks, &g_UsbIdlePoll, nullptr, &CCommand::WriteUsb,
     &CCommand::CloseUsb, TRUE},
    {kTransportSerial, FALSE, CCommand::kReplyBytes, 10, &g_SerialIdleTicks, &g_SerialIdlePoll,
     &CCommand::TakeSerial, &CCommand::WriteSerial, &CCommand::CloseSerialPort, FALSE},
    {kTransportTcp, FALSE, CCommand::kReplyBytes, 11, &g_TcpIdleTicks, &g_TcpIdlePoll, &CCommand::TakeTcp,
     &CCommand::WriteTcp, &CCommand::CloseTcp, FALSE},
};

const LinkPort* FindPort(int transport) {
  for (const LinkPort& port : kPorts)
    if (port.transport == transport) return &port;
  return nullptr;
}

}  // namespace

std::span<const LinkPort> LinkPorts() { return kPorts; }

const LinkPort& LinkPortOf(int transport) {
  const LinkPort* port = FindPort(transport);
  return port ? *port : *FindPort(kTransportSerial);
}

const LinkPort* LinkPortOfTimer(UINT_PTR timer) {
  for (const LinkPort& port : kPorts)
    if (port.pacingTimer == timer) return &port;
  return nullptr;
}

const LinkPort& LinkPortInUse() { return LinkPortOf(g_Transport); }

void UseLinkPort(int transport) {
  g_Transport = LinkPortOf(transport).transport;
  g_LinkStage = g_Transport.load();
}

void StartSearchAt(BOOL usbOpen) { g_LinkStage = usbOpen ? kPorts[0].transport : kPorts[1].transport; }

void AdvanceSearch() {
  const LinkPort* port = FindPort(g_LinkStage);
  const LinkPort* next = port ? port + 1 : nullptr;
  g_LinkStage = next && next < std::end(kPorts) ? next->transport : kSearchDone;
}

BOOL CCommand::WriteHead(int transport) {
  const LinkPort& port = LinkPortOf(transport);
  std::vector<BYTE> packet;
  {
    CSingleLock lock(&m_lock, TRUE);
    CSendData* head = m_queue.GetSize() > 0 ? static_cast<CSendData*>(m_queue.GetAt(0)) : nullptr;
    ASSERT(head);
    if (!head || !head->GetBytes()) return TRUE;
    // From here on an answer may come and take it.
    head->SetSendPending(FALSE);
    packet.assign(head->GetBytes(), head->GetBytes() + head->GetLength());
  }
  return (this->*port.write)(packet.data(), static_cast<int>(packet.size()));
}

BOOL CCommand::OpenLink(int transport, const CString& portName, CWnd* window) {
  const LinkPort& port = LinkPortOf(transport);
  return port.open == nullptr || (this->*port.open)(portName, window);
}

BOOL CCommand::CloseLink(int transport) { return (this->*LinkPortOf(transport).close)(); }

BOOL CCommand::SendHeadSerial() {
  WriteHead(kTransportSerial);
  return TRUE;
}

BOOL CCommand::SendHeadHid() {
  WriteHead(kTransportUsb);
  return TRUE;
}

BOOL CCommand::WriteSerial(const BYTE* bytes, int length) {
  if (!m_pSerialPort || !m_pSerialPort->IsOpen()) return TRUE;
  DWORD written = 0;
  m_pSerialPort->Write(bytes, static_cast<std::size_t>(length), &written, nullptr, kSerialWriteTimeoutMs);
  return TRUE;
}

BOOL CCommand::WriteTcp(const BYTE* bytes, int length) {
  return m_pClientSocket != nullptr && m_pClientSocket->Send(bytes, length, 0) == length;
}

BOOL CCommand::WriteUsb(const BYTE* bytes, int length) {
  if (length >= kHidReportBytes) {
    // Every packet the program sends over USB HID fits one report; a longer one is a builder's fault.
    TRACE("packet of %d bytes is too long for one USB HID report; not sent\n", length);
    ASSERT(length < kHidReportBytes);
    return TRUE;
  }
  if (m_pUSBHid)
    m_pUSBHid->WritePacket(bytes, length);
  else
    TRACE("no USB HID link to send the head by\n");
  return TRUE;
}

BOOL CCommand::TakeSerial(const CString& portName, CWnd* window) {
  if (OpenSerialPort(portName, window)) return TRUE;
  LogSerialOpenFailure(portName);
  return FALSE;
}

BOOL CCommand::TakeTcp(const CString&, CWnd*) {
  m_bTcpTaken = TRUE;
  return TRUE;
}

BOOL CCommand::CloseTcp() {
  // The socket belongs to the search until a link is taken over on it.
  if (m_bTcpTaken && m_pClientSocket) m_pClientSocket->Close();
  m_bTcpTaken = FALSE;
  return TRUE;
}

BOOL CCommand::CloseUsb() {
  if (m_pUSBHid) m_pUSBHid->CloseDevice();
  return TRUE;
}

BOOL CCommand::OpenUsb() {
  if (!m_pUSBHid ||
      !m_pUSBHid->OpenDevice(static_cast<USHORT>(g_UsbVendorId), static_cast<USHORT>(g_UsbProductId)))
    return FALSE;
  m_pUSBHid->StartReadThread();
  return TRUE;
}
