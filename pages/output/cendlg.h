// The centre page: the output page design over its own channels.
#pragma once

#include "pages/output/outputpage.h"

class CCenDlg : public COutputPage {
 public:
  enum { IDD = zorbel::resources::IDD_CEN };

  explicit CCenDlg(CWnd* pParent = nullptr) : COutputPage(g_CenPageDesc, pParent) {}
};
