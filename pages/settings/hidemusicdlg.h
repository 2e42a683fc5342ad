// The hidden music EQ page, a child of the hidden pages container.
#pragma once

#include "pages/settings/hideeqdlg.h"
#include "resources/hideeqdlg.h"

class CHideMusicDlg : public CHideEQDlg {
 public:
  enum { IDD = IDD_HIDE_MUSIC };

  explicit CHideMusicDlg(CWnd* pParent = nullptr)
      : CHideEQDlg(IDD, zorbel::resources::kHideMusicBase, 0, pParent) {}
};
