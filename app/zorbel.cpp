/*
 * Sets the program up in a fixed order: resources, the socket layer, the texts, the
 * single-instance mutex, the link objects and GDI+, then the main window run modally. InitInstance
 * returns FALSE on every path, the main window having run to its end inside it. ExitInstance shuts
 * GDI+ down when it was started. CreateServices wires the command object to the serial window, the
 * client socket and the HID device.
 */
#include "app/zorbel.h"

#include <cstdlib>

#include "app/mainlayout.h"
#include "app/okcanceldlg.h"
#include "app/uitexts.h"
#include "app/zorbeldlg.h"
#include "controls/drawcurve.h"
#include "controls/skin.h"
#include "controls/xpbutton.h"
#include "link/clientsocket.h"
#include "link/command.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/questionanswers.h"
#include "platform/core/log.h"
#include "platform/net/socket.h"
#include "platform/thread/namedmutex.h"
#include "platform/ui/msgbox.h"
#include "resources/appresources.h"

namespace {
// String resource 103.
constexpr const char* kSocketInitFailed = "Windows 通信端口初始化失败。";
}  // namespace

CZorbelApp::CZorbelApp() : CLinkApp(nullptr) {}

std::vector<LOGFONT> CZorbelApp::FirstFrameFonts() const {
  using zorbel::controls::ArialLogFont;
  return {ArialLogFont(CXPButton::kCaptionHeight), ArialLogFont(CXPButton::kSmallCaptionHeight),
          CDrawCurve::LabelLogFont(), CDrawCurve::TipLogFont()};
}

SIZE CZorbelApp::LargestWindowSize() const { return SIZE{MainLayout::kStartWidth, MainLayout::kStartHeight}; }

// Started from the desktop's menu nobody sees stderr: the log goes to the user's state folder too.
std::string CZorbelApp::LogFilePath() const {
  return UserLogFile("zorbel", std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

void CZorbelApp::LoadTexts(BOOL english) { FillTextTables(english); }

BOOL CZorbelApp::InitInstance() {
  zorbel::resources::RegisterAppResources();
  if (!AfxSocketInit()) {
    AfxMessageBox(kSocketInitFailed);
    return FALSE;
  }
  // The Chinese table (FALSE) is put in force before TakeInstance, whose message reads g_UIText.
  LoadTexts(FALSE);
  if (!TakeInstance()) return FALSE;
  CreateServices();
  // GDI+ starts only after the instance check, so a second copy that stops early never starts it.
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);
  RunMainWindow();
  return FALSE;
}

int CZorbelApp::ExitInstance() {
  // Only a non-zero token is shut down, and it is zeroed, so a repeat call does nothing.
  if (m_gdiplusToken != 0) Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  return CLinkApp::ExitInstance();
}

BOOL CZorbelApp::TakeInstance() {
  // The mutex is created owned. ERROR_ALREADY_EXISTS means another copy made the name first, so
  // this handle is closed and start-up stops after the message.
  HANDLE mutex = CreateMutex(nullptr, TRUE, m_strInstanceName.GetString());
  if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    ::MessageBox(nullptr, g_UIText[13][21], g_UIText[13][3], MB_OK);
    CloseHandle(mutex);
    return FALSE;
  }
  // Held until the process ends; a failed create goes on as a first copy.
  m_hInstanceMutex = mutex;
  return TRUE;
}

void CZorbelApp::CreateServices() {
  // m_pAudioData stands for the whole set: once it exists, a repeat call makes nothing new.
  if (m_pAudioData != nullptr) return;
  m_pAudioData = new CAudioData;
  m_pSerialPort = new CSerialPortWnd;
  m_pCommand = new CCommand(m_pSerialPort);
  m_pClientSocket = new CClientSocket;
  m_pClientSocket->m_pCommand = m_pCommand;
  // The command object and the socket point at each other, as do the command object and the HID
  // device; the serial window is given to the command object when it is made.
  m_pCommand->SetClientSocket(m_pClientSocket);
  m_pUSBHid = new CUSBHid(m_pCommand);
  m_pCommand->SetUSBHid(m_pUSBHid);
  // The pages ask their questions through the model layer; this is the box they get.
  SetQuestionBoxRunner(COkCancelDlg::Ask);
}

void CZorbelApp::RunMainWindow() {
  CZorbelDlg dlg;
  // m_pMainWnd points at the dialog on the stack only while DoModal runs. It is reset afterwards
  // so that nothing reaches the object once it is gone.
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
}
