/*
 * Connects a settings page to its mode file store and file panel. The store gets the extension,
 * stream function and file size, and the panel works over the page's file list and file name box.
 * The list notifications and the save-file button are passed to the panel.
 */
#include "pages/settings/modefilepage.h"

#include "model/datadefine.h"
#include "pages/settings/modechooser.h"

namespace zorbel::pages {

CModeFilePage::CModeFilePage(CWnd& page, const char* extension, CModeFileStore::Stream stream, int fileBytes)
    : m_files(extension, stream, fileBytes),
      m_filePanel(m_files, page, m_lstFiles, m_edtFileName),
      m_page(page) {}

void CModeFilePage::OnClickFileList(NMHDR*, LRESULT* pResult) {
  m_filePanel.OnClick();
  *pResult = 0;
}

void CModeFilePage::OnFileListItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  // LVN_ITEMCHANGED carries an NMLISTVIEW, which the panel reads directly.
  m_filePanel.OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(pNMHDR));
  *pResult = 0;
}

void CModeFilePage::OnDeleteModeFile(NMHDR*, LRESULT* pResult) {
  m_filePanel.OnDelete();
  *pResult = 0;
}

void CModeFilePage::OnSaveModeFile() {
  // Without a document, saving a file does nothing.
  if (m_pAudioData) m_filePanel.Save(*m_pAudioData);
}

BOOL CModeFilePage::LoadChosenFile() {
  // Loading needs a document and a link; when unlinked, the page shows the refusal before FALSE is
  // returned.
  if (!m_pAudioData || RefuseUnlinked(m_page)) return FALSE;
  return m_filePanel.Load(*m_pAudioData);
}

void CModeFilePage::SetFileTexts() {
  m_btnUpload.SetWindowText(g_UIText[11][27]);
  m_btnSaveFile.SetWindowText(g_UIText[11][28]);
  m_stcFileLabel.SetWindowText(g_UIText[11][29]);
  m_filePanel.SetColumns(g_UIText[11][25], g_UIText[11][26]);
}

}  // namespace zorbel::pages
