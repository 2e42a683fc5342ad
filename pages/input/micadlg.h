// The microphone A page.
#pragma once

#include "pages/input/micpage.h"

class CMicADlg : public CMicPage {
 public:
  enum { IDD = IDD_MIC_A };
  explicit CMicADlg(CWnd* pParent = nullptr) : CMicPage(FALSE, pParent) {}
};
