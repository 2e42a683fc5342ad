// The hidden mic A EQ page, a child of the hidden pages container.
#pragma once

#include "pages/settings/hideeqdlg.h"
#include "resources/hideeqdlg.h"

class CHideMicADlg : public CHideEQDlg {
 public:
  enum { IDD = IDD_HIDE_MIC_A };

  explicit CHideMicADlg(CWnd* pParent = nullptr)
      : CHideEQDlg(IDD, zorbel::resources::kHideMicABase, 1, pParent) {}
};
