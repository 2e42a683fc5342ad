// The hidden pages container: a column of four buttons and the page each one shows (the hidden
// music, mic A and mic B EQs and the hidden system settings). Which buttons are offered follows
// the hidden access level: all four at level 2, the hidden music EQ alone at level 3, nothing
// below level 2. The container also points the response graph at the child it shows and tells the
// tool strip which EQ its reset and bypass buttons act on.
#pragma once

#include "controls/xpbutton.h"
#include "pages/pagedlg.h"
#include "pages/settings/hidemicadlg.h"
#include "pages/settings/hidemicbdlg.h"
#include "pages/settings/hidemusicdlg.h"
#include "pages/settings/hidesystemsettingdlg.h"
#include "resources/hidedlg.h"

class CAudioData;

class CHideDlg : public CPageDlg {
 public:
  enum { IDD = IDD_HIDE };
  static constexpr int kChildren = 4;

  explicit CHideDlg(CWnd* pParent = nullptr);
  ~CHideDlg() override;

  // Buttons and child as the access level and g_CurHidePage call for, the graph on that child,
  // the child refreshed. Below level 2 the container is not offered: it hides itself.
  void ShowCurrentPage();
  // The hidden EQ page shown (g_CurHidePage) refreshed from the model, as after an EQ reset or
  // bypass; nothing while the system settings child is shown.
  void RefreshCurrentEQ();
  void SetLanguageTexts();
  void InitControls();
  // The hidden EQ page of child 0..2, null for the system settings child.
  CHideEQDlg* EQPage(int child);

  // The hidden music EQ shows its bands from the start.
  void AfterCreate() override { m_HideMusicDlg.RefreshFromData(); }
  void ShowFromData() override { ShowCurrentPage(); }
  void AfterEQReset() override { ShowCurrentPage(); }
  bool PointsGraphAfterReset() const override { return true; }
  void AfterEQBypass() override { RefreshCurrentEQ(); }
  BOOL TakeCurveNotice(int child, CurveNotice notice, int band) override;

  afx_msg void OnMusicPage();
  afx_msg void OnMicAPage();
  afx_msg void OnMicBPage();
  afx_msg void OnHideSystemPage();

  CXPButton m_btnMusic;
  CXPButton m_btnMicA;
  CXPButton m_btnMicB;
  CXPButton m_btnHideSystem;
  CAudioData* m_pAudioData = nullptr;
  CHideMusicDlg m_HideMusicDlg;
  CHideMicADlg m_HideMicADlg;
  CHideMicBDlg m_HideMicBDlg;
  CHideSystemSettingDlg m_HideSystemSettingDlg;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();

  DECLARE_MESSAGE_MAP()

 private:
  CXPButton* Button(int child);
  CDialog* Child(int child);
  // Shows child `child` alone with its button pressed; `colours` also recolours the buttons.
  void ShowChild(int child, BOOL colours);
  // Route kind, graph and refresh of the child.
  void PointAndRefresh(int child);
  // The tool strip's EQ reset and bypass for the child.
  void ShowToolStripButtons(int child);
  void SelectChild(int child);
};
