// The about box, opened from the main window's system menu.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/zorbeldlg.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = IDD_ABOUTBOX };
  CAboutDlg();
};
