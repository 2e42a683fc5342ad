#include "pages/pagepointers.h"

CWnd* g_pMainDlg = nullptr;
CMusicDlg* g_pMusicDlg = nullptr;
CDynamicEQDlg* g_pDynamicEQDlg = nullptr;
CMicADlg* g_pMicADlg = nullptr;
CMicBDlg* g_pMicBDlg = nullptr;
CEffectDlg* g_pEffectDlg = nullptr;
CMainOutDlg* g_pMainOutDlg = nullptr;
CAroundDlg* g_pAroundDlg = nullptr;
CCenDlg* g_pCenDlg = nullptr;
CSubDlg* g_pSubDlg = nullptr;
CRecordScoreDlg* g_pRecordScoreDlg = nullptr;
CSoundEnhanceDlg* g_pSoundEnhanceDlg = nullptr;
CHideOneDlg* g_pHideOneDlg = nullptr;
CHideDlg* g_pHideDlg = nullptr;
CVolumeDlg* g_pVolumeDlg = nullptr;
CWnd* g_pHideButton = nullptr;
CWnd* g_pOtherDlg = nullptr;
CWnd* g_pSwitchChDlg = nullptr;

void ClearPagePointers() {
  g_pMainDlg = nullptr;
  g_pMusicDlg = nullptr;
  g_pDynamicEQDlg = nullptr;
  g_pMicADlg = nullptr;
  g_pMicBDlg = nullptr;
  g_pEffectDlg = nullptr;
  g_pMainOutDlg = nullptr;
  g_pAroundDlg = nullptr;
  g_pCenDlg = nullptr;
  g_pSubDlg = nullptr;
  g_pRecordScoreDlg = nullptr;
  g_pSoundEnhanceDlg = nullptr;
  g_pHideOneDlg = nullptr;
  g_pHideDlg = nullptr;
  g_pVolumeDlg = nullptr;
  g_pHideButton = nullptr;
  g_pOtherDlg = nullptr;
  g_pSwitchChDlg = nullptr;
}
