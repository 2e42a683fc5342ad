// The subwoofer page: the output page design over its own channels.
#pragma once

#include "pages/output/outputpage.h"

class CSubDlg : public COutputPage {
 public:
  enum { IDD = zorbel::resources::IDD_SUB };

  explicit CSubDlg(CWnd* pParent = nullptr) : COutputPage(g_SubPageDesc, pParent) {}
};
