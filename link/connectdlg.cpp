#include "link/connectdlg.h"

#include <vector>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/enumser.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "platform/core/trace.h"
#include "platform/gfx/dc.h"
#include "platform/thread/thread.h"

CLinkApp* GetLinkApp() { return dynamic_cast<CLinkApp*>(AfxGetApp()); }

BEGIN_MESSAGE_MAP(CConnectDlg, CDialog)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_REGISTERED_MESSAGE(CSerialWnd::mg_nDefaultComMsg, OnSerialEvent)
END_MESSAGE_MAP()

CConnectDlg::CConnectDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterLinkDialogs(); }

CConnectDlg::~CConnectDlg() = default;

void CConnectDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONNECT_STATUS, m_staticStatus);
  DDX_Control(pDX, IDC_CONNECT_PROGRESS, m_progress);
}

BOOL CConnectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_staticStatus.SetTextColor(RGB(0, 0, 0));
  m_staticStatus.SetBkColor(kBackColor);

  m_nProgress = 0;
  m_nPortIndex = 0;
  m_nPortCount = 0;
  m_nTries = 0;
  m_bTcpConnected = FALSE;
  m_bTcpTried = FALSE;

  if (CLinkApp* app = GetLinkApp()) {
    m_pCommand = app->m_pCommand;
    m_pClientSocket = app->m_pClientSocket;
    m_pAudioData = app->m_pAudioData;
    if (m_pClientSocket) m_pClientSocket->m_pCommand = m_pCommand;
    if (m_pCommand) m_pCommand->SetClientSocket(m_pClientSocket);
  }

  // A search only starts without a link, so whatever these say is left over from an earlier link
  // or a late answer after one: a stale wait would end this search at once, a stale answer would
  // hand over a link that was never asked.
  if (!g_Connected) {
    g_LinkAnswered = FALSE;
    g_HidAnswered = FALSE;
    g_LinkWait = FALSE;
  }
  // Nothing a client socket left connected by an earlier search says may count for this one.
  CloseTcp();
  if (m_pCommand) m_pCommand->ResetReceive();
  CountFromHere();

  SetWindowText(g_UIText[13][3]);
  FillPortList();
  SizeProgress();
  CenterWindow();
  SetTimer(kStepTimer, kStepMs);
  return TRUE;
}

void CConnectDlg::FillPortList() {
  CComPortArray ports;
  try {
    EnumerateComPorts(ports);
  } catch (const CString& message) {
    // The ports listed before the failure are still good; USB HID and TCP are tried in any case.
    TRACE("serial-port listing failed: %s\n", message.GetString());
  }
  m_nPortCount = static_cast<int>(ports.GetSize());
  // The hand-over codes of the other links follow the port indexes.
  if (m_nPortCount > kHandOverCodes) m_nPortCount = kHandOverCodes;
  m_strPortNames.assign(static_cast<size_t>(m_nPortCount), CString());
  for (int i = 0; i < m_nPortCount; ++i) m_strPortNames[static_cast<size_t>(i)] = ports[i].strComName;
  // Names from an earlier search must not outlive it: the main window hands over by index.
  if (CLinkHost* host = Host()) host->m_strPortNames = m_strPortNames;
}

void CConnectDlg::SizeProgress() {
  // The USB HID stage and each port move the bar by one; the TCP stage takes what is left.
  const LinkPort* stage = g_LinkStage.Port();
  const int before = (stage && stage->transport == kTransportUsb ? 1 : 0) + m_nPortCount;
  m_nProgressSteps = before > kProgressSteps ? before : kProgressSteps;
  m_progress.SetRange32(0, m_nProgressSteps);
}

CString CConnectDlg::GetPortName(int index) const { return PortNameAt(m_strPortNames, index); }

CLinkHost* CConnectDlg::Host() const {
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return dynamic_cast<CLinkHost*>(owner);
}

void CConnectDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kStepTimer && !m_bEnded) Step();
  CDialog::OnTimer(nIDEvent);
}

void CConnectDlg::Step() {
  if (g_Connected) {
    m_bEnded = TRUE;
    KillTimer(kStepTimer);
    CDialog::OnOK();
    return;
  }
  if (g_LinkWait) {
    // The box is busy: let the bar run out, then give up without trying the other links.
    if (!ProgressFull()) {
      ++m_nProgress;
      ShowProgress();
    } else {
      EndWithoutLink();
      g_HidAnswered = FALSE;
      g_LinkWait = FALSE;
      g_Connected = 0;
    }
    return;
  }
  ++m_nTicks;
  const LinkPort* stage = g_LinkStage.Port();
  if (stage) {
    if (g_LinkAnswered || g_HidAnswered) {
      const int code = AnsweringLink();
      if (code >= 0) {
        // Answers to the repeated requests still on their way would meet the read-back.
        if (AnswersOutstanding() && m_nDrainSteps < kDrainSteps) {
          ++m_nDrainSteps;
          return;
        }
        HandOver(code);
        return;
      }
      // Nothing the search asked for: an answer it cannot place is not taken for the box.
      g_LinkAnswered = FALSE;
      g_HidAnswered = FALSE;
    }
  }
  if (stage)
    (this->*stage->searchStep)();
  else
    EndWithoutLink();
}

