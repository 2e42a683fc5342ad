// The main window's keyboard: Enter and Escape never close it, Ctrl+Q/A, W/S and E/D step the
// music, microphone and effect volumes, and the title strip's code field opens the hidden access
// levels.
#include <algorithm>

#include "app/accesscodes.h"
#include "app/barstyle.h"
#include "app/switchchdlg.h"
#include "app/zorbeldlg.h"
#include "controls/bitmapslider.h"
#include "controls/conversiontool.h"
#include "controls/statictrans.h"
#include "link/linkstate.h"
#include "model/accessstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/viewstate.h"
#include "pages/pagecolors.h"
#include "pages/pagepointers.h"
#include "platform/ui/window.h"

namespace {

constexpr int kVolumeTop = 84;
constexpr COLORREF kVolumeTextColor = zorbel::pages::kCaptionText;
constexpr COLORREF kHideTextColor = 0xE4D459;

// A volume the keys step: its value and maximum in the document, and its label and slider on the
// main control page.
struct VolumeKeys {
  UINT upKey, downKey;
  short (CAudioVolSettingData::*get)() const;
  short (CAudioVolSettingData::*getMax)() const;
  void (CAudioVolSettingData::*set)(short);
  UINT label, slider;
};

constexpr VolumeKeys kVolumes[] = {
    {'Q', 'A', &CAudioVolSettingData::GetMusicVolume, &CAudioVolSettingData::GetMaxMusicVolume,
     &CAudioVolSettingData::SetMusicVolume, 4701, 4702},
    {'W', 'S', &CAudioVolSettingData::GetMicVolume, &CAudioVolSettingData::GetMaxMicVolume,
     &CAudioVolSettingData::SetMicVolume, 4706, 4707},
    {'E', 'D', &CAudioVolSettingData::GetEffectVolume, &CAudioVolSettingData::GetMaxEffectVolume,
     &CAudioVolSettingData::SetEffectVolume, 4711, 4712},
};

}  // namespace

BOOL CZorbelDlg::PreTranslateMessage(MSG* pMsg) {
  DeliverGraphNoticesBefore(*pMsg);
  if (pMsg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(pMsg);
  // Owned pop-ups (panel lock, question box) reach this through their owner: their keys are theirs.
  if (pMsg->hwnd != m_hWnd && !IsChild(CWnd::FromHandle(pMsg->hwnd))) return FALSE;
  const UINT key = static_cast<UINT>(pMsg->wParam);
  if (key == VK_RETURN || key == VK_ESCAPE) {
    SetFocus();                                // a field being typed in commits by losing the focus
  } else if (::GetKeyState(VK_CONTROL) < 0) {  // Ctrl as it was when this key went down
    for (int i = 0; i < static_cast<int>(std::size(kVolumes)); ++i) {
      if (key == kVolumes[i].upKey) StepVolume(i, +1);
      if (key == kVolumes[i].downKey) StepVolume(i, -1);
    }
  }
  // The dialog manager never sees a key-down, so Enter and Escape never end the main window.
  return FALSE;
}

void CZorbelDlg::StepVolume(int volume, int step) {
  // A change made while no box listens, or behind a panel lock or a sequence, would never reach
  // the box: the next link-up clears every changed flag.
  if (!m_pAudioData || !g_Connected || !IsWindowEnabled()) return;
  CAudioVolSettingData& vol = m_pAudioData->m_VolSettingData;
  const VolumeKeys& k = kVolumes[volume];
  int v = (vol.*k.get)();
  if (step > 0) {
    if (v == kVolumeTop) return;
    v = std::min<int>(v + 1, (vol.*k.getMax)());
  } else {
    if (v == 0) return;
    v -= 1;
  }
  (vol.*k.set)(static_cast<short>(v));
  if (!g_pVolumeDlg) return;
  CWnd& page = g_pVolumeDlg->m_mainControlDlg;
  if (auto* slider = dynamic_cast<CBitmapSlider*>(page.GetDlgItem(k.slider))) slider->SetPos(v);
  if (auto* label = dynamic_cast<CStaticTrans*>(page.GetDlgItem(k.label))) {
    label->SetWindowText(CConversionTool::FormatInt(v, 1, ""));
    label->SetTextColor(kVolumeTextColor);
  }
}

void CZorbelDlg::OnKillFocusCodeEdit() {
  // Checked once the focus has settled: a message box from inside a focus change would take the
  // focus again and could repeat itself.
  if (m_bCodeCheckPending) return;
  m_bCodeCheckPending = TRUE;
  PostMessage(WM_CHECK_ACCESS_CODE, 0, 0);
}

LRESULT CZorbelDlg::OnCheckAccessCode(WPARAM, LPARAM) {
  m_bCodeCheckPending = FALSE;
  if (!m_editCode.GetSafeHwnd() || !m_editCode.IsWindowVisible()) return 0;
  CString entry;
  m_editCode.GetWindowText(entry);
  const int level = AccessLevelOfCode(entry);
  if (level == 0) {
    g_HiddenAccessLevel = 0;
    m_pageBar.FollowAccessLevel();
    if (!entry.IsEmpty()) MessageBox(g_UIText[14][6]);
    return 0;
  }
  g_HiddenAccessLevel = level;
  if (level == 1) {
    g_HiddenAccess1 = 1;
    if (g_pSwitchChDlg) g_pSwitchChDlg->SendMessage(WM_SHOW_AUX_BUTTON, 0, 0);
  } else {
    g_HiddenAccess2 = 1;
    m_nHiddenPagesLevel = level;
    SendMessage(WM_SHOW_HIDE_BUTTON, 0, 0);
  }
  m_pageBar.FollowAccessLevel();
  m_lblCode.ShowWindow(SW_HIDE);
  m_editCode.ShowWindow(SW_HIDE);
  return 0;
}

LRESULT CZorbelDlg::OnShowCodeEntry(WPARAM, LPARAM) {
  m_lblCode.ShowWindow(SW_SHOW);
  m_editCode.ShowWindow(SW_SHOW);
  return 0;
}

LRESULT CZorbelDlg::OnShowHideButton(WPARAM, LPARAM) {
  SetButtonState(&m_btnHide, kHideTextColor, FALSE, TRUE);
  SetButtonState(&m_pageBar.m_btnAux, kHideTextColor, FALSE, g_HiddenAccess1 && g_HiddenAccess2);
  return 0;
}

void CZorbelDlg::OnHideButton() {
  // The button stays up once a second or third code was given, also after the Aux button or a wrong
  // entry lowered the level; the hidden pages show nothing below level 2, so it brings its level back.
  if (g_HiddenAccessLevel < 2 && g_HiddenAccess2 && m_nHiddenPagesLevel >= 2)
    g_HiddenAccessLevel = m_nHiddenPagesLevel;
  if (g_pSwitchChDlg) g_pSwitchChDlg->SendMessage(WM_SHOW_HIDDEN_PAGES, 0, 0);
}
