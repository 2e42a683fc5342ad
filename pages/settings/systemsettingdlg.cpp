/*
 * Shows and edits the three maximum volumes through bitmap sliders, recalls or saves one of the
 * box's named modes through a mode chooser, and loads or writes preset files through the mode file
 * page base. Slider messages, both while dragging and on release, go through UpdateFromSlider,
 * which updates the value text and the stored maximum together. RefreshFromData rereads the maxima
 * and the current mode from the document. Recall and save ask for confirmation and update the
 * system data, and recall also notifies the main window. The data pointers are set in OnInitDialog
 * and stay null when there is no document.
 */
#include "pages/settings/systemsettingdlg.h"

#include "controls/conversiontool.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/questionanswers.h"
#include "model/textfield.h"
#include "model/viewstate.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/pageslider.h"
#include "platform/ui/msgbox.h"
#include "resources/settingsids.h"

using namespace zorbel::pages;
using namespace zorbel::resources;

namespace {
// The parameter of each volume row, in the same order as kSystemMaxVolumes and the sliders.
constexpr int kMaxParam[CSystemSettingDlg::kVolumes] = {CAudioVolSettingData::kMaxMusicVolume,
                                                        CAudioVolSettingData::kMaxMicVolume,
                                                        CAudioVolSettingData::kMaxEffectVolume};
}  // namespace

BEGIN_MESSAGE_MAP(CSystemSettingDlg, CSettingsPanelDlg)
ON_CBN_SELCHANGE(IDC_SS_MODE_SELECT, OnSelchangeMode)
ON_BN_CLICKED(IDC_SS_RECALL, OnRecallMode)
ON_BN_CLICKED(IDC_SS_SAVE_MODE, OnSaveMode)
ON_BN_CLICKED(IDC_SS_UPLOAD, OnUploadModeFile)
ON_BN_CLICKED(IDC_SS_SAVE_FILE, OnSaveModeFile)
ON_EN_MAXTEXT(IDC_SS_FILE_NAME, OnFileNameFull)
ON_NOTIFY(NM_CLICK, IDC_SS_FILE_LIST, OnClickFileList)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SS_FILE_LIST, OnFileListItemChanged)
ON_NOTIFY(NM_RDBLCLK, IDC_SS_FILE_LIST, OnDeleteModeFile)
ON_MESSAGE(WM_SLIDER_MOVED, OnBitmapSliderMoved)
ON_MESSAGE(WM_SLIDER_MOVING, OnBitmapSliderMoving)
END_MESSAGE_MAP()

CSystemSettingDlg::CSystemSettingDlg(CWnd* pParent)
    : CSettingsPanelDlg(IDD, pParent),
      CModeFilePage(*this, ".zbdat", &CAudioData::Serialize, CAudioData::kPresetFileBytes),
      m_modes(g_ModeNames, g_ModeNamesKnown),
      m_chooser(m_modes, m_cmbMode, m_edtModeName, m_btnRecall, m_btnSaveMode) {
  RegisterSystemSettingDialog();
}

void CSystemSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CSettingsPanelDlg::DoDataExchange(pDX);
  DDX_Control(pDX, static_cast<int>(IDC_SS_VOLUME_TITLE), m_stcVolumeTitle);
  for (int r = 0; r < kVolumes; ++r) {
    // The label, value and slider IDs of each row come from kSystemMaxVolumes, which
    // UpdateFromSlider also matches slider IDs against.
    DDX_Control(pDX, static_cast<int>(kSystemMaxVolumes[r].label), m_stcLabel[r]);
    DDX_Control(pDX, static_cast<int>(kSystemMaxVolumes[r].text), m_stcValue[r]);
    DDX_Control(pDX, static_cast<int>(kSystemMaxVolumes[r].slider), m_sldMax[r]);
  }
  DDX_Control(pDX, static_cast<int>(IDC_SS_MODE_LABEL), m_stcModeLabel);
  DDX_Control(pDX, static_cast<int>(IDC_SS_NAME_LABEL), m_stcNameLabel);
  DDX_Control(pDX, static_cast<int>(IDC_SS_RECALL), m_btnRecall);
  DDX_Control(pDX, static_cast<int>(IDC_SS_SAVE_MODE), m_btnSaveMode);
  DDX_Control(pDX, static_cast<int>(IDC_SS_MODE_NAME), m_edtModeName);
  DDX_Control(pDX, static_cast<int>(IDC_SS_MODE_SELECT), m_cmbMode);
  DDX_Control(pDX, static_cast<int>(IDC_SS_FILE_LIST), m_lstFiles);
  DDX_Control(pDX, static_cast<int>(IDC_SS_FILE_LABEL), m_stcFileLabel);
  DDX_Control(pDX, static_cast<int>(IDC_SS_FILE_NAME), m_edtFileName);
  DDX_Control(pDX, static_cast<int>(IDC_SS_UPLOAD), m_btnUpload);
  DDX_Control(pDX, static_cast<int>(IDC_SS_SAVE_FILE), m_btnSaveFile);
  DDX_Control(pDX, static_cast<int>(IDC_SS_MODE_TITLE), m_stcModeTitle);
}

