// The pages and bars the main window makes, published once its pages exist so that the page bar
// and the tool strip reach the pages. Null until then (and after the window is gone). The pages
// themselves reach the main window and the bars only through their host (pages/pagehost.h).
#pragma once

class CWnd;
class CMusicDlg;
class CDynamicEQDlg;
class CMicADlg;
class CMicBDlg;
class CEffectDlg;
class CMainOutDlg;
class CAroundDlg;
class CCenDlg;
class CSubDlg;
class CRecordScoreDlg;
class CSoundEnhanceDlg;
class CHideOneDlg;
class CHideDlg;
class CVolumeDlg;

// The main window.
extern CWnd* g_pMainDlg;
extern CMusicDlg* g_pMusicDlg;
extern CDynamicEQDlg* g_pDynamicEQDlg;
extern CMicADlg* g_pMicADlg;
extern CMicBDlg* g_pMicBDlg;
extern CEffectDlg* g_pEffectDlg;
extern CMainOutDlg* g_pMainOutDlg;
extern CAroundDlg* g_pAroundDlg;
extern CCenDlg* g_pCenDlg;
extern CSubDlg* g_pSubDlg;
extern CRecordScoreDlg* g_pRecordScoreDlg;
extern CSoundEnhanceDlg* g_pSoundEnhanceDlg;
extern CHideOneDlg* g_pHideOneDlg;
extern CHideDlg* g_pHideDlg;
extern CVolumeDlg* g_pVolumeDlg;
// The main window's "Hide" button, the tool strip and the page bar, as plain windows.
extern CWnd* g_pHideButton;
extern CWnd* g_pOtherDlg;
extern CWnd* g_pSwitchChDlg;

// Sets every pointer above back to null, as when the main window goes.
void ClearPagePointers();
