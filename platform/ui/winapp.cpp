#include "platform/ui/winapp.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/icon.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/display.h"
#include "platform/ui/endsignals.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wnd.h"

namespace {
std::atomic<CWinApp*> g_app{nullptr};

// A write past the file-size limit (ulimit -f) fails with "File too large", as one on a full disk
// fails, and the caller says so; the signal's default would end the program mid-save.
void KeepWritesPastTheSizeLimitFromEndingTheProgram() { ::signal(SIGXFSZ, SIG_IGN); }
}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  m_strAppName = lpszAppName ? lpszAppName : program_invocation_short_name;
  m_pszAppName = m_strAppName.GetString();
  g_app.store(this, std::memory_order_release);
}

CWinApp::~CWinApp() {
  CWinApp* self = this;
  g_app.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

std::vector<LOGFONT> CWinApp::FirstFrameFonts() const { return {}; }

SIZE CWinApp::LargestWindowSize() const { return SIZE{0, 0}; }

std::string CWinApp::LogFilePath() const { return {}; }

HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(nIDResource)); }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  MSG msg;
  while (zorbel::GetMessageUntil(&msg, zorbel::kNoDeadline) == 1) zorbel::PumpOneMessage(msg);
  return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd) return FALSE;
  return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, pMsg);
}

CWinApp* AfxGetApp() { return g_app.load(std::memory_order_acquire); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

bool IsMainWindow(HWND hwnd) {
  const CWnd* main = AfxGetMainWnd();
  return hwnd && main && main->GetSafeHwnd() == hwnd;
}

LPCTSTR AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_argc = argc;
  app->m_argv = argv;
  KeepWritesPastTheSizeLimitFromEndingTheProgram();
  if (const std::string log = app->LogFilePath(); !log.empty()) StartLogFile(log);
  zorbel::PrepareBackends();                       // before the first thread: it may set the environment
  zorbel::StartFontSetUp(app->FirstFrameFonts());  // alongside the display's and the main window's set-up
  zorbel::ui::SetLargestWindow(app->LargestWindowSize());
  // Real windows when there is a display. The program's own start never falls back to the
  // headless back end: it would run on without a window nobody can see or close, holding the
  // single-instance lock so that no other copy starts either.
  const char* backend = zorbel::SelectBackend();
  if (backend && std::strcmp(backend, "headless") == 0) {
    ZorbelLog("no display to show the window on: the editor needs a desktop (DISPLAY)\n");
    zorbel::CloseBackend();
    return kNoDisplayExit;
  }
  // A logout, `kill` or Ctrl+C asks the main window to close, so that it can finish what it writes.
  zorbel::ui::EndSignalWatch endSignals;
  if (!app->InitInstance()) {
    if (CWnd* main = app->m_pMainWnd) main->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}
