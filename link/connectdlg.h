// The connection search: a small modal window that finds the box without asking the user. On a
// 500 ms step it tries the transports in the transport table's order from where the main window
// started it (g_LinkStage): USB HID (when the device is open), then every serial port, then TCP, sends
// the link request on the link being tried and hands the first link the box answers on to the main
// window. With no answer anywhere it closes by itself and nothing else happens.
//
// Answers are credited to the link they came in on: a late answer from a port the search has just
// left hands over that port (it stays open until the next one is opened), never the next one.
#pragma once

#include <vector>

#include "controls/statictrans.h"
#include "link/linkapp.h"
#include "link/linkport.h"
#include "platform/ui/controls/progressctrl.h"
#include "platform/ui/dialog.h"
#include "resources/linkdialogs.h"

class CAudioData;
class CClientSocket;
class CCommand;

class CConnectDlg : public CDialog, private CLinkSearchSteps {
 public:
  enum { IDD = IDD_CONNECT };
  static constexpr UINT_PTR kStepTimer = 8;
  static constexpr UINT kStepMs = 500;
  // Steps of the bar at least; a longer search over many ports gets a longer bar.
  static constexpr int kProgressSteps = 10;
  // Link requests per link or port before the search moves on.
  static constexpr int kRequestsPerLink = 4;
  static constexpr DWORD kAfterTcpConnectMs = 2000;
  // Steps the hand-over waits at most for the answers to the other link requests on that link.
  static constexpr int kDrainSteps = 2;
  static constexpr COLORREF kBackColor = RGB(100, 238, 255);

  explicit CConnectDlg(CWnd* pParent = nullptr);
  ~CConnectDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void FillPortList();
  BOOL TrySerialPort(const CString& portName);
  BOOL ConnectTcp();

  // Observations for diagnostics and tests.
  int GetProgress() const { return m_nProgress; }
  int GetProgressSteps() const { return m_nProgressSteps; }
  int GetPortCount() const { return m_nPortCount; }
  CString GetPortName(int index) const;
  CString GetStatusText() const;

  // COM names by the index of the listing, as in the main window's table; empty for a port listed
  // without a name.
  std::vector<CString> m_strPortNames;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSerialEvent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnClose();

  CStaticTrans m_staticStatus;
  CProgressCtrl m_progress;
  int m_nProgress = 0;
  // The bar's full count: the steps of the USB HID and serial stages, and at least kProgressSteps.
  int m_nProgressSteps = kProgressSteps;
  int m_nPortIndex = 0;
  int m_nPortCount = 0;
  BOOL m_bTcpConnected = FALSE;
  BOOL m_bTcpTried = FALSE;
  int m_nTries = 0;
  int m_nTicks = 0;
  CCommand* m_pCommand = nullptr;
  CClientSocket* m_pClientSocket = nullptr;
  CAudioData* m_pAudioData = nullptr;

 private:
  void Step();
  void StepUsb() override;
  void StepSerial() override;
  void StepTcp() override;
  // The link the pending answer came in on (its hand-over code, link/linkport.h), or -1 when it
  // cannot be told or that link is no longer open.
  int AnsweringLink() const;
  void HandOver(int code);
  void EndWithoutLink();
  // Leaves the link or port being tried; StartLink then empties the reply state as the next one is
  // taken up, so nothing the old one sent spills over.
  void MoveOn();
  void StartLink();
  void QueueLinkRequest();
  // Link requests written on the link being tried whose answers have not come yet.
  BOOL AnswersOutstanding() const;
  void CountFromHere();
  void ShowStatus(const CString& text);
  void ShowProgress();
  void SizeProgress();
  BOOL ProgressFull() const { return m_nProgress >= m_nProgressSteps; }
  void CloseTcp();
  BOOL SerialPortOpen() const;
  CLinkHost* Host() const;

  // Index of the serial port the search opened last and that is still open; -1 for none.
  int m_nOpenPort = -1;
  // The open port's decoder raised the link answer.
  BOOL m_bSerialAnswered = FALSE;
  // A link request went out over the connected TCP client.
  BOOL m_bTcpAsked = FALSE;
  BOOL m_bEnded = FALSE;
  BOOL m_bLinkFresh = FALSE;
  // Link requests written on the link being tried, the channel's acknowledgements before the
  // first of them, and the steps the hand-over has waited.
  int m_nAsked = 0;
  int m_nAcksBefore = 0;
  int m_nDrainSteps = 0;

  DECLARE_MESSAGE_MAP()
};
