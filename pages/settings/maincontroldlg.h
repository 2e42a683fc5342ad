// The main control page of the volume panel: current and maximum volumes, recall of the box's
// modes 1-6, the front-panel lock with its code, and the box's network address.
#pragma once

#include "controls/bitmapslider.h"
#include "controls/limitinputedit.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/settings/settingspanel.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "resources/maincontroldlg.h"

class CAudioData;
class CAudioSystemData;
class CAudioVolSettingData;

class CMainControlDlg : public CSettingsPanelDlg {
 public:
  enum { IDD = IDD_MAIN_CONTROL };
  static constexpr int kGroups = 3;       // music, microphone, effect
  static constexpr int kModeButtons = 7;  // modes 1-6 and "..."

  explicit CMainControlDlg(CWnd* pParent = nullptr);

  void RefreshFromData();
  // Marks the button of mode index nMode (0..5 its own button, 6..15 the "..." button).
  void ShowCurrentMode(int nMode);
  LRESULT UpdateFromSlider(UINT nID);
  void SetLanguageTexts();

  // Button handlers, public so that the tests can press them.
  void RecallMode(int index);
  afx_msg void OnRecallMode1() { RecallMode(0); }
  afx_msg void OnRecallMode2() { RecallMode(1); }
  afx_msg void OnRecallMode3() { RecallMode(2); }
  afx_msg void OnRecallMode4() { RecallMode(3); }
  afx_msg void OnRecallMode5() { RecallMode(4); }
  afx_msg void OnRecallMode6() { RecallMode(5); }
  afx_msg void OnMoreModes() {}
  afx_msg void OnEnablePanelLock() { SwitchPanelLock(1); }
  afx_msg void OnDisablePanelLock() { SwitchPanelLock(0); }
  afx_msg void OnCheckOldPassword();
  afx_msg void OnChangePassword();
  afx_msg void OnApplyAddress();

  CAudioData* m_pAudioData = nullptr;
  CAudioVolSettingData* m_pVolSettingData = nullptr;
  CAudioSystemData* m_pSystemData = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnBitmapSliderMoved(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBitmapSliderMoving(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT_PTR kTimerCodeSent = 1;

  BOOL RefuseUnlinked();
  void SwitchPanelLock(int on);
  void Tell(const CString& text);
  // The lock buttons for lock word `lock` (1 on).
  void ShowLock(int lock);
  void ShowCodeBox(CLimitInputEdit& box, BOOL enabled, BOOL empty);
  int GetVolume(int group, BOOL max) const;

  CStaticTrans m_stcTitle[kGroups];
  CStaticTrans m_stcCurrent[kGroups];
  CBitmapSlider m_sldCurrent[kGroups];
  CStaticTrans m_stcMax[kGroups];
  CBitmapSlider m_sldMax[kGroups];
  CStaticTrans m_stcModeTitle;
  CXPButton m_btnMode[kModeButtons];
  CStaticTrans m_stcLockTitle;
  CXPButton m_btnLockOn;
  CXPButton m_btnLockOff;
  CStaticTrans m_stcOldLabel;
  CStaticTrans m_stcNewLabel;
  CXPButton m_btnCheckOld;
  CXPButton m_btnChangeCode;
  CStaticTrans m_stcCodeTitle;
  CLimitInputEdit m_edtOldCode;
  CLimitInputEdit m_edtNewCode;
  CStaticTrans m_stcAddressTitle;
  CIPAddressCtrl m_ipAddress;
  CEdit m_edtPort;
  CXPButton m_btnApplyAddress;
};
