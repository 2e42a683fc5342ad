/*
 * Hosts the main control page and the system settings page in the same area below two buttons,
 * with one page visible at a time. ShowPage sets both buttons' check and colour and both pages'
 * visibility together. The button handlers also refresh the page they show, whereas
 * ShowMainControlPage does not, and each switch does nothing until the target page's window
 * exists.
 */
#include "pages/settings/volumedlg.h"

#include "model/datadefine.h"
#include "resources/settingsids.h"

using namespace zorbel::resources;

namespace {
// Text colour of the shown page's button; kOtherText is for the other button.
constexpr COLORREF kShownText = RGB(76, 123, 144);
constexpr COLORREF kOtherText = RGB(87, 203, 219);
}  // namespace

BEGIN_MESSAGE_MAP(CVolumeDlg, CSettingsPanelDlg)
ON_BN_CLICKED(6519, OnMainControlButton)
ON_BN_CLICKED(6520, OnSystemSettingButton)
END_MESSAGE_MAP()

CVolumeDlg::CVolumeDlg(CWnd* pParent) : CSettingsPanelDlg(IDD, pParent) { RegisterVolumeDialog(); }

void CVolumeDlg::DoDataExchange(CDataExchange* pDX) {
  CSettingsPanelDlg::DoDataExchange(pDX);
  DDX_Control(pDX, static_cast<int>(IDC_VOLUME_MAIN_CONTROL), m_btnMainControl);
  DDX_Control(pDX, static_cast<int>(IDC_VOLUME_SYSTEM_SETTING), m_btnSystemSetting);
}

BOOL CVolumeDlg::OnInitDialog() {
  CSettingsPanelDlg::OnInitDialog();
  for (CXPButton* button : {&m_btnMainControl, &m_btnSystemSetting})
    button->SetBitmaps(204, 204, 204, 203, 203, 203);
  m_mainControlDlg.Create(CMainControlDlg::IDD, this);
  // Both pages share one rectangle 35 pixels below the panel's top, 240 wide and 533 high, so only
  // visibility tells them apart.
  m_mainControlDlg.MoveWindow(0, 35, 240, 533);
  m_mainControlDlg.ShowWindow(SW_SHOW);
  m_systemSettingDlg.Create(CSystemSettingDlg::IDD, this);
  m_systemSettingDlg.MoveWindow(0, 35, 240, 533);
  // The main control page is the one shown at start.
  m_systemSettingDlg.ShowWindow(SW_HIDE);
  SetLanguageTexts();
  return TRUE;
}

void CVolumeDlg::SetLanguageTexts() {
  m_btnMainControl.SetWindowText(g_UIText[11][0]);
  m_btnSystemSetting.SetWindowText(g_UIText[11][1]);
}

void CVolumeDlg::ShowPage(BOOL mainControl) {
  m_btnMainControl.SetTextColor(mainControl ? kShownText : kOtherText);
  m_btnMainControl.SetCheck(mainControl ? 1 : 0);
  m_btnSystemSetting.SetTextColor(mainControl ? kOtherText : kShownText);
  m_btnSystemSetting.SetCheck(mainControl ? 0 : 1);
  m_mainControlDlg.ShowWindow(mainControl ? SW_SHOW : SW_HIDE);
  m_systemSettingDlg.ShowWindow(mainControl ? SW_HIDE : SW_SHOW);
}

void CVolumeDlg::ShowMainControlPage() {
  if (m_mainControlDlg.GetSafeHwnd() == nullptr) return;
  // Switches pages without rereading the page's data.
  ShowPage(TRUE);
}

void CVolumeDlg::OnMainControlButton() {
  if (m_mainControlDlg.GetSafeHwnd() == nullptr) return;
  ShowPage(TRUE);
  m_mainControlDlg.RefreshFromData();
}

void CVolumeDlg::OnSystemSettingButton() {
  if (m_systemSettingDlg.GetSafeHwnd() == nullptr) return;
  ShowPage(FALSE);
  m_systemSettingDlg.RefreshFromData();
}
