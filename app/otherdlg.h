// The tool strip under the response graph: spectrum on / off and freeze, linking or separating
// the two channels of the page shown, manual or automatic output groups, EQ reset and EQ bypass.
// Every button acts on the page in g_CurPage; UpdateButtons brings the buttons in line with it.
#pragma once

#include "app/recorderstate.h"
#include "controls/xpbutton.h"
#include "pages/pagehost.h"
#include "platform/ui/dialog.h"
#include "resources/otherdlg.h"

class CAudioData;
class CCommand;
class CDrawCurve;

class COtherDlg : public CDialog, public CPageToolStrip {
 public:
  enum { IDD = IDD_OTHER };
  enum SpectrumState { kSpectrumOff = 0, kSpectrumRunning = 1, kSpectrumFrozen = 2 };

  static constexpr COLORREF kBackColor = 0x4E3D23;
  static constexpr COLORREF kOnColor = 0xFFFF64;
  static constexpr COLORREF kAvailableColor = 0xA0A0A0;
  static constexpr COLORREF kResetBypassedColor = 0x646464;
  static constexpr COLORREF kAutoDimColor = 0x505050;
  static constexpr COLORREF kAutoOnColor = 0x0000FF;
  static constexpr COLORREF kFrozenColor = 0x875E10;
  static constexpr COLORREF kRunningColor = 0xE4D459;

  explicit COtherDlg(CWnd* pParent = nullptr);

  void UpdateButtons();
  void SetTexts();
  // CPageToolStrip: the hidden pages show their EQ's reset and bypass here.
  void ShowEQButtonsFor(const ViewRoute* route, int channel) override;
  void ShowPageButtons() override { UpdateButtons(); }

  afx_msg void OnSpectrum();
  afx_msg void OnCapture();
  afx_msg void OnSync();
  afx_msg void OnLeft();
  afx_msg void OnRight();
  afx_msg void OnManual();
  afx_msg void OnAuto();
  afx_msg void OnSinging();
  afx_msg void OnDancing();
  afx_msg void OnEqReset();
  afx_msg void OnEqBypass();

  CXPButton m_btnSpectrum;
  CXPButton m_btnCapture;
  CXPButton m_btnSync;
  CXPButton m_btnLeft;
  CXPButton m_btnRight;
  CXPButton m_btnManual;
  CXPButton m_btnAuto;
  CXPButton m_btnSinging;
  CXPButton m_btnDancing;
  CXPButton m_btnEqReset;
  CXPButton m_btnEqBypass;

 protected:
  // Caption colour and check of a strip button, on the face that colour reads on: a dimmed
  // caption on the dimmed face, the frozen capture's dark caption on the light checked face,
  // every other caption on the strip's usual faces. The second form shows or hides it as well.
  void ShowStripButton(CXPButton* button, COLORREF textColor, BOOL checked);
  void ShowStripButton(CXPButton* button, COLORREF textColor, BOOL checked, BOOL visible);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The strip has no keyboard use of its own: Enter and Escape never end it.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  // Sync (0), Left (1) or Right (2) pressed.
  void PressSide(int side);
  void PressGroup(int group);
  // The pressed one of Sync, Left and Right shown on, the other two available.
  void ShowSide(int side);
  void ShowSideOfChannel(int link, int channel);
  void ShowGroup();
  // EQ pass and EQ reset for a bypassed EQ or not; EQ pass alone.
  void ShowBypassBoth(bool bypassed);
  void ShowBypassPass(bool bypassed);
  void ShowAutoMode();
  void RepaintGraph();
  // Asks before a reset; TRUE to go on.
  BOOL ConfirmReset();

  CAudioData* m_pAudioData = nullptr;
  CCommand* m_pCommand = nullptr;
  CDrawCurve* m_pDrawCurve = nullptr;

  DECLARE_MESSAGE_MAP()
};
