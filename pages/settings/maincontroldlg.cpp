/*
 * Runs the main control page. Each of three volume groups (music, microphone, effect) has a
 * current and a maximum slider that write straight into the volume settings data. Six mode-recall
 * buttons and a "..." button show the current mode, beside the panel lock switch, the four-digit
 * panel code and the box address. OnInitDialog fetches the document, volume and system data
 * pointers that RefreshFromData needs, along with a window. Recalls, lock changes and code changes
 * are refused while unlinked, and a code change is reported done by a 100 ms timer that waits for
 * the box to answer and the send queue to empty.
 */
#include "pages/settings/maincontroldlg.h"

#include <algorithm>
#include <cstdlib>

#include "controls/conversiontool.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/questionanswers.h"
#include "model/textfield.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/pageslider.h"
#include "pages/settings/modelist.h"
#include "platform/ui/msgbox.h"
#include "resources/settingsids.h"

using namespace zorbel::pages;
using namespace zorbel::resources;

namespace {

// Text colour while a slider is being dragged; RefreshFromData turns the values back to
// kSettingsValueText.
constexpr COLORREF kSlidingText = kCaptionText;
constexpr COLORREF kLockOnText = RGB(255, 0, 0);
constexpr COLORREF kLockOffText = RGB(44, 72, 91);
constexpr COLORREF kCodeText = RGB(0, 0, 0);
// The panel code is exactly four decimal digits, and both code boxes are limited to this length.
constexpr int kCodeLength = 4;
constexpr UINT kCodePollMs = 100;

// Current and maximum parameter of each group: music, microphone, effect.
constexpr int kCurrentParam[CMainControlDlg::kGroups] = {CAudioVolSettingData::kMusicVolume,
                                                         CAudioVolSettingData::kMicVolume,
                                                         CAudioVolSettingData::kEffectVolume};
// Both tables are indexed by group, in the order music, microphone, effect, and GetVolume picks
// one of them.
constexpr int kMaxParam[CMainControlDlg::kGroups] = {CAudioVolSettingData::kMaxMusicVolume,
                                                     CAudioVolSettingData::kMaxMicVolume,
                                                     CAudioVolSettingData::kMaxEffectVolume};

// "0042" passes; "42" fails on length, "12a4" on its third character, and an empty string on
// length.
BOOL IsFourDigits(const CString& code) {
  if (code.GetLength() != kCodeLength) return FALSE;
  for (int i = 0; i < kCodeLength; ++i)
    if (code[i] < '0' || code[i] > '9') return FALSE;
  return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainControlDlg, CSettingsPanelDlg)
ON_BN_CLICKED(4715, OnRecallMode1)
ON_BN_CLICKED(4716, OnRecallMode2)
ON_BN_CLICKED(4717, OnRecallMode3)
ON_BN_CLICKED(4718, OnRecallMode4)
ON_BN_CLICKED(4719, OnRecallMode5)
ON_BN_CLICKED(4720, OnRecallMode6)
ON_BN_CLICKED(4721, OnMoreModes)
ON_BN_CLICKED(4722, OnEnablePanelLock)
ON_BN_CLICKED(4723, OnDisablePanelLock)
ON_BN_CLICKED(4736, OnApplyAddress)
ON_BN_CLICKED(4734, OnCheckOldPassword)
ON_BN_CLICKED(4735, OnChangePassword)
ON_MESSAGE(WM_SLIDER_MOVED, OnBitmapSliderMoved)
ON_MESSAGE(WM_SLIDER_MOVING, OnBitmapSliderMoving)
ON_WM_TIMER()
END_MESSAGE_MAP()

CMainControlDlg::CMainControlDlg(CWnd* pParent) : CSettingsPanelDlg(IDD, pParent) {
  RegisterMainControlDialog();
}

void CMainControlDlg::DoDataExchange(CDataExchange* pDX) {
  CSettingsPanelDlg::DoDataExchange(pDX);
  // Each group's five controls take their ids from that group's entry of kMainControlGroups.
  for (int g = 0; g < kGroups; ++g) {
    const VolumeGroupIds& ids = kMainControlGroups[g];
    DDX_Control(pDX, static_cast<int>(ids.title), m_stcTitle[g]);
    DDX_Control(pDX, static_cast<int>(ids.currentText), m_stcCurrent[g]);
    DDX_Control(pDX, static_cast<int>(ids.currentSlider), m_sldCurrent[g]);
    DDX_Control(pDX, static_cast<int>(ids.maxText), m_stcMax[g]);
    DDX_Control(pDX, static_cast<int>(ids.maxSlider), m_sldMax[g]);
  }
  DDX_Control(pDX, static_cast<int>(IDC_MC_MODE_TITLE), m_stcModeTitle);
  // The seven mode button ids must be consecutive: button i binds IDC_MC_MODE_FIRST + i.
  for (int i = 0; i < kModeButtons; ++i)
    DDX_Control(pDX, static_cast<int>(IDC_MC_MODE_FIRST) + i, m_btnMode[i]);
  DDX_Control(pDX, static_cast<int>(IDC_MC_LOCK_TITLE), m_stcLockTitle);
  DDX_Control(pDX, static_cast<int>(IDC_MC_LOCK_ON), m_btnLockOn);
  DDX_Control(pDX, static_cast<int>(IDC_MC_LOCK_OFF), m_btnLockOff);
  DDX_Control(pDX, static_cast<int>(IDC_MC_OLD_LABEL), m_stcOldLabel);
  DDX_Control(pDX, static_cast<int>(IDC_MC_NEW_LABEL), m_stcNewLabel);
  DDX_Control(pDX, static_cast<int>(IDC_MC_CHECK_OLD), m_btnCheckOld);
  DDX_Control(pDX, static_cast<int>(IDC_MC_CHANGE_CODE), m_btnChangeCode);
  DDX_Control(pDX, static_cast<int>(IDC_MC_CODE_TITLE), m_stcCodeTitle);
  DDX_Control(pDX, static_cast<int>(IDC_MC_OLD_CODE), m_edtOldCode);
  DDX_Control(pDX, static_cast<int>(IDC_MC_NEW_CODE), m_edtNewCode);
  DDX_Control(pDX, static_cast<int>(IDC_MC_ADDRESS_TITLE), m_stcAddressTitle);
  DDX_Control(pDX, static_cast<int>(IDC_MC_ADDRESS), m_ipAddress);
  DDX_Control(pDX, static_cast<int>(IDC_MC_PORT), m_edtPort);
  DDX_Control(pDX, static_cast<int>(IDC_MC_APPLY_ADDRESS), m_btnApplyAddress);
}

BOOL CMainControlDlg::OnInitDialog() {
  CSettingsPanelDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  m_pVolSettingData = m_pAudioData ? &m_pAudioData->m_VolSettingData : nullptr;
  m_pSystemData = m_pAudioData ? &m_pAudioData->m_SystemData : nullptr;

  CStaticTrans* titles[] = {&m_stcTitle[0],     &m_stcTitle[1],  &m_stcTitle[2],
                            &m_stcModeTitle,    &m_stcLockTitle, &m_stcCodeTitle,
                            &m_stcAddressTitle, &m_stcOldLabel,  &m_stcNewLabel};
  for (CStaticTrans* title : titles) {
    title->SetBkColor(kSettingsTitleBack);
    title->SetTextColor(kSettingsTitleText);
  }
  for (int g = 0; g < kGroups; ++g) {
    m_stcCurrent[g].SetTextColor(kSlidingText);
    m_stcMax[g].SetTextColor(kSlidingText);
    SetupPageSlider(m_sldCurrent[g], {255, 256, 257, 258}, kVolumeTop, 0);
    SetupPageSlider(m_sldMax[g], {259, 260, 261, 262}, kVolumeTop, 0);
    m_sldMax[g].SetMargin(0, 6, 0, 0);
  }
  for (CXPButton& button : m_btnMode) {
    SetButtonFaces(button, 263, 264);
    button.SetTextColor(kSettingsButtonText);
    button.SetCheck(0);
  }
  for (CLimitInputEdit* box : {&m_edtOldCode, &m_edtNewCode}) {
    box->LimitText(kCodeLength);
    box->SetDigitsOnly(TRUE);
    box->SetTextColor(kCodeText);
  }
  for (CXPButton* button : {&m_btnCheckOld, &m_btnChangeCode, &m_btnApplyAddress}) {
    SetButtonFaces(*button, 270, 270);
    button->SetTextColor(kSettingsButtonText);
    button->SetCheck(1);
  }
  // The address and port boxes start from the globals g_DeviceIP and g_TcpPort, not from the
  // document.
  m_ipAddress.SetWindowText(g_DeviceIP);
  CString port;
  port.Format("%d", g_TcpPort);
  m_edtPort.SetWindowText(port);
  SetLanguageTexts();
  return TRUE;
}

void CMainControlDlg::SetLanguageTexts() {
  const int titleEntries[kGroups] = {2, 3, 4};
  for (int g = 0; g < kGroups; ++g) m_stcTitle[g].SetWindowText(g_UIText[11][titleEntries[g]]);
  m_stcModeTitle.SetWindowText(g_UIText[11][5]);
  m_stcLockTitle.SetWindowText(g_UIText[11][6]);
  m_btnLockOn.SetWindowText(g_UIText[11][7]);
  m_btnLockOff.SetWindowText(g_UIText[11][8]);
  m_stcCodeTitle.SetWindowText(g_UIText[11][9]);
  m_stcOldLabel.SetWindowText(g_UIText[11][10]);
  m_stcNewLabel.SetWindowText(g_UIText[11][11]);
  m_btnCheckOld.SetWindowText(g_UIText[11][12]);
  m_btnChangeCode.SetWindowText(g_UIText[11][13]);
  m_stcAddressTitle.SetWindowText(g_UIText[11][14]);
  m_btnApplyAddress.SetWindowText(g_UIText[11][15]);
}

// Needs m_pVolSettingData to be set; group runs from 0 to kGroups - 1.
int CMainControlDlg::GetVolume(int group, BOOL max) const {
  return m_pVolSettingData->GetParam(max ? kMaxParam[group] : kCurrentParam[group]);
}

void CMainControlDlg::RefreshFromData() {
  if (!m_pVolSettingData || !GetSafeHwnd()) return;
  for (int g = 0; g < kGroups; ++g) {
    const int max = GetVolume(g, TRUE);
    // A current volume above its maximum is shown at the maximum: with max 20 and current 25, both
    // show 20, while the stored current stays 25.
    const int current = std::min(GetVolume(g, FALSE), max);
    m_stcMax[g].SetWindowText(CConversionTool::FormatInt(max, 1, ""));
    m_sldMax[g].SetPos(max);
    m_stcCurrent[g].SetWindowText(CConversionTool::FormatInt(current, 1, ""));
    m_sldCurrent[g].SetPos(current);
    m_stcMax[g].SetTextColor(kSettingsValueText);
    m_stcCurrent[g].SetTextColor(kSettingsValueText);
  }
  // The mode buttons follow g_CurModeIndex, the page's last known mode, not the system data.
  ShowCurrentMode(g_CurModeIndex);
  const int lock = m_pSystemData->GetPanelLock();
  ShowLock(lock);
  // The old code box is usable only while the panel is locked and linked; the new code box stays
  // off until the old code has been checked.
  ShowCodeBox(m_edtOldCode, lock == 1 && IsLinked(), FALSE);
  ShowCodeBox(m_edtNewCode, FALSE, FALSE);
}

void CMainControlDlg::ShowCurrentMode(int nMode) {
  // An index outside the list leaves every button as it was.
  if (!CModeList::IsValidIndex(nMode)) return;
  for (int i = 0; i < kModeButtons - 1; ++i) {
    const BOOL on = i == nMode;
    m_btnMode[i].SetTextColor(on ? kSettingsCheckedText : kSettingsButtonText);
    m_btnMode[i].SetCheck(on ? 1 : 0);
  }
  CXPButton& more = m_btnMode[kModeButtons - 1];
  // Indices 6 and up check the "..." button and put their 1-based number on it, so index 8 shows
  // "9"; below 6 it reads "..." and is unchecked.
  const BOOL beyond = nMode >= kModeButtons - 1;
  CString caption = "...";
  if (beyond) caption.Format("%d", nMode + 1);
  more.SetWindowText(caption);
  more.SetTextColor(beyond ? kSettingsCheckedText : kSettingsButtonText);
  more.SetCheck(beyond ? 1 : 0);
}

// Dragging and releasing both go through UpdateFromSlider, so the model follows the slider while
// it moves.
LRESULT CMainControlDlg::OnBitmapSliderMoved(WPARAM wParam, LPARAM) {
  return UpdateFromSlider(static_cast<UINT>(wParam));
}
LRESULT CMainControlDlg::OnBitmapSliderMoving(WPARAM wParam, LPARAM) {
  return UpdateFromSlider(static_cast<UINT>(wParam));
}

// Returns 1 whether or not the id belongs to one of this page's sliders.
LRESULT CMainControlDlg::UpdateFromSlider(UINT nID) {
  if (!m_pVolSettingData) return 1;
  for (int g = 0; g < kGroups; ++g) {
    const VolumeGroupIds& ids = kMainControlGroups[g];
    if (nID == ids.currentSlider) {
      int pos = m_sldCurrent[g].GetPos();
      const int max = GetVolume(g, TRUE);
      // The current volume cannot pass the stored maximum: with max 20, a drag to 25 snaps the
      // slider back to 20 and stores 20.
      if (pos >= max) {
        pos = max;
        m_sldCurrent[g].SetPos(pos);
      }
      m_stcCurrent[g].SetWindowText(CConversionTool::FormatInt(pos, 1, ""));
      m_stcCurrent[g].SetTextColor(kSlidingText);
      m_pVolSettingData->SetParam(kCurrentParam[g], static_cast<short>(pos));
    } else if (nID == ids.maxSlider) {
      // Moving the maximum leaves the stored current volume as it is; only RefreshFromData shows
      // it clamped.
      const int pos = m_sldMax[g].GetPos();
      m_stcMax[g].SetWindowText(CConversionTool::FormatInt(pos, 1, ""));
      m_stcMax[g].SetTextColor(kSlidingText);
      m_pVolSettingData->SetParam(kMaxParam[g], static_cast<short>(pos));
    }
  }
  return 1;
}

// Every message of the page uses g_UIText[13][3] as its title.
void CMainControlDlg::Tell(const CString& text) { MessageBox(text, g_UIText[13][3], MB_OK); }

// TRUE, after telling the user, when there is no link; callers stop on TRUE.
BOOL CMainControlDlg::RefuseUnlinked() {
  if (IsLinked()) return FALSE;
  Tell(g_UIText[13][2]);
  return TRUE;
}

void CMainControlDlg::RecallMode(int index) {
  if (RefuseUnlinked()) return;
  // The names come from the global mode list on each recall, for the confirmation text only.
  const CModeList modes(g_ModeNames, g_ModeNamesKnown);
  AskQuestion("Confirm", CModeList::Question(g_UIText[13][0], index, modes.GetName(index)));
  // AskQuestion leaves the answer in g_ConfirmRecall; anything but 1 cancels.
  if (g_ConfirmRecall != 1) return;
  // The page marks the mode current before sending, and the box gets the 1-based number: index 3
  // goes out as 4.
  g_CurModeIndex = index;
  ShowCurrentMode(index);
  SendToMain(WM_RECALL_DEVICE_MODE, 0, index + 1);
}

void CMainControlDlg::ShowLock(int lock) {
  // Any lock word other than 1 is shown as unlocked; the off button's text colour and check are
  // the same in both cases.
  if (lock == 1) {
    SetButtonFaces(m_btnLockOn, 273, 273);
    m_btnLockOn.SetTextColor(kLockOnText);
    m_btnLockOn.SetCheck(1);
    SetButtonFaces(m_btnLockOff, 218, 218);
  } else {
    SetButtonFaces(m_btnLockOn, 218, 218);
    m_btnLockOn.SetTextColor(kLockOffText);
    m_btnLockOn.SetCheck(0);
    SetButtonFaces(m_btnLockOff, 217, 217);
  }
  m_btnLockOff.SetTextColor(kLockOffText);
  m_btnLockOff.SetCheck(0);
}

void CMainControlDlg::ShowCodeBox(CLimitInputEdit& box, BOOL enabled, BOOL empty) {
  // With empty set, the text is cleared first; the background always follows the enabled state.
  if (empty) box.SetWindowText("");
  box.EnableWindow(enabled);
  box.SetBkColor(enabled ? kEditEnabledBack : kEditDisabledBack);
}

// The lock only means something to the box: unlinked, the change could never reach it.
void CMainControlDlg::SwitchPanelLock(int on) {
  if (!m_pSystemData || RefuseUnlinked()) return;
  const int lock = m_pSystemData->GetPanelLock();
  // The answer comes back in g_ConfirmLock, where 0 means cancelled.
  AskQuestion(g_UIText[11][31], g_UIText[11][on ? 30 : 32]);
  // Only a real change counts: the lock must have been the other way.
  if (g_ConfirmLock == 0 || lock != (on ? 0 : 1)) return;
  // Example: enabling from lock 0 opens the old code box empty and stores 1, while enabling at
  // lock 1 has already returned above. Unlocking closes the old box, and the new box is closed and
  // emptied either way.
  ShowCodeBox(m_edtOldCode, on, TRUE);
  ShowCodeBox(m_edtNewCode, FALSE, TRUE);
  ShowLock(on);
  m_pSystemData->SetPanelLock(static_cast<short>(on));
}

void CMainControlDlg::OnCheckOldPassword() {
  // The stored code comes from the global g_PanelPassword bytes, not from the system data.
  const CString stored = CharsToString(reinterpret_cast<const char*>(g_PanelPassword), kPanelPasswordBytes);
  CString typed;
  m_edtOldCode.GetWindowText(typed);
  // An empty entry would match a code that was never read: only four digits are checked.
  if (!IsFourDigits(typed)) {
    Tell(g_UIText[13][4]);
    m_edtOldCode.SetWindowText("");
    return;
  }
  // A match opens the new code box; a mismatch keeps it closed and tells the user.
  if (typed == stored) {
    ShowCodeBox(m_edtNewCode, TRUE, FALSE);
  } else {
    ShowCodeBox(m_edtNewCode, FALSE, FALSE);
    Tell(g_UIText[13][5]);
  }
}

void CMainControlDlg::OnChangePassword() {
  if (!m_pSystemData || RefuseUnlinked()) return;
  CString typed;
  m_edtNewCode.GetWindowText(typed);
  // A new code that is not four digits is refused and cleared, and nothing is stored.
  if (!IsFourDigits(typed)) {
    Tell(g_UIText[13][6]);
    m_edtNewCode.SetWindowText("");
    return;
  }
  // The typed code goes into g_PanelPassword first, so the next old-code check compares against
  // it; if the conversion fails, nothing else changes.
  if (!StringToFixedChars(reinterpret_cast<char*>(g_PanelPassword), kPanelPasswordBytes, typed)) return;
  // The system data takes the numeric value: "0042" is stored as 42.
  m_pSystemData->SetPanelPassword(static_cast<short>(std::atoi(typed.GetString())));
  // Both boxes are emptied, and the old one stays open for the next check.
  ShowCodeBox(m_edtOldCode, TRUE, TRUE);
  ShowCodeBox(m_edtNewCode, FALSE, TRUE);
  // Done is said once the box has taken the code: when its write has left the queue answered.
  SetTimer(kTimerCodeSent, kCodePollMs, nullptr);
}

void CMainControlDlg::OnTimer(UINT_PTR nIDEvent) {
  // Timer ids other than kTimerCodeSent are ignored.
  if (nIDEvent != kTimerCodeSent || !m_pSystemData) return;
  // Losing the link stops the wait and shows the unlinked message instead of the done message.
  if (!IsLinked()) {
    KillTimer(kTimerCodeSent);
    Tell(g_UIText[13][2]);
    return;
  }
  CPageHost* host = GetPageHost();
  // Polling goes on every 100 ms while the code is still marked changed, no host is found, or the
  // send queue still holds messages.
  if (m_pSystemData->IsPanelPasswordChanged() || host == nullptr || !host->IsSendQueueEmpty()) return;
  KillTimer(kTimerCodeSent);
  Tell(g_UIText[13][8]);
}

void CMainControlDlg::OnApplyAddress() {
  // The address is checked before anything of the link is touched.
  if (m_ipAddress.IsBlank()) {
    Tell(g_UIText[13][10]);
    return;
  }
  BYTE f0 = 0, f1 = 0, f2 = 0, f3 = 0;
  // GetAddress returns the number of filled fields, so 192.168.1 with the last field blank gives 3
  // and is refused.
  if (m_ipAddress.GetAddress(f0, f1, f2, f3) < 4) {
    Tell(g_UIText[13][11]);
    return;
  }
  // The global address is replaced only once all four fields are read; the port box is not read
  // here.
  g_DeviceIP.Format("%u.%u.%u.%u", f0, f1, f2, f3);
  // Without a page host, the new address is kept in g_DeviceIP but no reconnect happens.
  if (CPageHost* host = GetPageHost()) host->ConnectWithNewAddress();
}
