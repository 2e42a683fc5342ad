// The application object: prepares the socket layer and the texts, keeps the program to one
// running copy, makes the long-lived link objects and runs the main window.
#pragma once

#include "link/linkapp.h"
#include "platform/core/types.h"
#include "platform/gdiplus/gdiplus.h"

class CZorbelApp : public CLinkApp {
 public:
  // The name of the single-instance mutex.
  static constexpr const char* kInstanceName = "Zorbel";

  CZorbelApp();

  BOOL InitInstance() override;
  int ExitInstance() override;
  // The main window's: the buttons' captions, the response graph's labels and its tip.
  std::vector<LOGFONT> FirstFrameFonts() const override;
  SIZE LargestWindowSize() const override;
  std::string LogFilePath() const override;

  // Fills both text tables and selects one (English when non-zero) as the one in force.
  static void LoadTexts(BOOL english);

  Gdiplus::GdiplusStartupInput m_gdiplusStartupInput;
  ULONG_PTR m_gdiplusToken = 0;
  // Tests run a copy under another name, so they never meet a running program.
  CString m_strInstanceName = kInstanceName;

 protected:
  // Takes the single-instance name; FALSE (after telling the user) when another copy holds it.
  BOOL TakeInstance();
  // Makes the link objects once; later calls keep the ones made.
  void CreateServices();
  // Runs the main window modally; returns when it has closed.
  virtual void RunMainWindow();

 private:
  HANDLE m_hInstanceMutex = nullptr;
};
