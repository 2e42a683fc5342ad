/*
 * Drives the hidden system settings page. The selector, name box and recall and save buttons go
 * through a CModeChooser over the hidden mode list. The file list, file name box and upload and
 * save-file buttons go through the inherited CModeFilePage. The chosen hidden mode lives in
 * g_CurHiddenModeIndex: RefreshFromData loads it from the system data and the selector updates it.
 * Recall and save act on that index only while it is valid, and OnInitDialog must run first
 * because it fetches the document and system data pointers.
 */
#include "pages/settings/hidesystemsettingdlg.h"

#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/settings/settingspanel.h"
#include "platform/ui/msgbox.h"

using namespace zorbel::pages;
using namespace zorbel::resources;

// The file list notifications and the save-file button reach CModeFilePage handlers, which pass
// them on to its file panel; the mode controls and upload go to this page's own handlers.
BEGIN_MESSAGE_MAP(CHideSystemSettingDlg, CPageDlg)
ON_CBN_SELCHANGE(IDC_HS_MODE_SELECT, OnSelchangeMode)
ON_BN_CLICKED(IDC_HS_RECALL, OnRecallMode)
ON_BN_CLICKED(IDC_HS_SAVE_MODE, OnSaveMode)
ON_BN_CLICKED(IDC_HS_UPLOAD, OnUploadModeFile)
ON_BN_CLICKED(IDC_HS_SAVE_FILE, OnSaveModeFile)
ON_EN_MAXTEXT(IDC_HS_FILE_NAME, OnFileNameFull)
ON_NOTIFY(NM_CLICK, IDC_HS_FILE_LIST, OnClickFileList)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_HS_FILE_LIST, OnFileListItemChanged)
ON_NOTIFY(NM_RDBLCLK, IDC_HS_FILE_LIST, OnDeleteModeFile)
END_MESSAGE_MAP()

CHideSystemSettingDlg::CHideSystemSettingDlg(CWnd* pParent)
    : CPageDlg(IDD, pParent),
      CModeFilePage(*this, ".zfhdat", &CAudioData::SerializeHide, CAudioData::kHideFileBytes),
      m_modes(g_HideModeNames, g_HideModeNamesKnown),
      m_chooser(m_modes, m_cmbMode, m_edtModeName, m_btnRecall, m_btnSaveMode) {
  // Through the constructor's initializers, the file store works with the hidden file extension,
  // CAudioData::SerializeHide and kHideFileBytes, and the chooser binds the hidden mode list to
  // this page's selector, name box and buttons.
  RegisterHideSystemSettingDialog();
}

void CHideSystemSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  DDX_Control(pDX, static_cast<int>(IDC_HS_MODE_LABEL), m_stcModeLabel);
  DDX_Control(pDX, static_cast<int>(IDC_HS_NAME_LABEL), m_stcNameLabel);
  DDX_Control(pDX, static_cast<int>(IDC_HS_RECALL), m_btnRecall);
  DDX_Control(pDX, static_cast<int>(IDC_HS_SAVE_MODE), m_btnSaveMode);
  DDX_Control(pDX, static_cast<int>(IDC_HS_MODE_NAME), m_edtModeName);
  DDX_Control(pDX, static_cast<int>(IDC_HS_MODE_SELECT), m_cmbMode);
  DDX_Control(pDX, static_cast<int>(IDC_HS_FILE_LIST), m_lstFiles);
  DDX_Control(pDX, static_cast<int>(IDC_HS_FILE_LABEL), m_stcFileLabel);
  DDX_Control(pDX, static_cast<int>(IDC_HS_FILE_NAME), m_edtFileName);
  DDX_Control(pDX, static_cast<int>(IDC_HS_UPLOAD), m_btnUpload);
  DDX_Control(pDX, static_cast<int>(IDC_HS_SAVE_FILE), m_btnSaveFile);
  DDX_Control(pDX, static_cast<int>(IDC_HS_TITLE), m_stcTitle);
}