BOOL CSystemSettingDlg::OnInitDialog() {
  CSettingsPanelDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  m_pSystemData = m_pAudioData ? &m_pAudioData->m_SystemData : nullptr;
  m_pVolSettingData = m_pAudioData ? &m_pAudioData->m_VolSettingData : nullptr;
  for (CStaticTrans* title : {&m_stcVolumeTitle, &m_stcModeTitle}) {
    title->SetBkColor(kSettingsTitleBack);
    title->SetTextColor(kSettingsTitleText);
  }
  for (CStaticTrans* label :
       {&m_stcLabel[0], &m_stcLabel[1], &m_stcLabel[2], &m_stcModeLabel, &m_stcNameLabel, &m_stcFileLabel})
    label->SetTextColor(kCaptionText);
  for (int r = 0; r < kVolumes; ++r) {
    m_stcValue[r].SetTextColor(kSettingsValueText);
    // A slider's position is the stored maximum itself, since RefreshFromData and UpdateFromSlider
    // pass it through unconverted.
    SetupPageSlider(m_sldMax[r], {255, 256, 257, 258}, kVolumeTop, 0);
  }
  m_chooser.Setup();
  for (CXPButton* button : {&m_btnRecall, &m_btnSaveMode}) {
    // SetButtonFaces gives the first bitmap to the unchecked states and the second to the checked
    // ones, so check 1 here shows the second.
    SetButtonFaces(*button, 222, 223);
    button->SetTextColor(kSettingsButtonText);
    button->SetCheck(1);
  }
  m_filePanel.Setup();
  for (CXPButton* button : {&m_btnUpload, &m_btnSaveFile}) {
    SetButtonFaces(*button, 226, 227);
    button->SetTextColor(kSettingsButtonText);
    button->SetCheck(0);
  }
  SetLanguageTexts();
  // The file list is filled only after the texts are set.
  ListModeFiles();
  return TRUE;
}

void CSystemSettingDlg::SetLanguageTexts() {
  m_stcVolumeTitle.SetWindowText(g_UIText[11][16]);
  for (int r = 0; r < kVolumes; ++r) m_stcLabel[r].SetWindowText(g_UIText[11][17 + r]);
  m_stcModeLabel.SetWindowText(g_UIText[11][21]);
  m_stcNameLabel.SetWindowText(g_UIText[11][22]);
  m_btnRecall.SetWindowText(g_UIText[11][23]);
  m_btnSaveMode.SetWindowText(g_UIText[11][24]);
  m_stcModeTitle.SetWindowText(g_UIText[11][20]);
  // The texts of the file part are set by the mode file page base.
  SetFileTexts();
}

void CSystemSettingDlg::RefreshFromData() {
  // Nothing happens before the window exists or while there is no volume data.
  if (!m_pVolSettingData || !GetSafeHwnd()) return;
  for (int r = 0; r < kVolumes; ++r) {
    const int max = m_pVolSettingData->GetParam(kMaxParam[r]);
    m_stcValue[r].SetWindowText(CConversionTool::FormatInt(max, 1, ""));
    m_stcValue[r].SetTextColor(kSettingsValueText);
    m_sldMax[r].SetPos(max);
  }
  // The current mode is copied from the box data into g_CurModeIndex, which recall and save act
  // on.
  g_CurModeIndex = m_pSystemData->GetCurrentMode();
  m_chooser.Show(g_CurModeIndex);
}

