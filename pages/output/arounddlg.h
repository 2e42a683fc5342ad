// The surround page: the output page design over its own channels.
#pragma once

#include "pages/output/outputpage.h"

class CAroundDlg : public COutputPage {
 public:
  enum { IDD = zorbel::resources::IDD_AROUND };

  explicit CAroundDlg(CWnd* pParent = nullptr) : COutputPage(g_AroundPageDesc, pParent) {}
};
