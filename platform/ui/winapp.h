// The application object and the start-up sequence: AfxWinMain runs InitInstance; when it returns
// FALSE (the program runs its main window modally inside it) ExitInstance follows at once,
// otherwise Run pumps messages until WM_QUIT and then calls ExitInstance. Before anything else it
// has a write past the file-size limit fail with an error instead of ending the process, and
// for its run it turns SIGTERM, SIGINT and SIGHUP into a request to the main window
// (platform/ui/endsignals.h).
#pragma once

#include <string>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/msgmap.h"

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // A null name means the executable's file name.
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  LPCTSTR m_pszAppName = nullptr;
  // Cleared when that window is destroyed.
  CWnd* m_pMainWnd = nullptr;
  int m_argc = 0;
  char** m_argv = nullptr;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
  // Offers a message to its window and that window's parents, up to the main window.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // The fonts the first frame draws with besides the dialog font: AfxWinMain has them opened on
  // a worker from the program's start, alongside the display's set-up.
  virtual std::vector<LOGFONT> FirstFrameFonts() const;
  // The size of the program's largest window in units (none by default): the display draws at
  // a scale at which it fits the screen.
  virtual SIZE LargestWindowSize() const;
  // The file the log is written to besides stderr (none by default): AfxWinMain starts it once a
  // write past the file-size limit can no longer end the program.
  virtual std::string LogFilePath() const;

  // The program's own icon by id.
  HICON LoadIcon(UINT nIDResource) const;

 private:
  CString m_strAppName;
};

// The one application object (nullptr before it is constructed).
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Whether `hwnd` is the application's main window (never for a null handle).
bool IsMainWindow(HWND hwnd);
LPCTSTR AfxGetAppName();
// The program's entry: call from main(). Without a display it says so and returns kNoDisplayExit.
constexpr int kNoDisplayExit = 3;
int AfxWinMain(int argc, char** argv);
