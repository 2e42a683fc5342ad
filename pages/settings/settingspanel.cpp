/*
 * Paints each settings panel page's whole client area in the panel colour, and gives XP buttons
 * one face unchecked and one face checked.
 */
#include "pages/settings/settingspanel.h"

#include "platform/gfx/dc.h"

BEGIN_MESSAGE_MAP(CSettingsPanelDlg, CPageDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

void SetButtonFaces(CXPButton& button, UINT unchecked, UINT checked) {
  button.SetBitmaps(unchecked, unchecked, unchecked, checked, checked, checked);
}

void CSettingsPanelDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kSettingsPanelBack);
}
