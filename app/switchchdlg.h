// The page bar under the title strip: one button per module page, the link status label and the
// connect button. It keeps g_CurPage and g_CurRouteKind in step with the page shown; connecting
// and disconnecting are requests to the main window.
#pragma once

#include "app/mainwindowpages.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "model/viewtable.h"
#include "platform/ui/dialog.h"
#include "resources/switchchdlg.h"

class CSwitchChDlg : public CDialog {
 public:
  enum { IDD = IDD_SWITCHCH };
  static constexpr int kPageButtons = kPageBarButtons;
  // Pages past the buttons: the hidden general page ("Aux") and the hidden pages ("Hide").
  static constexpr int kAuxPage = kPageAux;
  static constexpr int kHiddenPages = kPageHidden;
  static constexpr UINT_PTR kConnectTimer = 16;
  static constexpr UINT kConnectTimerMs = 1000;
  // Ticks of the connect timer before the button takes input again.
  static constexpr int kConnectHoldTicks = 5;

  static constexpr COLORREF kBackColor = 0x4E3D23;
  static constexpr COLORREF kSelectedColor = 0x875E10;
  static constexpr COLORREF kTextColor = 0xE4D459;
  static constexpr COLORREF kOfflineColor = 0x8080FF;

  explicit CSwitchChDlg(CWnd* pParent = nullptr);

  // Shows page nPage (0..12), recorded as the page shown with its route (SetViewPage), and hides
  // the others; any other value only brings the tool strip up to date.
  void SelectPage(int nPage);
  // After the access level changed: the hidden pages shown again as the level offers them, or,
  // below level 2, where they offer nothing, the music page in their place.
  void FollowAccessLevel();
  void SetTexts();

  // The music page's button pressed.
  void OnMusicPage();
  afx_msg void OnPageButton(UINT id);
  afx_msg void OnAuxPage();
  afx_msg void OnConnect();
  afx_msg void OnStatusLabelClick();

  // The page buttons, left to right as the page table gives them (PageOfBarButton).
  CXPButton m_btnPage[kPageButtons];
  CStaticTrans m_stcStatus;
  CXPButton m_btnConnect;
  CXPButton m_btnLanguage;
  CXPButton m_btnAux;  // the main window shows it with the access levels

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The bar has no keyboard use of its own: Enter and Escape never end it.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg LRESULT OnSelectMicPage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowAuxButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowHiddenPages(WPARAM wParam, LPARAM lParam);

  // A page button press: the page, then the user EQ limits flag.
  void PressPage(int nPage);
  void SelectModulePage(int nPage);
  void SelectHiddenPage(int nPage);

  int m_nClickCount = 0;
  int m_nTickCount = 0;

  DECLARE_MESSAGE_MAP()
};