BOOL CHideSystemSettingDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  // Without a document the system data pointer stays null, and RefreshFromData and the mode
  // handlers then return at once.
  m_pSystemData = m_pAudioData ? &m_pAudioData->m_SystemData : nullptr;
  m_stcTitle.SetBkColor(kSettingsTitleBack);
  m_stcTitle.SetTextColor(kSettingsTitleText);
  for (CStaticTrans* label : {&m_stcModeLabel, &m_stcNameLabel, &m_stcFileLabel})
    label->SetTextColor(kCaptionText);
  // The name box takes its GBK byte limit here, before any name is shown in it.
  m_chooser.Setup();
  for (CXPButton* button : {&m_btnRecall, &m_btnSaveMode, &m_btnUpload, &m_btnSaveFile}) {
    SetButtonFaces(*button, 227, 226);
    button->SetTextColor(kSettingsButtonText);
    button->SetCheck(0);
  }
  m_filePanel.Setup();
  // SetLanguageTexts sets the file panel's column headings through SetFileTexts before
  // ListModeFiles fills the list.
  SetLanguageTexts();
  ListModeFiles();
  return TRUE;
}

void CHideSystemSettingDlg::SetLanguageTexts() {
  m_stcModeLabel.SetWindowText(g_UIText[11][21]);
  m_stcNameLabel.SetWindowText(g_UIText[11][22]);
  m_btnRecall.SetWindowText(g_UIText[11][23]);
  m_btnSaveMode.SetWindowText(g_UIText[11][24]);
  m_stcTitle.SetWindowText(g_UIText[11][20]);
  SetFileTexts();
}

void CHideSystemSettingDlg::RefreshFromData() {
  if (!m_pSystemData || !GetSafeHwnd()) return;
  // The box's current hidden mode becomes the page's chosen index; an index outside the list makes
  // the chooser select nothing and disable recall and save.
  g_CurHiddenModeIndex = m_pSystemData->GetCurrentHideMode();
  m_chooser.Show(g_CurHiddenModeIndex);
}

// A valid selection replaces g_CurHiddenModeIndex; with no selection it keeps its old value.
void CHideSystemSettingDlg::OnSelchangeMode() { m_chooser.TakeSelection(g_CurHiddenModeIndex); }

void CHideSystemSettingDlg::OnRecallMode() {
  // Returns without system data, when unlinked (after the refusal message), or when no valid mode
  // is chosen.
  if (!m_pSystemData || RefuseUnlinked(*this) || !CModeList::IsValidIndex(g_CurHiddenModeIndex)) return;
  const int index = g_CurHiddenModeIndex;
  // Only OK goes on; Cancel leaves the box's current hidden mode and the change flag untouched.
  if (MessageBox(CModeList::Question(g_UIText[13][0], index, m_modes.GetName(index)), "Confirm",
                 MB_OKCANCEL) != IDOK)
    return;
  m_pSystemData->SetCurrentHideMode(static_cast<short>(index));
  // Recorded for the box's answer, not sent: the recall command carries the mode.
  m_pSystemData->SetCurrentHideModeChanged(FALSE);
  // Modes are sent counted from 1: index 0 goes out as 1, index 15 as 16.
  SendToMain(WM_RECALL_HIDDEN_MODE, 0, index + 1);
}

void CHideSystemSettingDlg::OnSaveMode() {
  if (!m_pSystemData || RefuseUnlinked(*this) || !CModeList::IsValidIndex(g_CurHiddenModeIndex)) return;
  const int index = g_CurHiddenModeIndex;
  CString name;
  // ReadName shows its own message and returns FALSE for a name the slot cannot hold, or for an
  // unchanged default name over a slot whose name was never read.
  if (!m_chooser.ReadName(index, name)) return;
  // The name reaches the slot only when the user confirms: a cancelled save leaves it as the box has it.
  if (MessageBox(CModeList::Question(g_UIText[13][1], index, name), "Confirm", MB_OKCANCEL) != IDOK) return;
  // If the mode list rejects the name, no save is recorded.
  if (!m_modes.SetName(index, name)) return;
  // The slot is marked to be saved only after its new name is in the list.
  m_pSystemData->SetSaveHideMode(static_cast<short>(index));
}

void CHideSystemSettingDlg::OnUploadModeFile() {
  // LoadChosenFile returns FALSE without a document or when unlinked, and otherwise reports
  // whether the chosen file loaded into the document; only a successful load asks the main window
  // to upload the hidden parameters.
  if (!LoadChosenFile()) return;
  SendToMain(WM_UPLOAD_HIDDEN_PARAMS, 0, 0);
}
