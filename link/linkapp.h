// What the connection search needs of the application and of its main window.
//
// The application object owns one of each link object for the program's whole life; the main window
// takes the link the search found. Both are reached through these small bases so the link layer does
// not depend on the application layer above it.
#pragma once

#include <vector>

#include "platform/core/cstring.h"
#include "platform/ui/winapp.h"

class CAudioData;
class CClientSocket;
class CCommand;
class CSerialPortWnd;
class CUSBHid;

// The application's link objects, made once at start-up and never deleted while the program runs.
class CLinkApp : public CWinApp {
 public:
  explicit CLinkApp(LPCTSTR lpszAppName = nullptr) : CWinApp(lpszAppName) {}

  CAudioData* m_pAudioData = nullptr;
  CSerialPortWnd* m_pSerialPort = nullptr;
  CCommand* m_pCommand = nullptr;
  CClientSocket* m_pClientSocket = nullptr;
  CUSBHid* m_pUSBHid = nullptr;
};

// The running application's link objects; null when the application object is not a CLinkApp.
CLinkApp* GetLinkApp();

// Entry `index` of a table of COM names; empty for an index outside it.
inline CString PortNameAt(const std::vector<CString>& names, int index) {
  if (index < 0 || index >= static_cast<int>(names.size())) return CString();
  return names[static_cast<size_t>(index)];
}

// The main window's side of the hand-over.
class CLinkHost {
 public:
  virtual ~CLinkHost() = default;
  // Takes over the link that answered: a transport's hand-over code (link/linkport.h) or, for a
  // serial port, its index into m_strPortNames.
  virtual void ConnectVia(int code) = 0;

  // COM names of the serial ports, by the index the search hands over; rewritten by each search,
  // one entry per listed port (empty for a port listed without a name).
  std::vector<CString> m_strPortNames;

  // The name of the serial port handed over as `index`; empty for an index outside the list.
  CString PortName(int index) const { return PortNameAt(m_strPortNames, index); }
};