void CConnectDlg::StepUsb() {
  ShowStatus(g_UIText[13][28]);
  ShowProgress();
  if (m_nTries >= kRequestsPerLink) {
    m_nTries = 0;
    m_nTicks = 0;
    ++m_nProgress;  // shown at the next step
    g_LinkStage.Advance();
    MoveOn();
    return;
  }
  if (m_nTicks % 2 == 0 && m_pCommand) {
    ++m_nTries;
    QueueLinkRequest();
    m_pCommand->SendHeadHid();
  }
}

void CConnectDlg::StepSerial() {
  ShowStatus(g_UIText[13][17]);
  if (GetPortName(m_nPortIndex).IsEmpty()) {
    // The port opened last stays open until the search ends.
    m_nTries = 0;
    m_nTicks = 0;
    g_LinkStage.Advance();
    MoveOn();
    return;
  }
  const CString name = GetPortName(m_nPortIndex);
  ShowStatus(g_UIText[13][17] + name);
  ShowProgress();
  if (!TrySerialPort(name)) {
    ++m_nPortIndex;
    ++m_nProgress;
    MoveOn();
    return;
  }
  if (m_nTries >= kRequestsPerLink) {
    m_nTries = 0;
    m_nTicks = 0;
    ++m_nPortIndex;
    ++m_nProgress;
    MoveOn();
  } else if (m_nTicks % 2 == 0) {
    ++m_nTries;
    QueueLinkRequest();
    m_pCommand->SendHeadSerial();
  }
}

void CConnectDlg::StepTcp() {
  ShowStatus(g_UIText[13][18]);
  if (!m_bTcpTried) {
    ShowProgress();
    // The connection and the wait after it block this thread for seconds: the new status shows
    // before them.
    UpdateWindow();
    m_bTcpConnected = ConnectTcp();
    m_bTcpTried = TRUE;
    // Gives the network module time to settle after the connection; the whole program waits.
    ::Sleep(kAfterTcpConnectMs);
    return;
  }
  if (!m_bTcpConnected) {
    ShowProgress();
    if (ProgressFull()) {
      EndWithoutLink();
    } else {
      ++m_nProgress;
      ShowProgress();
    }
    return;
  }
  if (m_nTries < kRequestsPerLink) {
    if (m_nTicks % 2 == 0 && m_pCommand && m_pClientSocket) {
      ++m_nTries;
      QueueLinkRequest();
      if (m_pCommand->GetQueueCount() > 0) {
        m_bTcpAsked = TRUE;
        m_pCommand->WriteHead(kTransportTcp);
      }
    }
    return;
  }
  m_nTries = 0;
  m_nTicks = 0;
  if (!ProgressFull()) {
    ++m_nProgress;
    ShowProgress();
  } else {
    g_LinkStage.Advance();
  }
}

int CConnectDlg::AnsweringLink() const {
  if (g_HidAnswered) {
    CLinkApp* app = GetLinkApp();
    return app && app->m_pUSBHid && app->m_pUSBHid->IsOpen() ? LinkPortOf(kTransportUsb).handOverCode : -1;
  }
  if (m_bSerialAnswered && m_nOpenPort >= 0 && SerialPortOpen()) return m_nOpenPort;
  if (g_LinkAnswered && m_bTcpAsked && m_pClientSocket && m_pClientSocket->m_hSocket != INVALID_SOCKET)
    return LinkPortOf(kTransportTcp).handOverCode;
  return -1;
}

void CConnectDlg::HandOver(int code) {
  m_bEnded = TRUE;
  const LinkTransport transport = LinkPortHandedOver(code).transport;
  g_LinkStage.StartAt(TRUE);  // the hand-over then names the link in use
  KillTimer(kStepTimer);
  if (transport == kTransportUsb) g_HidAnswered = FALSE;
  // Only the link handed over stays open: the main window opens a serial port again for itself.
  if (m_pCommand) {
    m_pCommand->CloseSerialPort();
    m_pCommand->ClearQueue();
    if (transport != kTransportTcp) m_pCommand->ResetReceive();
  }
  m_nOpenPort = -1;
  if (transport != kTransportTcp) CloseTcp();
  m_nTries = 0;
  m_nTicks = 0;
  if (CLinkHost* host = Host()) host->ConnectVia(code);
  CDialog::OnOK();
}

