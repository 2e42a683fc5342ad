// The microphone B page: the mic A page's design on mic B; while linked its own edits are sent
// through mic A's copy.
#pragma once

#include "pages/input/micpage.h"

class CMicBDlg : public CMicPage {
 public:
  enum { IDD = IDD_MIC_B };
  explicit CMicBDlg(CWnd* pParent = nullptr) : CMicPage(TRUE, pParent) {}
};
