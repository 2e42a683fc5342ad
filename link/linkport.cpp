// The command channel's side of the transports: the table of what differs between them, and the
// writes, opens and closes of the devices the channel owns for the link.
#include "link/linkport.h"

#include <algorithm>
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
constexpr LinkPort kPorts[] = {
    {kTransportUsb, kHandOverCodes, &CLinkSearchSteps::StepUsb, TRUE, kHidPayloadBytes, 13, &g_UsbIdleTicks,
     &g_UsbIdlePoll, nullptr, &CCommand::WriteUsb, &CCommand::CloseUsb, TRUE},
    {kTransportSerial, kHandOverByPortIndex, &CLinkSearchSteps::StepSerial, FALSE, CCommand::kReplyBytes, 10,
     &g_SerialIdleTicks, &g_SerialIdlePoll, &CCommand::TakeSerial, &CCommand::WriteSerial,
     &CCommand::CloseSerialPort, FALSE},
    {kTransportTcp, kHandOverCodes + 1, &CLinkSearchSteps::StepTcp, FALSE, CCommand::kReplyBytes, 11,
     &g_TcpIdleTicks, &g_TcpIdlePoll, &CCommand::TakeTcp, &CCommand::WriteTcp, &CCommand::CloseTcp, FALSE},
};

// A search starts on USB HID, or on the entry after it when the device is not open.
static_assert(kPorts[0].transport == kTransportUsb);
static_assert(std::ranges::all_of(kPorts, [](const LinkPort& port) {
  return port.searchStep != nullptr && port.write != nullptr && port.close != nullptr;
}));
// Port indexes stay below the codes; only the serial link is handed over by one.
static_assert(std::ranges::all_of(kPorts, [](const LinkPort& port) {
  return (port.transport == kTransportSerial) == (port.handOverCode == kHandOverByPortIndex) &&
         (port.handOverCode == kHandOverByPortIndex || port.handOverCode >= kHandOverCodes);
}));

// The entry whose `field` is `value`; null for none.
template <typename Field, typename Value>
const LinkPort* FindPort(Field LinkPort::*field, Value value) {
  for (const LinkPort& port : kPorts)
    if (port.*field == value) return &port;
  return nullptr;
}

// Serial stands in for an unknown transport or code.
const LinkPort& PortOrSerial(const LinkPort* port) {
  return port ? *port : *FindPort(&LinkPort::transport, kTransportSerial);
}

}  // namespace

std::span<const LinkPort> LinkPorts() { return kPorts; }

const LinkPort& LinkPortOf(int transport) { return PortOrSerial(FindPort(&LinkPort::transport, transport)); }

const LinkPort& LinkPortHandedOver(int code) { return PortOrSerial(FindPort(&LinkPort::handOverCode, code)); }

const LinkPort* LinkPortOfTimer(UINT_PTR timer) { return FindPort(&LinkPort::pacingTimer, timer); }

const LinkPort& LinkPortInUse() { return LinkPortOf(g_Transport); }

void UseLinkPort(int transport) {
  const LinkPort& port = LinkPortOf(transport);
  g_Transport = port.transport;
  g_LinkStage.Use(port);
}

void CLinkStage::StartAt(BOOL usbOpen) { m_nEntry = usbOpen ? 0 : 1; }

const LinkPort* CLinkStage::Port() const {
  return m_nEntry < std::size(kPorts) ? &kPorts[m_nEntry] : nullptr;
}

void CLinkStage::Advance() {
  if (m_nEntry < std::size(kPorts)) ++m_nEntry;
}

void CLinkStage::Use(const LinkPort& port) { m_nEntry = static_cast<std::size_t>(&port - kPorts); }

BOOL CCommand::WriteHead(int transport, BOOL windows) {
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
  // The socket's own blocking send would handle window messages while it waits.
  if (!windows && transport == kTransportTcp)
    return m_pClientSocket != nullptr &&
           m_pClientSocket->CAsyncSocket::Send(packet.data(), static_cast<int>(packet.size()), 0) ==
               static_cast<int>(packet.size());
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
