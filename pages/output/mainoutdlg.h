// The main output page: the output page design over its own channels.
#pragma once

#include "pages/output/outputpage.h"

class CMainOutDlg : public COutputPage {
 public:
  enum { IDD = zorbel::resources::IDD_MAIN_OUT };

  explicit CMainOutDlg(CWnd* pParent = nullptr) : COutputPage(g_MainOutPageDesc, pParent) {}
};
