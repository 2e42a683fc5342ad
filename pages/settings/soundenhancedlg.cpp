#include "pages/settings/soundenhancedlg.h"

CSoundEnhanceDlg::CSoundEnhanceDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterSoundEnhanceDialog();
}

void CSoundEnhanceDlg::RefreshFromData() {}
