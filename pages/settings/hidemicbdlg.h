// The hidden mic B EQ page, a child of the hidden pages container.
#pragma once

#include "pages/settings/hideeqdlg.h"
#include "resources/hideeqdlg.h"

class CHideMicBDlg : public CHideEQDlg {
 public:
  enum { IDD = IDD_HIDE_MIC_B };

  explicit CHideMicBDlg(CWnd* pParent = nullptr)
      : CHideEQDlg(IDD, zorbel::resources::kHideMicBBase, 2, pParent) {}
};