void CSystemSettingDlg::OnSelchangeMode() { m_chooser.TakeSelection(g_CurModeIndex); }

// Both moving and moved update, so the value text and the stored maximum follow the thumb during a
// drag.
LRESULT CSystemSettingDlg::OnBitmapSliderMoved(WPARAM wParam, LPARAM) {
  return UpdateFromSlider(static_cast<UINT>(wParam));
}
LRESULT CSystemSettingDlg::OnBitmapSliderMoving(WPARAM wParam, LPARAM) {
  return UpdateFromSlider(static_cast<UINT>(wParam));
}

LRESULT CSystemSettingDlg::UpdateFromSlider(UINT nID) {
  // Always returns 1. A slider ID that is not in the table changes nothing.
  if (!m_pVolSettingData) return 1;
  for (int r = 0; r < kVolumes; ++r) {
    if (nID != kSystemMaxVolumes[r].slider) continue;
    const int pos = m_sldMax[r].GetPos();
    m_stcValue[r].SetWindowText(CConversionTool::FormatInt(pos, 1, ""));
    m_stcValue[r].SetTextColor(kSettingsValueText);
    m_pVolSettingData->SetParam(kMaxParam[r], static_cast<short>(pos));
  }
  return 1;
}

void CSystemSettingDlg::OnRecallMode() {
  // The recall is refused when there is no system data, when RefuseUnlinked turns the user away,
  // or when the current mode index is invalid.
  if (!m_pSystemData || RefuseUnlinked(*this) || !CModeList::IsValidIndex(g_CurModeIndex)) return;
  const int index = g_CurModeIndex;
  AskQuestion("Confirm", CModeList::Question(g_UIText[13][0], index, m_modes.GetName(index)));
  // The answer comes back through g_ConfirmRecall, and only 1 lets the recall go on.
  if (g_ConfirmRecall != 1) return;
  m_pSystemData->SetCurrentMode(static_cast<short>(index));
  // A save that has not gone out yet would store the recalled mode's settings under its name.
  m_pSystemData->SetSaveModeChanged(FALSE);
  // The main window receives the mode as index + 1.
  SendToMain(WM_RECALL_DEVICE_MODE, 0, index + 1);
}

void CSystemSettingDlg::OnSaveMode() {
  if (!m_pSystemData || RefuseUnlinked(*this) || !CModeList::IsValidIndex(g_CurModeIndex)) return;
  const int index = g_CurModeIndex;
  CString name;
  // ReadName can refuse the name, and the save then stops.
  if (!m_chooser.ReadName(index, name)) return;
  // The name reaches the slot only when the user confirms: a cancelled save leaves it as the box has it.
  if (MessageBox(CModeList::Question(g_UIText[13][1], index, name), "Confirm", MB_OKCANCEL) != IDOK) return;
  // If the list will not take the name, the box data is left untouched.
  if (!m_modes.SetName(index, name)) return;
  // The saved slot also becomes the current mode with its changed flag cleared, and the combo is
  // refilled showing it.
  m_pSystemData->SetSaveMode(static_cast<short>(index));
  m_pSystemData->SetCurrentMode(static_cast<short>(index));
  m_pSystemData->SetCurrentModeChanged(FALSE);
  m_modes.Fill(m_cmbMode, index);
}

void CSystemSettingDlg::OnUploadModeFile() {
  // A file that fails to load leaves the pages and the box as they were.
  if (!LoadChosenFile()) return;
  // Every page starts again on its first channel, the output pages on the loaded group's.
  for (int page : {kPageMusic, kPageMicA, kPageEffect}) ShowPageChannel(page, 0);
  // The output group is read from music channel 0 of the loaded data and passed through
  // ValidOutputGroup before the output pages show it.
  g_OutputGroup = ValidOutputGroup(m_pAudioData->GetMusicData(0)->GetOutputGroup());
  ShowOutputGroupChannels();
  // Finally the main window is asked to upload all parameters.
  SendToMain(WM_UPLOAD_ALL_PARAMS, 0, 0);
}
