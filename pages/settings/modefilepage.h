// The file half as both system settings pages have it: the store, the panel over it, the half's
// five controls and the handlers the page's message map names for the list's click, its right
// double click and the save button. A page derives from its dialog class first and from this
// second, exchanges the five controls under its own ids and sets m_pAudioData in OnInitDialog.
#pragma once

#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/settings/modefilepanel.h"
#include "pages/settings/modefilestore.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/msgmap.h"

class CAudioData;
class CWnd;

namespace zorbel::pages {

class CModeFilePage {
 public:
  // Reads the mode folder again and fills the file list.
  void ListModeFiles() { m_filePanel.Refill(); }

  afx_msg void OnSaveModeFile();
  afx_msg void OnFileNameFull() { m_filePanel.OnNameFull(); }
  afx_msg void OnClickFileList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnFileListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDeleteModeFile(NMHDR* pNMHDR, LRESULT* pResult);

  // The page's mode files; tests point it at a folder of their own.
  CModeFileStore m_files;
  CModeFilePanel m_filePanel;

  CAudioData* m_pAudioData = nullptr;

 protected:
  // `page` is the dialog itself; the store's arguments are CModeFileStore's.
  CModeFilePage(CWnd& page, const char* extension, CModeFileStore::Stream stream, int fileBytes);
  ~CModeFilePage() = default;

  // The half's texts and list columns from the text table.
  void SetFileTexts();
  // The upload button's steps up to the load: the link check, the chosen file, the question, the
  // load. TRUE when the document now holds the file.
  BOOL LoadChosenFile();

  CListCtrl m_lstFiles;
  CStaticTrans m_stcFileLabel;
  CEdit m_edtFileName;
  CXPButton m_btnUpload;
  CXPButton m_btnSaveFile;

 private:
  CWnd& m_page;
};

}  // namespace zorbel::pages
