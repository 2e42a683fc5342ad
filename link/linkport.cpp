// The command channel's side of the transports: the table of what differs between them, and the
// writes, opens and closes of the devices the channel owns for the link.
#include "link/linkport.h"

#include <vector>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/datadefine.h"
#include "platform/core/trace.h"

namespace {

const LinkPort kPorts[] = {
    {kTransportUsb, TRUE, kHidPayloadBytes, &CCommand::WriteUsb, &CCommand::CloseUsb},
    {kTransportSerial, FALSE, CCommand::kReplyBytes, &CCommand::WriteSerial, &CCommand::CloseSerial},
    {kTransportTcp, FALSE, CCommand::kReplyBytes, &CCommand::WriteTcp, &CCommand::CloseTcp},
};

}  // namespace

const LinkPort& LinkPortOf(int transport) {
  for (const LinkPort& port : kPorts)
    if (port.transport == transport) return port;
  return kPorts[kTransportSerial];
}

const LinkPort& LinkPortInUse() { return LinkPortOf(g_Transport); }

void UseLinkPort(int transport) { g_Transport = LinkPortOf(transport).transport; }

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

void CCommand::CloseLink(int transport) { (this->*LinkPortOf(transport).close)(); }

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
  if (!BuildHidReport(bytes, length, g_HidReport)) return TRUE;
  if (m_pUSBHid)
    m_pUSBHid->Write(g_HidReport, kHidReportBytes);
  else
    TRACE("no USB HID link to send the head by\n");
  return TRUE;
}

void CCommand::CloseTcp() {
  if (m_pClientSocket) m_pClientSocket->Close();
}

void CCommand::CloseUsb() {
  if (m_pUSBHid) m_pUSBHid->CloseDevice();
}

BOOL CCommand::OpenUsb() {
  if (!m_pUSBHid ||
      !m_pUSBHid->OpenDevice(static_cast<USHORT>(g_UsbVendorId), static_cast<USHORT>(g_UsbProductId)))
    return FALSE;
  m_pUSBHid->StartReadThread();
  return TRUE;
}