void CConnectDlg::EndWithoutLink() {
  m_bEnded = TRUE;
  // Until the main window says otherwise, the next search starts from the top.
  g_LinkStage.StartAt(TRUE);
  KillTimer(kStepTimer);
  if (m_pCommand) {
    m_pCommand->CloseSerialPort();
    m_pCommand->ClearQueue();
  }
  m_nOpenPort = -1;
  // A connected client that never answered would otherwise go on delivering into the next search.
  CloseTcp();
  CDialog::OnOK();
}

void CConnectDlg::MoveOn() {
  m_bSerialAnswered = FALSE;
  m_bLinkFresh = TRUE;
}

void CConnectDlg::StartLink() {
  // Done as the next link or port is taken up, not as the old one is left: a request just written
  // to the old port must still go out, and its answer is still credited to that port.
  if (!m_bLinkFresh) return;
  m_bLinkFresh = FALSE;
  if (m_pCommand) m_pCommand->ResetReceive();
  CountFromHere();
}

void CConnectDlg::CountFromHere() {
  m_nAsked = 0;
  m_nAcksBefore = m_pCommand ? m_pCommand->GetAcknowledgements() : 0;
  m_nDrainSteps = 0;
}

BOOL CConnectDlg::AnswersOutstanding() const {
  return m_pCommand && m_pCommand->GetAcknowledgements() - m_nAcksBefore < m_nAsked;
}

void CConnectDlg::QueueLinkRequest() {
  if (!m_pCommand || !m_pAudioData) return;
  m_pCommand->AddCommand(m_pAudioData->BuildLinkRequestPacket());
  ++m_nAsked;  // every request queued here is written at once
}

BOOL CConnectDlg::TrySerialPort(const CString& portName) {
  if (!m_pCommand) return FALSE;
  StartLink();
  m_bSerialAnswered = FALSE;
  if (!m_pCommand->OpenSerialPort(portName, this)) {
    m_nOpenPort = -1;
    // A port is passed over once a search, so this says once a search why (a user outside the
    // group that owns the port's node, say) instead of leaving only "no box found".
    m_pCommand->LogSerialOpenFailure(portName);
    return FALSE;
  }
  m_nOpenPort = m_nPortIndex;
  QueueLinkRequest();
  m_pCommand->SendHeadSerial();
  return TRUE;
}

BOOL CConnectDlg::SerialPortOpen() const {
  return m_pCommand && m_pCommand->m_pSerialPort && m_pCommand->m_pSerialPort->IsOpen();
}

BOOL CConnectDlg::ConnectTcp() {
  if (!m_pClientSocket) return FALSE;
  // The serial stage is over; a device on the last port must not feed the reply state any more.
  if (m_pCommand) m_pCommand->CloseSerialPort();
  m_nOpenPort = -1;
  StartLink();
  m_pClientSocket->Create(0, SOCK_STREAM);
  m_pClientSocket->SetTimeOut(1000);
  if (m_pClientSocket->Connect(g_DeviceIP, static_cast<UINT>(g_TcpPort))) return TRUE;
  m_pClientSocket->Close();
  return FALSE;
}

void CConnectDlg::CloseTcp() {
  m_bTcpAsked = FALSE;
  if (m_pClientSocket && m_pClientSocket->m_hSocket != INVALID_SOCKET) m_pClientSocket->Close();
}

LRESULT CConnectDlg::OnSerialEvent(WPARAM wParam, LPARAM /*lParam*/) {
  const WORD events = LOWORD(wParam);
  const WORD error = HIWORD(wParam);
  if (error == zorbel::link::kSerialTimeOutError) zorbel::link::ShowSerialTimeOut();
  if ((events & CSerial::EEventRecv) && m_pCommand && !m_bEnded) {
    const BOOL before = g_LinkAnswered;
    m_pCommand->ReceiveSerial();
    if (!before && g_LinkAnswered && m_nOpenPort >= 0) m_bSerialAnswered = TRUE;
  }
  return 0;
}

BOOL CConnectDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    // No key ends the search; Enter and Escape only take the focus back to the window.
    if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) SetFocus();
    return FALSE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CConnectDlg::OnPaint() {
  CPaintDC dc(this);
  ValidateRect(nullptr);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kBackColor);
}

BOOL CConnectDlg::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CConnectDlg::OnClose() { CDialog::OnClose(); }

void CConnectDlg::ShowStatus(const CString& text) {
  if (m_staticStatus.GetSafeHwnd() == nullptr) return;
  CString shown;
  m_staticStatus.GetWindowText(shown);
  if (shown != text) m_staticStatus.SetWindowText(text);
}

void CConnectDlg::ShowProgress() {
  if (m_progress.GetSafeHwnd() != nullptr) m_progress.SetPos(m_nProgress);
}

CString CConnectDlg::GetStatusText() const {
  CString text;
  if (m_staticStatus.GetSafeHwnd() != nullptr) m_staticStatus.GetWindowText(text);
  return text;
}
